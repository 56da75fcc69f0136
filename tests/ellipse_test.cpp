/*
 * Tests the ellipse shape through a TMyCAD control and an in-memory bitmap. The fixture tests add
 * shapes straight to the control, then read back outline points, area text or pixels painted on
 * the white bitmap. The last test goes through the mouse instead and checks which shape the
 * drawing tool leaves in the control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/shapes/Rectangle.h"
#include "mouse_driver.h"

namespace {

// The 300 x 200 bitmap is filled white first, so a pixel that isn't white later must come from the
// shape under test.
class EllipseTest : public ::testing::Test {
 protected:
  EllipseTest() {
    Bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    Bitmap.SetSize(300, 200);
    Bitmap.Canvas().Brush().SetColor(clWhite);
    Bitmap.Canvas().FillRect(Rect(0, 0, 300, 200));
  }
  TMyCAD C;
  TBitmap Bitmap;
};

TEST_F(EllipseTest, OutlineStartsAtTheBottomAndRunsThroughTheRightEnd) {
  for (double Zoom : {1.0, 2.0}) {
    SCOPED_TRACE(Zoom);
    C.SetZoom(Zoom);
    TMyEllipse* E = AddBox<TMyEllipse>(C, int(20 * Zoom), int(40 * Zoom), int(120 * Zoom), int(100 * Zoom));
    const std::vector<TPoint> P = E->Outline(E->GetScreenCenter());
    // 72 steps of 5 degrees plus a closing copy of the first point make 73, so indexes 18, 36 and
    // 54 are the quarter turns. At zoom 1 the centre is (70, 70) and the half axes are 50 and 30,
    // which puts point 18 at (120, 70).
    ASSERT_EQ(73u, P.size());
    const int Z = int(Zoom);
    EXPECT_EQ(Point(70 * Z, 100 * Z), P[0]);
    EXPECT_EQ(Point(120 * Z, 70 * Z), P[18]);
    EXPECT_EQ(Point(70 * Z, 40 * Z), P[36]);
    EXPECT_EQ(Point(20 * Z, 70 * Z), P[54]);
    EXPECT_EQ(P[0], P[72]);
  }
  // A quarter turn puts point 0 at the left end.
  C.SetZoom(1);
  TMyEllipse* E = AddBox<TMyEllipse>(C, 20, 40, 120, 100);
  E->SetAngle(float(MyPi / 2));
  // Point 0 starts 30 below the centre (70, 70), so after the clockwise turn it lies 30 to the
  // left, at x = 40.
  EXPECT_EQ(Point(40, 70), E->Outline(E->GetScreenCenter())[0]);
}

TEST_F(EllipseTest, AreaTextIsTheEllipsesArea) {
  TMyEllipse* E = AddBox<TMyEllipse>(C, 0, 0, 10, 10);
  std::string Text;
  C.SetTheUNIT(TUnits::pixel);
  E->GetInfoText(Text);
  EXPECT_EQ("Area=    78.54pixel(s)2", Text);
  EXPECT_EQ(Text, E->Info());
  C.SetTheUNIT(TUnits::inch);
  // At 96 pixels to the inch this box is 1 x 2 inches, and pi / 4 * 1 * 2 = 1.57. The number is
  // padded to nine characters in both units.
  TMyEllipse* Big = AddBox<TMyEllipse>(C, 0, 0, 96, 192);
  Big->GetInfoText(Text);
  EXPECT_EQ("Area=     1.57inch2", Text);
}

TEST_F(EllipseTest, PaintFillsTheCurveAndTheBoxCornerStillHits) {
  C.Brush().SetColor(clRed);
  TMyEllipse* E = AddBox<TMyEllipse>(C, 20, 40, 220, 160);
  E->Paint(Bitmap.Canvas());
  Bitmap.Canvas().Flush();
  EXPECT_EQ(clRed, Bitmap.Pixel(120, 100));
  EXPECT_EQ(clWhite, Bitmap.Pixel(25, 45)) << "the box corner lies outside the curve";
  EXPECT_EQ(clBlack, Bitmap.Pixel(220, 100)) << "the outline at the right end";
  EXPECT_TRUE(E->ContainsPoint(Bitmap.Canvas(), Point(25, 45))) << "hit-testing uses the box";
}

TEST_F(EllipseTest, MovePreviewDrawsTheDisplacedCurveAndErasesItself) {
  TMyEllipse* E = AddBox<TMyEllipse>(C, 20, 40, 120, 100);
  // A deep copy, so the drawing below can't change it.
  const QImage Before = Bitmap.Image().copy();
  TCanvas& Canvas = Bitmap.Canvas();
  PrepareXorDotCanvas(Canvas);
  // The preset gives a dotted pen. A solid one makes sure the pixel checked at (150, 80) doesn't
  // fall into a gap between dots.
  Canvas.Pen().SetStyle(TPenStyle::psSolid);
  E->DrawMovePreview(Canvas, Point(0, 0), Point(30, 10));
  Canvas.Flush();
  EXPECT_NE(clWhite, Bitmap.Pixel(150, 80)) << "the right end moved by (30, 10)";
  // Drawing the same XOR lines a second time inverts the same pixels back, so both calls need the
  // same points and pen.
  E->DrawMovePreview(Canvas, Point(0, 0), Point(30, 10));
  Canvas.Flush();
  EXPECT_EQ(Before, Bitmap.Image());
}

class EllipseToolTest : public MouseTest {};

TEST_F(EllipseToolTest, TheEllipseToolDrawsAnEllipseLikeABox) {
  C.SetShapeTool(TDrawTool::SpEllipse);
  Click(40, 30);
  Move(100, 80);
  Click(140, 90);
  ASSERT_EQ(1, C.ShapeCount());
  EXPECT_EQ("TMyEllipse", C.ShapeByIndex(0)->ClassName());
  EXPECT_EQ((std::vector<TPoint>{Point(40, 30), Point(140, 30), Point(140, 90), Point(40, 90)}),
            Corners(*C.ShapeByIndex(0)));
}

}  // namespace
