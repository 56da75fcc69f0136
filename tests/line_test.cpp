// The line base: arrow settings, arrow heads, the segment hit test, handles, the length
// text and node dragging.

#include "cad/Line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/shapes/PolyLine.h"
#include "cad/shapes/RuleLine.h"

namespace {

// Gives each test a white 300 by 200 bitmap to paint on. Anything not white counts as ink, so the
// probes need not know the pen or brush colour, but a probe outside the bitmap or a white pen
// would tell nothing.
class LineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Bitmap.SetSize(300, 200);
    Clear();
  }
  void Clear() {
    Bitmap.Canvas().Brush().SetColor(clWhite);
    Bitmap.Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    Bitmap.Canvas().FillRect(Rect(0, 0, 300, 200));
  }
  // Builds a line the way the drawing tool does, from points in screen pixels that the control's
  // zoom turns into logical units, so a test that needs another zoom sets it first. Nodes must not
  // be empty, as its first and last entries are read.
  template <typename Line = TMyLine>
  std::unique_ptr<Line> Make(std::initializer_list<TPoint> Nodes) {
    auto L = std::make_unique<Line>(&C);
    for (const TPoint& P : Nodes) L->AddCreationPoint(P);
    L->CreationFinished(*Nodes.begin(), *(Nodes.end() - 1));
    return L;
  }
  bool Inked(int X, int Y) { return Bitmap.Pixel(X, Y) != clWhite; }

  TMyCAD C;
  TBitmap Bitmap;
};

TEST_F(LineTest, ArrowSettingsComeFromTheControlOnceAndDependOnTheClass) {
  C.SetArrowAngle(25);
  C.SetArrowLength(40);
  C.SetArrowOffset(3);
  C.SetArrowStyle(TArrowStyle::ALeft);
  const std::unique_ptr<TMyLine> Lines[] = {std::make_unique<TMyLine>(&C), std::make_unique<TMyPolyLine>(&C),
                                            std::make_unique<TMyPolygon>(&C), std::make_unique<TMyRuleLine>(&C)};
  // Changed only after the four lines exist: none of them may follow the control any more, so the
  // plain line still has angle 25 and ALeft.
  C.SetArrowStyle(TArrowStyle::ARight);
  C.SetArrowAngle(10);
  struct TExpected {
    int Angle;
    int Length;
    int Offset;
    TArrowStyle Style;
  };
  // The plain line takes all four settings. The polyline and polygon take the sizes but have no
  // heads. The rule line takes just the offset of 3 and has angle 10, length 20 and double heads.
  const TExpected Expected[] = {{25, 40, 3, TArrowStyle::ALeft},
                                {25, 40, 3, TArrowStyle::ANone},
                                {25, 40, 3, TArrowStyle::ANone},
                                {10, 20, 3, TArrowStyle::ADouble}};
  for (size_t I = 0; I < 4; ++I) {
    SCOPED_TRACE(Lines[I]->ClassName());
    EXPECT_EQ(Expected[I].Angle, Lines[I]->ArrowAngle());
    EXPECT_EQ(Expected[I].Length, Lines[I]->ArrowLength());
    EXPECT_EQ(Expected[I].Offset, Lines[I]->ArrowOffset());
    EXPECT_EQ(Expected[I].Style, Lines[I]->ArrowStyle());
  }
  EXPECT_EQ(8, Lines[3]->Font().Size());
}

// A segment from A to B, a point, and whether the point counts as on the segment.
struct THitCase {
  const char* Name;
  TPoint A, B, Pt;
  bool Hit;
};

class LineHitTest : public LineTest, public ::testing::WithParamInterface<THitCase> {};

TEST_P(LineHitTest, ReachesEightPixelsFromTheSegment) {
  const THitCase& K = GetParam();
  auto L = Make({K.A, K.B});
  EXPECT_EQ(K.Hit, L->ContainsPoint(Bitmap.Canvas(), K.Pt));
}

// The reach includes its left and top edge but not its right and bottom one: a level line at Y 10
// is hit from 2 to 17. The sloping line passes through (50, 25), so 33 is 8 below it and hit,
// while 34 is 9 below and missed. The point {-3, 0} is close to an end but outside the segment's
// box, so it is missed. LevelLeftEnd runs right to left to show that node order does not matter.
INSTANTIATE_TEST_SUITE_P(
    Edges, LineHitTest,
    ::testing::Values(THitCase{"LevelTopEdge", {0, 10}, {100, 10}, {50, 2}, true},
                      THitCase{"LevelBottomEdge", {0, 10}, {100, 10}, {50, 17}, true},
                      THitCase{"LevelBelowReach", {0, 10}, {100, 10}, {50, 18}, false},
                      THitCase{"LevelAboveReach", {0, 10}, {100, 10}, {50, 1}, false},
                      THitCase{"LevelRightEndExcluded", {0, 10}, {100, 10}, {100, 10}, false},
                      THitCase{"LevelLeftEnd", {100, 10}, {0, 10}, {0, 10}, true},
                      THitCase{"UprightLeftEdge", {10, 0}, {10, 100}, {2, 50}, true},
                      THitCase{"UprightRightEdgeExcluded", {10, 0}, {10, 100}, {18, 50}, false},
                      THitCase{"FlatSlopeOnReach", {0, 0}, {100, 50}, {50, 33}, true},
                      THitCase{"FlatSlopeBeyondReach", {0, 0}, {100, 50}, {50, 34}, false},
                      THitCase{"FlatSlopeOtherSide", {0, 0}, {100, 50}, {50, 16}, false},
                      THitCase{"SteepSlopeOnReach", {0, 0}, {50, 100}, {33, 50}, true},
                      THitCase{"SteepSlopeBeyondReach", {0, 0}, {50, 100}, {34, 50}, false},
                      THitCase{"SlopeOutsideItsBox", {0, 0}, {100, 50}, {-3, 0}, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Segments are numbered from 1 by the node they end at, which is also the index a vertex inserted
// into that segment gets. A miss sets Index to -1.
TEST_F(LineTest, SegmentAtNamesTheFirstSegmentsEndNode) {
  auto P = Make<TMyPolyLine>({{0, 0}, {100, 0}, {100, 100}, {0, 0}});
  // Starts at a value no call here returns, so an Index left unset would show.
  int Index = 7;
  EXPECT_TRUE(P->SegmentAt(Index, Point(50, 3)));
  EXPECT_EQ(1, Index);
  EXPECT_TRUE(P->SegmentAt(Index, Point(95, 50)));
  EXPECT_EQ(2, Index);
  // (5, 5) is 5 pixels below the top edge and exactly on the closing diagonal, which is segment 3,
  // so both are hit.
  EXPECT_TRUE(P->SegmentAt(Index, Point(5, 5))) << "the first segment in order wins";
  EXPECT_EQ(1, Index);
  EXPECT_FALSE(P->SegmentAt(Index, Point(50, 90)));
  EXPECT_EQ(-1, Index);
  TMyLine Lone(&C);
  Lone.AddCreationPoint(Point(10, 10));
  EXPECT_FALSE(Lone.ContainsPoint(Bitmap.Canvas(), Point(10, 10))) << "one node is no segment";
}

// Nodes 0 and 2 share a place and the later one is returned. On a closed polygon the start corner
// is therefore found as the closing vertex. The square around a node includes 3 pixels to the
// right but not 4.
TEST_F(LineTest, HotPointAtTakesTheLastNodeUnderThePoint) {
  auto L = Make<TMyPolyLine>({{10, 10}, {60, 10}, {10, 10}});
  EXPECT_EQ(2, L->HotPointAt(Point(12, 8)));
  EXPECT_EQ(1, L->HotPointAt(Point(57, 13)));
  EXPECT_EQ(-1, L->HotPointAt(Point(64, 10))) << "the square's right edge is outside";
  EXPECT_EQ(-1, L->HotPointAt(Point(30, 10)));
}

TEST_F(LineTest, TwoNodesCompleteALine) {
  TMyLine L(&C);
  L.AddCreationPoint(Point(1, 2));
  // A single node must not finish the line, even though the button and point are valid ones.
  EXPECT_FALSE(L.CreationComplete(TMouseButton::mbLeft, Point(1, 2)));
  L.AddCreationPoint(Point(5, 6));
  EXPECT_TRUE(L.CreationComplete(TMouseButton::mbLeft, Point(5, 6)));
}

// A line from (10, 50) to (110, 50) in logical units: the probes sit at a distance Back
// behind an end along the line and Across pixels beside it.
struct TArrowCase {
  const char* Name;
  TArrowStyle Style;
  double Zoom;
  uint8_t Offset;
  bool AtFirst;
  int Back, Across;
  bool Inked;
};

class ArrowHeadTest : public LineTest, public ::testing::WithParamInterface<TArrowCase> {};

TEST_P(ArrowHeadTest, SitsOnItsEndScaledByZoomAndSetBackInPixels) {
  const TArrowCase& K = GetParam();
  C.SetZoom(K.Zoom);
  // The nodes given here are only placeholders. They are replaced below by points with float
  // coordinates, which scale with the zoom without rounding.
  auto L = Make<TMyLine>({{0, 0}, {1, 1}});
  L->ClearPoints();
  // Zoom was set before this because screen points are converted with it: at zoom 2 the pixels
  // (20, 100) and (220, 100) are again (10, 50) and (110, 50) in logical units, and still fit on
  // the bitmap.
  L->AddScreenPoint(MyPoint(float(10 * K.Zoom), float(50 * K.Zoom)));
  L->AddScreenPoint(MyPoint(float(110 * K.Zoom), float(50 * K.Zoom)));
  L->SetArrowLength(20);
  L->SetArrowOffset(K.Offset);
  L->SetArrowStyle(K.Style);
  L->Paint(Bitmap.Canvas());
  const int Y = int(50 * K.Zoom);
  // Back always counts from the end towards the middle of the line: to the right from the first
  // node, to the left from the last.
  const int X = K.AtFirst ? int(10 * K.Zoom) + K.Back : int(110 * K.Zoom) - K.Back;
  EXPECT_EQ(K.Inked, Inked(X, Y + K.Across)) << "at (" << X << ", " << Y + K.Across << ")";
}

// ALeft puts its head on the last node, ARight on the first. A length of 20 at zoom 2 gives sides
// of 40, which reach 40 * cos 10 = 39.4 pixels back, so 36 is inked and 42 is not. At 30 back the
// head is 30 * tan 10 = 5.3 pixels to each side, so 4 is inside and 6 outside. An offset of 10
// puts the tip 10 pixels back at either zoom; if it were zoomed, the tip would be at 20 and the
// last probe would find no ink.
INSTANTIATE_TEST_SUITE_P(
    Heads, ArrowHeadTest,
    ::testing::Values(TArrowCase{"NoneHasNoHead", TArrowStyle::ANone, 1, 0, false, 10, 1, false},
                      TArrowCase{"LeftOnTheLastNode", TArrowStyle::ALeft, 1, 0, false, 10, 1, true},
                      TArrowCase{"LeftNotOnTheFirst", TArrowStyle::ALeft, 1, 0, true, 10, 1, false},
                      TArrowCase{"RightOnTheFirstNode", TArrowStyle::ARight, 1, 0, true, 10, 1, true},
                      TArrowCase{"RightNotOnTheLast", TArrowStyle::ARight, 1, 0, false, 10, 1, false},
                      TArrowCase{"DoubleOnBoth1", TArrowStyle::ADouble, 1, 0, true, 10, 1, true},
                      TArrowCase{"DoubleOnBoth2", TArrowStyle::ADouble, 1, 0, false, 10, 1, true},
                      TArrowCase{"SidesOfTwentyAtZoomOne", TArrowStyle::ALeft, 1, 0, false, 24, 1, false},
                      TArrowCase{"SidesOfFortyAtZoomTwo", TArrowStyle::ALeft, 2, 0, false, 36, 1, true},
                      TArrowCase{"SidesOfFortyEndThere", TArrowStyle::ALeft, 2, 0, false, 42, 1, false},
                      TArrowCase{"HalfAngleTenDegrees", TArrowStyle::ALeft, 2, 0, false, 30, 4, true},
                      TArrowCase{"HalfAngleTenDegreesEdge", TArrowStyle::ALeft, 2, 0, false, 30, 6, false},
                      TArrowCase{"OffsetSetsTheTipBack", TArrowStyle::ALeft, 1, 10, false, 8, 1, false},
                      TArrowCase{"OffsetKeepsTheLength", TArrowStyle::ALeft, 1, 10, false, 28, 1, true},
                      TArrowCase{"OffsetIsNotZoomed", TArrowStyle::ALeft, 2, 10, false, 8, 1, false},
                      TArrowCase{"OffsetIsNotZoomedPastIt", TArrowStyle::ALeft, 2, 10, false, 20, 1, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LineTest, DoubleHeadsOfAPolylineGoOnItsEndsOnly) {
  auto P = Make<TMyPolyLine>({{10, 50}, {110, 50}, {110, 150}});
  P->SetArrowLength(20);
  P->SetArrowStyle(TArrowStyle::ADouble);
  P->Paint(Bitmap.Canvas());
  // Each probe is 10 pixels behind a node and 1 pixel beside the line, where a head of length 20
  // has ink and the thin line alone has none. (100, 51) is where a head on the middle node would
  // be.
  EXPECT_TRUE(Inked(20, 51)) << "head at node 0";
  EXPECT_TRUE(Inked(111, 140)) << "head at node 2";
  EXPECT_FALSE(Inked(100, 51)) << "no head at the middle node";
}

TEST_F(LineTest, LengthTextIsForThePlainAndTheRuleLineOnly) {
  C.SetTheUNIT(TUnits::mm);
  // 96 pixels at zoom 1 come out as 25.40 mm, one inch. The rule line covers the same distance
  // upright, so the text does not depend on direction.
  auto L = Make({{10, 10}, {106, 10}});
  auto R = Make<TMyRuleLine>({{10, 10}, {10, 106}});
  auto P = Make<TMyPolyLine>({{10, 10}, {106, 10}});
  P->SetInfo("mine");
  for (TMyLine* S : std::vector<TMyLine*>{L.get(), R.get(), P.get()}) {
    // A starting text that must survive for the polyline: GetInfoText writes neither to its
    // argument nor to the shape's info there, while on the measuring lines Info() gives the
    // measured text afterwards.
    std::string Text = "untouched";
    S->GetInfoText(Text);
    const bool Measures = S != P.get();
    EXPECT_EQ(Measures ? "    25.40 mm" : "untouched", Text) << S->ClassName();
    EXPECT_EQ(Measures ? "    25.40 mm" : "mine", S->Info()) << S->ClassName();
  }
}

TEST_F(LineTest, DraggingANodeMovesOnlyThatNode) {
  C.SetZoom(2);
  auto L = Make({{20, 20}, {100, 60}});
  L->SetInfoPos(MyPoint(5, 6));
  ASSERT_EQ(1, L->HotPointAt(Point(100, 60)));
  // The drag is given in screen pixels and moves the node by (40, -40), which zoom 2 halves to
  // (20, -20): (50, 30) becomes (70, 10). The centre follows to (40, 10), midway between the
  // nodes, but the info position stays.
  L->DragHotPoint(MyPoint(100, 60), MyPoint(140, 20));
  EXPECT_EQ(MyPoint(10, 10), L->GetPoint(0));
  EXPECT_EQ(MyPoint(70, 10), L->GetPoint(1));
  EXPECT_EQ(MyPoint(40, 10), L->GetCenter());
  EXPECT_EQ(MyPoint(5, 6), L->InfoPos());
}

TEST_F(LineTest, AssignCopiesTheArrowSettings) {
  auto Source = Make({{1, 2}, {3, 4}});
  // Four different values, so that a field copied into the wrong place cannot pass.
  Source->SetArrowAngle(33);
  Source->SetArrowLength(44);
  Source->SetArrowOffset(55);
  Source->SetArrowStyle(TArrowStyle::ARight);
  // Both ways of copying must take over the arrow settings and the nodes, so a new arrow field has
  // to be carried by each.
  for (bool WithLinks : {true, false}) {
    TMyLine Target(&C);
    if (WithLinks) Target.Assign(*Source);
    else Target.AssignWithoutLinks(*Source);
    EXPECT_EQ(33, Target.ArrowAngle());
    EXPECT_EQ(44, Target.ArrowLength());
    EXPECT_EQ(55, Target.ArrowOffset());
    EXPECT_EQ(TArrowStyle::ARight, Target.ArrowStyle());
    EXPECT_EQ(MyPoint(3, 4), Target.GetPoint(1));
  }
}

}  // namespace

// A line keeps its heads' corners between paints: every change of what they are made from
// shows at the next paint as on a line painted for the first time.
TEST_F(LineTest, KeptArrowHeadsFollowEveryChange) {
  // Clears the bitmap first, as ink from the picture before would otherwise remain. The pixels are
  // returned as a copy because both lines of a comparison are painted on the same bitmap.
  const auto Picture = [&](TMyLine& L) {
    Clear();
    L.Paint(Bitmap.Canvas());
    std::vector<TColor> Pixels;
    for (int Y = 0; Y < 200; ++Y)
      for (int X = 0; X < 300; ++X) Pixels.push_back(Bitmap.Pixel(X, Y));
    return Pixels;
  };
  // The changes add up on one line. The first row changes nothing and just lets the heads be made,
  // so each later row meets corners kept from the paint before it. The zoom rows change the
  // control alone: the line gets no call of its own and has to notice at the next paint.
  const std::pair<const char*, std::function<void(TMyLine&)>> Changes[] = {
      {"nothing", [](TMyLine&) {}},
      {"first node", [](TMyLine& L) { L.OffsetPoint(0, 7, -3); }},
      {"last node", [](TMyLine& L) { L.OffsetPoint(1, -0.25, 11); }},
      {"angle", [](TMyLine& L) { L.SetArrowAngle(35); }},
      {"length", [](TMyLine& L) { L.SetArrowLength(31); }},
      {"offset", [](TMyLine& L) { L.SetArrowOffset(6); }},
      {"zoom", [this](TMyLine&) { C.SetZoom(1.5); }},
      {"zoom back", [this](TMyLine&) { C.SetZoom(1); }},
      {"style", [](TMyLine& L) { L.SetArrowStyle(TArrowStyle::ARight); }},
      {"both again", [](TMyLine& L) { L.SetArrowStyle(TArrowStyle::ADouble); }}};
  auto Kept = Make({{20, 30}, {170, 120}});
  Kept->SetArrowStyle(TArrowStyle::ADouble);
  for (const auto& [Name, Change] : Changes) {
    Change(*Kept);
    const std::vector<TColor> Shown = Picture(*Kept);
    // A new line for each row has no earlier paint behind it, so its heads are worked out from the
    // settings and nodes it was just given.
    TMyLine Fresh(&C);
    Fresh.Assign(*Kept);
    EXPECT_EQ(Shown, Picture(Fresh)) << Name;
  }
}
