// The routes that follow a move of the selection, or a resize of a shape or a group, while
// the mouse drags it.

#include <memory>
#include <unordered_set>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/ShapeClasses.h"
#include "cad/geometry.h"
#include "cad/routing/ShapeRouting.h"
#include "cad/shapes/LinkLine.h"

namespace {

void AddTree(const TMyCAD& CAD, const TMyShape& S, std::unordered_set<const TMyShape*>& Out) {
  if (!Out.insert(&S).second) return;
  for (int I : S.Children())
    if (const TMyShape* Member = CAD.ShapeByIndex(I)) AddTree(CAD, *Member, Out);
}

void DrawRoute(TCanvas& Canvas, const std::vector<TPoint>& Route) {
  for (size_t I = 0; I + 1 < Route.size(); ++I) {
    Canvas.MoveTo(Route[I].X, Route[I].Y);
    Canvas.LineTo(Route[I + 1].X, Route[I + 1].Y);
  }
}

void DrawRoutes(TCanvas& Canvas, const std::vector<std::vector<TPoint>>& Routes) {
  for (const std::vector<TPoint>& R : Routes) DrawRoute(Canvas, R);
}

}  // namespace

// Draws the routes Shift would give: in XOR in place of the last ones drawn, or smoothed in
// each connector's colour as part of the frame's preview, which the next frame takes back.
void TMyCAD::ShowRoutePreview(const TRouteShift& Shift) {
  if (!FShapeRouting) FShapeRouting = std::make_unique<TShapeRouting>(true);
  const bool Smooth = SmoothPreviews();
  if (Smooth) BeginPreviewFrame();
  std::vector<std::vector<TPoint>> Next;
  for (const auto& [Line, Route] : FShapeRouting->Preview(*this, Shift)) {
    // Connectors that move with the selection show in its own preview.
    if (Shift.Shapes.count(Line)) continue;
    std::vector<TPoint>& R = Next.emplace_back();
    for (const TRoutePoint& P : Route) R.push_back(MyPointToPoint(Line->ToScreen({float(P.X), float(P.Y)})));
    if (Smooth) {
      PreparePreviewPen(Canvas(), Line->Pen().Color());
      DrawRoute(Canvas(), R);
    }
  }
  if (Smooth) return;
  DrawRoutes(Canvas(), FRoutePreview);
  DrawRoutes(Canvas(), Next);
  FRoutePreview = std::move(Next);
}

void TMyCAD::PreviewMovedRoutes(const TPoint& To) {
  if (!FAvoidShapes) return;
  TRouteShift Shift;
  for (const TMyShape* S : FSelected)
    if (!S->FLocked) AddTree(*this, *S, Shift.Shapes);
  const long double Z = DeviceZoom();
  Shift.DX = double((To.X - FDownPoint.X) / Z);
  Shift.DY = double((To.Y - FDownPoint.Y) / Z);
  if (Shift.DX == 0 && Shift.DY == 0) Shift.Shapes.clear();
  ShowRoutePreview(Shift);
}

// A copy of the shape takes the resize the release would make (a box from the handle's own
// corner, as the release takes it) and stands in for the shape; for a group, a copy of each
// shape of its tree, scaled as the release scales it.
void TMyCAD::PreviewResizedRoutes(const TPoint& To) {
  TMyShape* S = FCurShape;
  if (!FAvoidShapes || !S || S->IsConnector()) return;
  const int H = S->FHotIndex;
  const TPoint From = IsBoxShape(S) ? MyPointToPoint(S->GetScreenPoint(H >= 4 ? H - 4 : H)) : FDownPoint;
  std::vector<std::unique_ptr<TMyShape>> Copies;
  TRouteShift Shift;
  const auto Stand = [&](TMyShape& Shape) {
    std::unique_ptr<TMyShape> Copy = CloneShape(Shape);
    if (!Copy) return static_cast<TMyShape*>(nullptr);
    Copy->FHotIndex = Shape.FHotIndex;
    Shift.Stand[&Shape] = Copy.get();
    return Copies.emplace_back(std::move(Copy)).get();
  };
  {
    const TQuietChanges Quiet(*this);
    if (!IsGroupShape(S)) {
      TMyShape* Copy = Stand(*S);
      if (!Copy) return;
      ResizeSingle(Copy, PointToMyPoint(From), PointToMyPoint(To));
    } else {
      std::unique_ptr<TMyShape> Box = CloneShape(*S);
      TMyPoint Anchor, Center;
      double SX, SY;
      if (!Box) return;
      Box->FHotIndex = H;
      if (!GroupResizeScale(*Box, PointToMyPoint(From), PointToMyPoint(To), Anchor, Center, SX, SY)) return;
      std::vector<TMyShape*> Tree = {S};
      for (size_t I = 0; I < Tree.size(); ++I)
        for (int M : Tree[I]->Children())
          if (TMyShape* Member = ShapeByIndex(M); Member && Member != Tree[I]) Tree.push_back(Member);
      for (TMyShape* Member : Tree)
        if (TMyShape* Copy = Stand(*Member)) Copy->ScaleAbout(Anchor, Center, SX, SY);
    }
  }
  ShowRoutePreview(Shift);
}

void TMyCAD::EndRoutePreview() {
  if (FRoutePreview.empty()) return;
  PrepareXorDotCanvas(Canvas());
  DrawRoutes(Canvas(), FRoutePreview);
  FRoutePreview.clear();
  ShowPreview();  // the routes shown may have gone beyond what the release repaints
}
