/*
 * Lays out one printed sheet at zoom 1 and sends it to a printer. PrintDrawing checks the page,
 * sets up the printer and opens a canvas on it; PaintPrintPage then draws the drawing first and
 * the border, head and foot over it. Layout and printer resolution both use the control's pixels
 * per inch, so they have to change together.
 */
#include "cad/qt/Print.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <string>

#include "cad/MyCAD.h"
#include "cad/document/PageLayout.h"
#include "cad/geometry.h"
#include "cad/platform/Graphics.h"

namespace {

// An inch is 25.4 mm, so 10 mm at 96 pixels per inch is 37.8, rounded to 38.
int Millimetres(const TMyCAD& CAD, int Mm) { return RoundToInt(Mm * (long double)CAD.PixelsPerInch() / 25.4L); }

// One line of text between Left and Right, its top at Top.
void PrintLine(TCanvas& C, const std::string& Text, const TFont& Font, TAlignment Alignment, int Left,
               int Right, int Top) {
  C.Font().Assign(Font);
  // Measured only after the font is assigned, as the width depends on it. Text wider than the span
  // starts left of Left when centred or right-justified.
  const int Width = C.TextWidth(Text);
  int X = Left;
  if (Alignment == TAlignment::taRightJustify) X = Right - Width;
  if (Alignment == TAlignment::taCenter) X = Left + (Right - Left - Width) / 2;
  C.TextOut(X, Top, Text);
}

void PrintBorder(TCanvas& C, const TRect& Border) {
  C.Pen().SetColor(clBlack);
  C.Pen().SetStyle(TPenStyle::psSolid);
  C.Pen().SetWidth(1);
  C.Pen().SetMode(TPenMode::pmCopy);
  // The border is drawn after the drawing, so a filled rectangle would cover it.
  C.Brush().SetStyle(TBrushStyle::bsClear);
  C.Rectangle(Border);
}

}  // namespace

void PaintPrintPage(TMyCAD& CAD, TCanvas& Canvas) {
  const TRect Sheet = CAD.PageRect(1);
  const TRect Border = Rect(Millimetres(CAD, CAD.PrintABordertoLeft()), Millimetres(CAD, CAD.PrintABordertoTop()),
                            Sheet.Right - Millimetres(CAD, CAD.PrintABordertoRight()),
                            Sheet.Bottom - Millimetres(CAD, CAD.PrintABordertoBottom()));
  // Within a border the whole page is scaled down to the room inside the frame's line and
  // centred there; without one it fills the sheet at its true size.
  TRect Room = CAD.PrintABorder() ? InflatedRect(Border, -1) : Sheet;
  // Border distances that use up the sheet leave no room; falling back to the sheet keeps the zoom
  // above zero.
  if (IsRectEmpty(Room)) Room = Sheet;
  TPageRender What;
  // The smaller ratio fits both ways: a sheet of 800 x 1000 in a room of 700 x 900 gives
  // min(0.875, 0.9) = 0.875. The divisions need a sheet with an area, which PrintDrawing checks
  // first.
  What.Zoom = std::min(1.0, std::min(double(Room.Width()) / Sheet.Width(), double(Room.Height()) / Sheet.Height()));
  What.Area = CAD.PageRect(What.Zoom);
  What.Background = CAD.PrintBackground();
  // The origin is the drawing point that lands on the canvas's (0, 0).
  const TPoint Base = Canvas.Origin();
  Canvas.SetOrigin(Point(Base.X - Room.Left - (Room.Width() - What.Area.Width()) / 2,
                         Base.Y - Room.Top - (Room.Height() - What.Area.Height()) / 2));
  CAD.RenderPage(Canvas, What);
  // The border and texts below are placed in sheet coordinates, so the shift must be undone first.
  Canvas.SetOrigin(Base);

  if (CAD.PrintABorder()) PrintBorder(Canvas, Border);
  if (!CAD.PageHead().empty())
    PrintLine(Canvas, CAD.PageHead(), CAD.PageHeadFont(), CAD.PageHeadAlignment(), Border.Left, Border.Right,
              Millimetres(CAD, CAD.PageHeadToTop()));
  if (!CAD.PageFoot().empty()) {
    // PrintLine assigns this font too, but the height is needed before that to find the top of the
    // line.
    Canvas.Font().Assign(CAD.PageFootFont());
    const int Height = Canvas.TextHeight(CAD.PageFoot());
    PrintLine(Canvas, CAD.PageFoot(), CAD.PageFootFont(), CAD.PageFootAlignment(), Border.Left, Border.Right,
              Sheet.Bottom - Millimetres(CAD, CAD.PageFootToBottom()) - Height);
  }
}

void PrintDrawing(TMyCAD& CAD, QPrinter& Printer) {
  if (IsRectEmpty(CAD.PageRect(1))) throw EPrintError("print: the page has no area");
  Printer.setFullPage(true);
  if (!Printer.setPageLayout(DocumentPageLayout(CAD)))
    throw EPrintError("print: the printer does not take the document's page size");
  Printer.setResolution(CAD.PixelsPerInch());
  {
    // The block destroys the canvas before the printer's state is read below.
    TCanvas Canvas(&Printer);
    Canvas.SetPrinterLike(true);
    if (!Canvas.BeginPaint()) throw EPrintError("print: the printer cannot be started");
    PaintPrintPage(CAD, Canvas);
  }
  if (Printer.printerState() == QPrinter::Error) throw EPrintError("print: the printer reported an error");
}
