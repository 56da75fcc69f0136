/*
 * Tests the commands that align, distribute and resize the selected shapes. A test builds boxes,
 * clears the undo list, selects, runs one command and compares bounds with numbers worked out by
 * hand. The fixture's helper also proves that a command is a single undo step which restores the
 * drawing byte for byte; it leaves the command undone, so tests redo it before they measure.
 * Locked shapes, groups, turned shapes and connectors are mixed in because they follow rules of
 * their own.
 */
#include "cad/arrange/Arrange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/geometry.h"
#include "cad/shapes/LinkLine.h"
#include "mouse_driver.h"
#include "test_shapes.h"
#include "tests/drawing_check.h"

namespace {

// Measures through the control, so turned shapes and groups are measured the same way as plain
// boxes.
TMyShapeRect BoundsOf(TMyCAD& C, TMyShape* S) { return C.ShapesBounds({S}, 0); }

class ArrangeTest : public MouseTest {
 protected:
  ArrangeTest() {
    C.SetPageWidth(300);
    C.SetPageHeight(200);
    C.SetUndoRedoSize(20);
  }
  // Replaces the selection and selects in the order given. The order matters to SameSize, which
  // takes the first shape as its model.
  void Select(std::initializer_list<TMyShape*> Shapes) {
    C.ClearSelection();
    for (TMyShape* S : Shapes) C.SelectShape(S);
  }
  // The command is one step, and undoing it gives the drawing back byte for byte.
  template <typename Command>
  void ExpectOneUndoableStep(Command Run) {
    // The undo list must be empty on entry, because the last check expects nothing to undo after
    // one Undo. A failed ASSERT leaves only this helper, and the calling test goes on.
    const std::string Before = DrawingBytes(C);
    ASSERT_TRUE(Run());
    EXPECT_EQ("", BrokenRule(C));
    ASSERT_TRUE(C.CanUndo());
    ASSERT_TRUE(C.Undo());
    const std::string After = DrawingBytes(C);
    // Compared as a bool so that a failure prints the first difference instead of two whole
    // drawings.
    EXPECT_TRUE(Before == After) << FirstDifference(Before, After);
    EXPECT_FALSE(C.CanUndo());
  }
};

struct TAlignCase {
  const char* Name;
  TAlignEdge Edge;
  float Line;  // where every box's edge or centre line ends
};

class AlignTest : public ArrangeTest, public ::testing::WithParamInterface<TAlignCase> {};

// Reads from a box the coordinate that the given alignment makes common to the selection: an X for
// the first three edges, a Y for the others.
float LineOf(TAlignEdge Edge, const TMyShapeRect& R) {
  switch (Edge) {
    case TAlignEdge::aeLeft: return R.MinX;
    case TAlignEdge::aeCenter: return (R.MinX + R.MaxX) / 2;
    case TAlignEdge::aeRight: return R.MaxX;
    case TAlignEdge::aeTop: return R.MinY;
    case TAlignEdge::aeMiddle: return (R.MinY + R.MaxY) / 2;
    case TAlignEdge::aeBottom: return R.MaxY;
  }
  return 0;
}

// True for the edges that move shapes along X, where Y must stay unchanged.
bool Horizontal(TAlignEdge E) { return E == TAlignEdge::aeLeft || E == TAlignEdge::aeCenter || E == TAlignEdge::aeRight; }

TEST_P(AlignTest, EveryBoxEndsOnTheLineOfTheSelectionsBoundsAndKeepsItsOtherCoordinate) {
  const TAlignCase& K = GetParam();
  TMyShape* A = AddBox(C, 10, 10, 50, 40);
  TMyShape* B = AddBox(C, 100, 60, 160, 100);
  TMyShape* D = AddBox(C, 200, 20, 240, 50);
  C.ClearUndo();
  // B is selected first, yet the expected lines come from the bounds of all three boxes, so the
  // first shape is not the reference.
  Select({B, A, D});
  std::vector<TMyShapeRect> Before;
  for (TMyShape* S : {A, B, D}) Before.push_back(BoundsOf(C, S));
  ExpectOneUndoableStep([&] { return C.AlignSelection(K.Edge); });
  ASSERT_TRUE(C.Redo());
  size_t I = 0;
  for (TMyShape* S : {A, B, D}) {
    const TMyShapeRect R = BoundsOf(C, S), Was = Before[I++];
    EXPECT_FLOAT_EQ(K.Line, LineOf(K.Edge, R)) << S->Name();
    if (Horizontal(K.Edge))
      EXPECT_EQ(Was.MinY, R.MinY) << S->Name();
    else
      EXPECT_EQ(Was.MinX, R.MinX) << S->Name();
    EXPECT_EQ(Was.MaxX - Was.MinX, R.MaxX - R.MinX) << S->Name();
  }
  // A second run finds nothing to move and reports false, which callers can take as no change.
  EXPECT_FALSE(C.AlignSelection(K.Edge)) << "aligned already";
}

// The three boxes together span 10 to 240 across and 10 to 100 down, so the centre line is (10 +
// 240) / 2 = 125 and the middle one (10 + 100) / 2 = 55.
INSTANTIATE_TEST_SUITE_P(Edges, AlignTest,
                         ::testing::Values(TAlignCase{"Left", TAlignEdge::aeLeft, 10},
                                           TAlignCase{"Center", TAlignEdge::aeCenter, 125},
                                           TAlignCase{"Right", TAlignEdge::aeRight, 240},
                                           TAlignCase{"Top", TAlignEdge::aeTop, 10},
                                           TAlignCase{"Middle", TAlignEdge::aeMiddle, 55},
                                           TAlignCase{"Bottom", TAlignEdge::aeBottom, 100}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ArrangeTest, TurnedShapesAndGroupsAlignByTheirBoundsAndLockedShapesStay) {
  TMyShape* Turned = AddBox(C, 100, 100, 160, 120);
  C.RotateShape(Turned, Turned->GetCenter(), 0.5);
  TMyShape* M1 = AddBox(C, 200, 80, 220, 100);
  TMyShape* M2 = AddBox(C, 230, 90, 250, 130);
  Select({M1, M2});
  TMyShape* Group = C.GroupSelected();
  ASSERT_NE(nullptr, Group);
  TMyShape* Locked = AddBox(C, 20, 50, 40, 70);
  C.LockShape(Locked, true);
  const TMyShapeRect LockedWas = BoundsOf(C, Locked);
  const float TurnedHeight = BoundsOf(C, Turned).MaxY - BoundsOf(C, Turned).MinY;
  // Turned by 0.5, the 60 x 20 box is about 60 * 0.479 + 20 * 0.878 = 46 high. Without this
  // difference the test could not tell alignment by bounds from alignment by the unturned box.
  ASSERT_GT(TurnedHeight, 20.5f) << "the turned box's bounds are taller than the box";
  C.ClearUndo();
  C.SetZoom(1.25);  // the moves are logical whatever the zoom
  Select({Turned, Group, Locked});

  // The locked box has the highest top, 50, so it sets the line although it cannot move itself.
  // The group rises from 80 to 50, and its second member goes with it from 90 to 60.
  ExpectOneUndoableStep([&] { return C.AlignSelection(TAlignEdge::aeTop); });
  ASSERT_TRUE(C.Redo());
  EXPECT_EQ(50, BoundsOf(C, Turned).MinY);
  EXPECT_FLOAT_EQ(TurnedHeight, BoundsOf(C, Turned).MaxY - BoundsOf(C, Turned).MinY);
  EXPECT_EQ(50, BoundsOf(C, Group).MinY);
  EXPECT_EQ(50, BoundsOf(C, M1).MinY) << "the members move with their group";
  EXPECT_EQ(60, BoundsOf(C, M2).MinY);
  EXPECT_EQ(LockedWas, BoundsOf(C, Locked));

  // Aligning to the locked shape's bottom moves only the others.
  ASSERT_TRUE(C.AlignSelection(TAlignEdge::aeBottom));
  EXPECT_EQ(LockedWas, BoundsOf(C, Locked));
}

TEST_F(ArrangeTest, ConnectorsStayAttachedAndTakeNoPart) {
  C.SetSideLinkPoints(true);
  TMyShape* A = AddBox(C, 10, 10, 50, 40);
  TMyShape* B = AddBox(C, 150, 90, 190, 120);
  TMyLinkLine* L = AddTestShape<TMyLinkLine>(C);
  // Right side of A to the left side of B (side centres: top, right, bottom, left).
  L->SetVertices({A->GetLinkPoint(1), B->GetLinkPoint(3)});
  // The link is recorded on both sides: the connector holds the shapes' indices and link points,
  // and each box lists the connector.
  L->SetConnectorEnds(A->Index(), 1, B->Index(), 3);
  A->AddLinkedLine(L->Index());
  B->AddLinkedLine(L->Index());
  C.ClearUndo();
  Select({A, B, L});
  ASSERT_TRUE(C.AlignSelection(TAlignEdge::aeMiddle));
  // Both boxes are 30 high, so equal middles mean equal tops. The bounds run from 10 to 120, which
  // puts the middle at 65 and both tops at 50.
  EXPECT_EQ(BoundsOf(C, A).MinY, BoundsOf(C, B).MinY);
  // The connector was selected too, but its ends must follow the boxes' link points instead of
  // being aligned by its own bounds.
  EXPECT_EQ(A->GetLinkPoint(1), L->GetPoint(0));
  EXPECT_EQ(B->GetLinkPoint(3), L->GetPoint(L->PointCount() - 1));
  EXPECT_EQ("", BrokenRule(C));
  ASSERT_TRUE(C.Undo());
  EXPECT_FALSE(C.CanUndo()) << "the re-route is part of the step";
}

TEST_F(ArrangeTest, NothingToArrangeIsNoStep) {
  TMyShape* A = AddBox(C, 10, 10, 50, 40);
  TMyShape* B = AddBox(C, 10, 60, 50, 90);
  C.ClearUndo();
  Select({A});
  EXPECT_FALSE(C.AlignSelection(TAlignEdge::aeRight)) << "one shape is its own bounds";
  Select({A, B});
  // Both boxes already start at 10, and both are 40 x 30, so the size command below has nothing to
  // change either.
  EXPECT_FALSE(C.AlignSelection(TAlignEdge::aeLeft));
  EXPECT_FALSE(C.DistributeSelection(TDistribute::dsVertical)) << "two shapes have one gap";
  EXPECT_FALSE(C.SameSize(true, true));
  C.LockShape(B, true);
  // Cleared again after locking, so that CanUndo below speaks only of the refused command.
  C.ClearUndo();
  // The line is A's top at 10, where A already is; B, at 60, is the one that would have to move.
  EXPECT_FALSE(C.AlignSelection(TAlignEdge::aeTop)) << "only the locked shape would move";
  EXPECT_FALSE(C.CanUndo());
}

struct TDistributeCase {
  const char* Name;
  TDistribute Direction;
};

class DistributeTest : public ArrangeTest, public ::testing::WithParamInterface<TDistributeCase> {
 protected:
  // A box spanning Lo .. Hi along the direction and 10 .. 30 across it.
  TMyShape* Box(float Lo, float Hi) {
    // Swapping the axes lets both directions share one set of numbers. The casts drop fractions,
    // so Lo and Hi should be whole.
    return GetParam().Direction == TDistribute::dsHorizontal ? AddBox(C, int(Lo), 10, int(Hi), 30)
                                                             : AddBox(C, 10, int(Lo), 30, int(Hi));
  }
  std::pair<float, float> Span(TMyShape* S) {
    const TMyShapeRect R = BoundsOf(C, S);
    return GetParam().Direction == TDistribute::dsHorizontal ? std::pair{R.MinX, R.MaxX} : std::pair{R.MinY, R.MaxY};
  }
};

TEST_P(DistributeTest, GapsBecomeEqualAndTheOutermostStay) {
  TMyShape* First = Box(0, 20);
  TMyShape* Second = Box(25, 65);
  TMyShape* Third = Box(150, 160);
  TMyShape* Last = Box(220, 250);
  // Lies across the path of the others. If it counted, the sizes would add up to 190 instead of
  // 100 and the gaps would come out smaller.
  TMyShape* Locked = Box(100, 190);
  C.LockShape(Locked, true);
  C.ClearUndo();
  // Out of order: the order along the direction counts, not the selection's.
  Select({Last, Third, Locked, First, Second});
  ExpectOneUndoableStep([&] { return C.DistributeSelection(GetParam().Direction); });
  ASSERT_TRUE(C.Redo());
  // Sizes 100 over a span of 250: three gaps of 50.
  EXPECT_EQ((std::pair{0.f, 20.f}), Span(First));
  // Second starts one gap after First ends, 20 + 50 = 70, and ends at 110; Third follows at 110 +
  // 50 = 160. Last then starts at 170 + 50 = 220, where it already was.
  EXPECT_EQ((std::pair{70.f, 110.f}), Span(Second));
  EXPECT_EQ((std::pair{160.f, 170.f}), Span(Third));
  EXPECT_EQ((std::pair{220.f, 250.f}), Span(Last));
  EXPECT_EQ((std::pair{100.f, 190.f}), Span(Locked));
  EXPECT_FALSE(C.DistributeSelection(GetParam().Direction)) << "spread already";
}

INSTANTIATE_TEST_SUITE_P(Directions, DistributeTest,
                         ::testing::Values(TDistributeCase{"Horizontal", TDistribute::dsHorizontal},
                                           TDistributeCase{"Vertical", TDistribute::dsVertical}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The shape's size in its own unturned frame.
std::pair<float, float> OwnSize(const TMyShape& S) {
  // Turns the points back by the shape's angle about its centre and takes their extent, since the
  // bounds of a turned shape are larger than the shape.
  TMyShapeRect R;
  for (int I = 0; I < S.PointCount(); ++I) {
    TMyPoint P;
    RotatePoint(S.GetPoint(I), S.GetCenter(), P, -S.Angle());
    // The first point starts the extent; otherwise R's initial values would take part in the
    // minimum and maximum.
    if (I == 0) R = {P.X, P.Y, P.X, P.Y};
    R = {std::min(R.MinX, P.X), std::min(R.MinY, P.Y), std::max(R.MaxX, P.X), std::max(R.MaxY, P.Y)};
  }
  return {R.MaxX - R.MinX, R.MaxY - R.MinY};
}

// Width and Height choose which sides are copied from the model. A side not chosen keeps the
// second box's own size, 60 or 40.
struct TSameSizeCase {
  const char* Name;
  bool Width, Height;
  float W, H;  // the second box's size after
};

class SameSizeTest : public ArrangeTest, public ::testing::WithParamInterface<TSameSizeCase> {};

TEST_P(SameSizeTest, TheOthersTakeTheFirstShapesSizeInTheirOwnFrame) {
  const TSameSizeCase& K = GetParam();
  TMyShape* Model = AddBox(C, 10, 10, 50, 40);  // 40 x 30
  TMyShape* Box = AddBox(C, 100, 60, 160, 100);  // 60 x 40
  TMyShape* Turned = AddBox(C, 200, 20, 280, 40);  // 80 x 20, turned
  C.RotateShape(Turned, Turned->GetCenter(), MyPi / 4);
  TMyShape* M1 = AddBox(C, 20, 120, 40, 140);
  TMyShape* M2 = AddBox(C, 60, 130, 100, 180);
  Select({M1, M2});
  TMyShape* Group = C.GroupSelected();  // 80 x 60
  TMyShape* Locked = AddBox(C, 200, 150, 210, 160);
  C.LockShape(Locked, true);
  C.ClearUndo();
  const float TurnedAngle = Turned->Angle();
  // Model has to be selected first, since its 40 x 30 is the size the others take.
  Select({Model, Box, Turned, Group, Locked});

  ExpectOneUndoableStep([&] { return C.SameSize(K.Width, K.Height); });
  ASSERT_TRUE(C.Redo());
  EXPECT_EQ((std::pair{K.W, K.H}), OwnSize(*Box));
  EXPECT_EQ(100, BoundsOf(C, Box).MinX) << "the top-left corner stays";
  EXPECT_EQ(60, BoundsOf(C, Box).MinY);
  const auto [TW, TH] = OwnSize(*Turned);
  // The size comes from points turned there and back in floating point, so it is compared with a
  // tolerance, while the angle must stay exactly the same.
  EXPECT_NEAR(K.Width ? 40 : 80, TW, 1e-3);
  EXPECT_NEAR(K.Height ? 30 : 20, TH, 1e-3);
  EXPECT_EQ(TurnedAngle, Turned->Angle());
  // The group is measured by its bounds, which start as 80 x 60 from its members' span of 20 to
  // 100 and 120 to 180.
  const TMyShapeRect G = BoundsOf(C, Group);
  EXPECT_FLOAT_EQ(K.Width ? 40 : 80, G.MaxX - G.MinX);
  EXPECT_FLOAT_EQ(K.Height ? 30 : 60, G.MaxY - G.MinY);
  // The members scale with their group: the second one still reaches its far corner.
  EXPECT_FLOAT_EQ(G.MaxX, BoundsOf(C, M2).MaxX);
  EXPECT_FLOAT_EQ(G.MaxY, BoundsOf(C, M2).MaxY);
  // The locked box keeps its 10 x 10 although it was selected, and the model is not changed by its
  // own command.
  EXPECT_EQ((std::pair{10.f, 10.f}), OwnSize(*Locked));
  EXPECT_EQ((std::pair{40.f, 30.f}), OwnSize(*Model));
}

INSTANTIATE_TEST_SUITE_P(Sides, SameSizeTest,
                         ::testing::Values(TSameSizeCase{"Width", true, false, 40, 40},
                                           TSameSizeCase{"Height", false, true, 60, 30},
                                           TSameSizeCase{"Both", true, true, 40, 30}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
