/*
 * Checks when connection points and selection handles show, how they look and how little is
 * repainted for them. Simulated mouse moves make the control ask its site for repaints; the tests
 * paint just those areas, or everything, and then probe single pixels of the screen image. The
 * last test saves and loads the two display settings.
 */
#include <gtest/gtest.h>

#include "cad/geometry.h"
#include "cad/platform/Streams.h"
#include "mouse_driver.h"

namespace {

// Two boxes with a connection point in the middle of each side; A's left point is (40, 70)
// and its right one (120, 70), B's left one (240, 70).
class QuietHandlesTest : public MouseTest {
 protected:
  QuietHandlesTest() {
    C.SetSideLinkPoints(true);
    A = AddBox(C, 40, 40, 120, 100);
    B = AddBox(C, 240, 40, 320, 100);
    PaintAll();
  }
  void PaintAll() { C.Paint(Rect(0, 0, C.Width(), C.Height())); }
  TColor At(int X, int Y) { return Site().ScreenImage().Pixel(X, Y); }
  // A cross passes (-1, -1) from its point, where a circle is white inside; the circle's
  // left edge is 3 to the left.
  bool CrossAt(int X, int Y) { return At(X - 1, Y - 1) == clBlue; }
  bool CircleAt(int X, int Y) { return At(X - 3, Y) == clBlue && At(X - 1, Y - 1) != clBlue; }
  // What the site was asked to repaint, painted as the window would.
  std::vector<TRect> PaintInvalidated() {
    // The list is emptied before painting, so requests made while painting are left for the next
    // call.
    std::vector<TRect> Asked = Site().Invalidated;
    Site().Invalidated.clear();
    C.Paint(Asked);
    return Asked;
  }

  TMyRectangle *A = nullptr, *B = nullptr;
};

TEST_F(QuietHandlesTest, WhereConnectionPointsShowInEachMode) {
  struct Case {
    TLinkPointsShow Show;
    bool CrossesOnBoth, CircleOnHovered;
  } Cases[] = {{TLinkPointsShow::lpsAlways, true, false},
               {TLinkPointsShow::lpsOnHover, false, true},
               {TLinkPointsShow::lpsNever, false, false}};
  for (const Case& K : Cases) {
    SCOPED_TRACE(int(K.Show));
    C.SetLinkPointsShow(K.Show);
    // This point is below both boxes, so no hover is left over from the previous case when the new
    // mode is painted.
    Move(300, 250);
    PaintAll();
    Move(60, 60);
    PaintInvalidated();
    EXPECT_EQ(K.CrossesOnBoth, CrossAt(40, 70));
    EXPECT_EQ(K.CrossesOnBoth, CrossAt(240, 70));
    EXPECT_EQ(K.CircleOnHovered, CircleAt(40, 70));
    EXPECT_FALSE(CircleAt(240, 70));
  }
}

TEST_F(QuietHandlesTest, HoverRepaintsOnlyThePointsThatComeAndGo) {
  C.SetLinkPointsShow(TLinkPointsShow::lpsOnHover);
  PaintAll();
  // Requests from setting the mode are dropped, so that only those of the hover are counted.
  Site().Invalidated.clear();
  Move(60, 60);
  const std::vector<TRect> Asked = PaintInvalidated();
  ASSERT_EQ(1u, Asked.size());
  // A's four points and the circles' reach, not the control.
  EXPECT_LE(Asked[0].Width(), 80 + 10);
  EXPECT_LE(Asked[0].Height(), 60 + 10);
  EXPECT_TRUE(CircleAt(40, 70));
  EXPECT_TRUE(CircleAt(120, 70));

  Move(62, 60);
  EXPECT_TRUE(Site().Invalidated.empty()) << "still on A";
  Move(260, 60);
  // One area takes A's circles off, the other brings B's on.
  EXPECT_EQ(2u, PaintInvalidated().size());
  EXPECT_FALSE(CircleAt(40, 70));
  EXPECT_TRUE(CircleAt(240, 70));
}

TEST_F(QuietHandlesTest, ADrawnConnectorShowsThePointsOfShapesNearTheMouse) {
  C.SetLinkPointsShow(TLinkPointsShow::lpsOnHover);
  PaintAll();
  // Column 123 is the right edge of the circle at (120, 70). Its colour is taken before any mark
  // shows, to prove later that the mark was fully removed.
  const TColor Background = At(123, 70);
  C.SetShapeTool(TDrawTool::SpLinkLine);
  Press(180, 250);
  Move(150, 200);
  EXPECT_FALSE(CircleAt(120, 70)) << "A is more than 40 pixels away";
  // The mouse is 30 pixels right of A and 20 below it, about 36 away, while B is 90 away. At (210,
  // 120) it is the other way round.
  Move(150, 120);
  EXPECT_TRUE(CircleAt(120, 70));
  EXPECT_FALSE(CircleAt(240, 70));
  // A repaint under way keeps the marks that are on.
  C.Paint(Rect(100, 50, 140, 90));
  EXPECT_TRUE(CircleAt(120, 70));
  Move(210, 120);
  EXPECT_FALSE(CircleAt(120, 70)) << "A's marks went with the mouse";
  EXPECT_EQ(Background, At(123, 70));
  EXPECT_TRUE(CircleAt(240, 70));
  Release(210, 120);
  EXPECT_FALSE(CircleAt(240, 70)) << "the release takes them off";
}

TEST_F(QuietHandlesTest, HandleStyles) {
  C.SelectShape(A);
  const int Half = C.HotSize();
  PaintAll();
  EXPECT_EQ(HandleColor, At(40, 40));
  EXPECT_EQ(clBlack, At(40 - Half, 40));

  // The classic outline lies HotSize() from the corner, the modern one 3 pixels.
  C.SetHandleStyle(THandleStyle::hsModern);
  PaintAll();
  EXPECT_EQ(clWhite, At(40, 40));
  EXPECT_EQ(ModernHandleOutline, At(37, 40));
  EXPECT_EQ(ModernHandleOutline, At(40, 37));
  EXPECT_NE(ModernHandleOutline, At(36, 40)) << "smaller than the hit area";
}

TEST_F(QuietHandlesTest, DocumentsKeepTheLooksAndOldOnesLoadTheDefaults) {
  C.SetLinkPointsShow(TLinkPointsShow::lpsNever);
  C.SetHandleStyle(THandleStyle::hsModern);
  TMemoryStream Saved;
  C.SaveToStream(Saved);
  TMyCAD Loaded;
  // Saving leaves the position at the end, so loading needs it set back to the start.
  Saved.SetPosition(0);
  Loaded.LoadFromStream(Saved);
  EXPECT_EQ(TLinkPointsShow::lpsNever, Loaded.LinkPointsShow());
  EXPECT_EQ(THandleStyle::hsModern, Loaded.HandleStyle());

  // C still holds lpsNever and hsModern here, so loading has to reset both settings and not just
  // leave them as they are.
  C.LoadFromFile(MYCAD_TEST_DATA "/documents/sample.mycad");
  EXPECT_EQ(TLinkPointsShow::lpsAlways, C.LinkPointsShow());
  EXPECT_EQ(THandleStyle::hsClassic, C.HandleStyle());
}

}  // namespace
