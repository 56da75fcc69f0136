// Drag and drawing previews while the control draws smoothed: each frame comes off exactly,
// the moved selection shows as a translucent ghost, and Escape leaves the screen as it was.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "cad/platform/Keys.h"
#include "mouse_driver.h"
#include "rich_drawing.h"

namespace {

class SmoothPreviewTest : public MouseTest {
 protected:
  // These settings hold for every drag case, as one fixture instance runs them all. Smoothing is
  // switched on last, over the finished drawing.
  SmoothPreviewTest() {
    C.SetPageWidth(190);
    C.SetPageHeight(140);
    C.SetSideLinkPoints(true);
    richdrawing::Build(C);
    C.SetAntialiased(true);
  }
};

// One drag: Setup picks the tool, options and selection, the button goes down at From, and the
// mouse then visits A, B and A again. The start point decides what the drag does: (50, 40) is the
// middle of shape 0, (80, 60) its bottom-right corner.
struct TDragCase {
  const char* Name;
  std::function<void(TMyCAD&)> Setup;
  TPoint From, A, B;
};

// Shape 0 is the filled box at (20, 20)-(80, 60), shape 1 the ellipse at (150, 20)-(210, 60);
// nothing lies around (650, 200).
const TDragCase DragCases[] = {
    {"moving two shapes",
     [](TMyCAD& C) {
       C.SelectShape(C.ShapeByIndex(0));
       C.SelectShape(C.ShapeByIndex(1));
     },
     Point(50, 40), Point(90, 130), Point(200, 210)},
    {"resizing a box by its corner", [](TMyCAD& C) { C.SelectShape(C.ShapeByIndex(0)); }, Point(80, 60),
     Point(130, 110), Point(60, 90)},
    {"turning a box",
     [](TMyCAD& C) {
       // With this tool the same corner that resizes in the case above turns the box instead.
       C.SetShapeTool(TDrawTool::SpRotateSelecting);
       C.SelectShape(C.ShapeByIndex(0));
     },
     Point(80, 60), Point(100, 95), Point(30, 100)},
    {"a rubber band", [](TMyCAD&) {}, Point(650, 200), Point(480, 260), Point(690, 90)},
    {"drawing an ellipse", [](TMyCAD& C) { C.SetShapeTool(TDrawTool::SpEllipse); }, Point(650, 200),
     Point(560, 260), Point(690, 120)},
    {"moving a box while the routes around shapes follow",
     [](TMyCAD& C) {
       C.SetAvoidShapes(true);
       C.SelectShape(C.ShapeByIndex(0));
     },
     Point(50, 40), Point(120, 150), Point(260, 60)},
    {"resizing a box while the routes around shapes follow",
     [](TMyCAD& C) {
       C.SetAvoidShapes(true);
       C.SelectShape(C.ShapeByIndex(0));
     },
     Point(80, 60), Point(160, 130), Point(60, 90)},
    {"drawing a connector with the points near the mouse shown",
     [](TMyCAD& C) {
       // A at (215, 45) lies just beyond the ellipse's right end at (210, 40), so link points can
       // show there, while the press and B are away from it.
       C.SetLinkPointsShow(TLinkPointsShow::lpsOnHover);
       C.SetShapeTool(TDrawTool::SpLinkLine);
     },
     Point(650, 200), Point(215, 45), Point(400, 250)},
};

TEST_F(SmoothPreviewTest, EachFrameComesOffExactlyAndEscapeLeavesTheScreenAsItWas) {
  for (const TDragCase& Case : DragCases) {
    SCOPED_TRACE(Case.Name);
    Case.Setup(C);
    C.Repaint();
    // Taken after Setup and a repaint, so the selection made there belongs to the picture that
    // Escape must bring back.
    const QImage Before = Screen();
    Press(Case.From.X, Case.From.Y);
    Move(Case.A.X, Case.A.Y);
    const QImage AtA = Screen();
    EXPECT_NE(AtA, Before) << "no preview drawn";
    // Going to B and back draws the frame at A a second time. Any pixel that B's frame failed to
    // restore makes this picture differ from AtA.
    Move(Case.B.X, Case.B.Y);
    Move(Case.A.X, Case.A.Y);
    EXPECT_EQ(Screen(), AtA) << "the frame at B left pixels behind";
    C.KeyDown(vkEscape, NoKeys);
    EXPECT_EQ(Screen(), Before);
    // The cases share one control, so tool, options and selection go back before the next. The
    // shapes are not rebuilt: each case relies on Escape having cancelled the drag before it.
    C.SetShapeTool(TDrawTool::SpSelecting);
    C.SetLinkPointsShow(TLinkPointsShow::lpsAlways);
    C.SetAvoidShapes(false);
    C.ClearSelection();
  }
}

// Over an empty white page the ghost of a box filled red is half red, half white, and the
// release puts the box there for real.
TEST(SmoothPreviewGhost, TheMovedShapeShowsTranslucentInItsOwnColours) {
  TMyCAD C;
  C.SetPageWidth(100);
  C.SetPageHeight(80);
  // Without snapping, the ghost moves by exactly the mouse's way, and without a grid only white
  // lies under it.
  C.SetSnap(false);
  C.SetColorOfBackGround(clWhite);
  TGridObject NoGrid;
  NoGrid.SetGridType(TGridType::gNone);
  C.SetGridOperation(NoGrid);
  C.SetAntialiased(true);
  TMyRectangle* Box = AddBox(C, 20, 20, 80, 60);
  Box->Brush().SetColor(clRed);
  C.SelectShape(Box);
  C.Repaint();
  auto& Site = static_cast<THeadlessSite&>(C.Site());
  C.MouseDown(TMouseButton::mbLeft, NoKeys, 50, 40);
  C.MouseMove(NoKeys, 200, 150);
  // The drag is (150, 110), which takes the box to (170, 130)-(230, 170), so this pixel is its
  // middle. Half red over white gives green and blue (0 + 255) / 2, about 128, while red stays
  // 255.
  const QColor Ghost = Site.ScreenImage().Image().pixelColor(200, 150);
  EXPECT_NEAR(Ghost.red(), 255, 2);
  EXPECT_NEAR(Ghost.green(), 128, 2);
  EXPECT_NEAR(Ghost.blue(), 128, 2);
  EXPECT_EQ(Site.ScreenImage().Image().pixelColor(50, 40), QColor(Qt::red)) << "the shape itself stays until the release";
  C.MouseUp(TMouseButton::mbLeft, NoKeys, 200, 150);
  C.Repaint();
  EXPECT_EQ(Site.ScreenImage().Image().pixelColor(200, 150), QColor(Qt::red));
  EXPECT_EQ(Site.ScreenImage().Image().pixelColor(50, 40), QColor(Qt::white));
}

}  // namespace
