// Zoomed out, shapes and text too small to show detail are painted as a pixel or a line:
// they still leave ink where they are, and larger shapes paint as they always do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/shapes/Rectangle.h"
#include "cad/shapes/Text.h"
#include "test_shapes.h"

namespace {

template <typename Shape = TMyRectangle>
Shape* Box(TMyCAD& C, int X1, int Y1, int X2, int Y2, TColor Pen) {
  Shape* R = AddTestShape<Shape>(C);
  R->AddCreationPoint(Point(X1, Y1));
  R->AddCreationPoint(Point(X2, Y2));
  R->CreationFinished(Point(X1, Y1), Point(X2, Y2));
  R->Pen().SetColor(Pen);
  R->Brush().SetColor(clYellow);
  return R;
}

TColor At(TMyCAD& C, int X, int Y) { return static_cast<THeadlessSite&>(C.Site()).ScreenImage().Pixel(X, Y); }

std::vector<TColor> Picture(TMyCAD& C) {
  C.Paint(Rect(0, 0, C.Width(), C.Height()));
  std::vector<TColor> Pixels;
  for (int Y = 0; Y < C.Height(); ++Y)
    for (int X = 0; X < C.Width(); ++X) Pixels.push_back(At(C, X, Y));
  return Pixels;
}

class LevelOfDetail : public ::testing::Test {
 protected:
  void SetUp() override {
    C.SetPageStyle(TPageStyle::CustomerPage);
    C.SetPageWidth(200);
    C.SetPageHeight(150);
    C.SetSnap(false);
    C.GridOperation().SetGridShow(false);
    C.SetHotShow(false);
  }
  TMyCAD C;
};

// Shapes 6 pixels across at zoom 1 are under a pixel at zoom 0.15; crowded enough that the
// paint looks for hidden shapes.
TEST_F(LevelOfDetail, ShapesBelowAPixelStillLeaveInkWhereTheyAre) {
  std::vector<TMyShape*> Tiny;
  for (int Y = 20; Y < 500; Y += 12)
    for (int X = 20; X < 700; X += 12) Tiny.push_back(Box(C, X, Y, X + 6, Y + 6, clRed));
  C.SetZoom(0.15);
  C.Paint(Rect(0, 0, C.Width(), C.Height()));
  for (TMyShape* S : Tiny) {
    const TMyPoint Centre = S->GetScreenCenter();
    bool Inked = false;
    for (int DY = -1; DY <= 1; ++DY)
      for (int DX = -1; DX <= 1; ++DX) Inked = Inked || At(C, int(Centre.X) + DX, int(Centre.Y) + DY) == clRed;
    ASSERT_TRUE(Inked) << "shape at " << Centre.X << "," << Centre.Y;
  }
}

// Away from the tiny shapes the picture is what it is without them: larger shapes keep their
// outlines and fills, text of a readable size its letters.
TEST_F(LevelOfDetail, LargerShapesPaintInFullBesideThem) {
  Box(C, 40, 40, 400, 300, clBlue);
  Box(C, 300, 200, 700, 520, clGreen)->Brush().SetStyle(TBrushStyle::bsDiagCross);
  auto* Text = Box<TMyText>(C, 60, 380, 300, 480, clBlack);
  Text->SetInfo("Readable");
  Text->Font().SetSize(40);
  std::vector<TMyShape*> Tiny;
  for (int X = 100; X < 600; X += 50) Tiny.push_back(Box(C, X, 100, X + 3, 103, clRed));
  C.SetZoom(0.3);
  std::vector<TRect> Places;
  for (TMyShape* S : Tiny) {
    const TMyPoint Centre = S->GetScreenCenter();
    Places.push_back(Rect(int(Centre.X) - 3, int(Centre.Y) - 3, int(Centre.X) + 4, int(Centre.Y) + 4));
    S->SetVisible(false);
  }
  const std::vector<TColor> Without = Picture(C);
  for (TMyShape* S : Tiny) S->SetVisible(true);
  const std::vector<TColor> With = Picture(C);
  int Differ = 0;
  for (int Y = 0; Y < C.Height(); ++Y)
    for (int X = 0; X < C.Width(); ++X) {
      const bool Near = std::any_of(Places.begin(), Places.end(), [&](const TRect& R) { return PtInRect(R, Point(X, Y)); });
      Differ += !Near && With[size_t(Y * C.Width() + X)] != Without[size_t(Y * C.Width() + X)];
    }
  EXPECT_EQ(0, Differ);
}

// Text under three pixels high at zoom 0.2 (6 points; 2 points, which rounds to none) is a
// line of its colour as long as the text, not glyphs.
TEST_F(LevelOfDetail, TextTooSmallToReadIsALine) {
  auto* Text = Box<TMyText>(C, 40, 40, 700, 200, clWhite);
  Text->Pen().SetStyle(TPenStyle::psClear);
  Text->Brush().SetStyle(TBrushStyle::bsClear);
  Text->SetInfo(std::string(60, 'W'));
  Text->Font().SetColor(clMaroon);
  C.SetZoom(0.2);
  for (int Size : {6, 2}) {
    SCOPED_TRACE("size " + std::to_string(Size));
    Text->Font().SetSize(Size);
    C.Paint(Rect(0, 0, C.Width(), C.Height()));
    int Inked = 0, Rows = 0;
    for (int Y = 0; Y < C.Height(); ++Y) {
      int InRow = 0;
      for (int X = 0; X < C.Width(); ++X) InRow += At(C, X, Y) == clMaroon;
      Inked += InRow;
      Rows += InRow > 0;
    }
    EXPECT_EQ(1, Rows);
    EXPECT_GT(Inked, 20 * Size / 6);
  }
}

}  // namespace
