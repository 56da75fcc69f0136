#pragma once
// Where the selected shapes are and how large, in the document's unit, as the property panel
// shows and edits them: the left and top of a shape's bounds, the width and height of its own
// unturned frame.

#include <QString>

class TMyCAD;
class TMyShape;

enum class TPlacementField { X, Y, Width, Height };

// Logical pixels to the document's unit: the drawing's ratio and the screen resolution.
double UnitsPerPixel(const TMyCAD& CAD);
QString UnitSuffix(const TMyCAD& CAD);

double PlacementOf(TMyCAD& CAD, TMyShape& S, TPlacementField Field);

// Gives every selected shape (but connectors, which follow their ends) the value, in one undo
// step; locked shapes stay. False when nothing was selected to place.
bool SetPlacement(TMyCAD& CAD, TPlacementField Field, double Value);
