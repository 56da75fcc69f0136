// The arranging commands. They work through the control's public calls only: MoveShape and
// ScaleAbout change the shapes, UpdateLinkLines re-routes what is attached, and an edit scope
// makes each command one step.

#include "cad/arrange/Arrange.h"

#include <algorithm>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/geometry.h"

namespace {

struct TMove {
  TMyShape* Shape;
  double DX, DY;  // logical units
};

// The selected shapes the commands place: connectors go where their ends are.
std::vector<TMyShape*> Arrangeable(const TArrMyShape& Selected) {
  std::vector<TMyShape*> Shapes;
  for (TMyShape* S : Selected)
    if (S && !S->IsConnector()) Shapes.push_back(S);
  return Shapes;
}

TMyShapeRect BoundsOf(TMyCAD& CAD, TMyShape* S) { return CAD.ShapesBounds({S}, 0); }

// Members first, the group's own box last, as a resize by the mouse scales them.
void ScaleTree(TMyCAD& CAD, TMyShape& S, const TMyPoint& Origin, const TMyPoint& Center, double SX, double SY) {
  for (int I : S.Children())
    if (TMyShape* Member = CAD.ShapeByIndex(I)) ScaleTree(CAD, *Member, Origin, Center, SX, SY);
  if (!S.Locked()) S.ScaleAbout(Origin, Center, SX, SY);
}

// Applies the moves as one step: recorded, re-routed, repainted.
bool ApplyMoves(TMyCAD& CAD, const std::vector<TMove>& Moves) {
  if (Moves.empty()) return false;
  TMyCAD::TEditScope Edit(CAD);
  TArrMyShape Moved;
  for (const TMove& M : Moves) Moved.push_back(M.Shape);
  CAD.RecordHistory(Moved, "ACT_CHANGE");
  // MoveShape takes device pixels; the moves are logical.
  const double Z = CAD.DeviceZoom();
  for (const TMove& M : Moves) CAD.MoveShape(M.Shape, M.DX * Z, M.DY * Z);
  for (TMyShape* S : Moved) CAD.UpdateLinkLines(S);
  CAD.SetModified(true);
  CAD.Invalidate();
  return true;
}

}  // namespace

TMyShapeRect UnturnedFrame(const TMyShape& S) {
  const TMyPoint Center = S.GetCenter();
  TMyShapeRect R;
  for (int I = 0; I < S.PointCount(); ++I) {
    TMyPoint P;
    RotatePoint(S.GetPoint(I), Center, P, -S.Angle());
    if (I == 0) R = {P.X, P.Y, P.X, P.Y};
    R = {std::min(R.MinX, P.X), std::min(R.MinY, P.Y), std::max(R.MaxX, P.X), std::max(R.MaxY, P.Y)};
  }
  return R;
}

void ScaleShapeFrame(TMyCAD& CAD, TMyShape& S, double SX, double SY) {
  const TMyShapeRect R = UnturnedFrame(S);
  ScaleTree(CAD, S, {R.MinX, R.MinY}, S.GetCenter(), SX, SY);
}

bool TMyCAD::AlignSelection(TAlignEdge Edge) {
  const std::vector<TMyShape*> Shapes = Arrangeable(Selected());
  if (Shapes.size() < 2) return false;
  const TMyShapeRect All = ShapesBounds(Shapes, int(Shapes.size()) - 1);
  const bool Horizontal = Edge == TAlignEdge::aeLeft || Edge == TAlignEdge::aeCenter || Edge == TAlignEdge::aeRight;
  // Where a box's line lies for this edge; the selection's line is the target.
  const auto Line = [Edge](const TMyShapeRect& R) -> long double {
    switch (Edge) {
      case TAlignEdge::aeLeft: return R.MinX;
      case TAlignEdge::aeCenter: return ((long double)R.MinX + R.MaxX) / 2;
      case TAlignEdge::aeRight: return R.MaxX;
      case TAlignEdge::aeTop: return R.MinY;
      case TAlignEdge::aeMiddle: return ((long double)R.MinY + R.MaxY) / 2;
      case TAlignEdge::aeBottom: return R.MaxY;
    }
    return 0;
  };
  const long double Target = Line(All);
  std::vector<TMove> Moves;
  for (TMyShape* S : Shapes) {
    const double D = double(Target - Line(BoundsOf(*this, S)));
    if (S->Locked() || D == 0) continue;
    Moves.push_back(Horizontal ? TMove{S, D, 0} : TMove{S, 0, D});
  }
  return ApplyMoves(*this, Moves);
}

bool TMyCAD::DistributeSelection(TDistribute Direction) {
  struct TItem {
    TMyShape* Shape;
    float Lo, Hi;
  };
  const bool Horizontal = Direction == TDistribute::dsHorizontal;
  std::vector<TItem> Items;
  for (TMyShape* S : Arrangeable(Selected())) {
    if (S->Locked()) continue;
    const TMyShapeRect R = BoundsOf(*this, S);
    Items.push_back(Horizontal ? TItem{S, R.MinX, R.MaxX} : TItem{S, R.MinY, R.MaxY});
  }
  if (Items.size() < 3) return false;
  // Ties keep the selection's order, so the same selection always spreads the same way.
  std::stable_sort(Items.begin(), Items.end(), [](const TItem& A, const TItem& B) { return A.Lo < B.Lo; });
  long double Sizes = 0;
  for (const TItem& I : Items) Sizes += (long double)I.Hi - I.Lo;
  const long double Gap = ((long double)Items.back().Hi - Items.front().Lo - Sizes) / (long double)(Items.size() - 1);
  std::vector<TMove> Moves;
  long double Next = (long double)Items.front().Hi + Gap;
  for (size_t K = 1; K + 1 < Items.size(); ++K) {
    const TItem& I = Items[K];
    const double D = double(Next - I.Lo);
    Next += (long double)I.Hi - I.Lo + Gap;
    if (D == 0) continue;
    Moves.push_back(Horizontal ? TMove{I.Shape, D, 0} : TMove{I.Shape, 0, D});
  }
  return ApplyMoves(*this, Moves);
}

bool TMyCAD::SameSize(bool Width, bool Height) {
  const std::vector<TMyShape*> Shapes = Arrangeable(Selected());
  if (Shapes.size() < 2 || (!Width && !Height)) return false;
  const TMyShapeRect Ref = UnturnedFrame(*Shapes[0]);
  const long double W0 = (long double)Ref.MaxX - Ref.MinX, H0 = (long double)Ref.MaxY - Ref.MinY;
  struct TScale {
    TMyShape* Shape;
    double SX, SY;
  };
  std::vector<TScale> Scales;
  for (size_t K = 1; K < Shapes.size(); ++K) {
    TMyShape* S = Shapes[K];
    if (S->Locked()) continue;
    const TMyShapeRect R = UnturnedFrame(*S);
    const long double W = (long double)R.MaxX - R.MinX, H = (long double)R.MaxY - R.MinY;
    // A side without length has nothing to scale from.
    const double SX = Width && W > 0 && W0 > 0 ? double(W0 / W) : 1;
    const double SY = Height && H > 0 && H0 > 0 ? double(H0 / H) : 1;
    if (SX != 1 || SY != 1) Scales.push_back({S, SX, SY});
  }
  if (Scales.empty()) return false;
  TEditScope Edit(*this);
  TArrMyShape Changed;
  for (const TScale& S : Scales) Changed.push_back(S.Shape);
  RecordHistory(Changed, "ACT_CHANGE");
  for (const TScale& S : Scales) ScaleShapeFrame(*this, *S.Shape, S.SX, S.SY);
  for (TMyShape* S : Changed) UpdateLinkLines(S);
  SetModified(true);
  Invalidate();
  return true;
}
