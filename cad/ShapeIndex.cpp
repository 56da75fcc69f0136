#include "cad/ShapeIndex.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <utility>
#include <vector>

#include "cad/LabelDrawing.h"
#include "cad/MyCAD.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using TBoxPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using TBox = bg::model::box<TBoxPoint>;
using TEntry = std::pair<TBox, int>;

// Beyond its points a shape reaches out by its outline (a mitred corner of a wide pen
// sticks out by up to 2.5 widths) and by the tolerance of its hit test (8 pixels for
// lines, under 10 for curves).
constexpr float HitReach = 10;
float OutlineReach(const TMyShape& S) {
  return 3.0f * float(std::max(S.CAD()->PenWidthOnDevice(S.Pen().Width()), 1)) + 1;
}

void Extend(TBox& Box, const TMyPoint& P) { bg::expand(Box, TBoxPoint(P.X, P.Y)); }

// The information label is centred on its anchor; no glyph is wider than its em square,
// so a line of n bytes is at most n ems wide and each line one em (or cell) high.
void ExtendByLabel(TBox& Box, const TMyShape& S, double Zoom) {
  if (!S.CaptionShow()) return;
  const TStrings& Lines = S.MultiInfo();
  size_t Widest = S.Info().size();
  int Rows = S.Info().empty() ? Lines.Count() : 1;
  if (S.Info().empty())
    for (int I = 0; I < Lines.Count(); ++I) Widest = std::max(Widest, Lines[I].size());
  if (Rows == 0) return;
  const int Em = std::max({std::abs(S.Font().Height()), S.LogUse() ? S.LogHeight() : 0, S.LogUse() ? S.LogWidth() : 0});
  const TMyPoint A = S.ToScreen(S.InfoPos());
  const float HalfW = float(double(Widest) * Em * Zoom / 2 + 2), HalfH = float(double(Rows) * Em * Zoom / 2 + 2);
  Extend(Box, TMyPoint{A.X - HalfW, A.Y - HalfH});
  Extend(Box, TMyPoint{A.X + HalfW, A.Y + HalfH});
}

float Reach(const TMyShape& S) { return std::max(HitReach, OutlineReach(S)); }

TBox ScreenExtent(const TMyShape& S, double Zoom) {
  TBox Box;
  bg::assign_inverse(Box);
  for (int I = 0; I < S.PointCount(); ++I) Extend(Box, S.GetScreenPoint(I));
  for (int I = 0; I < S.LinkPointCount(); ++I) Extend(Box, S.GetScreenLinkPoint(I));
  if (S.PointCount() == 0 && S.LinkPointCount() == 0) Extend(Box, S.ToScreen(S.InfoPos()));
  ExtendByLabel(Box, S, Zoom);
  thread_local std::vector<TMyPoint> Outer;
  Outer.clear();
  S.AddOuterScreenPoints(Outer);
  AddLabelScreenPoints(S, Outer);
  for (const TMyPoint& P : Outer) Extend(Box, P);
  const float R = Reach(S);
  return TBox(TBoxPoint(Box.min_corner().get<0>() - R, Box.min_corner().get<1>() - R),
              TBoxPoint(Box.max_corner().get<0>() + R, Box.max_corner().get<1>() + R));
}

bool IsFinite(const TBox& Box) {
  return std::isfinite(Box.min_corner().get<0>()) && std::isfinite(Box.min_corner().get<1>()) &&
         std::isfinite(Box.max_corner().get<0>()) && std::isfinite(Box.max_corner().get<1>());
}

// Floor and ceiling of a float within +-1e9 without a library call: below 2^24 the
// truncated value converts back exactly, above it every float is a whole number.
int FloorOf(float V) {
  const int I = int(V);
  return I - (float(I) > V);
}
int CeilOf(float V) {
  const int I = int(V);
  return I + (float(I) < V);
}

// Rounded outwards; beyond int the shape could not be drawn anyway. Each paint converts the
// extents it finds, so this stays cheap.
TRect DeviceRect(const TBox& Box) {
  constexpr float Limit = 1e9f;
  const float L = Box.min_corner().get<0>(), T = Box.min_corner().get<1>();
  const float R = Box.max_corner().get<0>(), B = Box.max_corner().get<1>();
  // Written so that a NaN fails too.
  if (!(std::fabs(L) <= Limit && std::fabs(T) <= Limit && std::fabs(R) <= Limit && std::fabs(B) <= Limit))
    return TRect{};
  return Rect(FloorOf(L), FloorOf(T), CeilOf(R) + 1, CeilOf(B) + 1);
}

}  // namespace

TRect ShapeScreenExtent(const TMyShape& Shape, double Zoom) { return DeviceRect(ScreenExtent(Shape, Zoom)); }

int ShapeScreenReach(const TMyShape& Shape) { return int(std::ceil(Reach(Shape))); }

TRect ShapeLabelExtent(const TMyShape& Shape, double Zoom) {
  TBox Box;
  bg::assign_inverse(Box);
  ExtendByLabel(Box, Shape, Zoom);
  if (Box.min_corner().get<0>() > Box.max_corner().get<0>()) return TRect{};
  return DeviceRect(Box);
}

struct TShapeIndex::TTree {
  bgi::rtree<TEntry, bgi::quadratic<16>> Tree;
  std::vector<TEntry> Hits;
};

TShapeIndex::TShapeIndex() : FTree(std::make_unique<TTree>()) {}
TShapeIndex::~TShapeIndex() = default;

void TShapeIndex::Rebuild(const TMyCAD& CAD) {
  std::vector<TEntry> Entries;
  Entries.reserve(size_t(CAD.ShapeCount()));
  FConnectors.clear();
  for (int I = 0; I < CAD.ShapeCount(); ++I) {
    const TMyShape& Shape = *CAD.ShapeByIndex(I);
    const TBox Box = ScreenExtent(Shape, CAD.Zoom());
    // A non-finite point (a broken record) leaves the shape out of every search by position.
    if (IsFinite(Box)) Entries.emplace_back(Box, I);
    if (Shape.IsConnector()) FConnectors.push_back(TConnector{DeviceRect(Box), I});
  }
  // The range constructor packs the tree in one pass, much faster than inserting one by one.
  FTree->Tree = bgi::rtree<TEntry, bgi::quadratic<16>>(Entries);
  FStale = false;
}

const std::vector<TShapeIndex::TConnector>& TShapeIndex::Connectors(const TMyCAD& CAD) {
  if (FStale) Rebuild(CAD);
  return FConnectors;
}

namespace {

TBox QueryBox(const TRect& Area) {
  return TBox(TBoxPoint(float(std::min(Area.Left, Area.Right)), float(std::min(Area.Top, Area.Bottom))),
              TBoxPoint(float(std::max(Area.Left, Area.Right)), float(std::max(Area.Top, Area.Bottom))));
}

}  // namespace

void TShapeIndex::Search(const TMyCAD& CAD, const TRect& Area, std::vector<int>& Found) {
  if (FStale) Rebuild(CAD);
  Found.clear();
  FTree->Hits.clear();
  FTree->Tree.query(bgi::intersects(QueryBox(Area)), std::back_inserter(FTree->Hits));
  for (const TEntry& E : FTree->Hits) Found.push_back(E.second);
  std::sort(Found.begin(), Found.end());
}

void TShapeIndex::Search(const TMyCAD& CAD, const std::vector<TRect>& Areas, std::vector<int>& Found,
                         std::vector<TRect>* Extents) {
  if (FStale) Rebuild(CAD);
  std::vector<TEntry>& Hits = FTree->Hits;
  Hits.clear();
  for (const TRect& Area : Areas) FTree->Tree.query(bgi::intersects(QueryBox(Area)), std::back_inserter(Hits));
  std::sort(Hits.begin(), Hits.end(), [](const TEntry& A, const TEntry& B) { return A.second < B.second; });
  Hits.erase(std::unique(Hits.begin(), Hits.end(), [](const TEntry& A, const TEntry& B) { return A.second == B.second; }),
             Hits.end());
  Found.clear();
  for (const TEntry& E : Hits) Found.push_back(E.second);
  if (!Extents) return;
  Extents->clear();
  for (const TEntry& E : Hits) Extents->push_back(DeviceRect(E.first));
}
