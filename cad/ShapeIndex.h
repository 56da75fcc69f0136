#pragma once
// The shapes' screen extents in an R-tree, so that painting a part of the control and
// finding the shape under the mouse visit only the shapes that can be there.
//
// The index is rebuilt (bulk-loaded) by the first search after the control marks it stale.
// The control does that wherever shapes can change: adding, deleting, moving, turning,
// flipping, resizing, zooming and every Invalidate, which each change of the picture ends
// with. No shape class has to know about it.

#include <cstdint>
#include <memory>
#include <vector>

#include "cad/platform/Types.h"

class TMyCAD;
class TMyShape;

// The device rectangle, rounded outwards, that a shape can paint in at the control's zoom
// Zoom: its points, connection points, label and arrow heads, grown by its outline. This is
// the extent the index keeps; it is empty for a shape with a non-finite point.
TRect ShapeScreenExtent(const TMyShape& Shape, double Zoom);
// How far, in device pixels, a shape can paint beyond its points by its outline.
int ShapeScreenReach(const TMyShape& Shape);
// The device rectangle its information label can paint in; empty when it shows none.
TRect ShapeLabelExtent(const TMyShape& Shape, double Zoom);

class TShapeIndex {
 public:
  TShapeIndex();
  ~TShapeIndex();
  TShapeIndex(const TShapeIndex&) = delete;
  TShapeIndex& operator=(const TShapeIndex&) = delete;

  void MarkStale() {
    FStale = true;
    ++FGeneration;
  }
  // Counts the calls of MarkStale: equal generations saw the same drawing.
  uint64_t Generation() const { return FGeneration; }
  // List positions of the shapes whose extent meets the device rectangle Area (all four
  // edges included), in list order.
  void Search(const TMyCAD& CAD, const TRect& Area, std::vector<int>& Found);
  // The same for the union of the areas, each shape once; Extents, when given, receives
  // each found shape's extent as ShapeScreenExtent gives it.
  void Search(const TMyCAD& CAD, const std::vector<TRect>& Areas, std::vector<int>& Found,
              std::vector<TRect>* Extents = nullptr);

  struct TConnector {
    TRect Extent;  // as ShapeScreenExtent gives it
    int Index;
  };
  // Every connector of the drawing, in list order, with its extent: painting measures line
  // jumps against connectors all over the control, and a walk over every shape for them
  // would cost each paint, however small, the whole drawing.
  const std::vector<TConnector>& Connectors(const TMyCAD& CAD);

 private:
  void Rebuild(const TMyCAD& CAD);
  struct TTree;
  std::unique_ptr<TTree> FTree;
  std::vector<TConnector> FConnectors;
  bool FStale = true;
  uint64_t FGeneration = 0;
};
