#pragma once
// The control's grid settings. The setters only store: a change shows at the next repaint.

#include <cstdint>

#include "cad/CADTypes.h"
#include "cad/platform/Types.h"

class TGridObject {
 public:
  TColor GridColor() const { return FGridColor; }
  void SetGridColor(TColor Value) { FGridColor = Value; }
  // Spacings in screen pixels, which the control's device scale multiplies; the zoom does
  // not scale them.
  double GridWidth() const { return FGridWidth; }
  void SetGridWidth(double Value) { FGridWidth = Value; }
  double GridHeight() const { return FGridHeight; }
  void SetGridHeight(double Value) { FGridHeight = Value; }
  // Line width, or half the size of a dot.
  uint8_t GridPenSize() const { return FGridPenSize; }
  void SetGridPenSize(uint8_t Value) { FGridPenSize = Value; }
  bool GridShow() const { return FGridShow; }
  void SetGridShow(bool Value) { FGridShow = Value; }
  TGridType GridType() const { return FGridType; }
  void SetGridType(TGridType Value) { FGridType = Value; }

  void Assign(const TGridObject& Source) { *this = Source; }

 private:
  TColor FGridColor = clSilver;
  double FGridWidth = 20;
  double FGridHeight = 20;
  uint8_t FGridPenSize = 1;
  bool FGridShow = true;
  TGridType FGridType = TGridType::gLine;
};
