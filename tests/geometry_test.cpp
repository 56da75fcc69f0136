/*
 * Checks the free functions of the geometry unit: rounding, rectangles, point arrays, angles,
 * intersections, arrow heads, orthogonal routes and canvas presets. Most tests are tables of
 * inputs and expected results run through a single call. Y grows downwards, which is why positive
 * angles turn clockwise. A few tests touch state that outlives them, namely the recorded messages,
 * HandleColor and the printer's colour count, and they clear or restore it so that test order
 * doesn't matter.
 */
#include "cad/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cad/platform/Dialogs.h"

namespace {

// Float versions of the constants, for the calls here that work with float angles.
constexpr float kPi = float(MyPi);
constexpr float kTwoPi = float(MyTwoPi);

std::string Describe(const TMyPoint& P) { return "(" + std::to_string(P.X) + ", " + std::to_string(P.Y) + ")"; }

// The default tolerance suits coordinates up to about a hundred, where float rounding stays well
// below 1e-4.
void ExpectNear(const TMyPoint& Expected, const TMyPoint& Actual, float Tolerance = 1e-4f) {
  const std::string Message = "expected " + Describe(Expected) + ", got " + Describe(Actual);
  EXPECT_NEAR(Expected.X, Actual.X, Tolerance) << Message;
  EXPECT_NEAR(Expected.Y, Actual.Y, Tolerance) << Message;
}

TEST(GeometryRounding, NearestTiesToEvenAndNeverUndefined) {
  const long double Inf = std::numeric_limits<long double>::infinity();
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values beyond int stop at its
  // limits and NaN gives 0, where a plain cast would be undefined.
  struct Case {
    long double V;
    int Expected;
  } Cases[] = {
      {2.5L, 2},       {3.5L, 4},       {-2.5L, -2},     {-0.5L, 0},      {0.49999L, 0}, {-1.5L, -2},
      {1e20L, INT_MAX}, {-1e20L, INT_MIN}, {Inf, INT_MAX}, {-Inf, INT_MIN},
      {std::numeric_limits<long double>::quiet_NaN(), 0},
  };
  for (const Case& C : Cases) EXPECT_EQ(C.Expected, RoundToInt(C.V)) << double(C.V);
  // The input is 2^40 + 0.5, a tie, and 2^40 is the even neighbour.
  EXPECT_EQ(int64_t(1) << 40, RoundToInt64(1099511627776.5L));
  EXPECT_EQ(std::numeric_limits<int64_t>::max(), RoundToInt64(1e30L));
  EXPECT_EQ(0, RoundToInt64(std::numeric_limits<long double>::quiet_NaN()));
}

// Rounding avoids the library call; it must still agree with it everywhere, halves near the
// top of the 64-bit range and values whose last significand bit is a half included.
TEST(GeometryRounding, AgreesWithTheLibraryNearestInteger) {
  // Where long double has a 64-bit significand, 2^63 - 0.5 is exact and ties between 2^63 - 1 and
  // 2^63. The even one is 2^63, which no longer fits and must come back as the largest int64_t.
  // The values around 2147483647 do the same for int.
  std::vector<long double> Values = {0x1p62L + 0.5L, 0x1p63L - 0.5L, -0x1p63L + 0.5L, 0x1p63L, 0x1p64L, 1e-30L,
                                     -1e-30L, 4503599627370495.5L, -4503599627370497.5L, 0.5L, 1.5L,
                                     2147483647.5L, 2147483647.49L, -2147483648.5L, -2147483648.51L, 2147483646.5L};
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 Random(9);
  std::uniform_real_distribution<double> Small(-1e5, 1e5);
  std::uniform_int_distribution<int> Exponent(-20, 70);
  // Each round adds a plain value, one scaled by a power of two from 2^-20 to 2^70, which can
  // leave the 64-bit range, and an exact half.
  for (int I = 0; I < 2000; ++I) {
    Values.push_back(Small(Random));
    Values.push_back(std::ldexp((long double)Small(Random), Exponent(Random)));
    Values.push_back(std::floor((long double)Small(Random)) + 0.5L);
  }
  for (long double V : Values) {
    // nearbyint follows the current rounding mode, which by default is to the nearest with ties to
    // even.
    const long double Expected = std::nearbyint(V);
    // The limits are tested before the cast because converting a value outside int64_t is
    // undefined. 2^63 itself is already too large, while -2^63 still fits and equals the minimum.
    const int64_t Clamped = Expected >= 0x1p63L ? std::numeric_limits<int64_t>::max()
                            : Expected <= -0x1p63L ? std::numeric_limits<int64_t>::min()
                                                   : int64_t(Expected);
    EXPECT_EQ(Clamped, RoundToInt64(V)) << double(V);
    EXPECT_EQ(int(std::clamp<int64_t>(Clamped, INT_MIN, INT_MAX)), RoundToInt(V)) << double(V);
  }
}

TEST(GeometryConversions, PointsDeltasAndDistance) {
  EXPECT_EQ(Point(2, 4), MyPointToPoint(MyPoint(2.5f, 3.5f)));
  EXPECT_EQ(Point(-2, 0), MyPointToPoint(MyPoint(-2.5f, -0.5f)));
  EXPECT_EQ(MyPoint(-7, 3), PointToMyPoint(Point(-7, 3)));

  float FX = 0, FY = 0;
  // The delta is the second point minus the first: 4 - 1.5 = 2.5 and -1 - 2 = -3.
  MyPointDelta(MyPoint(1.5f, 2), MyPoint(4, -1), FX, FY);
  EXPECT_FLOAT_EQ(2.5f, FX);
  EXPECT_FLOAT_EQ(-3.0f, FY);
  // INT_MAX - INT_MIN is 4294967295, which overflows int, so the subtraction has to be done in a
  // wider type.
  PointDeltaF(Point(INT_MIN, 0), Point(INT_MAX, 5), FX, FY);
  EXPECT_FLOAT_EQ(4294967295.0f, FX);
  EXPECT_FLOAT_EQ(5.0f, FY);
  int DX = 0, DY = 0;
  PointDelta(Point(3, 9), Point(1, 20), DX, DY);
  EXPECT_EQ(-2, DX);
  EXPECT_EQ(11, DY);

  // The distance is rounded to a whole number with ties to even, so 0.5 gives 0 and 1.5 gives 2.
  EXPECT_EQ(5, MyPointDistance(MyPoint(0, 0), MyPoint(3, 4)));
  EXPECT_EQ(0, MyPointDistance(MyPoint(0, 0), MyPoint(0.5f, 0)));
  EXPECT_EQ(2, MyPointDistance(MyPoint(0, 0), MyPoint(-1.5f, 0)));
}

TEST(GeometryRectangles, BuildInflateRoundAndOffset) {
  // The two corners may come in any order; the result has the smaller coordinates as left and top.
  EXPECT_EQ(Rect(2, 1, 5, 7), PointsToRect(Point(5, 1), Point(2, 7)));
  EXPECT_EQ(Rect(6, 6, 14, 14), InflatedRect(PointsToRect(Point(10, 10), Point(10, 10)), 4));
  // Growing by 4 would push the right edge past INT_MAX.
  const TRect Edge = Rect(0, 0, INT_MAX, 10);
  EXPECT_EQ(Edge, InflatedRect(Edge, 4)) << "a rectangle that cannot grow comes back unchanged";

  // Each side is rounded by itself, ties to even: 0.5 to 0, 1.5 and 2.5 to 2, -3.5 to -4. The
  // sides aren't put in order, so the bottom stays above the top.
  EXPECT_EQ(Rect(0, 2, 2, -4), ShapeRectToRect(TMyShapeRect{0.5f, 1.5f, 2.5f, -3.5f}));

  TMyShapeRect R{1, 2, 3, 4};
  OffsetShapeRect(R, 10, -0.5L);
  EXPECT_EQ((TMyShapeRect{11, 1.5f, 13, 3.5f}), R);
}

TEST(GeometryRectangles, PointsBoundsCoversEveryPointAndEmptyIsZero) {
  // Starts with other values so that the empty list is seen to overwrite R rather than leave it
  // alone.
  TMyShapeRect R{9, 9, 9, 9};
  PointsBounds({}, R);
  EXPECT_EQ(TMyShapeRect{}, R);
  PointsBounds({MyPoint(5, -1), MyPoint(-2, 8), MyPoint(3, 3)}, R);
  EXPECT_EQ((TMyShapeRect{-2, -1, 5, 8}), R);
  PointsBounds({MyPoint(4, 6)}, R);
  EXPECT_EQ((TMyShapeRect{4, 6, 4, 6}), R);
}

TEST(GeometryPointArrays, InsertDeleteAndValidateIndexes) {
  // An insert goes before an existing point, so an index equal to the length is refused and the
  // array stays unchanged. Adding at the end is left to AppendArrayPoint.
  const TArrMyPoint Two = {MyPoint(1, 1), MyPoint(2, 2)};
  struct Case {
    const char* Name;
    int Index;
    bool Inserted;
    TArrMyPoint After;
  } Cases[] = {
      {"before the first", 0, true, {MyPoint(9, 9), MyPoint(1, 1), MyPoint(2, 2)}},
      {"before the last", 1, true, {MyPoint(1, 1), MyPoint(9, 9), MyPoint(2, 2)}},
      {"at the length", 2, false, Two},
      {"negative", -1, false, Two},
  };
  for (const Case& C : Cases) {
    TArrMyPoint Points = Two;
    EXPECT_EQ(C.Inserted, InsertArrayPoint(MyPoint(9, 9), C.Index, Points)) << C.Name;
    EXPECT_EQ(C.After, Points) << C.Name;
  }

  TArrMyPoint Points = Two;
  EXPECT_TRUE(AppendArrayPoint(MyPoint(3, 3), Points));
  EXPECT_EQ((TArrMyPoint{MyPoint(1, 1), MyPoint(2, 2), MyPoint(3, 3)}), Points);
  // Indexes 3 and -1 are outside the three points, and such deletes do nothing.
  DeleteArrayPoint(3, Points);
  DeleteArrayPoint(-1, Points);
  EXPECT_EQ(3u, Points.size());
  DeleteArrayPoint(1, Points);
  EXPECT_EQ((TArrMyPoint{MyPoint(1, 1), MyPoint(3, 3)}), Points);

  EXPECT_TRUE(ValidPointIndex(1, Points));
  EXPECT_FALSE(ValidPointIndex(2, Points));
  EXPECT_FALSE(ValidPointIndex(-1, Points));
  EXPECT_FALSE(ValidPointIndex(0, {}));
}

TEST(GeometryAngles, RotatePointTurnsClockwiseOnScreen) {
  TMyPoint R;
  // With Y pointing down, a quarter turn takes (10, 0) to (0, 10), directly below the centre.
  RotatePoint(MyPoint(10, 0), MyPoint(0, 0), R, kPi / 2);
  ExpectNear(MyPoint(0, 10), R);
  RotatePoint(MyPoint(15, 5), MyPoint(5, 5), R, kPi);
  ExpectNear(MyPoint(-5, 5), R);
  // R is both the input and the output here, so the old coordinates must be used for both results
  // before either is overwritten.
  RotatePoint(R, MyPoint(5, 5), R, -kPi);
  ExpectNear(MyPoint(15, 5), R);
}

TEST(GeometryAngles, NormalizeAngleRemovesWholeTurns) {
  // The result keeps the sign of the input: 7 becomes 0.717 and -13 becomes -0.434. An angle of
  // exactly one turn, either way, stays as it is.
  struct Case {
    float In;
    float Expected;
  } Cases[] = {
      {7, float(7 - MyTwoPi)},   {-13, float(-13 + 2 * MyTwoPi)}, {kTwoPi, kTwoPi}, {-kTwoPi, -kTwoPi},
      {20, float(20 - 3 * MyTwoPi)}, {1, 1},                       {-1, -1},
  };
  for (const Case& C : Cases) {
    float A = C.In;
    NormalizeAngle(A);
    EXPECT_NEAR(C.Expected, A, 1e-5) << C.In;
  }
}

TEST(GeometryAngles, NormalizeAngleEndsForHugeAndInfiniteAngles) {
  // Taking off one turn at a time would never end here. Near 3e8 neighbouring floats are 32 apart,
  // so subtracting 6.28 leaves the value unchanged.
  for (float In : {1e30f, -1e30f, 3e8f}) {
    float A = In;
    NormalizeAngle(A);
    EXPECT_LE(std::fabs(A), kTwoPi) << In;
  }
  float Inf = std::numeric_limits<float>::infinity();
  // No number of turns brings infinity into range, so it must return as it came instead of
  // looping.
  NormalizeAngle(Inf);
  EXPECT_TRUE(std::isinf(Inf));
}

TEST(GeometryAngles, DirectionAngleFromBToA) {
  const long double Pi = MyPi;
  // Angles run clockwise on screen from the positive X axis and stay between 0 and 2 pi, so a
  // point above the centre gives 3 pi / 2 and not -pi / 2.
  struct Case {
    TMyPoint A;
    long double Expected;
  } Cases[] = {
      {MyPoint(10, 0), 0},           {MyPoint(10, 10), Pi / 4},     {MyPoint(0, 10), Pi / 2},
      {MyPoint(-10, 10), 3 * Pi / 4}, {MyPoint(-10, 0), Pi},         {MyPoint(-10, -10), 5 * Pi / 4},
      {MyPoint(0, -10), 3 * Pi / 2},  {MyPoint(10, -10), 7 * Pi / 4},
  };
  for (const Case& C : Cases) {
    EXPECT_NEAR(double(C.Expected), double(DirectionAngle(C.A, MyPoint(0, 0))), 1e-9) << Describe(C.A);
  }
  // Two equal points have no direction; the agreed answer is pi / 2.
  EXPECT_NEAR(double(Pi / 2), double(DirectionAngle(MyPoint(3, 3), MyPoint(3, 3))), 1e-9);
}

TEST(GeometryAngles, SidesCountEqualAsMinusOne) {
  // The result is 1 if the second point has the strictly larger coordinate and -1 otherwise, so
  // callers never get 0.
  EXPECT_EQ(1, SideX(MyPoint(0, 0), MyPoint(1, 0)));
  EXPECT_EQ(-1, SideX(MyPoint(0, 0), MyPoint(0, 5)));
  EXPECT_EQ(1, SideY(MyPoint(0, 0), MyPoint(0, 0.5f)));
  EXPECT_EQ(-1, SideY(MyPoint(0, 0), MyPoint(5, 0)));
}

TEST(GeometryIntersection, DiagonalIntersectionCases) {
  // The lines that are crossed are P0 to P2 and P1 to P3. For the box these are (0, 0)-(10, 20)
  // and (10, 0)-(0, 20), which meet at (5, 10). The vertical cases matter because such a line has
  // no finite slope.
  struct Case {
    const char* Name;
    TMyPoint P0, P1, P2, P3;
    TMyPoint Expected;
  } Cases[] = {
      {"box", MyPoint(0, 0), MyPoint(10, 0), MyPoint(10, 20), MyPoint(0, 20), MyPoint(5, 10)},
      {"turned square", MyPoint(0, -5), MyPoint(5, 0), MyPoint(0, 5), MyPoint(-5, 0), MyPoint(0, 0)},
      {"crossing", MyPoint(0, 0), MyPoint(0, 4), MyPoint(4, 4), MyPoint(4, 0), MyPoint(2, 2)},
      // Degenerate boxes give half the extent, not the middle.
      {"zero width", MyPoint(3, 10), MyPoint(3, 10), MyPoint(3, 50), MyPoint(3, 50), MyPoint(3, 20)},
      {"zero height", MyPoint(0, 4), MyPoint(10, 4), MyPoint(10, 4), MyPoint(0, 4), MyPoint(5, 4)},
      {"zero height, offset", MyPoint(20, 4), MyPoint(30, 4), MyPoint(30, 4), MyPoint(20, 4), MyPoint(5, 4)},
      {"first line vertical", MyPoint(2, 0), MyPoint(0, 0), MyPoint(2, 9), MyPoint(4, 4), MyPoint(2, 2)},
      {"second line vertical", MyPoint(0, 0), MyPoint(2, 7), MyPoint(4, 4), MyPoint(2, -3), MyPoint(2, 2)},
  };
  // Messages left by earlier tests would otherwise fail the check that none of these cases reports
  // an error.
  ClearRecordedMessages();
  for (const Case& C : Cases) {
    TMyPoint R;
    DiagonalIntersection(C.P0, C.P1, C.P2, C.P3, R);
    SCOPED_TRACE(C.Name);
    ExpectNear(C.Expected, R);
  }
  EXPECT_TRUE(RecordedMessages().empty());
}

TEST(GeometryIntersection, ParallelDiagonalsShowErrorAndGiveTheMiddle) {
  ClearRecordedMessages();
  TMyPoint R = MyPoint(-1, -1);
  // Both diagonals lie on the line y = x, so they have no single crossing. The answer is the
  // middle of (0, 0) and (4, 4), and the starting value (-1, -1) shows that R was really written.
  DiagonalIntersection(MyPoint(0, 0), MyPoint(1, 1), MyPoint(4, 4), MyPoint(3, 3), R);
  ASSERT_EQ(1u, RecordedMessages().size());
  EXPECT_EQ("error", RecordedMessages()[0]);
  ExpectNear(MyPoint(2, 2), R);
  ClearRecordedMessages();
}

TEST(GeometryArrows, WingsLieAtLenAndHalfAngleOnEitherSideOfTheShaft) {
  const float Half = kPi / 6;
  const TMyPoint Tip = MyPoint(50, 50);
  // The eight tails cover the four level and upright directions and the four quadrants, where the
  // signs of the differences change.
  for (TMyPoint Tail : {MyPoint(0, 50), MyPoint(100, 50), MyPoint(50, 0), MyPoint(50, 100), MyPoint(10, 20),
                        MyPoint(90, 20), MyPoint(10, 80), MyPoint(90, 80)}) {
    SCOPED_TRACE("tail " + Describe(Tail));
    TMyPoint W1, W2;
    ArrowWingPoints(Tip, Tail, 10, Half, W1, W2);
    const double Shaft = std::atan2(Tail.Y - Tip.Y, Tail.X - Tip.X);
    double Turns[2];
    int I = 0;
    for (const TMyPoint& W : {W1, W2}) {
      EXPECT_NEAR(10.0, std::hypot(W.X - Tip.X, W.Y - Tip.Y), 1e-4);
      // remainder brings the difference into -pi to pi. For the tail at the left the shaft's angle
      // is pi and a wing can lie at -5 pi / 6; the raw difference of -11 pi / 6 becomes pi / 6.
      Turns[I++] = std::remainder(std::atan2(W.Y - Tip.Y, W.X - Tip.X) - Shaft, 2 * MyPi);
    }
    EXPECT_NEAR(Half, std::fabs(Turns[0]), 1e-5);
    EXPECT_NEAR(Half, std::fabs(Turns[1]), 1e-5);
    EXPECT_LT(Turns[0] * Turns[1], 0) << "one wing on each side";
  }
}

TEST(GeometryArrows, LevelShaftOrder) {
  TMyPoint W1, W2;
  ArrowWingPoints(MyPoint(100, 0), MyPoint(0, 0), 10, kPi / 6, W1, W2);
  // The wings reach back 10 * cos(30 degrees) = 8.66 and sideways 10 * sin(30 degrees) = 5. For an
  // arrow pointing right the first wing is the lower one on screen.
  ExpectNear(MyPoint(100 - 10 * std::sqrt(3.0f) / 2, 5), W1);
  ExpectNear(MyPoint(100 - 10 * std::sqrt(3.0f) / 2, -5), W2);
}

TEST(GeometryArrows, PointTowardsGivesTheSamePointTwice) {
  TMyPoint Q1, Q2;
  // The way from (0, 0) to (30, 40) is 50 long, so 10 along it is a fifth: (6, 8).
  PointTowards(MyPoint(0, 0), MyPoint(30, 40), 10, Q1, Q2);
  ExpectNear(MyPoint(6, 8), Q1);
  EXPECT_EQ(Q1, Q2);
  PointTowards(MyPoint(30, 40), MyPoint(0, 0), 10, Q1, Q2);
  ExpectNear(MyPoint(24, 32), Q1);
  // Equal points give no direction, and the step then goes along positive X: 7 + 5 = 12.
  PointTowards(MyPoint(7, 3), MyPoint(7, 3), 5, Q1, Q2);
  ExpectNear(MyPoint(12, 3), Q1);
  EXPECT_EQ(Q1, Q2);
}

TEST(GeometryQuadrants, ToleranceOfTwoOnP) {
  const TMyPoint Ref = MyPoint(10, 10);
  // The expected values fit comparing P + 2 with Ref, equality included. (8, 8) lands exactly on
  // (10, 10) and counts for all four quadrants, while 8.5 becomes 10.5 and is no longer on the
  // left.
  struct Case {
    TMyPoint P;
    bool UpperLeft, LowerLeft, UpperRight, LowerRight;
  } Cases[] = {
      {MyPoint(8, 8), true, true, true, true},
      {MyPoint(8.5f, 8), false, false, true, true},
      {MyPoint(0, 0), true, false, false, false},
      {MyPoint(0, 20), false, true, false, false},
      {MyPoint(20, 0), false, false, true, false},
      {MyPoint(20, 20), false, false, false, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(Describe(C.P));
    EXPECT_EQ(C.UpperLeft, IsUpperLeft(Ref, C.P));
    EXPECT_EQ(C.LowerLeft, IsLowerLeft(Ref, C.P));
    EXPECT_EQ(C.UpperRight, IsUpperRight(Ref, C.P));
    EXPECT_EQ(C.LowerRight, IsLowerRight(Ref, C.P));
  }
}

TEST(GeometryRoutes, OrthogonalLegsByMode) {
  const TMyPoint From = MyPoint(0, 0);
  // The number in a leg is its direction on screen, 0 left, 1 down, 2 right and 3 up, and the
  // point is where the leg ends.
  const TArrDirAndPoints HorizontalFirst = {{2, MyPoint(10, 0)}, {1, MyPoint(10, 5)}};
  const TArrDirAndPoints VerticalFirst = {{1, MyPoint(0, 5)}, {2, MyPoint(10, 5)}};
  struct Case {
    // Modes 1, 3 and 4 start with the horizontal leg, 0 and 2 with the vertical one, and 7 yields
    // no route. A leg of length zero is left out, so a straight route has one entry and equal
    // points have none.
    TMyPoint To;
    uint8_t Mode;
    TArrDirAndPoints Expected;
  } Cases[] = {
      {MyPoint(10, 5), 1, HorizontalFirst},
      {MyPoint(10, 5), 3, HorizontalFirst},
      {MyPoint(10, 5), 4, HorizontalFirst},
      {MyPoint(10, 5), 0, VerticalFirst},
      {MyPoint(10, 5), 2, VerticalFirst},
      {MyPoint(10, 5), 7, {}},
      {MyPoint(-4, -6), 1, {{0, MyPoint(-4, 0)}, {3, MyPoint(-4, -6)}}},
      {MyPoint(-4, -6), 0, {{3, MyPoint(0, -6)}, {0, MyPoint(-4, -6)}}},
      {MyPoint(0, 8), 1, {{1, MyPoint(0, 8)}}},
      {MyPoint(8, 0), 0, {{2, MyPoint(8, 0)}}},
      {MyPoint(0, 0), 1, {}},
  };
  for (const Case& C : Cases) {
    // The leftover entry shows that the old content is dropped, even when the new route is empty.
    TArrDirAndPoints Legs = {{3, MyPoint(1, 1)}};
    OrthogonalLegs(From, C.To, Legs, C.Mode);
    EXPECT_EQ(C.Expected, Legs) << "to " << Describe(C.To) << " mode " << int(C.Mode);
  }
}

TEST(GeometryCanvasPresets, HandleGrayAndXorDot) {
  TBitmap Bmp;
  Bmp.SetSize(4, 4);
  TCanvas& Canvas = Bmp.Canvas();
  // HandleColor is shared by the whole program, so it is put back at the end.
  const TColor Saved = HandleColor;

  // A wide XOR pen is set first so that the preset has to reset both width and mode.
  Canvas.Pen().SetWidth(3);
  Canvas.Pen().SetMode(TPenMode::pmXor);
  HandleColor = clRed;
  PrepareHandleCanvas(Canvas);
  EXPECT_EQ(1, Canvas.Pen().Width());
  EXPECT_EQ(clBlack, Canvas.Pen().Color());
  EXPECT_EQ(TPenStyle::psSolid, Canvas.Pen().Style());
  EXPECT_EQ(TPenMode::pmCopy, Canvas.Pen().Mode());
  EXPECT_EQ(clRed, Canvas.Brush().Color());
  EXPECT_EQ(TBrushStyle::bsSolid, Canvas.Brush().Style());

  PrepareXorDotCanvas(Canvas);
  EXPECT_EQ(clWhite, Canvas.Pen().Color());
  EXPECT_EQ(TPenStyle::psDot, Canvas.Pen().Style());
  EXPECT_EQ(TPenMode::pmXor, Canvas.Pen().Mode());
  EXPECT_EQ(TBrushStyle::bsClear, Canvas.Brush().Style());

  // Called straight after the XOR preset, so it has to undo the dotted XOR pen and the clear
  // brush.
  PrepareGrayHandleCanvas(Canvas);
  EXPECT_EQ(TPenMode::pmCopy, Canvas.Pen().Mode());
  EXPECT_EQ(TPenStyle::psSolid, Canvas.Pen().Style());
  EXPECT_EQ(clGray, Canvas.Brush().Color());
  EXPECT_EQ(TBrushStyle::bsSolid, Canvas.Brush().Style());

  HandleColor = Saved;
}

TEST(GeometryMisc, MonochromePrinterIsExactlyTwoColours) {
  // The printer object is shared, so its colour count is restored after the loop.
  const int Saved = Printer().NumColors();
  for (int Colors : {2, -1, 16}) {
    Printer().SetNumColors(Colors);
    EXPECT_EQ(Colors == 2, IsMonochromePrinter()) << Colors;
  }
  Printer().SetNumColors(Saved);
}

TEST(GeometryMisc, ReadFixedStringReadsLenBytes) {
  TMemoryStream Stream;
  Stream.WriteBuffer("abcdef", 6);
  // Writing leaves the position at the end of the stream, so it has to go back to 0 before
  // reading.
  Stream.SetPosition(0);
  std::string S = "previous";
  ReadFixedString(Stream, 3, S);
  EXPECT_EQ("abc", S);
  EXPECT_EQ(3, Stream.Position());
  // A length of zero empties the string instead of leaving the previous "abc" in it.
  ReadFixedString(Stream, 0, S);
  EXPECT_EQ("", S);
}

TEST(GeometryMisc, ReadFixedStringFailsOnAShortStream) {
  TMemoryStream Stream;
  Stream.WriteBuffer("ab", 2);
  Stream.SetPosition(0);
  std::string S = "kept";
  // Five bytes are asked for and two are there. The call must throw without touching the string,
  // so a caller that catches the error still has its old value.
  EXPECT_THROW(ReadFixedString(Stream, 5, S), EReadError);
  EXPECT_EQ("kept", S);
}

}  // namespace
