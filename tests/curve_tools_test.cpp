// The arc and Bezier tools driven through the control's mouse handlers, as a user draws,
// selects, reshapes and turns the two curves.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>
#include <vector>

#include "cad/shapes/ElliArc.h"
#include "cad/shapes/PolyBezier.h"
#include "mouse_driver.h"

namespace {

std::vector<TMyPoint> PointsOf(const TMyShape& S) {
  std::vector<TMyPoint> P;
  for (int I = 0; I < S.PointCount(); ++I) P.push_back(S.GetPoint(I));
  return P;
}

// Pixels that differ between two screen images, outside the given squares.
int DifferencesOutside(const QImage& A, const QImage& B, const std::vector<TRect>& Allowed) {
  int N = 0;
  for (int Y = 0; Y < A.height(); ++Y)
    for (int X = 0; X < A.width(); ++X) {
      if (A.pixel(X, Y) == B.pixel(X, Y)) continue;
      bool Inside = false;
      for (const TRect& R : Allowed) Inside = Inside || PtInRect(R, Point(X, Y));
      N += Inside ? 0 : 1;
    }
  return N;
}

class CurveToolsTest : public MouseTest {
 protected:
  // A user's click: the mouse comes to the place first, then presses and lets go.
  void ClickAt(const TPoint& P) {
    Move(P.X, P.Y);
    Click(P.X, P.Y);
  }
  QImage CleanScreen() {
    C.Paint(Rect(0, 0, C.Width(), C.Height()));
    return Screen();
  }
};

TEST_F(CurveToolsTest, ThreeClicksDrawAnArcAndARepeatedClickCountsOnce) {
  Watch();
  C.SetShapeTool(TDrawTool::SpElliArc);
  ClickAt(Point(100, 150));
  ClickAt(Point(100, 150));
  ClickAt(Point(180, 70));
  EXPECT_EQ(0, C.ShapeCount());
  ClickAt(Point(260, 150));
  ASSERT_EQ(1, C.ShapeCount());
  auto* Arc = dynamic_cast<TMyElliArc*>(C.ShapeByIndex(0));
  ASSERT_NE(nullptr, Arc);
  EXPECT_EQ((std::vector<TMyPoint>{MyPoint(100, 150), MyPoint(180, 70), MyPoint(260, 150)}), PointsOf(*Arc));
  EXPECT_EQ("Shape0", Arc->Name());
  EXPECT_EQ((TArrMyShape{Arc}), C.Selected());
  ASSERT_EQ(1u, C.History().size());
  EXPECT_EQ("ACT_ADD", C.History().back().Action);
  EXPECT_EQ(TDrawTool::SpSelecting, C.ShapeTool());
  EXPECT_EQ(MyPoint(180, 150), Arc->GetCenter());

  // A press inside the triangle of its points picks it; its handles reshape it.
  C.ClearSelection();
  Click(180, 120);
  EXPECT_EQ((TArrMyShape{Arc}), C.Selected());
  Drag({{180, 70}, {185, 80}, {180, 90}});
  EXPECT_EQ(MyPoint(180, 90), Arc->GetPoint(1));
  EXPECT_EQ("ACT_CHANGE", C.History().back().Action);
}

TEST_F(CurveToolsTest, DrawingACircleArcLeavesOnlyTheMarksOfItsPoints) {
  const QImage Before = CleanScreen();
  C.SetShapeTool(TDrawTool::SpElliArc);
  ClickAt(Point(100, 150));
  for (TPoint P : {Point(140, 90), Point(175, 75)}) Move(P.X, P.Y);
  ClickAt(Point(180, 70));
  for (TPoint P : {Point(300, 200), Point(120, 40), Point(250, 160)}) Move(P.X, P.Y);
  EXPECT_GT(DifferencesOutside(Before, Screen(), {}), 100) << "the rubber band shows";

  // Drawing the same band once more in XOR takes it off again.
  TMyCAD Other;
  TMyElliArc Probe(&Other);
  Probe.AddCreationPoint(Point(100, 150));
  Probe.AddCreationPoint(Point(180, 70));
  PrepareXorDotCanvas(C.Canvas());
  Probe.DrawCreatePreview(C.Canvas(), Point(180, 70), Point(250, 160));
  const int H = C.HotSize();
  EXPECT_EQ(0, DifferencesOutside(Before, Screen(), {Rect(100 - H, 150 - H, 101 + H, 151 + H), Rect(180 - H, 70 - H, 181 + H, 71 + H)}));
}

TEST_F(CurveToolsTest, ClicksDrawABezierWithSmoothJointsAndADoubleClickEndsIt) {
  const QImage Before = CleanScreen();
  C.SetShapeTool(TDrawTool::SpPolyBezier);
  const std::vector<TPoint> Clicks = {Point(40, 200), Point(60, 100), Point(140, 100), Point(160, 200), Point(240, 260)};
  for (const TPoint& P : Clicks) {
    ClickAt(P);
    Move(P.X + 30, P.Y - 20);
  }
  EXPECT_EQ(0, C.ShapeCount());
  Move(300, 150);
  EXPECT_GT(DifferencesOutside(Before, Screen(), {}), 100) << "the rubber band shows";

  // The band follows the smoothed points, as a curve drawn with the same clicks shows it.
  TMyCAD Other;
  TMyPolyBezier Probe(&Other);
  for (const TPoint& P : Clicks) Probe.AddCreationPoint(P);
  PrepareXorDotCanvas(C.Canvas());
  Probe.DrawCreatePreview(C.Canvas(), Point(0, 0), Point(300, 150));
  EXPECT_EQ(0, DifferencesOutside(Before, Screen(), {})) << "nothing is left behind";
  Probe.DrawCreatePreview(C.Canvas(), Point(0, 0), Point(300, 150));

  Move(300, 150);
  Click(300, 150);
  Click(300, 150);
  ASSERT_EQ(1, C.ShapeCount());
  auto* Curve = dynamic_cast<TMyPolyBezier*>(C.ShapeByIndex(0));
  ASSERT_NE(nullptr, Curve);
  // The first press of the double click completes the second segment (its end smoothed),
  // and the ending pads the third with the click point.
  EXPECT_EQ((std::vector<TMyPoint>{MyPoint(40, 200), MyPoint(60, 100), MyPoint(140, 100), MyPoint(150, 150),
                                   MyPoint(160, 200), MyPoint(240, 260), MyPoint(270, 205), MyPoint(300, 150),
                                   MyPoint(300, 150), MyPoint(300, 150)}),
            PointsOf(*Curve));
  EXPECT_EQ((TArrMyShape{Curve}), C.Selected());
  EXPECT_EQ("ACT_ADD", C.History().back().Action);
}

TEST_F(CurveToolsTest, CurvesAreMovedReshapedTurnedAndFlippedThroughTheControl) {
  C.SetShapeTool(TDrawTool::SpPolyBezier);
  for (TPoint P : {Point(40, 200), Point(60, 100), Point(140, 100), Point(160, 200), Point(240, 260)}) ClickAt(P);
  Click(300, 150);
  Click(300, 150);
  ASSERT_EQ(1, C.ShapeCount());
  TMyShape* Curve = C.ShapeByIndex(0);
  const std::vector<TMyPoint> Drawn = PointsOf(*Curve);

  // Dragging the control point before the joint turns the one after it about the joint.
  Drag({{140, 100}, {150, 90}, {160, 90}});
  const TMyPoint Joint = Curve->GetPoint(3);
  EXPECT_EQ(MyPoint(160, 90), Curve->GetPoint(2));
  EXPECT_EQ(MyPoint(150, 150), Joint);
  EXPECT_NEAR(std::hypot(10.0, 50.0), std::hypot(Curve->GetPoint(4).X - Joint.X, Curve->GetPoint(4).Y - Joint.Y), 1e-3);
  EXPECT_NE(Drawn[4], Curve->GetPoint(4));

  // A press on the curve away from its handles moves it.
  C.ClearSelection();
  Click(40, 200);
  ASSERT_EQ((TArrMyShape{Curve}), C.Selected());
  const std::vector<TMyPoint> Before = PointsOf(*Curve);
  Drag({{45, 195}, {50, 200}, {55, 205}});
  for (int I = 0; I < Curve->PointCount(); ++I)
    EXPECT_EQ(MyPoint(Before[size_t(I)].X + 10, Before[size_t(I)].Y + 10), Curve->GetPoint(I)) << I;

  // Turning and mirroring act on the stored points; the curve keeps its shape.
  const std::vector<TMyPoint> Straight = PointsOf(*Curve);
  Curve->SetAngle(float(MyPi / 2));
  const TMyPoint Pivot = Curve->GetCenter();
  TMyPoint Expected;
  RotatePoint(Straight[0], Pivot, Expected, float(MyPi / 2));
  EXPECT_NEAR(Expected.X, Curve->GetPoint(0).X, 1e-3);
  EXPECT_NEAR(Expected.Y, Curve->GetPoint(0).Y, 1e-3);
  const float X0 = Curve->GetPoint(0).X;
  Curve->SetIsFlipHorz(true);
  EXPECT_NEAR(2 * Pivot.X - X0, Curve->GetPoint(0).X, 1e-3);
  EXPECT_EQ("ACT_CHANGE", C.History().back().Action);
}

TEST_F(CurveToolsTest, TheRotateToolTurnsAnArcAboutItsCircleCentre) {
  C.SetShapeTool(TDrawTool::SpElliArc);
  for (TPoint P : {Point(100, 150), Point(180, 70), Point(260, 150)}) ClickAt(P);
  auto* Arc = dynamic_cast<TMyElliArc*>(C.ShapeByIndex(0));
  ASSERT_NE(nullptr, Arc);
  C.SetShapeTool(TDrawTool::SpRotateSelecting);
  Click(180, 120);
  ASSERT_EQ((TArrMyShape{Arc}), C.Selected());
  // From the handle at (260, 150), a quarter turn about the centre (180, 150).
  Press(260, 150);
  ASSERT_EQ(TCADAction::caRotating, C.Action());
  Move(240, 200);
  Move(180, 230);
  Release(180, 230);
  EXPECT_NEAR(MyPi / 2, Arc->Angle(), 1e-4);
  EXPECT_NEAR(180, Arc->GetPoint(0).X, 1e-3);
  EXPECT_NEAR(70, Arc->GetPoint(0).Y, 1e-3);
  EXPECT_NEAR(180, Arc->GetPoint(2).X, 1e-3);
  EXPECT_NEAR(230, Arc->GetPoint(2).Y, 1e-3);

  // Mirrored about X = 180, then the ends swapped: the arc still runs clockwise through P1.
  Arc->SetIsFlipHorz(true);
  EXPECT_NEAR(230, Arc->GetPoint(0).Y, 1e-3);
  EXPECT_NEAR(100, Arc->GetPoint(1).X, 1e-3);
  EXPECT_NEAR(70, Arc->GetPoint(2).Y, 1e-3);
}

TEST_F(CurveToolsTest, EveryCurveToolMakesItsShape) {
  EXPECT_EQ("TMyElliArc", C.CreateShapeForTool(TDrawTool::SpElliArc)->ClassName());
  EXPECT_EQ("TMyPolyBezier", C.CreateShapeForTool(TDrawTool::SpPolyBezier)->ClassName());
}

}  // namespace
