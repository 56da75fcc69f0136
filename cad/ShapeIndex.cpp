#include "cad/ShapeIndex.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <utility>
#include <vector>

#include "cad/LabelDrawing.h"
#include "cad/MyCAD.h"
#include "cad/ShapeClasses.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using TBoxPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using TBox = bg::model::box<TBoxPoint>;
using TEntry = std::pair<TBox, const TMyShape*>;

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

TBox Grown(const TBox& Box, float R) {
  return TBox(TBoxPoint(Box.min_corner().get<0>() - R, Box.min_corner().get<1>() - R),
              TBoxPoint(Box.max_corner().get<0>() + R, Box.max_corner().get<1>() + R));
}

// Search: what a search by position has to meet, that is everything but the label of a
// closed shape, which no hit test looks at (only labels on a route are hit). Paint: all the
// shape paints. A small box's wrapped label can stand far beyond the box; kept out of the
// search extent, it does not make every hover near it meet the box too.
struct TExtents {
  TBox Search, Paint;
};

TExtents ScreenExtents(const TMyShape& S, double Zoom) {
  TBox Box;
  bg::assign_inverse(Box);
  for (int I = 0; I < S.PointCount(); ++I) Extend(Box, S.GetScreenPoint(I));
  for (int I = 0; I < S.LinkPointCount(); ++I) Extend(Box, S.GetScreenLinkPoint(I));
  if (S.PointCount() == 0 && S.LinkPointCount() == 0) Extend(Box, S.ToScreen(S.InfoPos()));
  ExtendByLabel(Box, S, Zoom);
  thread_local std::vector<TMyPoint> Outer;
  Outer.clear();
  S.AddOuterScreenPoints(Outer);
  const bool RouteLabel = LabelOnRoute(S);
  if (RouteLabel) AddLabelScreenPoints(S, Outer);
  for (const TMyPoint& P : Outer) Extend(Box, P);
  TBox Paint = Box;
  if (!RouteLabel) {
    Outer.clear();
    AddLabelScreenPoints(S, Outer);
    for (const TMyPoint& P : Outer) Extend(Paint, P);
  }
  const float R = Reach(S);
  return TExtents{Grown(Box, R), Grown(Paint, R)};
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

TRect ShapeScreenExtent(const TMyShape& Shape, double Zoom) { return DeviceRect(ScreenExtents(Shape, Zoom).Paint); }

int ShapeScreenReach(const TMyShape& Shape) { return int(std::ceil(Reach(Shape))); }

TRect ShapeLabelExtent(const TMyShape& Shape, double Zoom) {
  TBox Box;
  bg::assign_inverse(Box);
  ExtendByLabel(Box, Shape, Zoom);
  if (Box.min_corner().get<0>() > Box.max_corner().get<0>()) return TRect{};
  return DeviceRect(Box);
}

struct TShapeIndex::TTree {
  using TRTree = bgi::rtree<TEntry, bgi::quadratic<16>>;
  TRTree Shapes;
  TRTree Connectors;
  // The shapes that paint beyond their search extent, under their paint extent.
  TRTree Overhangs;
  std::vector<TEntry> Hits;
};

namespace {

void Assign(float (&To)[4], const TBox& Box) {
  To[0] = Box.min_corner().get<0>();
  To[1] = Box.min_corner().get<1>();
  To[2] = Box.max_corner().get<0>();
  To[3] = Box.max_corner().get<1>();
}

TBox BoxOf(const float (&From)[4]) { return TBox(TBoxPoint(From[0], From[1]), TBoxPoint(From[2], From[3])); }

bool Beyond(const TBox& Paint, const TBox& Search) { return !bg::covered_by(Paint, Search); }

// False, filing nothing, for a shape with a non-finite point (a broken record): it is left
// out of every search by position.
bool FileInSlot(TIndexSlot& Slot, const TExtents& Box, bool Connector) {
  if (!IsFinite(Box.Search) || !IsFinite(Box.Paint)) return false;
  Assign(Slot.Box, Box.Search);
  Slot.Filed = true;
  Slot.Connector = Connector;
  Slot.Overhangs = Beyond(Box.Paint, Box.Search);
  return true;
}

TBox QueryBox(const TRect& Area) {
  return TBox(TBoxPoint(float(std::min(Area.Left, Area.Right)), float(std::min(Area.Top, Area.Bottom))),
              TBoxPoint(float(std::max(Area.Left, Area.Right)), float(std::max(Area.Top, Area.Bottom))));
}

// In list order, each shape once.
void SortHits(std::vector<TEntry>& Hits) {
  std::sort(Hits.begin(), Hits.end(), [](const TEntry& A, const TEntry& B) { return A.second->Index() < B.second->Index(); });
  Hits.erase(std::unique(Hits.begin(), Hits.end(), [](const TEntry& A, const TEntry& B) { return A.second == B.second; }),
             Hits.end());
}

}  // namespace

TShapeIndex::TShapeIndex() : FTree(std::make_unique<TTree>()) {}
TShapeIndex::~TShapeIndex() = default;

// The shapes waiting may be gone already: they are forgotten unread.
void TShapeIndex::MarkStale() {
  FStale = true;
  FPending.clear();
  FRefiled.clear();
  FRemovedConnectors.clear();
}

void TShapeIndex::Touch(const TMyShape& Shape) {
  if (FStale || Shape.FIndexSlot.Pending) return;
  Shape.FIndexSlot.Pending = true;
  FPending.push_back(&Shape);
  if (IsCombineShape(&Shape)) ++FPendingCombines;
}

void TShapeIndex::Remove(const TMyCAD& CAD, const TMyShape& Shape) {
  if (FStale) return;
  // The others waiting still exist now; afterwards the list of them must not hold Shape.
  if (Shape.FIndexSlot.Pending) Refresh(CAD);
  if (Shape.FIndexSlot.Connector) FRemovedConnectors.push_back(&Shape);
  if (const int At = Shape.FIndexSlot.RefiledAt; At >= 0) {
    FRefiled[size_t(At)] = FRefiled.back();
    FRefiled[size_t(At)]->FIndexSlot.RefiledAt = At;
    FRefiled.pop_back();
    Shape.FIndexSlot.RefiledAt = -1;
  }
  Unfile(Shape);
}

void TShapeIndex::Unfile(const TMyShape& Shape) {
  TIndexSlot& Slot = Shape.FIndexSlot;
  if (!Slot.Filed) return;
  if (IsCombineShape(&Shape)) --FCombines;
  const TEntry Entry(BoxOf(Slot.Box), &Shape);
  FTree->Shapes.remove(Entry);
  if (Slot.Connector) FTree->Connectors.remove(Entry);
  // The slot keeps no second box, which would cost every shape 16 bytes: the overhang's
  // entry covers the search box and is found through it.
  if (Slot.Overhangs) {
    std::vector<TEntry>& Hits = FTree->Hits;
    Hits.clear();
    const auto Own = [&Shape](const TEntry& E) { return E.second == &Shape; };
    FTree->Overhangs.query(bgi::covers(Entry.first) && bgi::satisfies(Own), std::back_inserter(Hits));
    if (!Hits.empty()) FTree->Overhangs.remove(Hits.front());
  }
  Slot.Filed = Slot.Connector = Slot.Overhangs = false;
}

// Once everything was filed anew, the paint looks at every connector anyway.
void TShapeIndex::NoteFiled(const TMyShape& Shape) {
  TIndexSlot& Slot = Shape.FIndexSlot;
  if (Slot.RefiledAt >= 0 || !((Shape.IsConnector() && !FRefiledAll) || Shape.KeepsPaintState())) return;
  Slot.RefiledAt = int(FRefiled.size());
  FRefiled.push_back(&Shape);
}

bool TShapeIndex::TakeRefiled(const TMyCAD& CAD, std::vector<int>& Positions, std::vector<const TMyShape*>& Removed) {
  Prepare(CAD);
  Positions.clear();
  for (const TMyShape* Shape : FRefiled) {
    Shape->FIndexSlot.RefiledAt = -1;
    Positions.push_back(Shape->Index());
  }
  FRefiled.clear();
  Removed.swap(FRemovedConnectors);
  FRemovedConnectors.clear();
  return std::exchange(FRefiledAll, false);
}

bool TShapeIndex::FiledConnectorMeets(const TMyShape& Shape, const TRect& Area, TRect& Extent) const {
  const TIndexSlot& Slot = Shape.FIndexSlot;
  if (!Slot.Filed || !Slot.Connector || !bg::intersects(BoxOf(Slot.Box), QueryBox(Area))) return false;
  Extent = DeviceRect(BoxOf(Slot.Box));
  return true;
}

void TShapeIndex::File(const TMyCAD& CAD, const TMyShape& Shape) {
  TIndexSlot& Slot = Shape.FIndexSlot;
  const TExtents Box = ScreenExtents(Shape, CAD.DeviceZoom());
  if (!FileInSlot(Slot, Box, Shape.IsConnector())) return;
  if (IsCombineShape(&Shape)) ++FCombines;
  const TEntry Entry(Box.Search, &Shape);
  FTree->Shapes.insert(Entry);
  if (Slot.Connector) FTree->Connectors.insert(Entry);
  if (Slot.Overhangs) FTree->Overhangs.insert(TEntry(Box.Paint, &Shape));
}

void TShapeIndex::Refresh(const TMyCAD& CAD) {
  for (const TMyShape* Shape : FPending) {
    Unfile(*Shape);
    Shape->FIndexSlot.Pending = false;
    NoteFiled(*Shape);
    File(CAD, *Shape);
  }
  FPending.clear();
  FPendingCombines = 0;
}

void TShapeIndex::Remeasured(const TMyCAD& CAD, const TMyShape& Shape) {
  if (FStale || Shape.FIndexSlot.Pending || !Shape.FIndexSlot.Filed) return;
  Unfile(Shape);
  File(CAD, Shape);
}

void TShapeIndex::Rebuild(const TMyCAD& CAD) {
  std::vector<TEntry> Entries, Lines, Overhangs;
  Entries.reserve(size_t(CAD.ShapeCount()));
  FCombines = FPendingCombines = 0;
  FRefiled.clear();
  FRemovedConnectors.clear();
  FRefiledAll = true;
  for (int I = 0; I < CAD.ShapeCount(); ++I) {
    const TMyShape& Shape = *CAD.ShapeByIndex(I);
    TIndexSlot& Slot = Shape.FIndexSlot;
    Slot.Pending = Slot.Filed = Slot.Connector = Slot.Overhangs = false;
    Slot.RefiledAt = -1;
    NoteFiled(Shape);
    const TExtents Box = ScreenExtents(Shape, CAD.DeviceZoom());
    if (!FileInSlot(Slot, Box, Shape.IsConnector())) continue;
    if (IsCombineShape(&Shape)) ++FCombines;
    Entries.emplace_back(Box.Search, &Shape);
    if (Slot.Connector) Lines.emplace_back(Box.Search, &Shape);
    if (Slot.Overhangs) Overhangs.emplace_back(Box.Paint, &Shape);
  }
  // The range constructor packs the tree in one pass, much faster than inserting one by one.
  FTree->Shapes = TTree::TRTree(Entries);
  FTree->Connectors = TTree::TRTree(Lines);
  FTree->Overhangs = TTree::TRTree(Overhangs);
  FPending.clear();
  FStale = false;
}

// Filing a shape again costs a removal and an insertion, several times what a place in a
// packed tree costs: when much of the drawing changed, packing it anew is faster.
void TShapeIndex::Prepare(const TMyCAD& CAD) {
  if (FStale || FPending.size() > FTree->Shapes.size() / 4 + 64) Rebuild(CAD);
  else if (!FPending.empty()) Refresh(CAD);
}

void TShapeIndex::PrepareBesideConnectors(const TMyCAD& CAD) {
  const auto Waits = std::stable_partition(FPending.begin(), FPending.end(),
                                           [](const TMyShape* S) { return S->IsConnector(); });
  const size_t Others = size_t(FPending.end() - Waits);
  if (FStale || Others > FTree->Shapes.size() / 4 + 64) {
    Rebuild(CAD);
    return;
  }
  if (Others == 0) return;
  std::vector<const TMyShape*> Connectors(FPending.begin(), Waits);
  FPending.erase(FPending.begin(), Waits);
  Refresh(CAD);
  FPending = std::move(Connectors);
}

void TShapeIndex::Connectors(const TMyCAD& CAD, const TRect& Area, std::vector<TConnector>& Found) {
  Prepare(CAD);
  std::vector<TEntry>& Hits = FTree->Hits;
  Hits.clear();
  FTree->Connectors.query(bgi::intersects(QueryBox(Area)), std::back_inserter(Hits));
  SortHits(Hits);
  Found.clear();
  for (const TEntry& E : Hits) Found.push_back(TConnector{DeviceRect(E.first), E.second->Index()});
}

void TShapeIndex::Search(const TMyCAD& CAD, const TRect& Area, std::vector<int>& Found) {
  Prepare(CAD);
  std::vector<TEntry>& Hits = FTree->Hits;
  Hits.clear();
  FTree->Shapes.query(bgi::intersects(QueryBox(Area)), std::back_inserter(Hits));
  Found.clear();
  for (const TEntry& E : Hits) Found.push_back(E.second->Index());
  std::sort(Found.begin(), Found.end());
}

void TShapeIndex::SearchCombines(const TMyCAD& CAD, const TRect& Area, std::vector<int>& Found) {
  Found.clear();
  if (!FStale && FCombines == 0 && FPendingCombines == 0) return;
  PrepareBesideConnectors(CAD);
  std::vector<TEntry>& Hits = FTree->Hits;
  Hits.clear();
  const auto Combine = [](const TEntry& E) { return IsCombineShape(E.second); };
  FTree->Shapes.query(bgi::intersects(QueryBox(Area)) && bgi::satisfies(Combine), std::back_inserter(Hits));
  for (const TEntry& E : Hits) Found.push_back(E.second->Index());
  std::sort(Found.begin(), Found.end());
}

void TShapeIndex::SearchForPaint(const TMyCAD& CAD, const std::vector<TRect>& Areas, std::vector<int>& Found,
                                 std::vector<TRect>* Extents) {
  Prepare(CAD);
  std::vector<TEntry>& Hits = FTree->Hits;
  Hits.clear();
  // A shape that overhangs is taken, under its paint extent, from the overhangs alone.
  const auto Kept = [](const TEntry& E) { return !E.second->FIndexSlot.Overhangs; };
  for (const TRect& Area : Areas) {
    const TBox Query = QueryBox(Area);
    FTree->Shapes.query(bgi::intersects(Query) && bgi::satisfies(Kept), std::back_inserter(Hits));
    FTree->Overhangs.query(bgi::intersects(Query), std::back_inserter(Hits));
  }
  SortHits(Hits);
  Found.clear();
  for (const TEntry& E : Hits) Found.push_back(E.second->Index());
  if (!Extents) return;
  Extents->clear();
  for (const TEntry& E : Hits) Extents->push_back(DeviceRect(E.first));
}
