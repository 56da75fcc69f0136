/*
 * These tests check the geometry of shapes: moving, turning, mirroring, scaling, measuring and
 * converting between logical and screen coordinates. Points are stored in logical units and
 * multiplied by the zoom for the screen, so several tests use a zoom of 2 to expose a missing or
 * doubled conversion. A shape also carries a pivot, a label anchor, connection points and an
 * angle, and the tests follow which of these each operation moves. Plain moves and mirrors are
 * compared exactly, while results of trigonometry get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cad/platform/Graphics.h"
#include "test_shapes.h"

namespace {

constexpr float kPi = float(MyPi);

// The tolerance is absolute and applies to each coordinate on its own.
void ExpectNear(const TMyPoint& Expected, const TMyPoint& Actual, float Tolerance = 1e-3f) {
  EXPECT_NEAR(Expected.X, Actual.X, Tolerance);
  EXPECT_NEAR(Expected.Y, Actual.Y, Tolerance);
}

TEST(ShapeTransforms, OffsetByMovesEverythingByTheUnzoomedDelta) {
  TMyCAD CAD;
  CAD.SetZoom(2);
  TTestShape S(&CAD);
  S.AddPoint(10, 10);
  S.AddLinkPoint(20, 20);
  S.SetCenter(TMyPoint{1, 1});
  S.SetInfoPos(TMyPoint{2, 2});

  // A zero move leaves the pivot at (1, 1).
  S.OffsetBy(0, 0);
  EXPECT_EQ(TMyPoint(1, 1), S.GetCenter());

  // The move is 10 screen pixels to the right, which at zoom 2 is 5 logical units, so the point
  // goes from 10 to 15.
  S.OffsetByPoints(Point(3, 3), Point(13, 3));
  EXPECT_EQ(TMyPoint(15, 10), S.GetPoint(0));
  EXPECT_EQ(TMyPoint(25, 20), S.GetLinkPoint(0));
  EXPECT_EQ(TMyPoint(6, 1), S.GetCenter());
  EXPECT_EQ(TMyPoint(7, 2), S.InfoPos());

  // These are logical units already and are not divided by the zoom: the point goes from (15, 10)
  // to (10, 11).
  S.Translate(-5, 1);
  EXPECT_EQ(TMyPoint(10, 11), S.GetPoint(0));
  EXPECT_EQ(TMyPoint(20, 21), S.GetLinkPoint(0));
  EXPECT_EQ(TMyPoint(2, 3), S.InfoPos());
  EXPECT_EQ(TMyPoint(6, 1), S.GetCenter()) << "Translate leaves the pivot where it is";
}

TEST(ShapeTransforms, ScreenPointsAreLogicalTimesZoom) {
  TMyCAD CAD;
  CAD.SetZoom(2);
  TTestShape S(&CAD);
  // Both ways of adding take screen coordinates and store them divided by the zoom, (10, 30) as
  // (5, 15).
  S.AddCreationPoint(Point(10, 30));
  S.AddScreenPoint(TMyPoint{4, 8});
  EXPECT_EQ(TMyPoint(5, 15), S.GetPoint(0));
  EXPECT_EQ(TMyPoint(2, 4), S.GetPoint(1));
  EXPECT_EQ(TMyPoint(10, 30), S.GetScreenPoint(0));
  S.SetScreenPoint(1, TMyPoint{6, 6});
  EXPECT_EQ(TMyPoint(3, 3), S.GetPoint(1));
  // The offset is in screen units too, so (2, -2) moves the point from (3, 3) by (1, -1).
  S.OffsetPoint(1, 2, -2);
  EXPECT_EQ(TMyPoint(4, 2), S.GetPoint(1));
}

TEST(ShapeTransforms, RotateAroundTurnsAllGeometryAndAccumulatesTheAngle) {
  TMyCAD CAD;
  TTestShape S(&CAD);
  S.AddPoint(10, 0);
  S.AddLinkPoint(0, 5);
  S.SetCenter(TMyPoint{10, 0});
  S.SetInfoPos(TMyPoint{10, 10});
  // A quarter turn about the origin takes (x, y) to (-y, x), which gives the four expected
  // positions below.
  S.RotateAround(TMyPoint{0, 0}, kPi / 2);
  ExpectNear(TMyPoint{0, 10}, S.GetPoint(0));
  ExpectNear(TMyPoint{-5, 0}, S.GetLinkPoint(0));
  ExpectNear(TMyPoint{0, 10}, S.GetCenter());
  ExpectNear(TMyPoint{-10, 10}, S.InfoPos());
  EXPECT_NEAR(kPi / 2, S.Angle(), 1e-6);

  // Brings the sum of both turns to 7, more than a full turn of about 6.283, so about 0.717
  // remains.
  S.RotateAround(TMyPoint{0, 0}, 7 - kPi / 2);
  EXPECT_NEAR(7 - 2 * MyPi, S.Angle(), 1e-5) << "whole turns are removed";

  TTestShape Empty(&CAD);
  // Unlike SetAngle, which stores the value in a shape without points, this leaves the angle at
  // zero.
  Empty.RotateAround(TMyPoint{0, 0}, 1);
  EXPECT_EQ(0.0f, Empty.Angle()) << "a shape without points does not turn";
}

TEST(ShapeTransforms, FlipsMirrorAboutTheCentreAndAdjustTheAngle) {
  struct Case {
    bool Horz;
    float Angle;
    float Expected;
  } Cases[] = {
      {true, 0.5f, kPi - 0.5f},
      {true, 0.0f, 0.0f},
      {false, 0.5f, -0.5f},
      {false, 0.0f, 0.0f},
  };
  for (const Case& C : Cases) {
    TMyCAD CAD;
    TTestShape T(&CAD);
    // This has to come before SetBox, since with points present it would turn the box and spoil
    // the exact positions below.
    T.SetAngle(C.Angle);  // without points the angle is only stored
    T.SetBox(0, 0, 40, 20);
    T.SetInfoPos(TMyPoint{5, 30});
    if (C.Horz) T.FlipHorz(); else T.FlipVert();
    EXPECT_NEAR(C.Expected, T.Angle(), 1e-6) << (C.Horz ? "horz " : "vert ") << C.Angle;
    EXPECT_EQ(C.Horz, T.IsFlipHorz());
    EXPECT_EQ(!C.Horz, T.IsFlipVert());
    // The centre is (20, 10), so x becomes 40 - x or y becomes 20 - y: the anchor (5, 30) goes to
    // (35, 30) or (5, -10).
    EXPECT_EQ(C.Horz ? TMyPoint(35, 30) : TMyPoint(5, -10), T.InfoPos());
    EXPECT_EQ(C.Horz ? TMyPoint(40, 0) : TMyPoint(0, 20), T.GetPoint(0));
    EXPECT_EQ(TMyPoint(20, 10), T.GetCenter());
  }
}

TEST(ShapeTransforms, AGroupMemberFlipsAboutTheRootsCentre) {
  TMyCAD CAD;
  TTestShape* Member = AddTestShape(CAD);
  TTestShape* Group = AddTestShape(CAD);
  Member->SetBox(0, 0, 10, 10);
  Group->SetBox(0, 0, 100, 50);
  MakeGroup(*Group, {Member});

  // The mirror line runs through the group's centre (50, 25), so x = 0 becomes 100. About its own
  // centre the member would have stayed within 0 to 10.
  Member->FlipHorz();
  EXPECT_EQ(TMyPoint(100, 0), Member->GetPoint(0));
  EXPECT_EQ(TMyPoint(95, 5), Member->GetCenter());
  Member->FlipVert();
  EXPECT_EQ(TMyPoint(100, 50), Member->GetPoint(0));
}

TEST(ShapeTransforms, UnrotatedSizeIsTheSizeInTheShapesOwnFrame) {
  TMyCAD CAD;
  TTestShape Box(&CAD);
  Box.SetBox(0, 0, 40, 20);
  Box.RotateAround(Box.GetCenter(), 30 * kPi / 180);
  // Compared exactly in spite of the rotation, because the size is rounded to whole units.
  EXPECT_EQ(40.0f, Box.UnrotatedWidth());
  EXPECT_EQ(20.0f, Box.UnrotatedHeight());
  // The upright bounds of the turned box are wider: 40 * cos 30 + 20 * sin 30 is about 44.6.
  EXPECT_GT(Box.BoundsWidth(), 44.0f);

  struct Case {
    float L, T, R, B;
    float Width, Height;
  } Cases[] = {
      {0, 0, 40.4f, 20.6f, 40, 21},  // whole units, rounded
      {5, 0, 5, 30, 0, 15},          // zero width: the degenerate rule halves the height
      {0, 5, 30, 5, 30, 0},          // zero height: the width survives
  };
  for (const Case& C : Cases) {
    TTestShape S(&CAD);
    S.SetBox(C.L, C.T, C.R, C.B);
    EXPECT_EQ(C.Width, S.UnrotatedWidth()) << C.L << "," << C.T << "-" << C.R << "," << C.B;
    EXPECT_EQ(C.Height, S.UnrotatedHeight()) << C.L << "," << C.T << "-" << C.R << "," << C.B;
  }
}

TEST(ShapeTransforms, BoundsOfThePoints) {
  TMyCAD CAD;
  TTestShape S(&CAD);
  EXPECT_EQ(TMyPoint(), S.GetBoundPoint(4)) << "no points: all zero";
  S.AddPoint(10, 40);
  S.AddPoint(30, 20);
  EXPECT_EQ(TMyPoint(10, 20), S.GetTopLeft());
  EXPECT_EQ(TMyPoint(30, 20), S.GetTopRight());
  EXPECT_EQ(TMyPoint(30, 40), S.GetBottomRight());
  EXPECT_EQ(TMyPoint(10, 40), S.GetBottomLeft());
  // Index 4 is the centre of the bounds, and anything above it reads as the origin.
  EXPECT_EQ(TMyPoint(20, 30), S.GetBoundPoint(4));
  EXPECT_EQ(TMyPoint(), S.GetBoundPoint(5));
  EXPECT_EQ(20.0f, S.BoundsWidth());
  EXPECT_EQ(20.0f, S.BoundsHeight());

  // Both arguments are zero, so the centre and the label anchor checked below follow from the
  // shape's own points.
  S.CreationFinished(Point(0, 0), Point(0, 0));
  EXPECT_EQ(TMyPoint(20, 30), S.GetCenter());
  EXPECT_EQ(TMyPoint(20, 50), S.InfoPos());
}

TEST(ShapeTransforms, ScaleAboutWorksAlongTheShapesOwnAxes) {
  TMyCAD CAD;
  TTestShape S(&CAD);
  S.SetBox(0, 0, 40, 20);
  S.SetInfoPos(TMyPoint{20, 30});
  const TMyPoint Pivot = S.GetCenter();
  S.RotateAround(Pivot, kPi / 6);
  // The fixed point (0, 0) is given in the unturned frame: there the box 40 by 20 grows to 80 by
  // 10 with its top left corner in place.
  S.ScaleAbout(TMyPoint{0, 0}, Pivot, 2, 0.5);
  EXPECT_NEAR(kPi / 6, S.Angle(), 1e-6) << "scaling keeps the angle";
  EXPECT_EQ(80.0f, S.UnrotatedWidth());
  EXPECT_EQ(10.0f, S.UnrotatedHeight());
  // Turning back about the same pivot makes the scaled box upright again, so its corner (40, 20)
  // can be expected at (80, 10) and the anchor (20, 30) at (40, 15).
  S.RotateAround(Pivot, -kPi / 6);
  ExpectNear(TMyPoint{80, 10}, S.GetPoint(2));
  ExpectNear(TMyPoint{40, 15}, S.InfoPos());
}

TEST(ShapeTransforms, AngleBetweenSnapsToTheRotateConstraint) {
  TMyCAD CAD;
  TTestShape S(&CAD);
  const TMyPoint Center{0, 0};
  auto At = [](double Degrees) {
    const double A = Degrees * MyPi / 180;
    return TMyPoint{float(100 * std::cos(A)), float(100 * std::sin(A))};
  };
  struct Case {
    int Constraint;
    double From, To, Expected;
  } Cases[] = {
      {15, 10, 30, 15}, {15, 10, 33, 30}, {15, 30, 10, -15}, {0, 10, 30, 20}, {15, 10, 16, 0},
  };
  for (const Case& C : Cases) {
    CAD.SetRotateConstraintDegree(C.Constraint);
    const long double D = S.AngleBetween(At(C.From), At(C.To), Center);
    EXPECT_NEAR(C.Expected, double(D * 180 / MyPi), 1e-3) << C.Constraint << ": " << C.From << " -> " << C.To;
  }

  CAD.SetRotateConstraintDegree(0);
  // With y pointing down, straight above lies at 270 degrees. The sweep is not shortened to minus
  // a quarter turn.
  EXPECT_NEAR(3 * MyPi / 2, double(S.AngleBetween(TMyPoint{10, 0}, TMyPoint{0, -10}, Center)), 1e-6)
      << "right of the centre to straight above sweeps three quarter turns";
}

TEST(ShapeTransforms, SizeTextIsPaddedAndCarriesTheUnitSuffix) {
  struct Case {
    TUnits Unit;
    const char* Expected;
  } Cases[] = {
      {TUnits::pixel, "    96.00 pixel(s)"}, {TUnits::mm, "    25.40 mm"}, {TUnits::cm, "     2.54 cm"},
      {TUnits::dm, "     0.25 dm"},         {TUnits::m, "     0.03 m"},  {TUnits::inch, "     1.00 in"},
  };
  TMyCAD CAD;
  TTestShape S(&CAD);
  for (const Case& C : Cases) {
    CAD.SetTheUNIT(C.Unit);
    std::string Text = "unchanged";
    S.GetSizeText(Point(0, 0), Point(96, 0), Text);
    EXPECT_EQ(C.Expected, Text);
  }

  CAD.SetTheUNIT(TUnits::mm);
  CAD.SetZoom(2);
  CAD.SetRatio(10);
  std::string Text;
  // The distance is 50 pixels (30, 40, 50). Divided by the zoom it is 25, which is 6.6146 mm at 96
  // pixels per inch, and the ratio of 10 makes it 66.15.
  S.GetSizeText(Point(0, 0), Point(30, 40), Text);
  EXPECT_EQ("    66.15 mm", Text) << "50 pixels at zoom 2 and ratio 10";

  // A value outside the enumeration has no suffix to use, and the text passed in must stay
  // untouched.
  CAD.SetTheUNIT(TUnits(99));
  Text = "kept";
  S.GetSizeText(Point(0, 0), Point(96, 0), Text);
  EXPECT_EQ("kept", Text);
}

TEST(ShapeTransforms, OutsidePointLeavesTheNearestSide) {
  TMyCAD CAD;
  CAD.SetZoom(2);
  TTestShape From(&CAD);
  TTestShape Target(&CAD);
  Target.SetBox(10, 10, 60, 40);  // zoomed: 20, 20 .. 120, 80
  struct Case {
    TMyPoint P;
    TMyPoint Expected;
  } Cases[] = {
      {{25, 50}, {-30, 50}},   // near the left side
      {{115, 50}, {170, 50}},  // right
      {{70, 22}, {70, -30}},   // top
      {{70, 79}, {70, 130}},   // bottom
      {{20, 20}, {20, -30}},   // top-left corner: top beats left
      {{120, 80}, {120, 130}}, // bottom-right corner: bottom beats right
  };
  for (const Case& C : Cases) {
    TMyPoint R;
    From.OutsidePointNear(&Target, C.P, R);
    EXPECT_EQ(C.Expected, R) << C.P.X << "," << C.P.Y;
  }
}

}  // namespace
