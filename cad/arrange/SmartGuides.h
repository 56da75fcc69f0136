#pragma once
// Smart guides: while the selection is moved or a handle dragged, the moving bounds snap to
// the edges and centres of the other visible shapes, and to equal spacing between two
// neighbours; thin lines show what they line up with. Everything here is in device pixels.

#include <vector>

#include "cad/geometry.h"

class TCanvas;
class TMyCAD;

// A guide line from (X1, Y1) to (X2, Y2).
struct TGuideLine {
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  friend constexpr bool operator==(const TGuideLine&, const TGuideLine&) = default;
};

struct TGuideSnap {
  bool SnappedX = false, SnappedY = false;
  float DX = 0, DY = 0;  // the move that brings the bounds to the guides
  std::vector<TGuideLine> Lines;
};

// Which way the moving bounds may snap: a box's side handle moves along one axis only.
enum class TGuideAxes { Both, X, Y };

// The smallest move of Moving within Distance of a guide, per axis. With Spacing, a box
// between two neighbours, or beside a pair, snaps to the gap they show; a dragged handle
// (a box without size) only aligns.
TGuideSnap FindGuides(const TMyShapeRect& Moving, const std::vector<TMyShapeRect>& Others, float Distance,
                      bool Spacing, TGuideAxes Axes = TGuideAxes::Both);

// The guides of one drag: the other shapes' bounds are taken at its first move, and the
// lines shown are XOR-drawn so that drawing them again takes them away.
class TSmartGuides {
 public:
  // Forgets the bounds and the lines shown: a new press, or the screen was repainted.
  void Reset();
  // Forgets the lines shown only: the screen under them was put back as it was before.
  void ForgetShown() { FShown.clear(); }
  TGuideSnap Snap(const TMyCAD& CAD, const TMyShapeRect& Moving, bool Spacing, TGuideAxes Axes);
  void Show(TCanvas& Canvas, const std::vector<TGuideLine>& Lines);
  void Hide(TCanvas& Canvas) { Show(Canvas, {}); }
  bool Showing() const { return !FShown.empty(); }

 private:
  bool FCollected = false;
  std::vector<TMyShapeRect> FOthers;
  std::vector<TGuideLine> FShown;
};
