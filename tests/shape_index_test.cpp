// Searches by position go through the shape index: partial repaints must still equal the
// same area of a full repaint, and the hover search must answer as a walk over every shape.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/Line.h"
#include "cad/shapes/Rectangle.h"

namespace {

class ShapeIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    C.SetPageWidth(83);  // 314 x 208 pixels
    C.SetPageHeight(55);
    C.GridOperation().SetGridShow(false);
    C.SetHotShow(false);
  }
  THeadlessSite& Site() { return static_cast<THeadlessSite&>(C.Site()); }

  TMyRectangle* AddBox(int X1, int Y1, int X2, int Y2) {
    auto Box = std::make_unique<TMyRectangle>(&C);
    Box->AddCreationPoint(Point(X1, Y1));
    Box->AddCreationPoint(Point(X2, Y2));
    TMyRectangle* Raw = Box.get();
    std::unique_ptr<TMyShape> Owned = std::move(Box);
    C.AddShape(Owned);
    return Raw;
  }

  // Random boxes, turned by random angles, with varied pens, brushes and gradients.
  void AddRandomBoxes(std::mt19937& Random, int Count) {
    std::uniform_int_distribution<int> X(-30, 330), Y(-30, 220), Size(4, 70), Pick(0, 7);
    std::uniform_real_distribution<double> Angle(-3.2, 3.2);
    const TColor Colors[] = {clRed, clBlue, clLime, clYellow, clAqua, clSilver, clBlack, clWhite};
    for (int I = 0; I < Count; ++I) {
      const int L = X(Random), T = Y(Random);
      TMyRectangle* B = AddBox(L, T, L + Size(Random), T + Size(Random));
      B->Brush().SetColor(Colors[Pick(Random)]);
      B->Pen().SetColor(Colors[Pick(Random)]);
      B->Pen().SetWidth(1 + Pick(Random) % 5);
      if (Pick(Random) == 0) B->Brush().SetStyle(TBrushStyle(2 + Pick(Random) % 6));
      if (Pick(Random) == 0) B->SetGradientStyle(TGradientStyle(1 + Pick(Random)));
      C.RotateShape(B, B->GetCenter(), Angle(Random));
    }
  }

  std::vector<TColor> Screen(const TRect& R) {
    std::vector<TColor> Pixels;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
      for (int X = R.Left; X < R.Right; ++X) Pixels.push_back(Site().ScreenImage().Pixel(X, Y));
    return Pixels;
  }

  void ExpectPartialEqualsFull(const TRect& Clip) {
    const TRect Whole = Rect(0, 0, C.Width(), C.Height());
    C.Paint(Whole);
    const std::vector<TColor> Full = Screen(Clip);
    Site().ScreenImage().Canvas().Brush().SetColor(clFuchsia);
    Site().ScreenImage().Canvas().FillRect(Whole);
    C.Paint(Clip);
    ASSERT_EQ(Screen(Clip), Full) << "clip " << Clip.Left << "," << Clip.Top << "," << Clip.Right << "," << Clip.Bottom;
  }

  // The top-level shape under Pt as a walk from the top over every shape finds it.
  TMyShape* LinearHover(const TPoint& Pt) {
    for (int I = C.ShapeCount() - 1; I >= 0; --I) {
      TMyShape* S = C.ShapeByIndex(I);
      if (!S->HasParent() && S->ContainsPoint(C.Canvas(), Pt)) return S;
    }
    return nullptr;
  }

  TMyCAD C;
};

TEST_F(ShapeIndexTest, ATurnedSquareCrossingOnlyTheClipsCornerIsPainted) {
  // A 50 pixel square turned by 45 degrees, its centre 10 pixels beyond the clip's corner
  // on the diagonal: no corner of it lies in the clip, and it is smaller than the clip.
  TMyRectangle* Square = AddBox(85, 85, 135, 135);
  Square->Brush().SetColor(clRed);
  C.RotateShape(Square, Square->GetCenter(), 3.14159265 / 4);
  const TRect Clip = Rect(20, 20, 103, 103);  // corner 10 * sqrt(2) px from (110, 110)
  ExpectPartialEqualsFull(Clip);
  EXPECT_EQ(Site().ScreenImage().Pixel(101, 101), clRed);
}

TEST_F(ShapeIndexTest, ArrowHeadsReachingBeyondTheLineArePainted) {
  // Wings 60 pixels long at 40 degrees to a level shaft stand 38 pixels off it, far beyond
  // what the line's pen and hit tolerance reach.
  auto Line = std::make_unique<TMyLine>(&C);
  Line->AddCreationPoint(Point(60, 100));
  Line->AddCreationPoint(Point(200, 100));
  Line->SetArrowStyle(TArrowStyle::ADouble);
  Line->SetArrowLength(60);
  Line->SetArrowAngle(40);
  Line->Pen().SetColor(clBlue);
  std::unique_ptr<TMyShape> Owned = std::move(Line);
  C.AddShape(Owned);
  const TRect NearWingTip = Rect(150, 126, 160, 140);
  ExpectPartialEqualsFull(NearWingTip);
  EXPECT_EQ(Site().ScreenImage().Pixel(156, 130), clBlue);
}

TEST_F(ShapeIndexTest, PartialRepaintsEqualTheSameAreaOfAFullRepaint) {
  std::mt19937 Random(3);
  AddRandomBoxes(Random, 150);
  std::uniform_int_distribution<int> X(0, 313), Y(0, 207), Size(1, 120);
  for (int I = 0; I < 60; ++I) {
    const int L = X(Random), T = Y(Random);
    ExpectPartialEqualsFull(Rect(L, T, std::min(L + Size(Random), 314), std::min(T + Size(Random), 208)));
  }
}

TEST_F(ShapeIndexTest, HoverAnswersLikeAWalkOverEveryShapeAfterRandomEdits) {
  std::mt19937 Random(4);
  AddRandomBoxes(Random, 80);
  TMyShape* Hovered = nullptr;
  C.OnMouseEnterShape = [&](TMyShape* S) { Hovered = S; };
  C.OnMouseLeaveShape = [&](TMyShape* S) {
    if (Hovered == S) Hovered = nullptr;
  };
  std::uniform_int_distribution<int> X(0, 313), Y(0, 207), Edit(0, 6), Step(-40, 40);
  std::uniform_real_distribution<double> Angle(-3.2, 3.2), Zoom(0.5, 2);
  for (int Round = 0; Round < 40; ++Round) {
    TMyShape* S = C.ShapeByIndex(std::uniform_int_distribution<int>(0, C.ShapeCount() - 1)(Random));
    switch (Edit(Random)) {
      case 0: C.MoveShape(S, Step(Random), Step(Random)); break;
      case 1: C.RotateShape(S, S->GetCenter(), Angle(Random)); break;
      case 2: C.FlipShapeHorz(S); break;
      case 3: C.DeleteShape(S->ShapeId(), false); break;
      case 4: AddRandomBoxes(Random, 3); break;
      case 5: C.SetZoom(Zoom(Random)); break;
      case 6: S->SetAngle(float(Angle(Random))); break;
    }
    for (int I = 0; I < 200; ++I) {
      const TPoint Pt = Point(X(Random), Y(Random));
      C.MouseMove(TShiftState{}, Pt.X, Pt.Y);
      ASSERT_EQ(Hovered, LinearHover(Pt)) << "round " << Round << " at " << Pt.X << "," << Pt.Y;
    }
  }
}

}  // namespace
