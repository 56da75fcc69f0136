// The polygon's fill, hit test, area text and vertex edits.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/shapes/PolyLine.h"

namespace {

class PolygonTest : public ::testing::Test {
 protected:
  // Callers repeat the first corner as the last vertex, so a square is five points and index 4
  // closes it. The polygon is built on C but not added to it here; the caller owns it, and as a
  // local it dies before the fixture's C.
  std::unique_ptr<TMyPolygon> Make(std::initializer_list<TMyPoint> Vertices) {
    auto P = std::make_unique<TMyPolygon>(&C);
    for (const TMyPoint& V : Vertices) P->AddScreenPoint(V);
    return P;
  }
  // Each area check also compares GetInfoText with Info(). EXPECT is used because gtest's ASSERT
  // macros need a function returning void; after a mismatch the text is still returned.
  std::string AreaText(TMyPolygon& P) {
    std::string Text;
    P.GetInfoText(Text);
    EXPECT_EQ(Text, P.Info());
    return Text;
  }

  TMyCAD C;
};

struct TAreaCase {
  const char* Name;
  TUnits Unit;
  double Ratio;
  const char* Text;
};

class PolygonAreaTest : public PolygonTest, public ::testing::WithParamInterface<TAreaCase> {};

// A 10 x 10 square covers 100 pixels: its outline's right and bottom pixels fall outside
// the raster.
TEST_P(PolygonAreaTest, CountsTheCoveredPixelsInTheUnit) {
  const TAreaCase& K = GetParam();
  C.SetTheUNIT(K.Unit);
  C.SetRatio(K.Ratio);
  auto P = Make({{20, 30}, {30, 30}, {30, 40}, {20, 40}, {20, 30}});
  EXPECT_EQ(K.Text, AreaText(*P));
  EXPECT_EQ(MyPoint(20, 30), P->GetPoint(0)) << "the polygon stays where it was";
}

// The square is 10 pixels wide and Ratio scales lengths, so it counts twice in an area: ratio 2
// makes 20 x 20 = 400. At 96 pixels per inch 10 pixels are 2.646 mm, squared 7.00; in centimetres
// that is 0.2646, which ratio 10 brings back to 2.646. Numbers are padded to nine characters. The
// lambda turns Name into the test's suffix, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Units, PolygonAreaTest,
    ::testing::Values(TAreaCase{"Pixel", TUnits::pixel, 1, "Area=   100.00pixel(s)2"},
                      TAreaCase{"PixelAtRatioTwo", TUnits::pixel, 2, "Area=   400.00pixel(s)2"},
                      TAreaCase{"Mm", TUnits::mm, 1, "Area=     7.00mm2"},
                      TAreaCase{"Cm", TUnits::cm, 10, "Area=     7.00cm2"},
                      TAreaCase{"Dm", TUnits::dm, 100, "Area=     7.00dm2"},
                      TAreaCase{"M", TUnits::m, 1000, "Area=     7.00m2"},
                      TAreaCase{"Inch", TUnits::inch, 96, "Area=   100.00inch2"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The number is read back from the text: substr(5) drops "Area=", and stod skips the padding and
// stops at the unit.
TEST_F(PolygonTest, AreaOfATriangleCountsItsOutline) {
  C.SetTheUNIT(TUnits::pixel);
  auto P = Make({{0, 0}, {20, 0}, {0, 20}, {0, 0}});
  // Half of 400 plus the pixels of the diagonal edge that stick out of the exact triangle.
  const double Area = std::stod(AreaText(*P).substr(5));
  EXPECT_GE(Area, 200);
  EXPECT_LE(Area, 230);
}

// 100000 squared is 10000000000, more than 32 bits hold, and the text must show it exactly. It is
// longer than nine characters, so no padding is left.
TEST_F(PolygonTest, AreaOfAHugePolygonIsCountedOnAScaledRaster) {
  C.SetTheUNIT(TUnits::pixel);
  auto P = Make({{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}});
  EXPECT_EQ("Area=10000000000.00pixel(s)2", AreaText(*P));
}

TEST_F(PolygonTest, CrossedOutlineIsFilledWhereItOverlapsButNotHit) {
  // The square goes round twice: the winding fill covers it, the even-odd hit test does not.
  auto P = Make({{10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 10}});
  P->Brush().SetColor(clRed);
  TBitmap Bitmap;
  Bitmap.SetSize(80, 80);
  P->Paint(Bitmap.Canvas());
  // The winding number at (35, 35) is 2: not zero, so it is filled, but even, so the hit test
  // calls it outside. The single square below has 1 there and is hit.
  EXPECT_EQ(clRed, Bitmap.Pixel(35, 35));
  EXPECT_FALSE(P->ContainsPoint(Bitmap.Canvas(), Point(35, 35)));
  auto Square = Make({{10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 10}});
  EXPECT_TRUE(Square->ContainsPoint(Bitmap.Canvas(), Point(35, 35)));
  EXPECT_FALSE(Square->ContainsPoint(Bitmap.Canvas(), Point(60, 35))) << "the right edge is outside";
}

TEST_F(PolygonTest, HandlesLeaveOutTheClosingVertex) {
  auto P = Make({{10, 10}, {60, 10}, {60, 60}, {10, 10}});
  P->SetInfo("label");
  P->SetInfoPos(MyPoint(35, 70));
  // The label's position has to move along with the corners: (35, 70) becomes (40, 70).
  P->Translate(5, 0);
  TBitmap Bitmap;
  Bitmap.SetSize(80, 80);
  Bitmap.Canvas().Brush().SetColor(clWhite);
  Bitmap.Canvas().FillRect(Rect(0, 0, 80, 80));
  P->DrawHotPoints(Bitmap.Canvas());
  EXPECT_EQ(HandleColor, Bitmap.Pixel(15, 10)) << "handle of the first corner";
  EXPECT_EQ(HandleColor, Bitmap.Pixel(65, 60));
  EXPECT_EQ(TColor(0x00FFFF), Bitmap.Pixel(40, 70)) << "the label's handle is yellow";
  // Moving only the closing vertex shows that no handle is drawn there.
  Bitmap.Canvas().Brush().SetColor(clWhite);
  Bitmap.Canvas().FillRect(Rect(0, 0, 80, 80));
  P->SetPoint(3, MyPoint(40, 40));
  P->DrawHotPoints(Bitmap.Canvas());
  EXPECT_EQ(clWhite, Bitmap.Pixel(40, 40));
}

// Grabbing the start corner grabs the closing vertex (the last one under the mouse wins).
TEST_F(PolygonTest, ResizePreviewOfTheStartShowsBothEdgesThere) {
  auto P = Make({{10, 10}, {60, 10}, {60, 60}, {10, 10}});
  TBitmap Bitmap;
  Bitmap.SetSize(80, 80);
  TCanvas& Canvas = Bitmap.Canvas();
  Canvas.Brush().SetColor(clWhite);
  Canvas.FillRect(Rect(0, 0, 80, 80));
  ASSERT_EQ(3, P->HotPointAt(Point(10, 10)));
  Canvas.Pen().SetColor(clBlack);
  // With pmNotXor a black pen turns white pixels black and black ones white again, so the same
  // preview drawn twice restores the canvas.
  Canvas.Pen().SetMode(TPenMode::pmNotXor);
  P->DrawResizePreview(Canvas, Point(10, 10), Point(10, 40));
  // The start moves to (10, 40). Halfway from there to vertex 1 at (60, 10) is (35, 25), and
  // halfway to vertex 2 at (60, 60) is (35, 50).
  EXPECT_EQ(clBlack, Bitmap.Pixel(35, 25)) << "edge from the moved start to vertex 1";
  EXPECT_EQ(clBlack, Bitmap.Pixel(35, 50)) << "edge from the moved closing vertex to vertex 2";
  P->DrawResizePreview(Canvas, Point(10, 10), Point(10, 40));
  EXPECT_EQ(clWhite, Bitmap.Pixel(35, 25)) << "drawn again it is gone";
  EXPECT_EQ(clWhite, Bitmap.Pixel(35, 50));
}

TEST_F(PolygonTest, VertexEditsKeepItClosed) {
  auto P = Make({{10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 10}});
  EXPECT_EQ(-7, P->RemovalCode(4));
  EXPECT_EQ(0, P->RemovalCode(0));
  // The old vertex 1 becomes the start, so the closing vertex must change to (60, 10) as well.
  // Four points remain, three of them corners.
  P->RemoveVertex(0);
  EXPECT_EQ(P->GetPoint(0), P->GetPoint(3));
  EXPECT_EQ(-8, P->RemovalCode(1)) << "three corners are the least";
  // Index 3 is the closing vertex; the new point goes in before it and the closing one moves on to
  // index 4.
  P->InsertVertex(3, MyPoint(30, 70));
  EXPECT_EQ(5, P->PointCount());
  EXPECT_EQ(P->GetPoint(0), P->GetPoint(4));
  // DragHotPoint is given no index, so the handle is picked first. Vertices 0 and 4 both lie at
  // (60, 10) and must move together.
  P->HotPointAt(Point(60, 10));
  P->DragHotPoint(MyPoint(60, 10), MyPoint(70, 0));
  EXPECT_EQ(MyPoint(70, 0), P->GetPoint(0));
  EXPECT_EQ(MyPoint(70, 0), P->GetPoint(4));
}

}  // namespace
