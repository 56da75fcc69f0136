#include "cad/arrange/SmartGuides.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/MyCAD.h"
#include "cad/platform/Streams.h"
#include "mouse_driver.h"

namespace {

TMyShapeRect BoundsOf(TMyCAD& C, TMyShape* S) { return C.ShapesBounds({S}, 0); }

class SmartGuidesTest : public MouseTest {
 protected:
  SmartGuidesTest() {
    C.SetPageWidth(300);
    C.SetPageHeight(200);
    C.SetSnapToShapes(true);
  }
  // Presses on the middle of S (which selects it) and drags it by DX, DY.
  void DragBy(TMyShape* S, int DX, int DY) {
    const TMyShapeRect R = BoundsOf(C, S);
    const int X = int((R.MinX + R.MaxX) / 2 * C.Zoom()), Y = int((R.MinY + R.MaxY) / 2 * C.Zoom());
    Drag({{X, Y}, {X + DX / 2, Y + DY / 2}, {X + DX, Y + DY}});
  }
};

struct TGuideCase {
  const char* Name;
  bool On;
  int Distance;
  int DX, DY;
  // Where the moving box's left and top edges end.
  float MinX, MinY;
};

class GuideMoveTest : public SmartGuidesTest, public ::testing::WithParamInterface<TGuideCase> {};

// The target spans 100..160 x 100..140 (lines at 100, 130, 160 and 100, 120, 140); the moving
// box is 40 x 30 at (20, 200).
TEST_P(GuideMoveTest, TheMovingBoxEndsOnTheNearLineOrWhereTheMouseLeftIt) {
  const TGuideCase& K = GetParam();
  AddBox(C, 100, 100, 160, 140);
  TMyShape* M = AddBox(C, 20, 200, 60, 230);
  C.SetSnapToShapes(K.On);
  C.SetSnapDistance(uint8_t(K.Distance));
  DragBy(M, K.DX, K.DY);
  const TMyShapeRect R = BoundsOf(C, M);
  EXPECT_EQ(K.MinX, R.MinX);
  EXPECT_EQ(K.MinY, R.MinY);
  EXPECT_EQ(40, R.MaxX - R.MinX);
  EXPECT_EQ(30, R.MaxY - R.MinY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuideMoveTest,
    ::testing::Values(TGuideCase{"LeftEdgeToLeftEdge", true, 6, 84, -30, 100, 170},
                      TGuideCase{"CentreToCentre", true, 6, 93, -30, 110, 170},
                      TGuideCase{"RightEdgeToLeftEdge", true, 6, 37, -30, 60, 170},
                      TGuideCase{"TopToBottomFromBelow", true, 6, 0, -57, 20, 140},
                      TGuideCase{"BothAxesAtOnce", true, 6, 82, -98, 100, 100},
                      TGuideCase{"OutsideTheDistance", true, 6, 50, -30, 70, 170},
                      TGuideCase{"JustOutsideASmallerDistance", true, 3, 84, -30, 104, 170},
                      TGuideCase{"OffByDefault", false, 6, 84, -30, 104, 170}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SmartGuidesTest, GuidesAreOffByDefaultAndKeptInDocuments) {
  TMyCAD Fresh;
  EXPECT_FALSE(Fresh.SnapToShapes());
  C.SetSnapDistance(9);
  TMemoryStream Saved;
  C.SaveToStream(Saved);
  TMyCAD Loaded;
  Saved.SetPosition(0);
  Loaded.LoadFromStream(Saved);
  EXPECT_TRUE(Loaded.SnapToShapes());
  EXPECT_EQ(9, Loaded.SnapDistance());
  Loaded.LoadFromFile(MYCAD_TEST_DATA "/documents/sample.mycad");
  EXPECT_FALSE(Loaded.SnapToShapes());
  EXPECT_EQ(6, Loaded.SnapDistance());
}

TEST_F(SmartGuidesTest, ABoxBetweenTwoNeighboursSnapsToEqualGaps) {
  AddBox(C, 20, 100, 60, 140);
  AddBox(C, 200, 100, 240, 140);
  TMyShape* M = AddBox(C, 100, 20, 140, 60);
  DragBy(M, 13, 90);  // left edge at 113: the equal gaps put it at 110
  EXPECT_EQ(110, BoundsOf(C, M).MinX);
  EXPECT_EQ(110, BoundsOf(C, M).MinY) << "no line within reach across";
}

TEST_F(SmartGuidesTest, ABoxBesideAPairTakesThePairsGap) {
  AddBox(C, 20, 100, 60, 140);
  AddBox(C, 100, 100, 140, 140);
  TMyShape* M = AddBox(C, 200, 20, 240, 60);
  DragBy(M, -17, 88);  // left edge at 183: a gap of 40 after the pair puts it at 180
  EXPECT_EQ(180, BoundsOf(C, M).MinX);
}

TEST_F(SmartGuidesTest, GridSnappingStillWorksAndAGuideWinsWhereItPulls) {
  C.SetSnap(true);
  TMyShape* M = AddBox(C, 20, 200, 60, 230);
  DragBy(M, 58, -98);  // left edge at 78, top at 102: the grid takes them to 80 and 100
  EXPECT_EQ(80, BoundsOf(C, M).MinX);
  EXPECT_EQ(100, BoundsOf(C, M).MinY);
  AddBox(C, 163, 20, 203, 40);  // off the grid
  DragBy(M, 81, 0);             // left edge at 161: the grid's 160 is nearer, the guide's 163 wins
  EXPECT_EQ(163, BoundsOf(C, M).MinX);
  EXPECT_EQ(100, BoundsOf(C, M).MinY);
}

TEST_F(SmartGuidesTest, AtAnyZoomTheMovedEdgeMeetsTheLineExactly) {
  AddBox(C, 101, 100, 161, 140);
  TMyShape* M = AddBox(C, 20, 200, 60, 230);
  C.SetZoom(1.5);
  DragBy(M, 118, -45);  // on the screen 30 + 118 = 148 against 151.5
  EXPECT_FLOAT_EQ(101, BoundsOf(C, M).MinX);
}

TEST_F(SmartGuidesTest, AResizeHandleSnapsToAnEdgeOfAnotherShape) {
  AddBox(C, 100, 100, 160, 140);
  TMyShape* M = AddBox(C, 20, 200, 60, 230);
  Click(40, 215);
  ASSERT_EQ((TArrMyShape{M}), C.Selected());
  Drag({{60, 230}, {80, 231}, {97, 231}});  // the bottom-right corner to 3 pixels short of 100
  EXPECT_EQ(100, BoundsOf(C, M).MaxX);
  EXPECT_EQ(231, BoundsOf(C, M).MaxY);
  EXPECT_EQ(20, BoundsOf(C, M).MinX);
}

TEST_F(SmartGuidesTest, ASideHandleSnapsAndShowsGuidesOnlyTheWayItMoves) {
  AddBox(C, 100, 100, 160, 140);
  TMyShape* M = AddBox(C, 20, 200, 60, 230);
  Click(40, 215);
  C.Repaint();
  const QRgb Bottom = Screen().pixel(130, 140);  // the other box's bottom edge
  Press(60, 215);                                // the right side's handle
  Move(80, 180);
  Move(97, 143);  // 3 pixels from x = 100, and from y = 140, which a side handle cannot use
  EXPECT_EQ(Bottom, Screen().pixel(130, 140)) << "no guide along the bottom edge";
  Release(97, 143);
  EXPECT_EQ(100, BoundsOf(C, M).MaxX);
  EXPECT_EQ(200, BoundsOf(C, M).MinY);
  EXPECT_EQ(230, BoundsOf(C, M).MaxY);
}

// With XOR previews and with smoothed ones (which put the screen back every frame), the guide
// shows on every frame it holds and leaves nothing behind.
TEST_F(SmartGuidesTest, AGuideLineShowsWhileDraggingAndLeavesNothingBehind) {
  AddBox(C, 100, 100, 160, 140);
  TMyShape* M = AddBox(C, 20, 200, 60, 230);
  for (const bool Smooth : {false, true}) {
    SCOPED_TRACE(Smooth ? "smoothed previews" : "XOR previews");
    C.SetAntialiased(Smooth);
    C.Repaint();
    const QRgb Before = Screen().pixel(100, 155);  // on the shared left edge, between the boxes
    const QRgb Edge = Window().pixel(100, 115);    // on the other box's left edge
    const TMyShapeRect Start = BoundsOf(C, M);
    const int X = int(Start.MinX) + 20, Y = int(Start.MinY) + 15;
    Press(X, Y);
    Window();
    Move(X + 20, Y - 15);
    Window();
    Move(X + 84, Y - 30);
    EXPECT_NE(Before, Screen().pixel(100, 155)) << "the guide is drawn";
    EXPECT_NE(Edge, Window().pixel(100, 115)) << "and shows in the window along the other box";
    Move(X + 85, Y - 30);  // the same guide on the next frame
    EXPECT_NE(Before, Screen().pixel(100, 155)) << "the guide is still drawn";
    EXPECT_NE(Edge, Window().pixel(100, 115));
    Release(X + 85, Y - 30);
    EXPECT_EQ(100, BoundsOf(C, M).MinX);
    EXPECT_EQ(Before, Screen().pixel(100, 155)) << "and taken away";
    EXPECT_EQ(Edge, Window().pixel(100, 115)) << "from the window too, where the release repaints nothing";
    EXPECT_EQ(Screen(), Window());
    C.MoveShape(M, -80, 30);  // back to the start for the next round
  }
}

}  // namespace
