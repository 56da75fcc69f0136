#pragma once
// Printing the drawing: one sheet of the document's page size carrying the drawing (inside
// its border frame when it has one), with the page head and foot texts, the border and,
// when PrintBackground is set, the background colour and bitmap. The grid and the editing
// marks are not printed.

#include <stdexcept>

class QPrinter;
class TCanvas;
class TMyCAD;

class EPrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lays out the sheet on Canvas, one canvas pixel per pixel of the control at zoom 1, the
// sheet's top-left corner at (0, 0): the drawing (the whole page, scaled down to fit inside
// the border and centred there when PrintABorder is set), then the border
// (PrintABorderto* millimetres in from the edges), the head (its top PageHeadToTop
// millimetres below the top edge) and the foot (its bottom PageFootToBottom millimetres
// above the bottom edge). Head and foot are aligned between the border's left and right
// distances, in their own fonts.
void PaintPrintPage(TMyCAD& CAD, TCanvas& Canvas);

// Sets Printer to the document's sheet (page size and orientation, no margins, the
// control's pixels per inch as its resolution) and prints PaintPrintPage on it with the
// printer rules for pens and fonts. EPrintError when the printer cannot print the page.
void PrintDrawing(TMyCAD& CAD, QPrinter& Printer);
