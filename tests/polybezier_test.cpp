/*
 * Follows a Bezier curve from the clicks that create it through dragging, hit testing, painting,
 * previews and streaming. Points run end, control, control, end, and neighbouring segments share
 * their joint, so whole curves have 3n + 1 points: 4, 7, 10. Creation tests feed clicks through
 * AddCreationPoint and then CreationComplete, while the others put finished points straight into a
 * probe. The fixture's SetUp paints a 200 by 200 bitmap white before each test, which the pixel
 * checks rely on.
 */
#include "cad/shapes/PolyBezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/MyCAD.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Writes the point list directly, so a test gets exactly the points it names, without the
// smoothing and padding that clicks bring.
class TBezierProbe : public TMyPolyBezier {
 public:
  using TMyPolyBezier::TMyPolyBezier;
  TBezierProbe(TMyCAD* C, std::initializer_list<TMyPoint> Points) : TMyPolyBezier(C) { FPoints = Points; }
};

std::vector<TMyPoint> PointsOf(const TMyShape& S) {
  std::vector<TMyPoint> P;
  for (int I = 0; I < S.PointCount(); ++I) P.push_back(S.GetPoint(I));
  return P;
}

long double Distance(const TMyPoint& A, const TMyPoint& B) { return std::hypot(A.X - B.X, A.Y - B.Y); }
// Angles lie between -pi and pi, and the drag test adds them without wrapping. Its points are
// chosen so that the sums stay in that range; others may need a full turn added or removed.
long double Direction(const TMyPoint& From, const TMyPoint& To) { return std::atan2(To.Y - From.Y, To.X - From.X); }

class PolyBezierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Bitmap.SetSize(200, 200);
    Canvas().Brush().SetColor(clWhite);
    Canvas().FillRect(Rect(0, 0, 200, 200));
  }
  TCanvas& Canvas() { return Bitmap.Canvas(); }
  std::vector<TColor> Pixels() {
    std::vector<TColor> P;
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
      for (int X = 0; X < Bitmap.Width(); ++X) P.push_back(Bitmap.Pixel(X, Y));
    return P;
  }
  // One click of the Bezier tool: a point, then the question whether the curve is done.
  bool Click(TMyPolyBezier& B, int X, int Y) {
    B.AddCreationPoint(Point(X, Y));
    return B.CreationComplete(TMouseButton::mbLeft, Point(X, Y));
  }

  TMyCAD C;
  TBitmap Bitmap;
};

TEST_F(PolyBezierTest, EachCompletedSegmentEndIsPulledHalfwayBackForASmoothJoint) {
  for (double Zoom : {1.0, 2.0}) {
    SCOPED_TRACE(Zoom);
    C.SetZoom(Zoom);
    TMyPolyBezier B(&C);
    // Clicks are scaled up by the zoom while the expected points stay the same, so this also
    // checks that clicks are divided by the zoom before they are stored.
    const int Z = int(Zoom);
    for (TPoint P : {Point(0, 0), Point(10, 0), Point(20, 10)}) EXPECT_FALSE(Click(B, P.X * Z, P.Y * Z));
    EXPECT_EQ(3, B.PointCount());
    // The fourth click ends the first segment. Its end becomes the middle between the control
    // point (20, 10) and the click (30, 0), which is (25, 5), and the click itself follows as a
    // fifth point.
    EXPECT_FALSE(Click(B, 30 * Z, 0));
    EXPECT_EQ((std::vector<TMyPoint>{MyPoint(0, 0), MyPoint(10, 0), MyPoint(20, 10), MyPoint(25, 5), MyPoint(30, 0)}),
              PointsOf(B));
    // The copy of the click is the next segment's first control point, so two more clicks
    // complete it and its end is smoothed the same way.
    EXPECT_FALSE(Click(B, 40 * Z, 0));
    EXPECT_EQ(6, B.PointCount());
    EXPECT_FALSE(Click(B, 50 * Z, 20 * Z));
    ASSERT_EQ(8, B.PointCount());
    // The middle between the control point (40, 0) and the click (50, 20).
    EXPECT_EQ(MyPoint(45, 10), B.GetPoint(6));
    EXPECT_EQ(MyPoint(50, 20), B.GetPoint(7));
  }
}

TEST_F(PolyBezierTest, ADoubleClickEndsTheCurveWithWholeSegments) {
  struct Case {
    const char* Name;
    std::vector<TPoint> Clicks;
    bool Done;
    int Count;
  } Cases[] = {
      {"a double click on the second point goes on", {Point(0, 0), Point(10, 0), Point(10, 0)}, false, 3},
      {"a double click on the third point makes one segment",
       {Point(0, 0), Point(10, 0), Point(20, 10), Point(20, 10)}, true, 4},
      {"six points, five after the duplicate, padded to seven",
       {Point(0, 0), Point(10, 0), Point(20, 10), Point(30, 0), Point(30, 0)}, true, 7},
      {"eight points are padded to ten",
       {Point(0, 0), Point(10, 0), Point(20, 10), Point(30, 0), Point(40, 0), Point(50, 10), Point(50, 10)}, true, 10},
      {"different points never end it", {Point(0, 0), Point(10, 0), Point(20, 10), Point(30, 0), Point(31, 0)}, false,
       6},
  };
  // For the third case, the fourth click leaves 5 points because of smoothing, and its repeat
  // makes 6. Dropping the repeat gives 5, and two more points fill the second segment up to 7.
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    TMyPolyBezier B(&C);
    bool Done = false;
    for (const TPoint& P : K.Clicks) Done = Click(B, P.X, P.Y);
    EXPECT_EQ(K.Done, Done);
    EXPECT_EQ(K.Count, B.PointCount());
    // However many points are padded on, the curve must end where the double click was.
    if (K.Done) {
      EXPECT_EQ(MyPointToPoint(B.GetPoint(B.PointCount() - 1)), K.Clicks.back());
    }
  }

  // "Dropping the duplicate leaves 3 points": the curve goes on without it.
  TBezierProbe Short(&C, {MyPoint(0, 0), MyPoint(10, 0), MyPoint(20, 0), MyPoint(20, 0)});
  // With points set directly, no smoothing has added a fifth, so one fewer than a whole segment
  // remains.
  EXPECT_FALSE(Short.CreationComplete(TMouseButton::mbLeft, Point(20, 0)));
  EXPECT_EQ(3, Short.PointCount());
}

TEST_F(PolyBezierTest, DraggingAControlPointTurnsItsPartnerAboutTheJoint) {
  const std::initializer_list<TMyPoint> Curve = {MyPoint(0, 100),   MyPoint(20, 60),  MyPoint(60, 80), MyPoint(80, 100),
                                                 MyPoint(100, 120), MyPoint(140, 90), MyPoint(160, 100)};
  {
    TBezierProbe B(&C, Curve);
    // The drag gets two positions and no index, so HotPointAt is asked first, as before the other
    // drags here.
    ASSERT_EQ(2, B.HotPointAt(Point(60, 80)));
    B.DragHotPoint(MyPoint(60, 80), MyPoint(70, 50));
    const TMyPoint Joint = MyPoint(80, 100), Before = MyPoint(100, 120);
    // The dragged point turns by about 33.7 degrees about the joint, from -135 to -101.3. Its
    // partner must turn as far, from 45 to 78.7, and stay 28.3 away, which puts it near (85.5,
    // 127.7).
    const long double Swept = Direction(Joint, MyPoint(70, 50)) - Direction(Joint, MyPoint(60, 80));
    EXPECT_EQ(MyPoint(70, 50), B.GetPoint(2));
    EXPECT_NEAR(Distance(Joint, Before), Distance(Joint, B.GetPoint(4)), 1e-3) << "keeps its distance";
    EXPECT_NEAR(double(Direction(Joint, Before) + Swept), double(Direction(Joint, B.GetPoint(4))), 1e-5);
    EXPECT_EQ(Joint, B.GetPoint(3));
  }
  {
    TBezierProbe B(&C, Curve);
    ASSERT_EQ(4, B.HotPointAt(Point(100, 120)));
    B.DragHotPoint(MyPoint(100, 120), MyPoint(80, 130));
    EXPECT_EQ(MyPoint(80, 130), B.GetPoint(4));
    // The same rule backwards: point 4 turns from 45 to 90 degrees, so point 2 goes from -135 to
    // -90.
    const long double Swept = Direction(MyPoint(80, 100), MyPoint(80, 130)) - Direction(MyPoint(80, 100), MyPoint(100, 120));
    EXPECT_NEAR(double(Direction(MyPoint(80, 100), MyPoint(60, 80)) + Swept),
                double(Direction(MyPoint(80, 100), B.GetPoint(2))), 1e-5)
        << "the partner before the joint";
  }
  struct Case {
    int Hot;
    std::vector<int> Moved;
  } Cases[] = {{0, {0}}, {1, {1}}, {5, {5}}, {6, {6}}, {3, {2, 3, 4}}};
  // The two ends and the controls beside them have no partner and move alone. Joint 3 takes
  // controls 2 and 4 along, which keeps the curve smooth there.
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Hot);
    TBezierProbe B(&C, Curve);
    const TMyPoint At = B.GetPoint(K.Hot);
    ASSERT_EQ(K.Hot, B.HotPointAt(MyPointToPoint(At)));
    B.DragHotPoint(At, MyPoint(At.X + 7, At.Y - 3));
    int I = 0;
    for (const TMyPoint& Old : Curve) {
      const bool Moved = std::find(K.Moved.begin(), K.Moved.end(), I) != K.Moved.end();
      EXPECT_EQ(Moved ? MyPoint(Old.X + 7, Old.Y - 3) : Old, B.GetPoint(I)) << "point " << I;
      ++I;
    }
    EXPECT_EQ(B.GetBoundPoint(4), B.GetCenter());
  }
}

TEST_F(PolyBezierTest, HitsNearAVertexOfTheFlattenedCurve) {
  TBezierProbe B(&C, {MyPoint(20, 50), MyPoint(60, 10), MyPoint(100, 90), MyPoint(140, 50)});
  EXPECT_TRUE(B.ContainsPoint(Canvas(), Point(20, 50)));
  // The reach is 10 pixels, exclusive: the curve ends at x = 140, so 149 hits and 150 misses.
  EXPECT_TRUE(B.ContainsPoint(Canvas(), Point(149, 50))) << "9 pixels past the end";
  EXPECT_FALSE(B.ContainsPoint(Canvas(), Point(150, 50))) << "10 pixels past the end";
  EXPECT_TRUE(B.ContainsPoint(Canvas(), Point(11, 50)));
  // The curve climbs no higher than about y = 38, so this point is out of reach although it is
  // level with the first control point.
  EXPECT_FALSE(B.ContainsPoint(Canvas(), Point(80, 10))) << "the control points are not on the curve";
  // The canvas is borrowed for the test, and no open path may be left on it.
  EXPECT_FALSE(Canvas().InPath());
}

TEST_F(PolyBezierTest, PaintStrokesOrFillsAsIfClosed) {
  // A hump above the line from (20, 150) to (180, 150).
  TBezierProbe B(&C, {MyPoint(20, 150), MyPoint(20, 30), MyPoint(180, 30), MyPoint(180, 150)});
  B.Pen().SetColor(clBlue);
  B.Brush().SetColor(clRed);
  B.Brush().SetStyle(TBrushStyle::bsClear);
  B.Paint(Canvas());
  // Halfway along, y is 150 / 4 + 30 * 3 / 4 = 60, so the stroke passes through this pixel.
  EXPECT_EQ(clBlue, Bitmap.Pixel(100, 60)) << "the top of the hump";
  EXPECT_EQ(clWhite, Bitmap.Pixel(100, 100));
  B.Brush().SetStyle(TBrushStyle::bsSolid);
  B.Paint(Canvas());
  EXPECT_EQ(clRed, Bitmap.Pixel(100, 100));
  // The fill is closed by the straight line at y = 150, so nothing below it is painted.
  EXPECT_EQ(clWhite, Bitmap.Pixel(100, 160));
}

TEST_F(PolyBezierTest, HandlesAndTangentsOnlyWhileTheControlShowsHandles) {
  C.SetHotSize(3);
  TBezierProbe B(&C, {MyPoint(20, 100), MyPoint(40, 60), MyPoint(80, 60), MyPoint(100, 100), MyPoint(120, 140),
                      MyPoint(160, 140), MyPoint(180, 100)});
  B.SetInfo("x");
  C.SetHotShow(false);
  B.DrawHotPoints(Canvas());
  // The whole canvas is compared, so a stray handle, tangent or info text would show.
  EXPECT_EQ(std::vector<TColor>(200 * 200, clWhite), Pixels());
  C.SetHotShow(true);
  B.DrawHotPoints(Canvas());
  EXPECT_EQ(HandleColor, Bitmap.Pixel(40, 60));
  // (90, 80) is halfway from control (80, 60) to the joint (100, 100), clear of the handles. (30,
  // 80) is the matching place beside the first end.
  EXPECT_EQ(clGray, Bitmap.Pixel(90, 80)) << "the tangent through the joint";
  EXPECT_EQ(clWhite, Bitmap.Pixel(30, 80)) << "no tangent at the ends";
}

TEST_F(PolyBezierTest, XorPreviewsDrawnTwiceLeaveTheCanvasAsItWas) {
  TBezierProbe B(&C, {MyPoint(20, 100), MyPoint(40, 60), MyPoint(80, 60), MyPoint(100, 100), MyPoint(120, 140),
                      MyPoint(160, 140), MyPoint(180, 100)});
  const std::vector<TColor> Before = Pixels();
  const auto Twice = [&](const char* Name, auto Draw) {
    for (int K = 0; K < 2; ++K) {
      // Set up again for each pass, because xor cancels only when both passes draw the same pixels
      // with the same pen.
      PrepareXorDotCanvas(Canvas());
      Canvas().Pen().SetStyle(TPenStyle::psSolid);
      Draw();
      // Without this check, a preview that draws nothing would pass.
      if (K == 0) {
        EXPECT_NE(Before, Pixels()) << Name << " draws something";
      }
    }
    EXPECT_EQ(Before, Pixels()) << Name;
  };
  Twice("create", [&] { B.DrawCreatePreview(Canvas(), Point(0, 0), Point(150, 20)); });
  Twice("move", [&] { B.DrawMovePreview(Canvas(), Point(50, 50), Point(57, 44)); });
  Twice("rotate", [&] { B.DrawRotatePreview(Canvas(), MyPoint(100, 100), 0.3L); });
  // Covers an end, both controls beside the joint and the joint itself, which move different sets
  // of points.
  for (int Hot : {0, 2, 3, 4}) {
    SCOPED_TRACE(Hot);
    ASSERT_EQ(Hot, B.HotPointAt(MyPointToPoint(B.GetPoint(Hot))));
    Twice("resize", [&] { B.DrawResizePreview(Canvas(), MyPointToPoint(B.GetPoint(Hot)), Point(120, 30)); });
  }
}

TEST_F(PolyBezierTest, TheRecordIsTheBaseRecord) {
  TBezierProbe B(&C, {MyPoint(1, 2), MyPoint(3, 4), MyPoint(5, 6), MyPoint(7, 8)});
  B.SetName("Curve");
  TMemoryStream S;
  B.SaveToStream(S);
  const TBytes Bytes = S.Bytes();
  const auto Load = [&](const TBytes& Data) {
    auto Copy = std::make_unique<TMyPolyBezier>(&C);
    TMemoryStream In;
    if (!Data.empty()) In.WriteBuffer(Data.data(), int64_t(Data.size()));
    // Writing leaves the position at the end, so it must go back before loading.
    In.SetPosition(0);
    Copy->LoadFromStream(In);
    EXPECT_EQ(In.Size(), In.Position());
    return Copy;
  };
  const auto Copy = Load(Bytes);
  EXPECT_EQ(PointsOf(B), PointsOf(*Copy));
  EXPECT_EQ("Curve", Copy->Name());
  // Each shorter prefix, the empty one included, must throw; a cut record may not load with the
  // rest filled in.
  for (size_t Len = 0; Len < Bytes.size(); ++Len)
    EXPECT_THROW(Load(TBytes(Bytes.begin(), Bytes.begin() + long(Len))), EReadError) << "length " << Len;

  // The name has to be known to the control, and the cast proves that the shape made is of this
  // very kind.
  std::unique_ptr<TMyShape> Made = C.CreateShapeByClassName("TMyPolyBezier");
  EXPECT_NE(nullptr, dynamic_cast<TMyPolyBezier*>(Made.get()));
}

}  // namespace
