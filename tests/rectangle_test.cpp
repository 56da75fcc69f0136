/*
 * Checks a rectangle shape from the two presses that create it through hit-testing, resizing,
 * turning, previews, painting and its size and area texts. The fixture gives each test a fresh
 * control and a white 200 x 200 bitmap, and Box runs the creation calls in the order a drawing
 * tool would. Presses, handles and pixels are in device units, while GetPoint and GetCenter answer
 * in drawing units; the two differ by the zoom factor and agree at zoom 1. HotPointAt must run
 * before a resize or its preview, because it stores the handle that those calls then act on
 * without being told.
 */
#include "cad/shapes/Rectangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "test_shapes.h"

namespace {

constexpr float kPi = 3.14159265f;

std::string Describe(const TMyPoint& P) { return "(" + std::to_string(P.X) + ", " + std::to_string(P.Y) + ")"; }

// The tolerance is absolute and applies to X and Y separately; turned corners come from float
// trigonometry and cannot be compared exactly.
void ExpectNear(const TMyPoint& Expected, const TMyPoint& Actual, float Tolerance = 1e-3f) {
  EXPECT_NEAR(Expected.X, Actual.X, Tolerance) << "expected " << Describe(Expected) << ", got " << Describe(Actual);
  EXPECT_NEAR(Expected.Y, Actual.Y, Tolerance) << "expected " << Describe(Expected) << ", got " << Describe(Actual);
}

class RectangleTest : public ::testing::Test {
 protected:
  // Tests compare untouched pixels with clWhite, so the bitmap needs a known background. A test
  // may also call this again to wipe the canvas; the shapes in C and their settings stay as they
  // are.
  void SetUp() override {
    Bitmap.SetSize(200, 200);
    Canvas().Brush().SetColor(clWhite);
    Canvas().FillRect(Rect(0, 0, 200, 200));
  }
  // A box drawn the way the rectangle tool draws it: two presses (device points).
  TMyRectangle* Box(int X1, int Y1, int X2, int Y2) {
    // The points are device points, so the stored corners depend on the zoom at the time of the
    // call: at zoom 2, a box from (20, 20) to (120, 80) is stored as (10, 10) to (60, 40).
    TMyRectangle* R = AddTestShape<TMyRectangle>(C);
    R->AddCreationPoint(Point(X1, Y1));
    R->AddCreationPoint(Point(X2, Y2));
    R->CreationFinished(Point(X1, Y1), Point(X2, Y2));
    return R;
  }
  // Corners are matched by index from 0, so their order counts as well as their positions. The
  // trace names the corner that failed.
  void ExpectCorners(const TMyRectangle& R, std::initializer_list<TMyPoint> Corners, float Tolerance = 1e-3f) {
    int I = 0;
    for (const TMyPoint& P : Corners) {
      SCOPED_TRACE("corner " + std::to_string(I));
      ExpectNear(P, R.GetPoint(I++), Tolerance);
    }
  }
  // Presses on handle Hot and lets go at To (device points).
  void Drag(TMyRectangle& R, int Hot, const TPoint& To) {
    const TPoint At = MyPointToPoint(R.GetScreenPoint(Hot));
    // This is more than a check: the call makes Hot the current handle, and DragHotPoint has no
    // parameter for it. A failed ASSERT leaves only this helper, so the calling test carries on
    // with an unchanged box.
    ASSERT_EQ(Hot, R.HotPointAt(At));
    R.DragHotPoint(PointToMyPoint(At), PointToMyPoint(To));
  }
  TCanvas& Canvas() { return Bitmap.Canvas(); }
  // Row by row from the top, so two results can be compared as whole pictures with one ==.
  std::vector<TColor> Pixels() {
    std::vector<TColor> P;
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
      for (int X = 0; X < Bitmap.Width(); ++X) P.push_back(Bitmap.Pixel(X, Y));
    return P;
  }

  TMyCAD C;
  TBitmap Bitmap;
};

// The first press becomes corner 0 and the second corner 2; corner 1 takes its X from the second
// press and its Y from the first, corner 3 the reverse. The corners are not sorted, so a drag to
// the left keeps corner 0 on the right. At zoom 2 the presses (200, 100) and (80, 160) must store
// the same corners as (100, 50) and (40, 80) at zoom 1.
TEST_F(RectangleTest, TwoPressesMakeTheFourCornersInDragOrder) {
  for (double Zoom : {1.0, 2.0}) {
    SCOPED_TRACE(Zoom);
    C.SetZoom(Zoom);
    TMyRectangle R(&C);
    EXPECT_TRUE(R.ShowSideHot());
    EXPECT_FALSE(R.AssociateSideResizing());
    R.AddCreationPoint(Point(int(100 * Zoom), int(50 * Zoom)));
    EXPECT_FALSE(R.CreationComplete(TMouseButton::mbLeft, Point(0, 0)));
    R.AddCreationPoint(Point(int(40 * Zoom), int(80 * Zoom)));
    EXPECT_TRUE(R.CreationComplete(TMouseButton::mbLeft, Point(0, 0)));
    R.AddCreationPoint(Point(7, 7));
    ASSERT_EQ(4, R.PointCount()) << "a third press adds nothing";
    ExpectCorners(R, {MyPoint(100, 50), MyPoint(40, 50), MyPoint(40, 80), MyPoint(100, 80)});
    ExpectNear(MyPoint(70, 65), R.GetCenter());
    ExpectNear(MyPoint(float(70 * Zoom), float(65 * Zoom)), R.GetScreenCenter());
  }
}

// Here (50 - 10) / 2 gives 20, where the middle of the side would be 30.
TEST_F(RectangleTest, AZeroWidthBoxHasItsCentreAtHalfItsYExtent) {
  // The diagonals of a collapsed box are both vertical; their crossing is taken as half
  // the extent, not the middle, as the geometry routine defines it.
  ExpectNear(MyPoint(30, 20), Box(30, 10, 30, 50)->GetCenter());
}

TEST_F(RectangleTest, GetPointGivesCornersAndSideMidpointsOfTheStoredCorners) {
  TMyRectangle* R = Box(0, 0, 100, 60);
  // Indexes 4 to 7 are the midpoints of sides 0-1, 1-2, 2-3 and 3-0. Indexes outside 0 to 7 give
  // (0, 0) rather than failing.
  const TMyPoint Expected[] = {MyPoint(0, 0),    MyPoint(100, 0), MyPoint(100, 60), MyPoint(0, 60), MyPoint(50, 0),
                               MyPoint(100, 30), MyPoint(50, 60), MyPoint(0, 30),   MyPoint(0, 0),  MyPoint(0, 0)};
  const int Indexes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1};
  for (int K = 0; K < 10; ++K) {
    SCOPED_TRACE(Indexes[K]);
    ExpectNear(Expected[K], R->GetPoint(Indexes[K]));
  }

  // Point 4 takes its X from the middle of the side but its Y from corner 0 alone. Turned by 30
  // degrees, the 100 unit side rises by 50, so the true middle lies 25 away in Y, well over the 10
  // asked for below.
  R->SetAngle(kPi / 6);
  const TMyPoint P0 = R->GetPoint(0), P1 = R->GetPoint(1);
  ExpectNear(MyPoint(P0.X + (P1.X - P0.X) / 2, P0.Y), R->GetPoint(4));
  const TMyPoint Middle = MyPoint((P0.X + P1.X) / 2, (P0.Y + P1.Y) / 2);
  EXPECT_GT(std::fabs(R->GetPoint(4).Y - Middle.Y), 10) << "a turned box's point 4 is off its side";
}

TEST_F(RectangleTest, HotPointAtFindsTheHandlesAndTheLastOverlappingOneWins) {
  C.SetHotSize(4);
  TMyRectangle* R = Box(10, 10, 110, 70);
  // With a hot size of 4 a handle reaches from 4 pixels before its point up to, but not including,
  // 4 pixels after it: (6, 73) hits corner 3 at (10, 70), while (114, 10) misses corner 1 at (110,
  // 10). HotIndex follows each call, a miss included.
  struct Case {
    TPoint Pt;
    int Expected;
  } Cases[] = {{Point(10, 10), 0}, {Point(113, 7), 1},  {Point(114, 10), -1}, {Point(110, 70), 2}, {Point(6, 73), 3},
               {Point(60, 10), 4}, {Point(110, 40), 5}, {Point(60, 70), 6},   {Point(10, 40), 7},  {Point(60, 40), -1}};
  for (const Case& K : Cases) {
    EXPECT_EQ(K.Expected, R->HotPointAt(K.Pt)) << K.Pt.X << "," << K.Pt.Y;
    EXPECT_EQ(K.Expected, R->HotIndex());
  }

  // On a box 6 wide the handles overlap: (11, 7) is within reach of corner 0 at (10, 10) and of
  // side handle 4 at (13, 10). The higher index wins until side handles are switched off.
  TMyRectangle* Small = Box(10, 10, 16, 16);
  EXPECT_EQ(4, Small->HotPointAt(Point(11, 7))) << "side 4 beats corner 0";
  Small->SetShowSideHot(false);
  EXPECT_EQ(0, Small->HotPointAt(Point(11, 7)));
  C.SetShapeTool(TDrawTool::SpRotateSelecting);
  EXPECT_EQ(-1, R->HotPointAt(Point(60, 10))) << "no side handles while rotating";
  EXPECT_EQ(0, R->HotPointAt(Point(10, 10)));
}

// A quarter turn about the centre (50, 30) takes an offset (x, y) to (-y, x), so handle 4 goes
// from (50, 0) to (80, 30). That is the real middle of the turned side, unlike GetPoint(4), which
// would give (80, -20) here.
TEST_F(RectangleTest, HandlesOfATurnedBoxTurnWithIt) {
  TMyRectangle* R = Box(0, 0, 100, 60);
  R->SetAngle(kPi / 2);
  // The frame's +X now points down the screen: handle 5 sits below the centre.
  EXPECT_EQ(5, R->HotPointAt(Point(50, 80)));
  EXPECT_EQ(4, R->HotPointAt(Point(80, 30)));
  EXPECT_EQ(0, R->HotPointAt(Point(80, -20)));
}

// Opposite corners share a diagonal cursor and opposite sides a straight one; a point on no handle
// gives crCross, even inside the box.
TEST_F(RectangleTest, CursorsBySideAndByTheCornersQuadrantOnTheScreen) {
  TMyRectangle* R = Box(10, 10, 110, 70);
  struct Case {
    TPoint Pt;
    TCursor Expected;
  } Cases[] = {{Point(10, 10), crSizeNWSE}, {Point(110, 10), crSizeNESW}, {Point(110, 70), crSizeNWSE},
               {Point(10, 70), crSizeNESW}, {Point(60, 10), crSizeNS},    {Point(60, 70), crSizeNS},
               {Point(110, 40), crSizeWE},  {Point(10, 40), crSizeWE},    {Point(60, 40), crCross}};
  for (const Case& K : Cases) EXPECT_EQ(K.Expected, R->CursorAt(K.Pt.X, K.Pt.Y)) << K.Pt.X << "," << K.Pt.Y;
}

// The corner opposite the dragged one stays put, and a target that would flip the box over it
// leaves all corners unchanged. Corner 1 may not go to (50, 90), since its opposite, corner 3, is
// at (0, 60) and corner 1 has to stay above it. A side handle uses one coordinate only: side 6
// dragged to (300, 40) just sets the bottom to 40.
TEST_F(RectangleTest, DraggingAHandleKeepsTheBoxRectangularOrIsRefused) {
  struct Case {
    const char* Name;
    int Hot;
    TPoint To;
    std::initializer_list<TMyPoint> Corners;
  } Cases[] = {
      {"corner 2 outwards", 2, Point(150, 90), {MyPoint(0, 0), MyPoint(150, 0), MyPoint(150, 90), MyPoint(0, 90)}},
      {"corner 0 inwards", 0, Point(20, 10), {MyPoint(20, 10), MyPoint(100, 10), MyPoint(100, 60), MyPoint(20, 60)}},
      {"corner 2 past the opposite corner", 2, Point(-3, 30),
       {MyPoint(0, 0), MyPoint(100, 0), MyPoint(100, 60), MyPoint(0, 60)}},
      {"corner 1 into the wrong quadrant", 1, Point(50, 90),
       {MyPoint(0, 0), MyPoint(100, 0), MyPoint(100, 60), MyPoint(0, 60)}},
      {"side 5 moves only across itself", 5, Point(130, 50),
       {MyPoint(0, 0), MyPoint(130, 0), MyPoint(130, 60), MyPoint(0, 60)}},
      {"side 6", 6, Point(300, 40), {MyPoint(0, 0), MyPoint(100, 0), MyPoint(100, 40), MyPoint(0, 40)}},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    TMyRectangle* R = Box(0, 0, 100, 60);
    Drag(*R, K.Hot, K.To);
    ExpectCorners(*R, K.Corners);
    // The centre has to be worked out again after a resize; a stale one would put later turns
    // about the wrong point.
    ExpectNear(R->GetBoundPoint(4), R->GetCenter());
  }
}

TEST_F(RectangleTest, ResizingATurnedBoxWorksInItsOwnFrame) {
  TMyRectangle* R = Box(0, 0, 100, 60);
  R->SetAngle(kPi / 2);
  ExpectCorners(*R, {MyPoint(80, -20), MyPoint(80, 80), MyPoint(20, 80), MyPoint(20, -20)});
  // Handle 5 sits at (50, 80). Dragging it 20 pixels down widens the box in its frame; the
  // sideways part of the movement runs along the side and is dropped.
  ASSERT_EQ(5, R->HotPointAt(Point(50, 80)));
  // The width grows from 100 to 120 while the far side stays at Y = -20, so the centre moves to
  // (-20 + 100) / 2 = 40. The angle must survive the resize.
  R->DragHotPoint(MyPoint(50, 80), MyPoint(70, 100));
  ExpectCorners(*R, {MyPoint(80, -20), MyPoint(80, 100), MyPoint(20, 100), MyPoint(20, -20)});
  EXPECT_NEAR(kPi / 2, R->Angle(), 1e-6);
  ExpectNear(MyPoint(50, 40), R->GetCenter());
}

TEST_F(RectangleTest, ResizePreviewDrawsTheNewOutlineOnlyWhenTheDragIsAccepted) {
  C.SetZoom(2);
  TMyRectangle* R = Box(20, 20, 120, 80);
  // Selects corner 2 for both previews below. The first target, X = 10, lies left of corner 0 at
  // device X = 20 and is refused; the second is accepted.
  ASSERT_EQ(2, R->HotPointAt(Point(120, 80)));
  Canvas().Pen().SetColor(clBlack);
  R->DrawResizePreview(Canvas(), Point(120, 80), Point(10, 30));
  EXPECT_EQ(std::vector<TColor>(200 * 200, clWhite), Pixels()) << "refused: nothing drawn";
  R->DrawResizePreview(Canvas(), Point(120, 80), Point(150, 100));
  EXPECT_EQ(clBlack, Bitmap.Pixel(150, 90));
  EXPECT_EQ(clBlack, Bitmap.Pixel(80, 100));
  EXPECT_EQ(clWhite, Bitmap.Pixel(120, 90)) << "the old corner is not part of it";
  // Still the corners from creation, in drawing units: a preview must not alter the shape.
  ExpectCorners(*R, {MyPoint(10, 10), MyPoint(60, 10), MyPoint(60, 40), MyPoint(10, 40)});
}

TEST_F(RectangleTest, XorPreviewsDrawnTwiceLeaveTheCanvasAsItWas) {
  C.SetZoom(1.5);
  TMyRectangle* R = Box(30, 40, 150, 120);
  R->SetAngle(0.4f);
  // A coloured patch under the box makes the XOR drawing run over two backgrounds, both of which
  // must come back.
  Canvas().Brush().SetColor(clAqua);
  Canvas().FillRect(Rect(60, 60, 140, 100));
  // The resize preview at the end needs a current handle.
  ASSERT_EQ(2, R->HotPointAt(MyPointToPoint(R->GetScreenPoint(2))));
  const std::vector<TColor> Before = Pixels();
  PrepareXorDotCanvas(Canvas());
  Canvas().Pen().SetStyle(TPenStyle::psSolid);
  // The check after the first call matters: a preview that draws nothing would pass the second one
  // trivially.
  const auto Twice = [&](const char* Name, auto Draw) {
    Draw();
    EXPECT_NE(Before, Pixels()) << Name << " draws something";
    Draw();
    EXPECT_EQ(Before, Pixels()) << Name;
  };
  Twice("create", [&] { R->DrawCreatePreview(Canvas(), Point(10, 10), Point(90, 70)); });
  Twice("move", [&] { R->DrawMovePreview(Canvas(), Point(50, 50), Point(57, 44)); });
  Twice("rotate", [&] { R->DrawRotatePreview(Canvas(), R->GetScreenCenter(), 0.3L); });
  Twice("resize", [&] { R->DrawResizePreview(Canvas(), Point(0, 0), Point(190, 190)); });
}

TEST_F(RectangleTest, PaintFillsTheBoxAndDrawsItsOutlineAndLabel) {
  TMyRectangle* R = Box(20, 20, 100, 80);
  R->Brush().SetColor(clRed);
  R->Pen().SetColor(clBlue);
  R->Paint(Canvas());
  EXPECT_EQ(clRed, Bitmap.Pixel(60, 50));
  EXPECT_EQ(clBlue, Bitmap.Pixel(20, 50));
  EXPECT_EQ(clBlue, Bitmap.Pixel(60, 80));
  EXPECT_EQ(clWhite, Bitmap.Pixel(60, 85));
  EXPECT_EQ(clWhite, Bitmap.Pixel(60, 100)) << "no label without text";

  R->SetInfo("HH");
  R->Paint(Canvas());
  bool Label = false;
  // Scans a stretch of the row around the box's centre X of 60, because which pixels the letters
  // cover depends on the font. The row is the bottom edge, 80, plus 10.
  for (int X = 50; X < 70; ++X) Label = Label || Bitmap.Pixel(X, 90) != clWhite;
  EXPECT_TRUE(Label) << "the label sits 10 units below the box";
}

TEST_F(RectangleTest, ContainsPointIsThePolygonOfTheCorners) {
  TMyRectangle* R = Box(20, 20, 100, 80);
  // The left and top edges belong to the box, the right and bottom ones do not: (20, 20) is
  // inside, (100, 50) and (60, 80) are outside.
  struct Case {
    TPoint Pt;
    bool Inside;
  } Cases[] = {{Point(60, 50), true}, {Point(20, 20), true}, {Point(99, 79), true},
               {Point(100, 50), false}, {Point(60, 80), false}, {Point(19, 50), false}};
  for (const Case& K : Cases) EXPECT_EQ(K.Inside, R->ContainsPoint(Canvas(), K.Pt)) << K.Pt.X << "," << K.Pt.Y;
  R->SetAngle(kPi / 4);
  EXPECT_TRUE(R->ContainsPoint(Canvas(), Point(60, 50)));
  EXPECT_FALSE(R->ContainsPoint(Canvas(), Point(22, 22))) << "a corner turned away";
}

TEST_F(RectangleTest, SizeTextGivesWidthAndHeightOnTwoLines) {
  // The sizes are the absolute differences of the two points, 254 and 127, though Y runs upwards
  // here. The expected values correspond to 96 pixels per inch: 254 / 96 = 2.65 in, or 67.20 mm.
  // Numbers are padded to nine characters, and only the first line has a space before its unit.
  struct Case {
    TUnits Unit;
    const char* Expected;
  } Cases[] = {
      {TUnits::mm, "m=    67.20 mm\rn=    33.60mm"},
      {TUnits::inch, "m=     2.65 in\rn=     1.32in"},
      {TUnits::pixel, "m=   254.00 pixel(s)\rn=   127.00pixel(s)"},
      {TUnits::m, "m=     0.07 m\rn=     0.03m"},
  };
  // This rectangle has no corners yet; the text depends on the two points passed in and the
  // control's settings.
  TMyRectangle R(&C);
  for (const Case& K : Cases) {
    C.SetTheUNIT(K.Unit);
    std::string Text;
    R.GetSizeText(Point(10, 200), Point(264, 73), Text);
    EXPECT_EQ(K.Expected, Text);
  }
  C.SetTheUNIT(TUnits::pixel);
  C.SetZoom(2);
  C.SetRatio(3);
  std::string Text;
  R.GetSizeText(Point(0, 0), Point(20, 10), Text);
  // 20 * 3 / 2 = 30 and 10 * 3 / 2 = 15.
  EXPECT_EQ("m=    30.00 pixel(s)\rn=    15.00pixel(s)", Text) << "Ratio / Zoom";
}

TEST_F(RectangleTest, AreaTextInEveryUnitIsAlsoTheInfo) {
  TMyRectangle* R = Box(0, 0, 10, 20);
  // An area converts with the square of the length factor: 200 square pixels are 200 / (96 * 96) =
  // 0.02 square inches. The larger units round to 0.00 at two decimals.
  struct Case {
    TUnits Unit;
    const char* Expected;
  } Cases[] = {
      {TUnits::pixel, "Area=   200.00pixel(s)2"}, {TUnits::mm, "Area=    14.00mm2"},
      {TUnits::cm, "Area=     0.14cm2"},          {TUnits::dm, "Area=     0.00dm2"},
      {TUnits::m, "Area=     0.00m2"},           {TUnits::inch, "Area=     0.02inch2"},
  };
  for (const Case& K : Cases) {
    C.SetTheUNIT(K.Unit);
    std::string Text;
    R->GetInfoText(Text);
    EXPECT_EQ(K.Expected, Text);
    // GetInfoText also changes the shape: it overwrites Info with the text it returns.
    EXPECT_EQ(K.Expected, R->Info());
  }
  C.SetTheUNIT(TUnits::pixel);
  C.SetRatio(2);
  R->SetAngle(kPi / 3);
  std::string Text;
  R->GetInfoText(Text);
  // 10 * 20 * 2 * 2 = 800; the turn has no effect on it.
  EXPECT_EQ("Area=   800.00pixel(s)2", Text) << "measured in the box's own frame, Ratio squared";
}

TEST_F(RectangleTest, HotPointsDrawAllEightHandlesOrOnlyTheCorners) {
  C.SetHotSize(3);
  TMyRectangle* R = Box(20, 20, 120, 80);
  const auto Drawn = [&](int X, int Y) { return Bitmap.Pixel(X, Y) == HandleColor; };
  R->DrawHotPoints(Canvas());
  EXPECT_TRUE(Drawn(20, 20));
  EXPECT_TRUE(Drawn(70, 20));
  EXPECT_TRUE(Drawn(120, 50));

  // Wipes the handles drawn so far, which would otherwise still be found below.
  SetUp();
  R->SetShowSideHot(false);
  R->DrawHotPoints(Canvas());
  EXPECT_TRUE(Drawn(120, 80));
  EXPECT_FALSE(Drawn(70, 20));
  EXPECT_FALSE(Drawn(120, 50));

  SetUp();
  R->SetInfo("x");
  C.SetHotShow(false);
  R->DrawHotPoints(Canvas());
  EXPECT_FALSE(Drawn(20, 20));
  // The label handle is centred at (70, 90), under the middle of the box, so X = 67 is its left
  // edge at a hot size of 3.
  EXPECT_EQ(clBlack, Bitmap.Pixel(67, 90)) << "the label handle is drawn whatever HotShow says";
}

TEST_F(RectangleTest, TheFactoryAndTheHistoryMakeRectangles) {
  std::unique_ptr<TMyShape> S = C.CreateShapeByClassName("TMyRectangle");
  ASSERT_NE(nullptr, S);
  EXPECT_EQ("TMyRectangle", S->ClassName());
  EXPECT_NE(nullptr, dynamic_cast<TMyRectangle*>(S.get()));

  TMyRectangle* R = Box(0, 0, 10, 10);
  C.RecordHistory({R}, "ACT_CHANGE");
  ASSERT_FALSE(C.History().empty());
  // The snapshot has to keep the shape's own class, not just the TMyShape part.
  EXPECT_NE(nullptr, dynamic_cast<TMyRectangle*>(C.History().back().Snapshot.get()));
}

}  // namespace
