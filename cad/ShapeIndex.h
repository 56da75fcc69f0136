#pragma once
// The shapes' screen extents in an R-tree, so that painting a part of the control and
// finding the shape under the mouse visit only the shapes that can be there.
//
// The index files each shape under the extent it had when it was last filed. An edit that
// changes some shapes tells the index which (Touch after the change, Remove before a shape
// leaves the drawing), and the next search files those again: an edit costs what it
// changed. What changes every extent at once (a zoom, a new drawing, a change the control
// cannot follow shape by shape, and every Invalidate of the whole control, which each
// change through a shape's own setters ends with) marks the index stale, and the next
// search files every shape again in one pass.
//
// Entries hold the shapes themselves, not their list positions, so renumbering the list
// (a deletion, a change of order) leaves the index as it is; a search answers with the
// positions the shapes have then.

#include <cstdint>
#include <memory>
#include <vector>

#include "cad/platform/Types.h"

class TMyCAD;
class TMyShape;

// The device rectangle, rounded outwards, that a shape can paint in at the control's zoom
// Zoom: its points, connection points, label and arrow heads, grown by its outline. This is
// the extent a paint finds the shape by; it is empty for a shape with a non-finite point.
// Searches by position find it by the same extent without the label of a closed shape,
// which no hit test looks at.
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

  void MarkStale();
  // Shape (a shape of the list) may paint elsewhere now; call after the change.
  void Touch(const TMyShape& Shape);
  // Shape is about to leave the list: it is taken out now, while it still exists.
  void Remove(const TMyCAD& CAD, const TMyShape& Shape);
  // What a paint derives from shapes and keeps (a rule line's measure, a tidied route, the
  // table of line jumps) follows the shapes filed anew since it last looked: Positions :=
  // the connectors and the shapes that keep paint state (TMyShape::KeepsPaintState) filed
  // anew since the last call, in no particular order, and Removed := the connectors taken
  // out since (gone: only their addresses, never to be read). True when the whole index
  // was filed anew since, so that every such shape is listed.
  bool TakeRefiled(const TMyCAD& CAD, std::vector<int>& Positions, std::vector<const TMyShape*>& Removed);
  // Shape's extent changed with what a paint measured and keeps (see TakeRefiled): filed
  // again under it, which is no change to be taken.
  void Remeasured(const TMyCAD& CAD, const TMyShape& Shape);
  // Whether Shape is a filed connector whose extent meets Area (all four edges included);
  // Extent := its extent as Connectors gives it.
  bool FiledConnectorMeets(const TMyShape& Shape, const TRect& Area, TRect& Extent) const;
  // List positions of the shapes whose search extent (see ShapeScreenExtent) meets the
  // device rectangle Area (all four edges included), in list order.
  void Search(const TMyCAD& CAD, const TRect& Area, std::vector<int>& Found);
  // The same for the combined shapes alone. It files only what the answer needs: nothing
  // while the drawing holds no combined shape, and never a connector (routing a batch of
  // connectors asks this between routes, and filing each route again before the next
  // question would cost an insertion per connector).
  void SearchCombines(const TMyCAD& CAD, const TRect& Area, std::vector<int>& Found);
  // The shapes that can paint in the union of the areas, each once, in list order; Extents,
  // when given, receives each found shape's extent as ShapeScreenExtent gives it.
  void SearchForPaint(const TMyCAD& CAD, const std::vector<TRect>& Areas, std::vector<int>& Found,
                      std::vector<TRect>* Extents = nullptr);

  struct TConnector {
    TRect Extent;  // as ShapeScreenExtent gives it
    int Index;
  };
  // The connectors whose extent meets Area (all four edges included), in list order with
  // their extents: painting measures line jumps against connectors all over the control,
  // and a walk over every shape for them would cost each paint the whole drawing.
  void Connectors(const TMyCAD& CAD, const TRect& Area, std::vector<TConnector>& Found);

 private:
  void Rebuild(const TMyCAD& CAD);
  // Files the touched shapes again.
  void Refresh(const TMyCAD& CAD);
  void Prepare(const TMyCAD& CAD);
  // Files the waiting shapes that are no connectors; the connectors go on waiting.
  void PrepareBesideConnectors(const TMyCAD& CAD);
  void Unfile(const TMyShape& Shape);
  void File(const TMyCAD& CAD, const TMyShape& Shape);
  void NoteFiled(const TMyShape& Shape);
  struct TTree;
  std::unique_ptr<TTree> FTree;
  std::vector<const TMyShape*> FPending;
  std::vector<const TMyShape*> FRefiled;
  std::vector<const TMyShape*> FRemovedConnectors;
  bool FRefiledAll = true;
  bool FStale = true;
  // Combined shapes filed, and waiting to be filed, while the index is not stale.
  size_t FCombines = 0, FPendingCombines = 0;
  uint64_t FGeneration = 0;
};
