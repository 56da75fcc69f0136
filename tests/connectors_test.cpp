/*
 * Checks how connectors are attached, routed, cleaned up, painted, reshaped, saved and renumbered,
 * together with the link points and junctions they end on. Most tests build a small drawing
 * through the fixture's Anchor and Connector helpers, act on it by calls or simulated mouse input,
 * and compare exact vertex lists, shape indexes or screen pixels. Parameterised suites feed tables
 * of cases to one test body for junction drops, route clean-up, line jumps and routing. An
 * attachment is held on both sides, as shape and link numbers in the connector and as a connector
 * index in the shape, so many tests check both. Shape indexes follow creation order and shift on
 * deletion, which is why the order of the building calls matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cad/DirtyRegion.h"
#include "cad/LineJumps.h"
#include "cad/Routing.h"
#include "cad/ShapeIndex.h"
#include "cad/shapes/LinkLine.h"
#include "cad/shapes/LinkPoint.h"
#include "document_bytes.h"
#include "mouse_driver.h"
#include "rich_drawing.h"
#include "test_shapes.h"

namespace {

using TPoints = std::vector<TMyPoint>;

// Keeps repeated vertices, so a comparison with this list pins the stored route exactly. Use Bends
// where repeats do not matter.
TPoints Vertices(const TMyShape& S) {
  TPoints P;
  for (int I = 0; I < S.PointCount(); ++I) P.push_back(S.GetPoint(I));
  return P;
}

// Routes are checked by their bends only: a repeated vertex is no bend.
TPoints Bends(const TMyShape& S) {
  TPoints P;
  for (const TMyPoint& V : Vertices(S))
    if (P.empty() || !(P.back() == V)) P.push_back(V);
  return P;
}

// A leg is slanted when both X and Y differ from the vertex before. The comparison is exact,
// zero-length legs pass, and so does a route with fewer than two vertices, because the loop starts
// at 1.
bool IsOrthogonal(const TMyShape& S) {
  const TPoints P = Vertices(S);
  for (size_t I = 1; I < P.size(); ++I)
    if (P[I].X != P[I - 1].X && P[I].Y != P[I - 1].Y) return false;
  return true;
}

// Differs from TTestShape in its class name alone. RouteAroundObstacles relies on that: the same
// box is walked around under this name and crossed without it.
class TCombineStandIn : public TTestShape {
 public:
  using TTestShape::TTestShape;
  std::string ClassName() const override { return "TMyCombine"; }
};

// Shared ground for the connector tests: builders for shapes and attached connectors, and readers
// for the shape list, the history and the screen.
class ConnectorTest : public MouseTest {
 protected:
  // White paper without a grid makes a non-white pixel mean that something was drawn there, which
  // Ink and the pixel scans depend on.
  ConnectorTest() {
    C.SetColorOfBackGround(clWhite);
    C.GridOperation().SetGridShow(false);
  }

  // A shape with connection points at the given logical places.
  TTestShape* Anchor(std::initializer_list<TMyPoint> Links, float L = 0, float T = 0, float R = 0, float B = 0) {
    // The order of Links gives the link numbers, so the first point is link 0. Without a box the
    // shape has no extent and serves as a bare attachment place.
    TTestShape* S = AddTestShape(C);
    S->SetBox(L, T, R, B);
    for (const TMyPoint& P : Links) S->AddLinkPoint(P.X, P.Y);
    return S;
  }

  // Start and End must already be in the drawing, since their indexes are stored. The connector is
  // added last and so gets the highest index.
  TMyLinkLine* Connector(const TPoints& Points, TMyShape* Start = nullptr, TMyShape* End = nullptr, int StartLink = 0,
                         int EndLink = 0) {
    TMyLinkLine* L = AddTestShape<TMyLinkLine>(C);
    L->SetVertices(Points);
    // A missing end is stored as -1 for both shape and link, whatever link number was passed.
    L->SetConnectorEnds(Start ? Start->Index() : -1, Start ? StartLink : -1, End ? End->Index() : -1,
                        End ? EndLink : -1);
    // The second half of the attachment: the shape lists the connector's index. Without it the two
    // sides would disagree, and tests reading LinkedLines would fail.
    if (Start) Start->AddLinkedLine(L->Index());
    if (End) End->AddLinkedLine(L->Index());
    return L;
  }

  // Lists class names in index order, so one comparison checks which shapes exist and where they
  // stand.
  std::vector<std::string> Classes() {
    std::vector<std::string> Names;
    for (int I = 0; I < C.ShapeCount(); ++I) Names.push_back(C.ShapeByIndex(I)->ClassName());
    return Names;
  }

  // Joins action and shape name of every record, oldest entry first as stored, for example
  // "ACT_ADD Shape3".
  std::vector<std::string> HistoryActions() {
    std::vector<std::string> A;
    for (const TSavedShape& S : C.History()) A.push_back(S.Action + " " + S.ShapeName);
    return A;
  }

  // Looks at the pixel and its neighbours directly above and below, so a line that rounding puts
  // one row off still counts. The mask drops the alpha byte. X and Y must leave room for that
  // extra row inside the image.
  bool Ink(int X, int Y) {
    const QImage Image = Screen();
    for (int DY = -1; DY <= 1; ++DY)
      if ((Image.pixel(X, Y + DY) & 0xFFFFFFu) != 0xFFFFFFu) return true;
    return false;
  }
};

// Link points and junctions.

TEST_F(ConnectorTest, LinkPointIsASquareOfSizeAroundTheClickAndCannotBeResized) {
  // At zoom 2 the click at 100 is logical 50, and the default square reaches 4 units to each side:
  // 46 to 54.
  C.SetZoom(2);
  TMyLinkPoint P(&C);
  P.AddCreationPoint(Point(100, 100));
  EXPECT_EQ((TPoints{{46, 46}, {54, 46}, {54, 54}, {46, 54}}), Vertices(P));
  P.SetSize(20);
  P.AddCreationPoint(Point(10, 10));
  EXPECT_EQ((TPoints{{46, 46}, {54, 46}, {54, 54}, {46, 54}}), Vertices(P)) << "Size applies to the next one only";
  // Screen (92, 92) is the corner (46, 46) at zoom 2, where a resize handle would be expected, yet
  // none is reported.
  EXPECT_EQ(-1, P.HotPointAt(Point(92, 92)));
  EXPECT_EQ(crCross, P.CursorAt(92, 92));
  EXPECT_EQ(0, P.LinkPointCount());
}

TEST_F(ConnectorTest, LinkPointRecordEndsWithTheSizeByte) {
  TMyLinkPoint A(&C);
  A.SetName("Marker");
  A.SetSize(13);
  A.AddCreationPoint(Point(50, 50));
  TMemoryStream S;
  A.SaveToStream(S);
  const auto Bytes = S.Bytes();
  EXPECT_EQ(13, Bytes.back());
  TMyLinkPoint B(&C);
  // Writing leaves the position behind the record, so it has to be rewound before loading.
  S.SetPosition(0);
  B.LoadFromStream(S);
  EXPECT_EQ(13, B.Size());
  EXPECT_EQ(Vertices(A), Vertices(B));
  TMemoryStream Short;
  // Copies all but the last byte, so the size alone is missing. Loading must then throw instead of
  // falling back to a default size.
  Short.WriteBuffer(Bytes.data(), int64_t(Bytes.size() - 1));
  Short.SetPosition(0);
  TMyLinkPoint D(&C);
  EXPECT_THROW(D.LoadFromStream(Short), EReadError);
}

// With no connector nearby the click position is kept: a square from 96 to 104 whose one link
// point is its centre.
TEST_F(ConnectorTest, JunctionAwayFromConnectorsIsAFreeConnectionPoint) {
  C.SetShapeTool(TDrawTool::SpLineLinkLine);
  Click(100, 100);
  ASSERT_EQ((std::vector<std::string>{"TMyLineLinkLine"}), Classes());
  const TMyShape& J = *C.ShapeByIndex(0);
  EXPECT_EQ((TPoints{{96, 96}, {104, 96}, {104, 104}, {96, 104}}), Vertices(J));
  ASSERT_EQ(1, J.LinkPointCount());
  EXPECT_EQ((TMyPoint{100, 100}), J.GetLinkPoint(0));
}

// One click near a horizontal connector at y = 100; Above is the distance from it and Zoom scales
// the click to screen pixels.
struct TDropCase {
  const char* Name;
  int Above;  // logical units
  bool Splits;
  double Zoom = 1;
};

class JunctionDrop : public ConnectorTest, public ::testing::WithParamInterface<TDropCase> {};

// The drop distance is judged in logical units: at zoom 2 three units are six pixels on screen and
// still snap.
TEST_P(JunctionDrop, SnapsOntoASegmentWithinHotSizeAndSplitsIt) {
  const TDropCase& K = GetParam();
  TTestShape* A = Anchor({{20, 100}});
  TTestShape* B = Anchor({{220, 100}});
  TMyLinkLine* Target = Connector({{20, 100}, {220, 100}}, A, B);
  C.SetZoom(K.Zoom);
  C.SetShapeTool(TDrawTool::SpLineLinkLine);
  // For three units above at zoom 2 this clicks (240, 194), which is logical (120, 97).
  Click(int(120 * K.Zoom), int((100 - K.Above) * K.Zoom));
  if (!K.Splits) {
    // Two anchors, the untouched connector and a free junction.
    EXPECT_EQ(4, C.ShapeCount());
    EXPECT_EQ((TPoints{{20, 100}, {220, 100}}), Vertices(*Target));
    return;
  }
  // The old connector keeps index 2 and becomes the first half; the junction is added at 3 and the
  // second half after it at 4.
  ASSERT_EQ((std::vector<std::string>{"TTestShape", "TTestShape", "TMyLinkLine", "TMyLineLinkLine", "TMyLinkLine"}),
            Classes());
  const TMyShape& J = *C.ShapeByIndex(3);
  auto& Second = static_cast<TMyLinkLine&>(*C.ShapeByIndex(4));
  EXPECT_EQ((TMyPoint{120, 100}), J.GetLinkPoint(0)) << "moved onto the segment";
  EXPECT_EQ((TPoints{{20, 100}, {120, 100}}), Vertices(*Target));
  EXPECT_EQ((TPoints{{120, 100}, {220, 100}}), Vertices(Second));
  EXPECT_EQ(3, Target->EndShape());
  EXPECT_EQ(3, Second.StartShape());
  EXPECT_EQ(1, Second.EndShape());
  // The order counts as well: the new piece is listed before the old connector.
  EXPECT_EQ((TMyShapeNo{4, 2}), J.LinkedLines());
  EXPECT_EQ((TMyShapeNo{4}), B->LinkedLines()) << "the far end now belongs to the new piece";
  // The change to the old connector is recorded between the two additions, so the history has all
  // three parts of the split.
  EXPECT_EQ((std::vector<std::string>{"ACT_ADD Shape3", "ACT_CHANGE Shape2", "ACT_ADD Shape4"}), HistoryActions());
}

// Three and five lie on either side of the default hot size of 4, at both zooms.
INSTANTIATE_TEST_SUITE_P(Cases, JunctionDrop,
                         ::testing::Values(TDropCase{"ThreeAbove", 3, true}, TDropCase{"FiveAbove", 5, false},
                                           TDropCase{"ThreeAboveAtZoomTwo", 3, true, 2},
                                           TDropCase{"FiveAboveAtZoomTwo", 5, false, 2}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The route clean-up done at every paint.

struct TNormalizeCase {
  const char* Name;
  // Whether the ends are tied to the link points at (0, 0) and (100, 50) or left loose.
  bool Attached;
  TPoints Before;
  TPoints After;
};

class NormalizeRoute : public ConnectorTest, public ::testing::WithParamInterface<TNormalizeCase> {};

// Both anchors are made in every case, so an attached and a loose case differ in the attachment
// alone.
TEST_P(NormalizeRoute, CleansTheVertexList) {
  const TNormalizeCase& K = GetParam();
  TTestShape* S = Anchor({{0, 0}});
  TTestShape* E = Anchor({{100, 50}});
  TMyLinkLine* L = K.Attached ? Connector(K.Before, S, E) : Connector(K.Before);
  L->NormalizeRoute();
  EXPECT_EQ(K.After, Vertices(*L));
}

// The 6-unit step is flattened onto the start's level, y = 0, while a 12-unit step stays, so the
// limit lies between the two. A two-vertex line whose start is 5 units off its link point is
// rebuilt as a Z that turns halfway, at x = 50; one already on its points may stay slanted. The
// last case shows that a short leg of 4 units next to the attached start is left in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeRoute,
    ::testing::Values(
        TNormalizeCase{"Duplicates", false, {{0, 0}, {0, 0}, {50, 0}, {50, 40}}, {{0, 0}, {50, 0}, {50, 40}}},
        TNormalizeCase{"SixUnitDogLegGoes",
                       true,
                       {{0, 0}, {50, 0}, {50, 6}, {100, 6}, {100, 50}},
                       {{0, 0}, {100, 0}, {100, 50}}},
        TNormalizeCase{"TwelveUnitDogLegStays",
                       true,
                       {{0, 0}, {50, 0}, {50, 12}, {100, 12}, {100, 50}},
                       {{0, 0}, {50, 0}, {50, 12}, {100, 12}, {100, 50}}},
        TNormalizeCase{"StraightOffItsPointsBecomesZ",
                       true,
                       {{0, 5}, {100, 50}},
                       {{0, 0}, {50, 0}, {50, 50}, {100, 50}}},
        TNormalizeCase{"StraightOnItsPointsStays", true, {{0, 0}, {100, 50}}, {{0, 0}, {100, 50}}},
        TNormalizeCase{"ShortAttachedRouteStays", true, {{0, 0}, {0, 4}, {100, 4}, {100, 50}},
                       {{0, 0}, {0, 4}, {100, 4}, {100, 50}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ConnectorTest, EndsNamingMissingShapesLeaveTheRouteAlone) {
  // The same vertices that become a Z when attached in the table above, so a change here could
  // come only from the ends set below.
  TMyLinkLine* L = Connector({{0, 5}, {100, 50}});
  // The connector is the sole shape, at index 0, so 7 and 8 lead to no shape and there are no link
  // points to pull the ends to.
  L->SetConnectorEnds(7, 0, 8, 0);
  L->NormalizeRoute();
  EXPECT_EQ((TPoints{{0, 5}, {100, 50}}), Vertices(*L));
}

TEST_F(ConnectorTest, PaintKeepsTheCleanedRoute) {
  TMyLinkLine* L = Connector({{10, 10}, {10, 10}, {60, 10}});
  // Painting runs the clean-up and stores its result, so the vertex count can drop during a
  // repaint. Do not hold vertex numbers across one.
  C.Repaint();
  EXPECT_EQ((TPoints{{10, 10}, {60, 10}}), Vertices(*L));
}

// Line jumps.

struct TJumpCase {
  const char* Name;
  double Zoom;
  bool CrossLine;
  // Left end of both flat connectors. From 65 the crossing at x = 70 is only 5 units in, less than
  // the jump radius of 8.
  float HorizontalFrom;
  bool Hump;
};

class LineJumps : public ConnectorTest, public ::testing::WithParamInterface<TJumpCase> {};

// Two flat connectors cross one steep connector, and pixels beside each crossing tell a hump from
// a plain line.
TEST_P(LineJumps, HorizontalSegmentsJumpOverVerticalOnes) {
  const TJumpCase& K = GetParam();
  C.SetZoom(K.Zoom);
  C.SetCrossLine(K.CrossLine);
  for (float Y : {40.f, 80.f}) Connector({{K.HorizontalFrom, Y}, {120, Y}});
  Connector({{70, 20}, {70, 100}});
  C.Repaint();
  const double Z = K.Zoom;
  // The radius is 8 logical units and grows with the zoom: 16 pixels at zoom 2.
  const int R = int(8 * Z);
  for (int Y : {40, 80}) {
    SCOPED_TRACE(Y);
    // Beside the vertical connector, half a radius from the crossing.
    const int X = int(70 * Z) + R / 2, Yz = int(Y * Z);
    bool Arc = false;
    // Ink covers one row either way, so steps of 2 leave no gap. Starting at 2 reads rows 1 to 3
    // above the line and keeps the line's own row out of the result.
    for (int Up = 2; Up <= R + 2; Up += 2) Arc = Arc || Ink(X, Yz - Up);
    EXPECT_EQ(K.Hump, Arc) << "the hump";
    // The flat line is interrupted below its hump, so exactly one of line and arc may show here.
    EXPECT_EQ(!K.Hump, Ink(X, Yz)) << "the line itself under the hump";
    // Reads rows R + 3 to R + 5 above the line, just past the top of the hump, to bound its
    // height.
    EXPECT_FALSE(Ink(X, Yz - R - 4));
  }
  EXPECT_TRUE(Ink(int(70 * Z), int(60 * Z))) << "the vertical connector is straight";
}

INSTANTIATE_TEST_SUITE_P(Cases, LineJumps,
                         ::testing::Values(TJumpCase{"RadiusEightAtZoomOne", 1, true, 20, true},
                                           TJumpCase{"RadiusSixteenAtZoomTwo", 2, true, 20, true},
                                           TJumpCase{"NoneNearASegmentEnd", 1, true, 65, false},
                                           TJumpCase{"NoneWithoutCrossLine", 1, false, 20, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A hump rises above its segment by the jump radius, at zoom 2 past the 10 px the extent
// always adds: the connector's extent holds it, so partial repaints and the search for hidden
// shapes see it.
TEST_F(ConnectorTest, HumpsLieInsideTheConnectorsExtent) {
  C.SetZoom(2);
  C.SetCrossLine(true);
  TMyLinkLine* Level = Connector({{20, 40}, {120, 40}});
  Connector({{70, 20}, {70, 100}});
  C.Repaint();
  const QImage Image = Screen();
  // The crossing is at 70 * 2 = 140. Half a radius beside it a circular arc of radius 16 is still
  // about 14 pixels high, and the steep connector's own ink is out of the way.
  const int X = 140 + 8, R = 16;
  // Starts on the line itself, so if no ink is found above it the assertion below fails rather
  // than passing on an unset value.
  int Top = 80;
  // Runs downwards from above the hump, so the first inked pixel is its topmost one in this
  // column.
  for (int Y = 80 - R - 4; Y < 80; ++Y)
    if ((Image.pixel(X, Y) & 0xFFFFFFu) != 0xFFFFFFu) {
      Top = Y;
      break;
    }
  ASSERT_LT(Top, 80 - 10) << "the hump rises past the extent's own margin";
  EXPECT_TRUE(PtInRect(ShapeScreenExtent(*Level, C.Zoom()), Point(X, Top)));
}

// The table the painting connectors search: a crossing lies strictly inside the flat
// segment's X range and strictly between the steep segment's ends, whichever way it runs.
TEST(LineJumpTable, CrossingsLieStrictlyInsideBothSegmentsInXOrder) {
  // The steep segments are added out of X order, so the ordered result also shows what Sort does.
  TLineJumps Jumps;
  Jumps.Add({50, 0}, {50, 100});
  Jumps.Add({10, 0}, {10, 100});    // at the flat segment's left end
  Jumps.Add({90, 100}, {90, 0});    // at its right end
  Jumps.Add({30, 40}, {30, 100});   // ends on the flat segment
  Jumps.Add({70, 100}, {70, 0});    // runs upwards
  Jumps.Add({20, 0}, {20, 100});
  // Sorting comes after the last Add and before the search.
  Jumps.Sort();
  TArrMyPoint Found;
  // Asks for crossings with the flat segment from x = 10 to 90 at y = 40. Those at 10 and 90 sit
  // on its ends and the one at 30 starts at y = 40, so all three fall out.
  Jumps.CrossingsOf(10, 90, 40, Found);
  EXPECT_EQ((TArrMyPoint{{20, 40}, {50, 40}, {70, 40}}), Found);
}

// Handles and reshaping.

TEST_F(ConnectorTest, SegmentHandlesFollowTheVerticesAndPickTheirCursor) {
  TMyLinkLine* L = Connector({{10, 10}, {10, 50}, {90, 50}, {90, 90}});
  // The four vertices are handles 0 to 3 and the segment middles follow. (50, 50) is the middle of
  // the second segment, hence 4 + 1 = 5.
  EXPECT_EQ(5, L->HotPointAt(Point(50, 50)));
  // A flat segment moves up and down, a steep one sideways and a vertex both ways, and the cursor
  // shows which. Off the handles it is the normal cross.
  EXPECT_EQ(crSizeNS, L->CursorAt(50, 50));
  EXPECT_EQ(crSizeWE, L->CursorAt(10, 30));
  EXPECT_EQ(crSizeAll, L->CursorAt(10, 50));
  EXPECT_EQ(crCross, L->CursorAt(50, 70));
  L->SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
  EXPECT_EQ(-1, L->HotPointAt(Point(50, 50))) << "a free connector has no segment handles";
}

TEST_F(ConnectorTest, DraggingTheFirstSegmentKeepsAQuarterOfItAtTheAttachedShape) {
  TTestShape* S = Anchor({{0, 100}});
  TMyLinkLine* L = Connector({{0, 100}, {80, 100}, {80, 160}}, S);
  // Three vertices take handles 0 to 2, so the first segment's middle is 3.
  ASSERT_EQ(3, L->HotPointAt(Point(40, 100)));
  // The segment is 80 long, so 20 units stay at y = 100 by the shape and the rest moves to y =
  // 120. Without that stub the connector would leave its link point.
  L->DragHotPoint(MyPoint(40, 100), MyPoint(40, 120));
  EXPECT_EQ((TPoints{{0, 100}, {20, 100}, {20, 120}, {80, 120}, {80, 160}}), Vertices(*L));
  EXPECT_FALSE(L->AutoRoute());
}

TEST_F(ConnectorTest, DraggingABendEitherWayStopsFullRerouting) {
  // One target moves the bend up and left, the other down and right, so neither direction may
  // leave full rerouting on.
  for (TMyPoint To : {MyPoint(70, 90), MyPoint(90, 110)}) {
    TMyLinkLine* L = Connector({{0, 100}, {80, 100}, {80, 160}});
    ASSERT_EQ(1, L->HotPointAt(Point(80, 100)));
    L->DragHotPoint(MyPoint(80, 100), To);
    EXPECT_FALSE(L->AutoRoute());
    // The start (0, 100) shares no coordinate with either target, so this can hold only if the
    // vertex before the bend was adjusted too.
    EXPECT_TRUE(IsOrthogonal(*L));
    EXPECT_EQ(To, L->GetPoint(1));
  }
}

// Saves a connector with one attached and one free end, and expects the free end to come back as
// -1.
TEST_F(ConnectorTest, RecordCarriesEndsAndTheStyleByteForTheVersionsThatHaveIt) {
  TTestShape* S = Anchor({{0, 0}});
  TMyLinkLine* L = Connector({{0, 0}, {50, 0}}, S, nullptr);
  L->SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
  TMemoryStream Stream;
  L->SaveToStream(Stream);
  Stream.SetPosition(0);
  TMyLinkLine Copy(&C);
  Copy.LoadFromStream(Stream);
  EXPECT_EQ(0, Copy.StartShape());
  EXPECT_EQ(0, Copy.StartLink());
  EXPECT_EQ(-1, Copy.EndShape());
  EXPECT_EQ(TLinkLineDrawStyle::lldsFree, Copy.LinkLineDrawStyle());
  // The whole record must be read. A leftover byte would shift whatever is read next from the
  // stream.
  EXPECT_EQ(Stream.Size(), Stream.Position());
  // Blanks around the version are ignored, while letter case matters. XP.b lacks the byte although
  // XP.a and XP.e have it, so a plain comparison with a lowest version would be wrong.
  for (const char* Version : {"XP.5", " XP.9 ", "XP.a", "XP.e", "XP.h"}) EXPECT_TRUE(LinkLineRecordHasDrawStyle(Version));
  for (const char* Version : {"XP.2", "XP.4", "XP.b", "xp.h", ""}) EXPECT_FALSE(LinkLineRecordHasDrawStyle(Version));
}

// Routing.

struct TRouteCase {
  const char* Name;
  // Given in screen pixels, unlike Route, which is in logical units.
  TMyPoint To;
  // In these cases 4 starts with a horizontal leg and 2 with a vertical one.
  uint8_t Dir;
  TPoints Route;
};

class RouteBetweenPoints : public ConnectorTest, public ::testing::WithParamInterface<TRouteCase> {};

// Both shapes are null, so the route runs from point to point with no stub or attachment involved.
TEST_P(RouteBetweenPoints, LaysOrthogonalLegs) {
  const TRouteCase& K = GetParam();
  C.SetZoom(2);
  TMyLinkLine* L = Connector({});
  TLinkRouter(C).RouteLinkLine(C.Canvas(), *L, nullptr, MyPoint(0, 0), nullptr, K.To, K.Dir);
  EXPECT_EQ(K.Route, Vertices(*L)) << "stored in logical units";
}

// At zoom 2 the target (100, 50) is stored as (50, 25). The repeated last vertex is part of the
// expected result, because the comparison uses Vertices and not Bends.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteBetweenPoints,
    ::testing::Values(TRouteCase{"Straight", {100, 0}, 4, {{0, 0}, {50, 0}, {50, 0}}},
                      TRouteCase{"HorizontalFirst", {100, 50}, 4, {{0, 0}, {50, 0}, {50, 25}, {50, 25}}},
                      TRouteCase{"VerticalFirst", {100, 50}, 2, {{0, 0}, {0, 25}, {50, 25}, {50, 25}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ConnectorTest, RoutesLeaveShapesThroughAStubAndJunctionsDirectly) {
  TTestShape* Box = Anchor({{40, 20}}, 0, 0, 40, 40);
  TMyLinkLine* L = Connector({});
  // The link point lies on the right side of the box, so the route first goes 25 units straight
  // out, from x = 40 to 65. That vertex stays in the list although the next leg runs on in the
  // same direction.
  TLinkRouter(C).RouteLinkLine(C.Canvas(), *L, Box, MyPoint(40, 20), nullptr, MyPoint(200, 100), 4);
  EXPECT_EQ((TPoints{{40, 20}, {65, 20}, {200, 20}, {200, 100}}), Bends(*L));
  // A junction on the same spot gives the same route without the vertex at 65.
  auto* J = AddTestShape<TMyLineLinkLine>(C);
  J->AddCreationPoint(Point(40, 20));
  TLinkRouter(C).RouteLinkLine(C.Canvas(), *L, J, MyPoint(40, 20), nullptr, MyPoint(200, 100), 4);
  EXPECT_EQ((TPoints{{40, 20}, {200, 20}, {200, 100}}), Bends(*L));
}

struct TObstacleCase {
  const char* Name;
  bool Combined;
  // Value for the drawing's LinklineAroundShape setting.
  bool AroundShape;
  TPoints Bends;
};

class RouteAroundObstacles : public ConnectorTest, public ::testing::WithParamInterface<TObstacleCase> {};

// The straight way at y = 100 runs through the box, so the bends show whether it was taken as an
// obstacle.
TEST_P(RouteAroundObstacles, OnlyCombinedShapesAreWalkedAround) {
  const TObstacleCase& K = GetParam();
  C.SetLinklineAroundShape(K.AroundShape);
  TTestShape* Box = K.Combined ? AddTestShape<TCombineStandIn>(C) : AddTestShape(C);
  // From y = 100 the top edge is 40 away and the bottom edge 50, which makes the top the nearer
  // side.
  Box->SetBox(60, 60, 120, 150);
  TMyLinkLine* L = Connector({});
  TLinkRouter(C).RouteLinkLine(C.Canvas(), *L, nullptr, MyPoint(0, 100), nullptr, MyPoint(300, 100), 4);
  EXPECT_EQ(K.Bends, Bends(*L));
  EXPECT_TRUE(IsOrthogonal(*L));
}

// The detour turns 15 units before the box, 60 - 15 = 45, and passes 20 above it, 60 - 20 = 40.
// With the setting off, the turning vertex at 45 is still inserted but the line carries on through
// the box.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteAroundObstacles,
    ::testing::Values(
        TObstacleCase{"AroundTheNearerSide", true, true, {{0, 100}, {45, 100}, {45, 40}, {300, 40}, {300, 100}}},
        TObstacleCase{"OnlyTurningWithoutAroundShape", true, false, {{0, 100}, {45, 100}, {300, 100}}},
        TObstacleCase{"PlainShapesAreCrossed", false, true, {{0, 100}, {300, 100}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ConnectorTest, ConnectionPointsOfSeveralSelectedShapesAreIgnored) {
  TTestShape* A = Anchor({{50, 50}});
  TTestShape* B = Anchor({{50, 50}});
  TLinkRouter Router(C);
  int K, I;
  C.SelectShape(A);
  // Two units off in both directions is close enough for a hit.
  EXPECT_TRUE(Router.FindLinkPointAt(MyPoint(52, 52), K, I));
  EXPECT_EQ(0, K);
  C.SelectShape(B);
  // With a second shape selected the search fails, and both outputs are set to -1, so no result of
  // the earlier call survives.
  EXPECT_FALSE(Router.FindLinkPointAt(MyPoint(52, 52), K, I));
  EXPECT_EQ(-1, K);
  EXPECT_EQ(-1, I);
}

TEST_F(ConnectorTest, MovedShapeReroutesOnlyTheFirstLegsOfAReshapedConnector) {
  TTestShape* Box = Anchor({{40, 20}}, 0, 0, 40, 40);
  TMyLinkLine* L = Connector({{40, 20}, {65, 20}, {65, 100}, {150, 100}, {150, 200}, {250, 200}}, Box);
  // Marks the connector as reshaped by hand, which limits rerouting to the legs next to the moved
  // shape.
  L->SetAutoRoute(false);
  C.MoveShape(Box, 0, 10);
  // Moving the shape and updating its connectors are two calls, and the update must see the new
  // position.
  C.UpdateLinkLines(Box);
  const TPoints B = Bends(*L);
  // The first two vertices go from y = 20 to 30 with the link point; from (65, 100) on the user's
  // shape is kept.
  EXPECT_EQ((TPoints{{40, 30}, {65, 30}, {65, 100}, {150, 100}, {150, 200}, {250, 200}}), B);
}

TEST_F(ConnectorTest, FlippedShapeTakesItsConnectorsAlong) {
  TTestShape* A = Anchor({{40, 20}}, 0, 0, 40, 40);
  TTestShape* B = Anchor({{200, 100}}, 200, 80, 240, 120);
  TMyLinkLine* L = Connector({{40, 20}, {200, 100}}, A, B);
  // The box mirrors about its centre x = 20, taking the link point from 40 to 0. The flip reroutes
  // by itself, with no UpdateLinkLines call here.
  C.FlipShapeHorz(A);
  EXPECT_EQ((TMyPoint{0, 20}), L->GetPoint(0));
  EXPECT_EQ((TMyPoint{200, 100}), L->GetPoint(L->PointCount() - 1));
  // The 25-unit stub now points left: 0 - 25 = -25.
  EXPECT_EQ((TMyPoint{-25, 20}), L->GetPoint(1)) << "leaves through the side the point is on now";
  EXPECT_TRUE(IsOrthogonal(*L));
}

TEST_F(ConnectorTest, FreeStyleConnectorOfAMovedShapeBecomesStraight) {
  TTestShape* A = Anchor({{10, 10}});
  TTestShape* B = Anchor({{200, 100}});
  TMyLinkLine* L = Connector({{10, 10}, {50, 10}, {50, 100}, {200, 100}}, A, B);
  // In the free style an update drops the inner bends and joins the two link points directly.
  L->SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
  C.MoveShape(A, 5, 0);
  C.UpdateLinkLines(A);
  EXPECT_EQ((TPoints{{15, 10}, {200, 100}}), Vertices(*L));
}

TEST_F(ConnectorTest, DeletingShapesFreesAndRenumbersEndsWithoutMovingVertices) {
  // Takes index 0 so that deleting it shifts the rest: A goes from 1 to 0, B from 2 to 1 and the
  // connector from 3 to 2.
  TTestShape* Spare = Anchor({});
  TTestShape* A = Anchor({{10, 10}});
  TTestShape* B = Anchor({{90, 10}});
  TMyLinkLine* L = Connector({{10, 10}, {90, 10}}, A, B);
  ASSERT_TRUE(C.DeleteShape(Spare->ShapeId(), true));
  EXPECT_EQ(0, L->StartShape());
  EXPECT_EQ(1, L->EndShape());
  EXPECT_EQ((TMyShapeNo{2}), C.ShapeByIndex(0)->LinkedLines());
  // Index 1 is B by now. Its loss frees the connector's end, while the vertex at (90, 10) stays
  // where it was.
  ASSERT_TRUE(C.DeleteShape(C.ShapeByIndex(1)->ShapeId(), true));
  EXPECT_EQ(0, L->StartShape());
  EXPECT_EQ(-1, L->EndShape());
  EXPECT_EQ(-1, L->EndLink());
  EXPECT_EQ((TPoints{{10, 10}, {90, 10}}), Vertices(*L));
  // Deletion works in the other direction too: the shape must drop the index of a connector that
  // is gone.
  ASSERT_TRUE(C.DeleteShape(L->ShapeId(), true));
  EXPECT_TRUE(C.ShapeByIndex(0)->LinkedLines().empty());
}

// Drawn with the mouse.

TEST_F(ConnectorTest, DraggingTheWholeDrawingKeepsAttachmentsWhateverTheOrder) {
  // Added before its shapes, unlike in Connector, so it has the lowest index and the attachment
  // has to be made by hand below.
  TMyLinkLine* L = AddTestShape<TMyLinkLine>(C);
  TTestShape* A = Anchor({{20, 20}}, 10, 10, 30, 30);
  TTestShape* B = Anchor({{120, 20}}, 110, 10, 130, 30);
  L->SetVertices({{20, 20}, {120, 20}});
  L->SetConnectorEnds(A->Index(), 0, B->Index(), 0);
  A->AddLinkedLine(L->Index());
  B->AddLinkedLine(L->Index());
  C.SetShapeTool(TDrawTool::SpDragWhole);
  // The drag covers 20 across and 40 down, so the ends go from (20, 20) to (40, 60) and from (120,
  // 20) to (140, 60).
  Drag({{200, 200}, {210, 220}, {220, 240}});
  EXPECT_EQ(1, L->StartShape());
  EXPECT_EQ(2, L->EndShape());
  EXPECT_EQ((TMyPoint{40, 60}), L->GetPoint(0));
  EXPECT_EQ((TMyPoint{140, 60}), L->GetPoint(L->PointCount() - 1));
}

TEST_F(ConnectorTest, ConnectorMovedAloneAttachesWhereItsEndsLand) {
  TTestShape* A = Anchor({{100, 100}});
  TMyLinkLine* L = Connector({{20, 20}, {60, 20}});
  C.SelectShape(L);
  // The ends land on (60, 100) and (100, 100). Only the second meets A's link point, so the start
  // stays free.
  C.MoveShape(L, 40, 80);
  EXPECT_EQ(-1, L->StartShape());
  EXPECT_EQ(A->Index(), L->EndShape());
  EXPECT_EQ((TMyShapeNo{L->Index()}), A->LinkedLines());
}

// Moving the box brings a new crossing to the loose flat connector at x = 140, 12 and 23
// pixels before two old ones: the hump at 152 drops out and the one at 163, dropped before,
// now shows. The flat connector did not move, yet it is repainted whole, and the repaint of
// the dirty region alone shows what a full repaint shows.
TEST_F(ConnectorTest, DirtyRegionTakesAFlatSegmentWholeWhenItsCrossingsChange) {
  C.SetSideLinkPoints(true);
  TMyRectangle* A = AddBox(C, 20, 150, 60, 190);
  TMyRectangle* B = AddBox(C, 245, 20, 285, 60);
  // Side points run top, right, bottom, left: link 1 is the right side of A and link 3 the left
  // side of B.
  Connector({A->GetLinkPoint(1), B->GetLinkPoint(3)}, A, B, 1, 3);
  C.UpdateLinkLines(A);
  Connector({{20, 100}, {300, 100}});
  Connector({{152, 60}, {152, 160}});
  Connector({{163, 60}, {163, 160}});
  const TRect Whole = Rect(0, 0, C.Width(), C.Height());
  // Puts the old picture on screen, so that anything the partial repaint leaves out would show as
  // a difference.
  C.Paint(Whole);

  TDirtyRegion Dirty;
  // Must run before the move, while the old places of the box and its connector can still be read.
  // AddAfter has to wait until the connector is rerouted.
  Dirty.AddBefore(C, *B);
  // The left side goes from 245 to 165, and the 25-unit stub puts the steep leg at 140. With a
  // jump radius of 8, the 12 pixels to the crossing at 152 are less than two radii and the 23 to
  // the one at 163 are more.
  C.MoveShape(B, -80, 0);
  C.UpdateLinkLines(B);
  Dirty.AddAfter(C, *B);
  const std::vector<TRect> Rects = Dirty.Rects(C);
  EXPECT_TRUE(std::any_of(Rects.begin(), Rects.end(), [&](const TRect& R) {
    return R.Left <= 20 && R.Right > 300 && R.Top <= 100 && R.Bottom > 100;
  })) << "the whole flat segment";
  // A far corner must stay out, or a region covering the whole page would pass the other checks.
  EXPECT_FALSE(std::any_of(Rects.begin(), Rects.end(), [&](const TRect& R) { return PtInRect(R, Point(5, 250)); }));
  C.Paint(Rects);
  // The snapshot has to be taken before the full repaint draws over it.
  const QImage Partial = Screen();
  C.Paint(Whole);
  EXPECT_EQ(Partial, Screen());
  EXPECT_TRUE(Ink(150, 100)) << "no hump at 152 any more";
  // Five pixels beside the crossing the flat line is interrupted under its hump, so no ink at y =
  // 100 means the hump is there.
  EXPECT_FALSE(Ink(158, 100)) << "the hump at 163";
}

TEST_F(ConnectorTest, ConnectorBetweenSideConnectionPointsFollowsAMovedRectangle) {
  C.SetSideLinkPoints(true);
  for (TRect R : {Rect(40, 40, 100, 100), Rect(200, 140, 260, 200)}) {
    // Chosen anew for each box, because by default the drawing returns to selecting after a shape
    // is finished.
    C.SetShapeTool(TDrawTool::SpRectangle);
    Click(R.Left, R.Top);
    Click(R.Right, R.Bottom);
  }
  ASSERT_EQ(4, C.ShapeByIndex(0)->LinkPointCount());
  C.SetShapeTool(TDrawTool::SpLinkLine);
  // From the middle of the first box's right side to the middle of the second box's left side.
  Drag({{100, 70}, {150, 120}, {200, 170}});
  ASSERT_EQ(3, C.ShapeCount());
  auto& L = static_cast<TMyLinkLine&>(*C.ShapeByIndex(2));
  EXPECT_EQ(0, L.StartShape());
  EXPECT_EQ(1, L.EndShape());
  EXPECT_EQ((TMyPoint{100, 70}), L.GetPoint(0));
  EXPECT_EQ((TMyPoint{200, 170}), L.GetPoint(L.PointCount() - 1));
  EXPECT_TRUE(IsOrthogonal(L));
  EXPECT_EQ((TMyShapeNo{2}), C.ShapeByIndex(1)->LinkedLines());

  // The tool is back to selecting, so this moves the second box down by 50.
  Drag({{230, 170}, {230, 200}, {230, 220}});
  // Painting cleans the route, so the ends and right angles are checked after it has had its
  // chance to change them.
  C.Repaint();
  EXPECT_EQ((TMyPoint{200, 220}), C.ShapeByIndex(1)->GetLinkPoint(3)) << "the side point moved with its box";
  EXPECT_EQ(0, L.StartShape());
  EXPECT_EQ(1, L.EndShape());
  EXPECT_EQ((TMyPoint{100, 70}), L.GetPoint(0));
  EXPECT_EQ((TMyPoint{200, 220}), L.GetPoint(L.PointCount() - 1));
  EXPECT_TRUE(IsOrthogonal(L));
}

TEST_F(ConnectorTest, ADiamondGetsPointsOnItsCornersAndSidesAndTakesItsConnectorsAlong) {
  C.SetSideLinkPoints(true);
  C.SetShapeTool(TDrawTool::SpRectangle);
  Click(40, 80);
  Click(100, 140);
  C.SetShapeTool(TDrawTool::SpPolygon);
  // The fifth click is on the first corner and closes the polygon.
  for (TPoint P : {Point(240, 60), Point(300, 110), Point(240, 160), Point(180, 110), Point(240, 60)}) Click(P.X, P.Y);
  ASSERT_EQ((std::vector<std::string>{"TMyRectangle", "TMyPolygon"}), Classes());
  const TMyShape& Diamond = *C.ShapeByIndex(1);
  // Corners and side middles alternate from the first corner, so corner n is link 2n: (180, 110)
  // is corner 3 and link 6.
  const TPoints Expected = {{240, 60},  {270, 85},  {300, 110}, {270, 135},
                            {240, 160}, {210, 135}, {180, 110}, {210, 85}};
  TPoints Links;
  for (int I = 0; I < Diamond.LinkPointCount(); ++I) Links.push_back(Diamond.GetLinkPoint(I));
  EXPECT_EQ(Expected, Links);

  C.SetShapeTool(TDrawTool::SpLinkLine);
  Drag({{100, 110}, {140, 110}, {180, 110}});
  ASSERT_EQ(3, C.ShapeCount());
  auto& L = static_cast<TMyLinkLine&>(*C.ShapeByIndex(2));
  EXPECT_EQ(1, L.EndShape());
  EXPECT_EQ(6, L.EndLink());

  // Drags from inside the diamond by (20, 40), which takes link 6 from (180, 110) to (200, 150).
  Drag({{240, 110}, {250, 130}, {260, 150}});
  EXPECT_EQ((TMyPoint{200, 150}), Diamond.GetLinkPoint(6)) << "the points move with the diamond";
  EXPECT_EQ((TMyPoint{200, 150}), L.GetPoint(L.PointCount() - 1)) << "and the connector with them";
  EXPECT_TRUE(IsOrthogonal(L));

  C.SelectShape(C.ShapeByIndex(1));
  // Corner 1 stands at (320, 150) after the move. Pulling it to (340, 150) puts the middle of the
  // side from (260, 100) at (300, 125).
  Drag({{320, 150}, {330, 150}, {340, 150}});
  EXPECT_EQ((TMyPoint{340, 150}), Diamond.GetPoint(1));
  EXPECT_EQ((TMyPoint{340, 150}), Diamond.GetLinkPoint(2)) << "a dragged corner takes its point along";
  EXPECT_EQ((TMyPoint{300, 125}), Diamond.GetLinkPoint(1));
}

TEST_F(ConnectorTest, MarkersAndClosedCurvesAreConnectionPointsWithSideLinkPoints) {
  C.SetSideLinkPoints(true);
  C.SetShapeTool(TDrawTool::SpLinkPoint);
  Click(200, 200);
  ASSERT_EQ(1, C.ShapeByIndex(0)->LinkPointCount());
  EXPECT_EQ((TMyPoint{200, 200}), C.ShapeByIndex(0)->GetLinkPoint(0));
  C.SetShapeTool(TDrawTool::SpLinkLine);
  // Ends one pixel off the marker's centre in both directions and is still pulled onto it.
  Drag({{60, 100}, {100, 150}, {201, 199}});
  auto& L = static_cast<TMyLinkLine&>(*C.ShapeByIndex(1));
  EXPECT_EQ(0, L.EndShape());
  EXPECT_EQ((TMyPoint{200, 200}), L.GetPoint(L.PointCount() - 1));

  // A curve that ends where it began: its joints and the middles of its segments.
  C.SetShapeTool(TDrawTool::SpPolyBezier);
  for (TPoint P : {Point(50, 50), Point(100, 50), Point(100, 100), Point(50, 100), Point(50, 50), Point(50, 50)})
    Click(P.X, P.Y);
  ASSERT_EQ("TMyPolyBezier", C.ShapeByIndex(2)->ClassName());
  const TMyShape& Curve = *C.ShapeByIndex(2);
  // A precondition for what follows: the points below are expected because the curve is closed.
  ASSERT_EQ(Curve.GetPoint(0), Curve.GetPoint(Curve.PointCount() - 1));
  // Two joints and two segment middles; the shared start and end counts once. Joints have the even
  // link numbers, so link 2 is the curve's point 3.
  EXPECT_EQ(4, Curve.LinkPointCount());
  EXPECT_EQ((TMyPoint{50, 50}), Curve.GetLinkPoint(0));
  EXPECT_EQ(Curve.GetPoint(3), Curve.GetLinkPoint(2));

  C.SetSideLinkPoints(false);
  // Turning the option off affects the marker made from here on, which is index 3.
  C.SetShapeTool(TDrawTool::SpLinkPoint);
  Click(300, 200);
  EXPECT_EQ(0, C.ShapeByIndex(3)->LinkPointCount()) << "a marker alone is only a mark";
}

TEST_F(ConnectorTest, SideConnectionPointsAreOffByDefaultAndFollowAResize) {
  C.SetShapeTool(TDrawTool::SpRectangle);
  Click(40, 40);
  Click(100, 100);
  EXPECT_EQ(0, C.ShapeByIndex(0)->LinkPointCount());
  C.SetSideLinkPoints(true);
  C.SetShapeTool(TDrawTool::SpRectangle);
  Click(140, 40);
  Click(200, 100);
  // The corner goes from (200, 100) to (240, 140), so the box spans 140 to 240 by 40 to 140 and
  // the side middles follow from that.
  Drag({{200, 100}, {220, 110}, {240, 140}});
  EXPECT_EQ((TPoints{{190, 40}, {240, 90}, {190, 140}, {140, 90}}), TPoints({C.ShapeByIndex(1)->GetLinkPoint(0),
                                                                            C.ShapeByIndex(1)->GetLinkPoint(1),
                                                                            C.ShapeByIndex(1)->GetLinkPoint(2),
                                                                            C.ShapeByIndex(1)->GetLinkPoint(3)}));
}

TEST_F(ConnectorTest, ConnectorEndingOnAnotherMakesAJunction) {
  C.SetShapeTool(TDrawTool::SpLinkLine);
  Drag({{20, 200}, {150, 200}, {300, 200}});
  C.SetShapeTool(TDrawTool::SpLinkLine);
  // Ends 3 pixels below the first connector, which is near enough to be pulled onto it at (152,
  // 200).
  Drag({{150, 50}, {150, 120}, {152, 203}});
  // Here the split-off piece comes before the junction, the other way round than when a junction
  // is dropped by hand, so the indexes of the two cases differ.
  ASSERT_EQ((std::vector<std::string>{"TMyLinkLine", "TMyLinkLine", "TMyLinkLine", "TMyLineLinkLine"}), Classes());
  auto& First = static_cast<TMyLinkLine&>(*C.ShapeByIndex(0));
  auto& New = static_cast<TMyLinkLine&>(*C.ShapeByIndex(1));
  auto& Piece = static_cast<TMyLinkLine&>(*C.ShapeByIndex(2));
  const TMyShape& J = *C.ShapeByIndex(3);
  EXPECT_EQ((TMyPoint{152, 200}), J.GetLinkPoint(0));
  EXPECT_EQ(3, First.EndShape());
  EXPECT_EQ(3, New.EndShape());
  EXPECT_EQ(3, Piece.StartShape());
  EXPECT_EQ((TMyPoint{152, 200}), First.GetPoint(First.PointCount() - 1));
  EXPECT_EQ((TMyPoint{152, 200}), New.GetPoint(New.PointCount() - 1));
  EXPECT_EQ((TMyPoint{152, 200}), Piece.GetPoint(0));
  EXPECT_EQ((TMyPoint{300, 200}), Piece.GetPoint(Piece.PointCount() - 1));
  EXPECT_EQ((TMyShapeNo{2, 0, 1}), J.LinkedLines());
  // The new connector is recorded twice, as the second entry and again as the last, after the
  // split and its junction.
  EXPECT_EQ((std::vector<std::string>{"ACT_ADD Shape0", "ACT_ADD Shape1", "ACT_CHANGE Shape0", "ACT_ADD Shape2",
                                      "ACT_ADD Shape3", "ACT_ADD Shape1"}),
            HistoryActions());
}

TEST_F(ConnectorTest, AbandonedConnectorLetsGoOfItsStartShape) {
  TTestShape* A = Anchor({{50, 50}});
  C.SetShapeTool(TDrawTool::SpLinkLine);
  C.SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
  // A single click starts the connector and ties it to A before it has an end.
  Click(50, 50);
  EXPECT_EQ((TMyShapeNo{1}), A->LinkedLines()) << "attached while drawn";
  // Changing the tool drops the unfinished connector. A must lose index 1 with it, or it would
  // list a shape that is not there.
  C.SetShapeTool(TDrawTool::SpSelecting);
  EXPECT_TRUE(A->LinkedLines().empty());
}

// A nudge routes a connector between two moved shapes once; the route is the one routing it
// from each end in turn, after every shape moved, gives.
TEST(NudgeRoutes, AreTheRoutesOfRoutingFromEveryMovedShapeInTurn) {
  // Two drawings built alike: one is nudged in a single call, the other moved shape by shape.
  TMyCAD Nudged, InTurn;
  for (TMyCAD* C : {&Nudged, &InTurn}) {
    C->SetPageWidth(200);
    C->SetPageHeight(150);
    C->SetSideLinkPoints(true);
    richdrawing::Build(*C);
    C->SelectAll();
  }
  // Holds the shapes of InTurn, so the loops below leave Nudged alone.
  const TArrMyShape Moved = InTurn.Selected();
  // Guards against a drawing with too little in it to compare.
  ASSERT_GT(Moved.size(), 10u);
  // The second step starts from the result of the first and goes the other way by half as much.
  for (double Step : {7.0, -3.5}) {
    ASSERT_TRUE(Nudged.NudgeSelection(Step, Step / 2));
    for (TMyShape* S : Moved) InTurn.MoveShape(S, Step, Step / 2);
    // Kept apart from the moving loop: a connector between two moved shapes would otherwise be
    // routed while its other end was still in the old place.
    for (TMyShape* S : Moved) InTurn.UpdateLinkLines(S);
    // Comparing the saved bytes covers everything a document stores, not just the routes.
    EXPECT_TRUE(docbytes::Save(Nudged) == docbytes::Save(InTurn)) << Step;
  }
}

}  // namespace
