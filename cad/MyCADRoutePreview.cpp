// The routes that follow a move of the selection while the mouse drags it.

#include <unordered_set>

#include "cad/MyCAD.h"
#include "cad/geometry.h"
#include "cad/routing/ShapeRouting.h"
#include "cad/shapes/LinkLine.h"

namespace {

void AddTree(const TMyCAD& CAD, const TMyShape& S, std::unordered_set<const TMyShape*>& Out) {
  if (!Out.insert(&S).second) return;
  for (int I : S.Children())
    if (const TMyShape* Member = CAD.ShapeByIndex(I)) AddTree(CAD, *Member, Out);
}

void DrawRoutes(TCanvas& Canvas, const std::vector<std::vector<TPoint>>& Routes) {
  for (const std::vector<TPoint>& R : Routes)
    for (size_t I = 0; I + 1 < R.size(); ++I) {
      Canvas.MoveTo(R[I].X, R[I].Y);
      Canvas.LineTo(R[I + 1].X, R[I + 1].Y);
    }
}

}  // namespace

void TMyCAD::PreviewMovedRoutes(const TPoint& To) {
  if (!FAvoidShapes) return;
  TShapeRouting::TShift Shift;
  for (const TMyShape* S : FSelected)
    if (!S->FLocked) AddTree(*this, *S, Shift.Shapes);
  const long double Z = FZoom;
  Shift.DX = double((To.X - FDownPoint.X) / Z);
  Shift.DY = double((To.Y - FDownPoint.Y) / Z);
  if (!FShapeRouting) FShapeRouting = std::make_unique<TShapeRouting>();
  std::vector<std::vector<TPoint>> Next;
  if (Shift.DX != 0 || Shift.DY != 0)
    for (const auto& [Line, Route] : FShapeRouting->Preview(*this, Shift)) {
      // Connectors that move with the selection show in its own preview.
      if (Shift.Shapes.count(Line)) continue;
      std::vector<TPoint>& R = Next.emplace_back();
      for (const TRoutePoint& P : Route) R.push_back(MyPointToPoint(Line->ToScreen({float(P.X), float(P.Y)})));
    }
  DrawRoutes(Canvas(), FRoutePreview);
  DrawRoutes(Canvas(), Next);
  FRoutePreview = std::move(Next);
}

void TMyCAD::EndRoutePreview() {
  if (FRoutePreview.empty()) return;
  PrepareXorDotCanvas(Canvas());
  DrawRoutes(Canvas(), FRoutePreview);
  FRoutePreview.clear();
}
