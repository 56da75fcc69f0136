/*
 * Draws shapes and reads pixels back to check colours, pen widths, gradients, labels, text sizes,
 * handles and link point marks. Most tests draw on the fixture's own bitmap through its canvas;
 * the highlight test looks at the control's screen image instead. Canvas settings and pixels last
 * from one call to the next, so tests with several cases clear the bitmap or set the pen and brush
 * again before each. The case tables run in plain loops, and the trace or message names the row
 * that failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "test_shapes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Printer().NumColors() is global; each test that changes it puts it back.
class MonochromePrinter {
 public:
  MonochromePrinter() { Printer().SetNumColors(2); }
  // Runs however the scope is left, also after a failed ASSERT, so later tests do not see a
  // two-colour printer.
  ~MonochromePrinter() { Printer().SetNumColors(-1); }
};

// Shapes of a control drawn on a white 120 x 120 bitmap.
class ShapeDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Bitmap.SetSize(120, 120);
    Clear(clWhite);
  }
  // Leaves the canvas brush solid and in the given colour; a test that depends on another brush
  // has to set it after this call.
  void Clear(TColor Color) {
    Canvas().Brush().SetColor(Color);
    Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    Canvas().FillRect(Rect(0, 0, Bitmap.Width(), Bitmap.Height()));
  }
  TCanvas& Canvas() { return Bitmap.Canvas(); }
  TColor At(int X, int Y) { return Bitmap.Pixel(X, Y); }
  // Columns (or rows) that hold anything but white inside the given band.
  std::vector<int> InkColumns(int Top, int Bottom) {
    // The break lists each column once, in rising order, so front() and back() are the left and
    // right ends of the ink. Bottom itself is not searched.
    std::vector<int> Out;
    for (int X = 0; X < Bitmap.Width(); ++X)
      for (int Y = Top; Y < Bottom; ++Y)
        if (At(X, Y) != clWhite) {
          Out.push_back(X);
          break;
        }
    return Out;
  }
  std::vector<int> InkRows() {
    std::vector<int> Out;
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
      for (int X = 0; X < Bitmap.Width(); ++X)
        if (At(X, Y) != clWhite) {
          Out.push_back(Y);
          break;
        }
    return Out;
  }
  // The cast is unchecked and relies on the control having been made with a headless site.
  THeadlessSite& Site() { return static_cast<THeadlessSite&>(C.Site()); }

  // The shapes in the tests point to this control; those that are locals of a test body are gone
  // before the fixture's members are destroyed.
  TMyCAD C;
  TBitmap Bitmap;
};

TEST_F(ShapeDrawingTest, ApplyPenBrushCopiesTheShapesLookAndGreysItOnAMonochromePrinter) {
  TTestShape S(&C);
  S.Pen().SetColor(clRed);
  S.Pen().SetWidth(3);
  S.Pen().SetStyle(TPenStyle::psDash);
  S.Brush().SetColor(clBtnFace);
  S.Brush().SetStyle(TBrushStyle::bsClear);
  // clBtnFace is a system colour and not an RGB value, so it has to be resolved before its
  // channels can be averaged.
  const TColor Face = ColorToRGB(clBtnFace);
  // The grey is the plain mean of the three channels. Pure red gives 255 / 3 = 85, the pen colour
  // in the last row.
  const int FaceGrey = (GetRValue(Face) + GetGValue(Face) + GetBValue(Face)) / 3;
  struct Case {
    const char* Name;
    bool PrinterLike;
    bool Monochrome;
    TColor Pen, Brush;
  } Cases[] = {
      {"screen", false, false, clRed, clBtnFace},
      {"screen while the printer is monochrome", false, true, clRed, clBtnFace},
      {"colour printer", true, false, clRed, clBtnFace},
      {"monochrome printer", true, true, RGB(85, 85, 85), RGB(FaceGrey, FaceGrey, FaceGrey)},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    // Lives for one pass of the loop, so the printer is back to normal before the next row.
    std::unique_ptr<MonochromePrinter> Mono = K.Monochrome ? std::make_unique<MonochromePrinter>() : nullptr;
    Canvas().SetPrinterLike(K.PrinterLike);
    // Starts from the wrong pen mode and brush style, so the checks below pass only if
    // ApplyPenBrush sets both.
    Canvas().Pen().SetMode(TPenMode::pmXor);
    Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    S.ApplyPenBrush(Canvas());
    EXPECT_EQ(K.Pen, Canvas().Pen().Color());
    EXPECT_EQ(3, Canvas().Pen().Width());
    EXPECT_EQ(TPenStyle::psDash, Canvas().Pen().Style());
    EXPECT_EQ(TPenMode::pmCopy, Canvas().Pen().Mode());
    EXPECT_EQ(K.Brush, Canvas().Brush().Color());
    EXPECT_EQ(TBrushStyle::bsClear, Canvas().Brush().Style()) << "a clear brush stays clear";
  }
}

TEST_F(ShapeDrawingTest, GeometricPenWidthsFollowTheZoomOnlyOnThePrinter) {
  // On the screen the width is passed on as it is, even 0. On the printer it is multiplied by the
  // zoom and rounded, with a minimum of 1: 0.25 gives 1, 2.5 gives 2, 3.5 gives 4, and 3 at zoom 2
  // gives 6.
  struct Case {
    bool PrinterLike;
    double Zoom;
    int Width, Expected;
  } Cases[] = {
      {false, 2.5, 1, 1}, {false, 2, 0, 0}, {true, 0.25, 1, 1},  // rounds to 0, raised to 1
      {true, 2.5, 1, 2},                                         // ties to even
      {true, 3.5, 1, 4}, {true, 2, 3, 6},
  };
  TTestShape S(&C);
  for (const Case& K : Cases) {
    SCOPED_TRACE(std::to_string(K.Zoom) + (K.PrinterLike ? " printer" : " screen"));
    C.SetZoom(K.Zoom);
    Canvas().SetPrinterLike(K.PrinterLike);
    // SelectPen returns the pen that was selected until then. Here that empties the selection and
    // keeps the old pen; the last check of the loop puts it back and receives the new pen in
    // return.
    const TPenHandle Before = Canvas().SelectPen(TPenHandle{});
    TPenHandle OldPen, NewPen;
    S.SelectGeometricPen(Canvas(), TPenStyle::psDot, OldPen, NewPen, K.Width, clBlue);
    EXPECT_EQ(K.Expected, NewPen.Width);
    EXPECT_TRUE(NewPen.Geometric);
    EXPECT_EQ(TPenStyle::psDot, NewPen.Style);
    EXPECT_EQ(clBlue, NewPen.Color);
    EXPECT_FALSE(OldPen.Valid) << "the canvas had its own pen selected";
    EXPECT_EQ(K.Expected, Canvas().SelectPen(Before).Width) << "the new pen is the selected one";
  }
}

TEST_F(ShapeDrawingTest, PaintPolygonDrawsTheGradientOnlyUnderAClearBrush) {
  C.SetZoom(2);
  TTestShape S(&C);
  // At zoom 2 this box covers (20, 20) to (100, 80) in pixels, the same area as the polygon below,
  // which is closed by repeating its first point.
  S.SetBox(10, 10, 50, 40);
  S.SetGradientStyle(TGradientStyle::gsLinearV);  // white to black from left to right
  // No outline, so the probes close to the edge see only the filling.
  S.Pen().SetStyle(TPenStyle::psClear);
  const std::vector<TPoint> Box = {Point(20, 20), Point(100, 20), Point(100, 80), Point(20, 80), Point(20, 20)};
  S.Brush().SetColor(clRed);

  // Lime appears in neither the red fill nor the grey gradient, so a pixel that was not painted
  // stands out.
  Clear(clLime);
  S.Brush().SetStyle(TBrushStyle::bsSolid);
  S.PaintPolygon(Canvas(), Box, true);
  for (int X : {22, 60, 98}) EXPECT_EQ(clRed, At(X, 50)) << X;

  Clear(clLime);
  S.Brush().SetStyle(TBrushStyle::bsClear);
  S.PaintPolygon(Canvas(), Box, true);
  EXPECT_NE(At(25, 50), At(95, 50)) << "the gradient runs across the box";
  for (int X : {25, 60, 95}) EXPECT_NE(clLime, At(X, 50)) << X;
  for (const TPoint& Outside : {Point(18, 50), Point(101, 50), Point(60, 18), Point(60, 81)})
    EXPECT_EQ(clLime, At(Outside.X, Outside.Y)) << "clipped to the polygon at " << Outside.X << "," << Outside.Y;

  Canvas().Brush().SetColor(clRed);
  // This corner lies outside the polygon, so the fill would not show if the clip were still set.
  Canvas().FillRect(Rect(0, 0, 5, 5));
  EXPECT_EQ(clRed, At(2, 2)) << "the clip is gone afterwards";
}

TEST_F(ShapeDrawingTest, PaintPolygonStrokesTheOutlineWithASquareCappedPen) {
  TTestShape S(&C);
  S.Pen().SetWidth(4);
  S.Pen().SetColor(clBlue);
  S.ApplyPenBrush(Canvas());
  S.PaintPolygon(Canvas(), {Point(20, 20), Point(80, 20), Point(80, 60), Point(20, 60), Point(20, 20)}, false);
  EXPECT_EQ(clBlue, At(50, 20));
  // A pen 4 wide reaches 2 pixels to each side of the line, so a square corner at (20, 20) covers
  // (18, 18), where a rounded one would leave it white.
  EXPECT_EQ(clBlue, At(18, 18)) << "mitred corner";
  EXPECT_EQ(clWhite, At(50, 40)) << "not filled";
}

// Three tries share one bitmap: a single text and then several lines, both with the caption off,
// and last the caption on with both texts empty. Any ink at the end fails the test.
TEST_F(ShapeDrawingTest, NoLabelWithoutCaptionShowOrText) {
  TTestShape S(&C);
  S.SetInfoPos(MyPoint(60, 60));
  S.SetCaptionShow(false);
  S.SetInfo("abc");
  S.DrawInfo(Canvas());
  TStrings Lines;
  Lines.Add("one");
  S.SetInfo("");
  S.SetMultiInfo(Lines);
  S.DrawInfo(Canvas());
  S.SetCaptionShow(true);
  S.MultiInfo().Clear();
  S.DrawInfo(Canvas());
  EXPECT_TRUE(InkRows().empty());
}

TEST_F(ShapeDrawingTest, InfoIsCentredOnTheZoomedAnchor) {
  C.SetZoom(2);
  TTestShape S(&C);
  S.SetInfoPos(MyPoint(30, 25));
  S.SetInfo("HHHH");
  S.Paint(Canvas());
  // The anchor (30, 25) is at pixel (60, 50) at zoom 2. The rows get a wider tolerance than the
  // columns, as an H has nothing below the baseline and its ink is not centred in the line height.
  const std::vector<int> Columns = InkColumns(0, 120), Rows = InkRows();
  ASSERT_FALSE(Columns.empty());
  EXPECT_NEAR(60, (Columns.front() + Columns.back()) / 2.0, 2);
  EXPECT_NEAR(50, (Rows.front() + Rows.back()) / 2.0, 4);
}

// Lines of "I"s all start with the same glyph, so their ink is offset exactly as the lines are.
TEST_F(ShapeDrawingTest, MultiInfoLinesAreAlignedWithinTheirBlock) {
  TTestShape S(&C);
  S.SetInfoPos(MyPoint(60, 60));
  TStrings Lines;
  Lines.Add("II");
  Lines.Add("IIIIIIII");
  S.SetMultiInfo(Lines);
  TPoint Short, Long;
  S.ZoomedTextExtent(Canvas(), "II", S.Font(), 0, 1, Short);
  S.ZoomedTextExtent(Canvas(), "IIIIIIII", S.Font(), 0, 1, Long);
  // The space the short line can shift within the block. Centring takes half of it, rounded to
  // even on a tie: 13 gives 6 and 15 gives 8.
  const int Room = Long.X - Short.X;
  struct Case {
    TAlignment Alignment;
    int Offset;
  } Cases[] = {{TAlignment::taLeftJustify, 0},
               {TAlignment::taRightJustify, Room},
               {TAlignment::taCenter, int(std::nearbyint(Room / 2.0))}};
  for (const Case& K : Cases) {
    SCOPED_TRACE(int(K.Alignment));
    Clear(clWhite);
    S.SetMultiInfoAlignment(K.Alignment);
    S.DrawInfo(Canvas());
    const std::vector<int> Rows = InkRows();
    ASSERT_FALSE(Rows.empty());
    // The middle of the inked rows falls between the two lines, so each can be measured on its
    // own.
    const int Split = (Rows.front() + Rows.back()) / 2;
    const std::vector<int> First = InkColumns(0, Split), Second = InkColumns(Split, 120);
    ASSERT_FALSE(First.empty());
    ASSERT_FALSE(Second.empty());
    EXPECT_EQ(K.Offset, First.front() - Second.front());
  }
}

TEST_F(ShapeDrawingTest, ZoomedTextFollowsTheZoomOnTheScreenOnlyAndTurnsWithTheAngle) {
  TTestShape S(&C);
  S.Font().SetSize(10);
  TPoint One, Two;
  S.ZoomedTextExtent(Canvas(), "Width", S.Font(), 0, 1, One);
  S.ZoomedTextExtent(Canvas(), "Width", S.Font(), 0, 2, Two);
  EXPECT_NEAR(2.0 * One.X, Two.X, 3);
  EXPECT_NEAR(2.0 * One.Y, Two.Y, 2);

  Canvas().SetPrinterLike(true);
  // Zoom 2 on the printer has to give the same extent as zoom 1 did on the screen.
  S.ZoomedTextExtent(Canvas(), "Width", S.Font(), 0, 2, Two);
  EXPECT_EQ(One, Two) << "the printer keeps the font size";

  S.SetLogUse(true);
  S.SetLogHeight(20);
  S.ZoomedTextExtent(Canvas(), "Width", S.Font(), 0, 2, Two);
  EXPECT_NEAR(20, Two.Y, 1) << "the printer keeps the cell height too";
  // The same cell height of 20 does follow the zoom on the screen: 20 * 2 = 40.
  Canvas().SetPrinterLike(false);
  S.ZoomedTextExtent(Canvas(), "Width", S.Font(), 0, 2, Two);
  EXPECT_NEAR(40, Two.Y, 1);

  S.ZoomedTextOut(Canvas(), 10, 10, "x", S.Font(), kPi / 6, 1);
  // Escapement counts tenths of a degree anticlockwise, so a clockwise turn of pi / 6, or 30
  // degrees, is -300.
  EXPECT_EQ(-300, Canvas().Font().LogFont().Escapement) << "clockwise like the shape";
}

TEST_F(ShapeDrawingTest, HandlesBySizeStateAndLock) {
  const TColor Handle = HandleColor;
  // With a hot size of 5, a top-level shape's handle reaches 5 pixels from its centre and a group
  // member's 2. A lock wins over the tool: the handle is a grey square even when rotating, and it
  // is shown even where rotation is not allowed.
  struct Case {
    const char* Name;
    bool Member, Locked, Rotating, RotateEnable;
    int Half;        // half-width of the square; 0 for no handle
    bool Round;      // a circle: the square's corner stays white
    TColor Fill;
  } Cases[] = {
      {"top-level", false, false, false, true, 5, false, Handle},
      {"group member", true, false, false, true, 2, false, Handle},
      {"locked", false, true, false, true, 5, false, clGray},
      {"rotating", false, false, true, true, 5, true, Handle},
      {"rotating member", true, false, true, true, 2, false, Handle},
      {"rotating, not allowed", false, false, true, false, 0, false, Handle},
      {"locked, rotating, not allowed", false, true, true, false, 5, false, clGray},
  };
  C.SetHotSize(5);
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    Clear(clWhite);
    TTestShape S(&C);
    // A parent index of 0 makes the shape a group member; -1 leaves it at the top level.
    S.SetParentIndex(K.Member ? 0 : -1);
    S.SetLocked(K.Locked);
    C.SetShapeTool(K.Rotating ? TDrawTool::SpRotateSelecting : TDrawTool::SpSelecting);
    C.SetRotateEnable(K.RotateEnable);
    S.DrawHandle(Canvas(), MyPoint(50, 50));
    if (K.Half == 0) {
      EXPECT_TRUE(InkRows().empty());
      continue;
    }
    EXPECT_EQ(K.Fill, At(50, 50));
    // The outline sits exactly Half pixels from the centre and the next pixel is white, which pins
    // the size from both sides.
    EXPECT_EQ(clBlack, At(50 - K.Half, 50)) << "outline";
    EXPECT_EQ(clWhite, At(50 - K.Half - 1, 50));
    // The corner of the square tells the two forms apart, as a circle does not reach it.
    EXPECT_EQ(K.Round ? clWhite : clBlack, At(50 - K.Half, 50 - K.Half));
  }
  C.SetHotShow(false);
  Clear(clWhite);
  TTestShape(&C).DrawHandle(Canvas(), MyPoint(50, 50));
  EXPECT_TRUE(InkRows().empty()) << "HotShow off";
}

TEST_F(ShapeDrawingTest, LinkPointCrossesShowOnlyWithHotShowAndShowHotLink) {
  TTestShape S(&C);
  S.AddLinkPoint(30, 40);
  S.DrawLinkPoints(Canvas());
  // The arms run diagonally: the centre and its diagonal neighbours are blue, while the pixel two
  // above the centre stays white.
  EXPECT_EQ(clBlue, At(30, 40));
  EXPECT_EQ(clBlue, At(29, 39));
  EXPECT_EQ(clBlue, At(31, 39));
  EXPECT_EQ(clWhite, At(30, 38));
  EXPECT_EQ(clWhite, At(33, 40));
  Clear(clWhite);
  C.SetShowHotLink(false);
  S.DrawLinkPoints(Canvas());
  EXPECT_TRUE(InkRows().empty());
}

TEST_F(ShapeDrawingTest, LinkPointAtFindsPointsWithinFivePixelsRightAndBottomExcluded) {
  C.SetPageWidth(60);
  C.SetPageHeight(60);
  TTestShape* S = AddTestShape(C);
  S->AddLinkPoint(0, 0);
  S->AddLinkPoint(40, 30);
  // Around (40, 30) the hits run from 35 to 44 across and from 25 to 34 down. Positions are
  // rounded first, so 44.4 counts as 44 and hits, while 44.6 becomes 45 and misses.
  struct Case {
    float X, Y;
    int Expected;
  } Cases[] = {{40, 30, 1}, {44, 30, 1}, {45, 30, -1}, {35, 30, 1}, {34, 30, -1},
               {40, 34, 1}, {40, 35, -1}, {40, 25, 1}, {44.4f, 34.4f, 1}, {44.6f, 30, -1}};
  for (const Case& K : Cases) {
    EXPECT_EQ(K.Expected, S->LinkPointAt(MyPoint(K.X, K.Y))) << K.X << "," << K.Y;
    // The search also stores its result in the control, and a miss clears both the index and the
    // shape.
    EXPECT_EQ(K.Expected, C.HotLinkIndex());
    EXPECT_EQ(K.Expected < 0 ? nullptr : S, C.HotLinkShape());
  }
}

TEST_F(ShapeDrawingTest, TheHighlightFollowsTheMouseAndLeavesTheScreenAsItWas) {
  C.SetPageWidth(60);
  C.SetPageHeight(60);
  TTestShape* A = AddTestShape(C);
  TTestShape* B = AddTestShape(C);
  A->AddLinkPoint(40, 40);
  B->AddLinkPoint(120, 40);
  TBitmap& Screen = Site().ScreenImage();
  // Copies a strip that holds both link points with their surroundings, so the last comparison
  // finds a leftover of either highlight.
  const auto Picture = [&] {
    std::vector<TColor> P;
    for (int Y = 30; Y < 50; ++Y)
      for (int X = 30; X < 130; ++X) P.push_back(Screen.Pixel(X, Y));
    return P;
  };
  const std::vector<TColor> Before = Picture();

  EXPECT_EQ(0, A->LinkPointAt(MyPoint(41, 40)));
  // (35, 40) is within the highlight around A's point and (30, 40) is outside it, so comparing the
  // two shows whether the mark is there.
  const TColor MarkA = Screen.Pixel(35, 40);
  EXPECT_NE(Screen.Pixel(30, 40), MarkA) << "highlight drawn";
  EXPECT_FALSE(Site().Updated.empty()) << "and shown at once";
  EXPECT_EQ(0, A->LinkPointAt(MyPoint(39, 41))) << "still the same point";
  EXPECT_EQ(MarkA, Screen.Pixel(35, 40)) << "not drawn a second time";

  // The same index on another shape is another point: the highlight moves.
  EXPECT_EQ(0, B->LinkPointAt(MyPoint(120, 40)));
  EXPECT_EQ(B, C.HotLinkShape());
  EXPECT_EQ(Screen.Pixel(30, 40), Screen.Pixel(35, 40)) << "A's highlight removed";

  // (80, 40) is far from both points, so the highlight goes away and nothing replaces it.
  EXPECT_EQ(-1, B->LinkPointAt(MyPoint(80, 40)));
  EXPECT_EQ(Before, Picture());
}

TEST_F(ShapeDrawingTest, InfoHitIsTheAnchorSquareOfHotSize) {
  C.SetZoom(2);
  TTestShape S(&C);
  S.SetInfoPos(MyPoint(20, 10));
  // The anchor (20, 10) is at pixel (40, 20) at zoom 2. The square reaches 4 pixels to the left
  // and up but only 3 to the right and down: 36 and 43 hit, 35 and 44 miss.
  struct Case {
    int X, Y;
    bool Hit;
  } Cases[] = {{40, 20, true}, {36, 16, true}, {43, 23, true}, {44, 20, false}, {40, 24, false}, {35, 20, false}};
  for (const Case& K : Cases) EXPECT_EQ(K.Hit, S.InfoHit(Point(K.X, K.Y))) << K.X << "," << K.Y;
}

}  // namespace
