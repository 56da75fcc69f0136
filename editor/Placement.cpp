/*
 * Converts between the drawing's logical pixels and the document's unit, and reads or sets the
 * position and size of shapes in that unit. PlacementOf multiplies by UnitsPerPixel and
 * SetPlacement divides by it, so a value read can be set again. Changes go through
 * ChangeSelection.
 */
#include "editor/Placement.h"

#include <QCoreApplication>

#include "cad/MyCAD.h"
#include "editor/SelectionEdit.h"

namespace {

// Two inches at 96 pixels per inch give 192 px, 50.8 mm or 5.08 cm.
double InUnit(TUnits Unit, double Inches, double PixelsPerInch) {
  switch (Unit) {
    case TUnits::pixel: return Inches * PixelsPerInch;
    case TUnits::mm: return Inches * 25.4;
    case TUnits::cm: return Inches * 2.54;
    case TUnits::dm: return Inches * 0.254;
    case TUnits::m: return Inches * 0.0254;
    case TUnits::inch: return Inches;
  }
  return Inches;
}

}  // namespace

double UnitsPerPixel(const TMyCAD& CAD) {
  const double PPI = CAD.PixelsPerInch();
  // Ratio over PPI is the inches one logical pixel stands for; at ratio 1 and 96 PPI a pixel is
  // about 0.265 mm. In pixels PPI cancels out and the ratio remains.
  return InUnit(CAD.TheUNIT(), CAD.Ratio() / PPI, PPI);
}

QString UnitSuffix(const TMyCAD& CAD) {
  static const char* const kSuffixes[] = {" px", " mm", " cm", " dm", " m", " in"};
  // Indexed by the ordinal of TUnits, so the suffixes must stay in its order.
  return QCoreApplication::translate("TPropertyPanel", kSuffixes[int(CAD.TheUNIT())]);
}

double PlacementOf(TMyCAD& CAD, TMyShape& S, TPlacementField Field) {
  // The bounds give the position and the unturned frame the size, so turning a shape can change
  // its X and Y but not its width and height.
  const TMyShapeRect B = CAD.ShapesBounds({&S}, 0);
  const TMyShapeRect F = UnturnedFrame(S);
  double Pixels = 0;
  switch (Field) {
    case TPlacementField::X: Pixels = B.MinX; break;
    case TPlacementField::Y: Pixels = B.MinY; break;
    case TPlacementField::Width: Pixels = double(F.MaxX) - F.MinX; break;
    case TPlacementField::Height: Pixels = double(F.MaxY) - F.MinY; break;
  }
  return Pixels * UnitsPerPixel(CAD);
}

bool SetPlacement(TMyCAD& CAD, TPlacementField Field, double Value) {
  // At ratio 1 and 96 PPI, 50.8 mm becomes 192 pixels, and a shape 96 pixels wide is scaled by 2.
  const double Target = Value / UnitsPerPixel(CAD);
  bool Any = false;
  // Checked first, so that a selection of connectors alone starts no change.
  for (const TMyShape* S : CAD.Selected()) Any = Any || !S->IsConnector();
  if (!Any) return false;
  return ChangeSelection(CAD, TReach::Selected, [&](TMyShape& S) {
    if (S.IsConnector()) return;
    const TMyShapeRect B = CAD.ShapesBounds({&S}, 0);
    const TMyShapeRect F = UnturnedFrame(S);
    const double W = double(F.MaxX) - F.MinX, H = double(F.MaxY) - F.MinY;
    // MoveShape takes device pixels.
    const double Z = CAD.DeviceZoom();
    switch (Field) {
      case TPlacementField::X: CAD.MoveShape(&S, (Target - B.MinX) * Z, 0); break;
      case TPlacementField::Y: CAD.MoveShape(&S, 0, (Target - B.MinY) * Z); break;
      // A side without length has nothing to scale from.
      case TPlacementField::Width:
        if (W > 0 && Target > 0) ScaleShapeFrame(CAD, S, Target / W, 1);
        break;
      case TPlacementField::Height:
        if (H > 0 && Target > 0) ScaleShapeFrame(CAD, S, 1, Target / H);
        break;
    }
  });
}
