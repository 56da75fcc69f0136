#include "cad/DirtyRegion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cad/MyCAD.h"
#include "cad/ShapeIndex.h"
#include "cad/geometry.h"
#include "cad/shapes/LinkLine.h"

namespace {

TRect Union(const TRect& A, const TRect& B) {
  return Rect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
              std::max(A.Bottom, B.Bottom));
}

int64_t Area(const TRect& R) { return int64_t(R.Width()) * R.Height(); }

int64_t OverlapArea(const TRect& A, const TRect& B) {
  TRect Common;
  return IntersectRect(Common, A, B) ? Area(Common) : 0;
}

// What painting the bounding box of A and B would paint beyond A and B themselves.
int64_t MergeWaste(const TRect& A, const TRect& B) {
  return Area(Union(A, B)) - (Area(A) + Area(B) - OverlapArea(A, B));
}

// Rectangles that mostly overlap paint faster as their box; the waste of merging ones that
// merely touch would soon take in the whole control.
bool WorthMerging(const TRect& A, const TRect& B) { return 2 * OverlapArea(A, B) >= std::min(Area(A), Area(B)); }

// Rounded outwards.
TRect SegmentRect(const TMyPoint& A, const TMyPoint& B) {
  return Rect(int(std::floor(std::min(A.X, B.X))), int(std::floor(std::min(A.Y, B.Y))),
              int(std::ceil(std::max(A.X, B.X))) + 1, int(std::ceil(std::max(A.Y, B.Y))) + 1);
}

// Beyond int a point could not be drawn anyway.
bool Finite(const TMyPoint& P) {
  return std::isfinite(P.X) && std::isfinite(P.Y) && std::fabs(P.X) < 1e9f && std::fabs(P.Y) < 1e9f;
}

// A selection handle (square or diamond of half-width HotSize) on a point, or the
// information handle on the label's anchor.
int HandleReach(const TMyCAD& CAD) { return CAD.HotReach() + 1; }

}  // namespace

void TDirtyRegion::Add(const TRect& R) {
  if (!IsRectEmpty(R)) FRects.push_back(R);
}

void TDirtyRegion::AddShape(TMyCAD& CAD, const TMyShape& Shape, bool After) {
  AddTree(CAD, Shape);
  for (int I : Shape.LinkedLines())
    if (TMyShape* S = CAD.ShapeByIndex(I); S && S->IsConnector())
      if (auto* Line = dynamic_cast<TMyLinkLine*>(S)) AddConnector(CAD, *Line, After);
  for (int I : Shape.Children())
    if (const TMyShape* M = CAD.ShapeByIndex(I)) AddShape(CAD, *M, After);
}

void TDirtyRegion::AddTree(const TMyCAD& CAD, const TMyShape& Shape) {
  Add(InflatedRect(ShapeScreenExtent(Shape, CAD.DeviceZoom()), HandleReach(CAD)));
  AddInfoHandle(CAD, Shape);
}

void TDirtyRegion::AddMarked(const TMyCAD& CAD, const TMyShape& Shape) {
  AddTree(CAD, Shape);
  for (int I : Shape.Children())
    if (const TMyShape* M = CAD.ShapeByIndex(I); M && M != &Shape) AddMarked(CAD, *M);
}

void TDirtyRegion::AddShifted(const TMyCAD& CAD, const TMyShape& Shape, int DX, int DY) {
  TRect R = InflatedRect(ShapeScreenExtent(Shape, CAD.DeviceZoom()), HandleReach(CAD));
  OffsetRect(R, DX, DY);
  Add(R);
  for (int I : Shape.Children())
    if (const TMyShape* M = CAD.ShapeByIndex(I)) AddShifted(CAD, *M, DX, DY);
}

// A segment with its outline, the humps over it and over it by other connectors (both
// within the jump radius) and its handles.
int SegmentReach(const TMyCAD& CAD, const TMyLinkLine& Line) {
  return ShapeScreenReach(Line) + Line.ScreenJumpReach() + HandleReach(CAD);
}

void TDirtyRegion::AddSegment(const TMyPoint& A, const TMyPoint& B, int Reach) {
  if (!Finite(A) || !Finite(B)) return;
  Add(InflatedRect(SegmentRect(A, B), Reach));
  if (SegmentOrientation(A, B) == 2) FSteep.Add(A, B);
}

// An upright segment paints the same pixels where it overlaps an upright segment of Other on
// the same line, whatever their ends; only the pieces between their ends change. Any other
// segment counts unless Other has it unchanged.
void TDirtyRegion::AddChangedSegments(const TArrMyPoint& Route, const TArrMyPoint& Other, int Reach) {
  for (size_t I = 0; I + 1 < Route.size(); ++I) {
    const TMyPoint A = Route[I], B = Route[I + 1];
    bool Same = false, Piece = false;
    for (size_t J = 0; J + 1 < Other.size() && !Same; ++J) {
      const TMyPoint C = Other[J], D = Other[J + 1];
      Same = (A == C && B == D) || (A == D && B == C);
      if (Same || A.X != B.X || C.X != D.X || A.X != C.X) continue;
      const float Lo1 = std::min(A.Y, B.Y), Hi1 = std::max(A.Y, B.Y), Lo2 = std::min(C.Y, D.Y), Hi2 = std::max(C.Y, D.Y);
      if (std::max(Lo1, Lo2) >= std::min(Hi1, Hi2)) continue;
      // The changed ends, a pixel longer so that a crossing at an old or new end counts.
      AddSegment(TMyPoint{A.X, std::min(Lo1, Lo2) - 1}, TMyPoint{A.X, std::max(Lo1, Lo2) + 1}, Reach);
      AddSegment(TMyPoint{A.X, std::min(Hi1, Hi2) - 1}, TMyPoint{A.X, std::max(Hi1, Hi2) + 1}, Reach);
      Same = Piece = true;
    }
    if (!Same && !Piece) AddSegment(A, B, Reach);
  }
}

void TDirtyRegion::AddConnector(TMyCAD& CAD, TMyLinkLine& Line, bool After) {
  const int Index = Line.Index();
  if (After) {
    if (std::find(FAfter.begin(), FAfter.end(), Index) != FAfter.end()) return;
    FAfter.push_back(Index);
  } else if (std::any_of(FRoutes.begin(), FRoutes.end(), [&](const TRoute& R) { return R.Index == Index; })) {
    return;
  }
  // The route as the next paint draws it (painting tidies the routes of top-level connectors
  // on visible layers), taken without keeping the tidying: a change made here would be one
  // that neither an edit nor a paint made, and no undo step would know of it.
  const TArrMyPoint Kept = Line.Vertices();
  if (!Line.HasParent() && CAD.IsLayerVisible(Line.LayerId())) Line.SettleRoute();
  const int N = Line.PointCount();
  TArrMyPoint Route(size_t(std::max(N, 0)));
  for (int I = 0; I < N; ++I) Route[size_t(I)] = Line.GetScreenPoint(I);
  Line.SetVertices(Kept);
  const int Reach = SegmentReach(CAD, Line);
  if (!After) {
    FRoutes.push_back(TRoute{Index, Route, false});
  } else {
    auto Before = std::find_if(FRoutes.begin(), FRoutes.end(), [&](const TRoute& R) { return R.Index == Index; });
    // A selected connector has handles on its bends and segments' middles: it counts whole.
    if (Before == FRoutes.end() || CAD.IsSelected(&Line)) {
      AddChangedSegments(Route, {}, Reach);
    } else {
      Before->Matched = true;
      AddChangedSegments(Route, Before->Points, Reach);
      AddChangedSegments(Before->Points, Route, Reach);
    }
  }
  if (Line.ArrowStyle() != TArrowStyle::ANone && N > 0) {
    const int Arrow = ShapeScreenReach(Line) + int(std::ceil(CAD.DeviceZoom() * (Line.ArrowLength() + Line.ArrowOffset())));
    for (const TMyPoint& End : {Route.front(), Route.back()})
      if (Finite(End)) Add(InflatedRect(SegmentRect(End, End), Arrow));
  }
  Add(InflatedRect(ShapeLabelExtent(Line, CAD.DeviceZoom()), ShapeScreenReach(Line)));
  AddInfoHandle(CAD, Line);
}

void TDirtyRegion::AddInfoHandle(const TMyCAD& CAD, const TMyShape& Shape) {
  if (Shape.Info().empty() && Shape.MultiInfo().Count() == 0) return;
  const TMyPoint Info = Shape.ToScreen(Shape.InfoPos());
  if (Finite(Info)) Add(InflatedRect(SegmentRect(Info, Info), HandleReach(CAD)));
}

std::vector<TRect> TDirtyRegion::Rects(TMyCAD& CAD) const {
  TDirtyRegion Whole;
  Whole.FSteep = FSteep;
  for (const TRoute& R : FRoutes)
    if (!R.Matched)
      if (const auto* Line = dynamic_cast<const TMyLinkLine*>(CAD.ShapeByIndex(R.Index)))
        Whole.AddChangedSegments(R.Points, {}, SegmentReach(CAD, *Line));
  std::vector<TRect> Pending = FRects;
  Pending.insert(Pending.end(), Whole.FRects.begin(), Whole.FRects.end());
  TLineJumps Steep = Whole.FSteep;
  Steep.Sort();
  TArrMyPoint Crossings;
  // A flat segment crossing a steep one meets the steep ones' box.
  TMyShapeNo Near;
  if (!Steep.Empty()) CAD.ShapesMeeting(InflatedRect(ShapeRectToRect(Steep.Bounds()), 1), Near);
  for (int I : Near) {
    const TMyShape* Shape = CAD.ShapeByIndex(I);
    const auto* S = Shape->IsConnector() ? dynamic_cast<const TMyLinkLine*>(Shape) : nullptr;
    if (!S) continue;
    const int Reach = SegmentReach(CAD, *S);
    for (int J = 0; J + 1 < S->PointCount(); ++J) {
      const TMyPoint A = S->GetScreenPoint(J), B = S->GetScreenPoint(J + 1);
      if (!Finite(A) || !Finite(B) || SegmentOrientation(A, B) != 1) continue;
      Crossings.clear();
      Steep.CrossingsOf(std::min(A.X, B.X), std::max(A.X, B.X), A.Y, Crossings);
      if (!Crossings.empty()) Pending.push_back(InflatedRect(SegmentRect(A, B), Reach));
    }
  }
  // Largest first, so that small rectangles fold into the large ones that hold them. Once
  // there are MaxRects, each further one joins the rectangle it enlarges least.
  std::sort(Pending.begin(), Pending.end(), [](const TRect& A, const TRect& B) { return Area(A) > Area(B); });
  std::vector<TRect> Kept;
  for (TRect R : Pending) {
    for (size_t K = 0; K < Kept.size();) {
      if (WorthMerging(Kept[K], R)) {
        R = Union(Kept[K], R);
        Kept.erase(Kept.begin() + std::ptrdiff_t(K));
        K = 0;
      } else {
        ++K;
      }
    }
    if (Kept.size() < MaxRects) {
      Kept.push_back(R);
      continue;
    }
    size_t Best = 0;
    for (size_t K = 1; K < Kept.size(); ++K)
      if (MergeWaste(Kept[K], R) < MergeWaste(Kept[Best], R)) Best = K;
    Kept[Best] = Union(Kept[Best], R);
  }
  return Kept;
}
