/*
 * Checks the arc shape from its geometry up to its file record. The free functions that turn three
 * points into vertices come first, as painting, hit tests and previews concern the same curve. The
 * shape is then tried for creation by clicks, filling, handles, flips, xor previews, saving and
 * copying. Points 0 and 2 are the ends and point 1 steers the curve: a circle passes through it, a
 * quarter ellipse only heads for it. Y grows downwards, so a negative Y lies above.
 */
#include "cad/shapes/ElliArc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "mouse_driver.h"

namespace {

using TBytes = std::vector<uint8_t>;

long double DistanceTo(const TPoint& P, long double CX, long double CY) { return std::hypot(P.X - CX, P.Y - CY); }

// An arc with its three points given in logical units, outside the control's list.
class TArcProbe : public TMyElliArc {
 public:
  using TMyElliArc::TMyElliArc;
  // Puts the points straight into the shape, past the creation clicks, so fractions and far-off
  // values can be used as well.
  TArcProbe(TMyCAD* C, std::initializer_list<TMyPoint> Points) : TMyElliArc(C) { FPoints = Points; }
};

class ElliArcTest : public ::testing::Test {
 protected:
  // Also called from inside the paint test to wipe the bitmap white between its cases.
  void SetUp() override {
    Bitmap.SetSize(240, 240);
    Canvas().Brush().SetColor(clWhite);
    Canvas().FillRect(Rect(0, 0, 240, 240));
  }
  TCanvas& Canvas() { return Bitmap.Canvas(); }
  std::vector<TColor> Pixels() {
    std::vector<TColor> P;
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
      for (int X = 0; X < Bitmap.Width(); ++X) P.push_back(Bitmap.Pixel(X, Y));
    return P;
  }

  TMyCAD C;
  TBitmap Bitmap;
};

TEST_F(ElliArcTest, CircleArcRunsFromTheFirstToTheLastPointByIncreasingAngle) {
  // The three points lie on the circle about (50, 0) with radius 50. From (0, 0), at 180 degrees,
  // rising angles lead over 270 degrees, the point (50, -50), to (100, 0). With the ends exchanged
  // the run starts at 0 degrees and passes 90 degrees, the point (50, 50), so the other half is
  // drawn.
  struct Case {
    const char* Name;
    TArcPoints Q;
    int Side;  // the sign of Y - 0 on the drawn half
  } Cases[] = {
      {"through the middle point", {Point(0, 0), Point(50, -50), Point(100, 0)}, -1},
      {"reversed, away from the middle point", {Point(100, 0), Point(50, -50), Point(0, 0)}, 1},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    const std::vector<TPoint> V = CircleArcVertices(K.Q, TArcStyle::asArc);
    ASSERT_GT(V.size(), 20u);
    EXPECT_EQ(K.Q[0], V.front());
    EXPECT_LE(DistanceTo(V.back(), K.Q[2].X, K.Q[2].Y), 4) << "the last vertex lies at most a step past P2";
    bool PassesMiddle = false;
    for (const TPoint& P : V) {
      EXPECT_NEAR(50, DistanceTo(P, 50, 0), 1) << "on the circle about (50, 0)";
      // The tolerance of 3 allows for the last vertex, which may run a little past the end and
      // across the line Y = 0.
      EXPECT_GE(K.Side * P.Y, -3) << P.X << "," << P.Y;
      // (50, 50 * Side) is the middle of the expected half; reaching it shows that the arc was not
      // cut short.
      PassesMiddle = PassesMiddle || DistanceTo(P, 50, 50 * K.Side) <= 2;
    }
    EXPECT_TRUE(PassesMiddle);
  }
}

TEST_F(ElliArcTest, ChordAndSectorCloseTheArc) {
  const TArcPoints Q = {Point(0, 0), Point(50, -50), Point(100, 0)};
  const std::vector<TPoint> Arc = CircleArcVertices(Q, TArcStyle::asArc);
  std::vector<TPoint> Chord = Arc, Sector = Arc;
  // A chord goes straight back to the first vertex, a sector goes back by way of the centre (50,
  // 0). Both repeat the first vertex to close the outline.
  Chord.push_back(Arc.front());
  Sector.push_back(Point(50, 0));
  Sector.push_back(Arc.front());
  EXPECT_EQ(Chord, CircleArcVertices(Q, TArcStyle::asChord));
  EXPECT_EQ(Sector, CircleArcVertices(Q, TArcStyle::asSector));
}

TEST_F(ElliArcTest, NoCircleForCollinearOrRepeatedPoints) {
  EXPECT_TRUE(CircleArcVertices({Point(0, 0), Point(50, 50), Point(100, 100)}, TArcStyle::asSector).empty());
  EXPECT_TRUE(CircleArcVertices({Point(0, 0), Point(50, 50), Point(50, 50)}, TArcStyle::asArc).empty());
  TArcProbe Line(&C, {MyPoint(0, 0), MyPoint(50, 50), MyPoint(100, 100)});
  EXPECT_EQ(MyPoint(50, 50), Line.GetCenter()) << "no circle: the centre of the bounds";
  // A centre beyond what a Single holds counts as no circle either.
  TArcProbe Nearly(&C, {MyPoint(0, 0), MyPoint(1e20f, 1e-10f), MyPoint(2e20f, 0)});
  // The middle point is only 1 off the line between ends 200000 apart, so the radius is about 5e9.
  // The number of vertices must not grow with such a circle, so it is held to 65536 steps and one
  // more.
  const std::vector<TPoint> Huge = CircleArcVertices({Point(0, 0), Point(100000, 1), Point(200000, 0)}, TArcStyle::asArc);
  EXPECT_LE(Huge.size(), size_t(1 << 16) + 1) << "a nearly straight arc stays bounded";
  EXPECT_EQ(Nearly.GetBoundPoint(4), Nearly.GetCenter());
}

TEST_F(ElliArcTest, QuarterEllipseStartsTowardsTheMiddlePointAndEndsAtTheLast) {
  const std::vector<TPoint> V = QuarterEllipseVertices({Point(0, 100), Point(0, 0), Point(100, 0)});
  ASSERT_EQ(152u, V.size()) << "150 steps between the two end points";
  EXPECT_EQ(Point(0, 100), V.front());
  EXPECT_EQ(Point(100, 0), V.back());
  // The steps are not even in angle: (40, 20) is 60 and 80 away from the centre (100, 100), which
  // is on the circle of radius 100 but not at 45 degrees.
  EXPECT_EQ(Point(40, 20), V[75]) << "halfway through the steps";
  for (const TPoint& P : V) EXPECT_NEAR(100, DistanceTo(P, 100, 100), 1);
  EXPECT_EQ(Point(0, 99), V[1]) << "leaves P0 heading towards P1";

  // Both coefficients zero: no steps, the straight line to the end.
  EXPECT_EQ((std::vector<TPoint>{Point(20, 0), Point(0, 0)}),
            QuarterEllipseVertices({Point(20, 0), Point(10, 0), Point(0, 0)}));
}

TEST_F(ElliArcTest, ThreeDistinctClicksFinishAndARepeatedClickIsDropped) {
  TMyElliArc A(&C);
  // Adds a point and then asks whether the shape is finished, both for the same place.
  const auto Click = [&](int X, int Y) {
    A.AddCreationPoint(Point(X, Y));
    return A.CreationComplete(TMouseButton::mbLeft, Point(X, Y));
  };
  // A repeated click neither adds a point nor finishes the shape. Without that rule two equal
  // points could end up in the arc, and no circle passes through those.
  EXPECT_FALSE(Click(10, 10));
  EXPECT_FALSE(Click(10, 10));
  EXPECT_EQ(1, A.PointCount()) << "the second click on the same place";
  EXPECT_FALSE(Click(60, 0));
  EXPECT_FALSE(Click(60, 0));
  EXPECT_EQ(2, A.PointCount());
  EXPECT_TRUE(Click(110, 10));
  EXPECT_EQ(3, A.PointCount());
  EXPECT_EQ(TArcMode::amCircle, A.ArcMode());
  EXPECT_EQ(TArcStyle::asArc, A.ArcStyle());
}

TEST_F(ElliArcTest, PaintFillsChordsAndSectorsOnly) {
  struct Case {
    TArcMode Mode;
    TArcStyle Style;
    bool SectorFilled, ChordFilled;
  } Cases[] = {{TArcMode::amCircle, TArcStyle::asArc, false, false},
               {TArcMode::amCircle, TArcStyle::asChord, false, true},
               {TArcMode::amCircle, TArcStyle::asSector, true, true},
               {TArcMode::amEllipse, TArcStyle::asSector, false, false}};
  // The three lower pixels tell the styles apart. (120, 40) lies between the arc and the chord, so
  // chord and sector fill it; (120, 100) lies between the chord and the centre, so only the sector
  // does; (120, 130) is outside both. An ellipse stays unfilled even with the sector style.
  for (const Case& K : Cases) {
    SCOPED_TRACE(int(K.Style) + 10 * int(K.Mode));
    SetUp();
    // The top third of the circle of radius 100 about (120, 120): the chord runs at Y = 70.
    TArcProbe A(&C, {MyPoint(33.4f, 70), MyPoint(120, 20), MyPoint(206.6f, 70)});
    A.SetArcMode(K.Mode);
    A.SetArcStyle(K.Style);
    A.Brush().SetColor(clRed);
    A.Pen().SetColor(clBlue);
    A.Paint(Canvas());
    // Only a circle passes through its middle point, so the ellipse is not tested there.
    if (K.Mode == TArcMode::amCircle) {
      EXPECT_EQ(clBlue, Bitmap.Pixel(120, 20)) << "the outline at the top";
    }
    EXPECT_EQ(K.SectorFilled ? clRed : clWhite, Bitmap.Pixel(120, 100)) << "below the chord, above the centre";
    EXPECT_EQ(K.ChordFilled ? clRed : clWhite, Bitmap.Pixel(120, 40));
    EXPECT_EQ(clWhite, Bitmap.Pixel(120, 130)) << "below the centre";
  }
}

TEST_F(ElliArcTest, HitInsideTheTriangleOrNearAVertexOfTheCurve) {
  TArcProbe A(&C, {MyPoint(20, 120), MyPoint(120, 20), MyPoint(220, 120)});
  // This point is 60 pixels from the curve, so only the triangle of the three points can account
  // for the hit.
  EXPECT_TRUE(A.ContainsPoint(Canvas(), Point(120, 80))) << "inside the triangle";
  EXPECT_FALSE(A.ContainsPoint(Canvas(), Point(120, 125))) << "below the triangle, far from any vertex";
  // Left of the first vertex (20, 120), outside the triangle; the next vertex is (20, 116).
  EXPECT_TRUE(A.ContainsPoint(Canvas(), Point(11, 120))) << "rounded distance 9";
  EXPECT_FALSE(A.ContainsPoint(Canvas(), Point(10, 120))) << "rounded distance 10";
}

TEST_F(ElliArcTest, CentreHandlesAndDraggingAHandle) {
  // At zoom 2 the logical point (50, -50) is on the screen at (100, -100). Handles are looked up
  // in screen pixels while GetPoint answers in logical units.
  C.SetZoom(2);
  TArcProbe A(&C, {MyPoint(0, 0), MyPoint(50, -50), MyPoint(100, 0)});
  EXPECT_EQ(MyPoint(50, 0), A.GetCenter());
  EXPECT_EQ(MyPoint(100, 0), A.GetScreenCenter());
  // The square around the handle takes in 3 pixels to the right of its point; the fourth is
  // outside.
  EXPECT_EQ(1, A.HotPointAt(Point(103, -97)));
  EXPECT_EQ(-1, A.HotPointAt(Point(104, -100))) << "the right edge of the square is outside";
  ASSERT_EQ(1, A.HotPointAt(Point(100, -100)));
  // 40 screen pixels down are 20 logical units at zoom 2, so Y goes from -50 to -30. The other
  // points stay where they are.
  A.DragHotPoint(MyPoint(100, -100), MyPoint(100, -60));
  EXPECT_EQ(MyPoint(50, -30), A.GetPoint(1));
  EXPECT_EQ(MyPoint(0, 0), A.GetPoint(0));
}

TEST_F(ElliArcTest, FlipsMirrorAndSwapTheEnds) {
  TArcProbe A(&C, {MyPoint(0, 0), MyPoint(30, -40), MyPoint(100, 0)});
  // Taken before the flips, as it is the axis for both. Here it is (50, 6.25).
  const TMyPoint Centre = A.GetCenter();
  A.FlipHorz();
  // Mirroring turns X into 2 * 50 - X, so the middle point goes from 30 to 70. The ends change
  // places as well: the arc runs by rising angle from the first to the last, and without the swap
  // the mirrored arc would be drawn on the wrong side.
  EXPECT_EQ(MyPoint(2 * Centre.X - 100, 0), A.GetPoint(0));
  EXPECT_EQ(MyPoint(2 * Centre.X - 30, -40), A.GetPoint(1));
  EXPECT_EQ(MyPoint(2 * Centre.X, 0), A.GetPoint(2));
  EXPECT_TRUE(A.IsFlipHorz());
  A.FlipVert();
  EXPECT_EQ(MyPoint(2 * Centre.X, 2 * Centre.Y), A.GetPoint(0)) << "swapped back after mirroring";
  // The drawn part stays on the side of the middle point.
  const std::vector<TPoint> V = CircleArcVertices({MyPointToPoint(A.GetScreenPoint(0)),
                                                   MyPointToPoint(A.GetScreenPoint(1)),
                                                   MyPointToPoint(A.GetScreenPoint(2))},
                                                  TArcStyle::asArc);
  bool PassesMiddle = false;
  for (const TPoint& P : V) PassesMiddle = PassesMiddle || DistanceTo(P, A.GetScreenPoint(1).X, A.GetScreenPoint(1).Y) <= 3;
  EXPECT_TRUE(PassesMiddle);
}

TEST_F(ElliArcTest, XorPreviewsDrawnTwiceLeaveTheCanvasAsItWas) {
  for (TArcMode Mode : {TArcMode::amCircle, TArcMode::amEllipse}) {
    SCOPED_TRACE(int(Mode));
    TArcProbe A(&C, {MyPoint(40, 120), MyPoint(100, 40), MyPoint(180, 110)});
    A.SetArcMode(Mode);
    A.SetArcStyle(TArcStyle::asSector);
    ASSERT_EQ(2, A.HotPointAt(Point(180, 110)));
    const std::vector<TColor> Before = Pixels();
    // Xor drawing undoes itself when the same pixels are drawn twice. The canvas is set up again
    // before the second pass because both must use the same pen. The check between them keeps a
    // preview that draws nothing from passing.
    const auto Twice = [&](const char* Name, auto Draw) {
      PrepareXorDotCanvas(Canvas());
      Canvas().Pen().SetStyle(TPenStyle::psSolid);
      Draw();
      EXPECT_NE(Before, Pixels()) << Name << " draws something";
      PrepareXorDotCanvas(Canvas());
      Canvas().Pen().SetStyle(TPenStyle::psSolid);
      Draw();
      EXPECT_EQ(Before, Pixels()) << Name;
    };
    Twice("move", [&] { A.DrawMovePreview(Canvas(), Point(50, 50), Point(57, 44)); });
    Twice("rotate", [&] { A.DrawRotatePreview(Canvas(), A.GetScreenCenter(), 0.3L); });
    Twice("resize", [&] { A.DrawResizePreview(Canvas(), Point(180, 110), Point(200, 160)); });
  }
}

TEST_F(ElliArcTest, RecordAddsModeAndStyleInEveryLayout) {
  TArcProbe A(&C, {MyPoint(1, 2), MyPoint(30, -40), MyPoint(100, 0)});
  A.SetName("Arc1");
  A.SetArcMode(TArcMode::amEllipse);
  A.SetArcStyle(TArcStyle::asSector);
  TMemoryStream S;
  A.SaveToStream(S);
  const TBytes Bytes = S.Bytes();
  ASSERT_GE(Bytes.size(), 2u);
  // The arc adds its two bytes at the very end of the record, first the mode, 1 for an ellipse,
  // then the style, 2 for a sector.
  EXPECT_EQ((TBytes{1, 2}), TBytes(Bytes.end() - 2, Bytes.end()));

  // Loads a record into a new arc and checks that the stream ends with it, since bytes left over
  // would be taken for the start of whatever follows.
  const auto Load = [&](const TBytes& B) {
    auto Copy = std::make_unique<TMyElliArc>(&C);
    TMemoryStream In;
    if (!B.empty()) In.WriteBuffer(B.data(), int64_t(B.size()));
    In.SetPosition(0);
    Copy->LoadFromStream(In);
    EXPECT_EQ(In.Size(), In.Position()) << "the whole record is read";
    return Copy;
  };
  const auto Copy = Load(Bytes);
  EXPECT_EQ(TArcMode::amEllipse, Copy->ArcMode());
  EXPECT_EQ(TArcStyle::asSector, Copy->ArcStyle());
  EXPECT_EQ(MyPoint(30, -40), Copy->GetPoint(1));
  EXPECT_EQ("Arc1", Copy->Name());

  // Cuts the record at each length from 0 to one byte short, so a read that ends inside any field
  // has to throw and not return a half-filled arc.
  for (size_t Len = 0; Len < Bytes.size(); ++Len)
    EXPECT_THROW(Load(TBytes(Bytes.begin(), Bytes.begin() + long(Len))), EReadError) << "length " << Len;
  TBytes BadStyle = Bytes;
  // One above the sector's 2, so the reader has to check the value and not just cast it.
  BadStyle.back() = 3;
  EXPECT_THROW(Load(BadStyle), EReadError);

  // An "XP.e" record ends its base part before the four fields from LogHeight to Locked
  // (10 bytes); the arc's two bytes follow it all the same.
  TBytes Older(Bytes.begin(), Bytes.end() - 12);
  // The cut above removes 12 bytes, the 10 of the base fields and the arc's own 2, which are put
  // back here.
  Older.insert(Older.end(), Bytes.end() - 2, Bytes.end());
  // The version stays set on the control and applies to later loads, so this case comes last.
  C.SetLoadVersion("XP.e");
  const auto Old = Load(Older);
  EXPECT_EQ(TArcMode::amEllipse, Old->ArcMode());
  EXPECT_EQ(TArcStyle::asSector, Old->ArcStyle());
  EXPECT_EQ(MyPoint(100, 0), Old->GetPoint(2));
}

TEST_F(ElliArcTest, AssignCopiesModeAndStyle) {
  TArcProbe A(&C, {MyPoint(1, 2), MyPoint(30, -40), MyPoint(100, 0)});
  A.SetArcMode(TArcMode::amEllipse);
  A.SetArcStyle(TArcStyle::asChord);
  TMyElliArc B(&C);
  // The target starts without points, so the three found below have been copied along with mode
  // and style.
  B.Assign(A);
  EXPECT_EQ(TArcMode::amEllipse, B.ArcMode());
  EXPECT_EQ(TArcStyle::asChord, B.ArcStyle());
  EXPECT_EQ(3, B.PointCount());
  std::unique_ptr<TMyShape> Made = C.CreateShapeByClassName("TMyElliArc");
  // The cast gives null for a shape of another type, so the name has to lead to this very class.
  ASSERT_NE(nullptr, dynamic_cast<TMyElliArc*>(Made.get()));
}

}  // namespace
