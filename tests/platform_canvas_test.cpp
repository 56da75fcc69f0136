/*
 * Draws small figures on bitmaps through their canvas and compares the pixels read back with
 * positions and colours worked out by hand, or with a second image drawn another way. The usual
 * path is to size a bitmap for a white ground, set the pen, brush or font, draw, and then probe
 * single pixels or take the box around everything that is not white. Pen, brush, clip and an open
 * path stay on the canvas from call to call, so the order of calls inside a test matters.
 */
#include <gtest/gtest.h>

#include <climits>

#include <array>

#include <QImage>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "cad/platform/Graphics.h"

namespace {

// A bitmap whose pixels all differ from their neighbours, so that any pixel a figure
// touches twice or misses shows up in a comparison.
void FillNoise(TBitmap& B) {
  // Multiplication binds tighter than ^, so green is (X * 13) ^ (Y * 5). Pixel (1, 0) gets (7, 13,
  // 11) and pixel (0, 1) gets (3, 5, 11).
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) B.SetPixel(X, Y, RGB(X * 7 + Y * 3, X * 13 ^ Y * 5, (X + Y) * 11));
}

// Row by row, so pixel (X, Y) stands at index Y * Width + X. A comparison that fails at index 85
// of a 40 pixel wide bitmap means pixel (5, 2).
std::vector<TColor> Pixels(const TBitmap& B) {
  std::vector<TColor> P;
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) P.push_back(B.Pixel(X, Y));
  return P;
}

// The bounding box of the pixels that are not white; an empty rectangle when there are none.
TRect InkBounds(const TBitmap& B) {
  // Starts inside out so that the first ink pixel sets all four sides: on 20 x 20, ink at (3, 5)
  // alone gives (3, 5, 4, 6). Right and Bottom are one past the last ink pixel, as in the
  // rectangles passed to the canvas.
  TRect R{B.Width(), B.Height(), 0, 0};
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X)
      if (B.Pixel(X, Y) != clWhite) R = Rect(std::min(R.Left, X), std::min(R.Top, Y), std::max(R.Right, X + 1),
                                             std::max(R.Bottom, Y + 1));
  // Without ink R is still inside out, for example (20, 20, 0, 0), and is replaced by the zero
  // rectangle that callers compare with.
  return IsRectEmpty(R) ? TRect{} : R;
}

// Paints nothing itself: callers such as InkBounds rely on the pixels that SetSize makes being
// white.
void WhiteBitmap(TBitmap& B, int W, int H, TPixelFormat Format = TPixelFormat::pf24bit) {
  B.SetPixelFormat(Format);
  B.SetSize(W, H);
}

// Draw is called twice on the same canvas and must touch the same pixels both times, so it sets
// its own start point and any style it needs. Name only labels failures.
struct XorFigure {
  std::string Name;
  std::function<void(TCanvas&)> Draw;
};

const std::vector<XorFigure>& XorFigures() {
  static const std::vector<XorFigure> Figures = {
      {"line", [](TCanvas& C) { C.MoveTo(3, 4); C.LineTo(37, 29); }},
      {"filled rectangle", [](TCanvas& C) { C.Rectangle(5, 5, 30, 25); }},
      {"clear rectangle", [](TCanvas& C) { C.Brush().SetStyle(TBrushStyle::bsClear); C.Rectangle(5, 5, 30, 25); }},
      {"ellipse", [](TCanvas& C) { C.Ellipse(2, 3, 38, 28); }},
      {"polygon", [](TCanvas& C) { C.Polygon({{2, 2}, {35, 8}, {20, 28}, {6, 18}, {30, 20}}); }},
      {"dotted line", [](TCanvas& C) { C.Pen().SetStyle(TPenStyle::psDot); C.MoveTo(1, 15); C.LineTo(39, 17); }},
      {"wide polyline", [](TCanvas& C) { C.Pen().SetWidth(5); C.Polyline({{4, 4}, {30, 6}, {10, 25}, {36, 27}}); }},
      {"pie", [](TCanvas& C) { C.Pie(4, 4, 36, 28, 36, 4, 4, 28); }},
      {"bezier", [](TCanvas& C) { C.PolyBezier({{2, 28}, {10, -10}, {30, 40}, {38, 2}}); }},
      {"geometric pen path", [](TCanvas& C) {
         // SelectPen hands back the pen selected before, which is put back at the end so that the
         // figure leaves the canvas as it found it.
         const TPenHandle Old = C.SelectPen(ExtCreatePen(TPenStyle::psDash, 3, clBlue));
         C.BeginPath();
         C.Polygon({{5, 5}, {35, 10}, {15, 25}});
         C.EndPath();
         C.StrokeAndFillPath();
         C.SelectPen(Old);
       }},
  };
  return Figures;
}

class XorDrawing : public testing::TestWithParam<std::tuple<TPenMode, TPixelFormat>> {};

// Both modes undo themselves: with a pen channel of 0xFF, 0x12 becomes 0xED under xor and 0x12
// again the second time. Not-xor also inverts the result, and the second pass cancels that too. A
// blended edge pixel would not come back, which is why smoothing is switched on here and has to
// have no effect.
TEST_P(XorDrawing, DrawingAFigureTwiceRestoresEveryPixel) {
  const auto [Mode, Format] = GetParam();
  for (const XorFigure& Figure : XorFigures()) {
    // A new bitmap for each figure, because some figures leave a clear brush, a dotted pen or a
    // wide pen behind on the canvas.
    TBitmap B;
    WhiteBitmap(B, 40, 30, Format);
    FillNoise(B);
    const std::vector<TColor> Before = Pixels(B);
    TCanvas& C = B.Canvas();
    C.SetAntialiased(true);  // raster modes must ignore it
    C.Pen().SetColor(clRed);
    C.Pen().SetMode(Mode);
    C.Brush().SetColor(clLime);
    Figure.Draw(C);
    // Without this check a figure that draws nothing would pass, since the pixels would trivially
    // equal Before.
    EXPECT_NE(Pixels(B), Before) << Figure.Name << " drew nothing";
    Figure.Draw(C);
    EXPECT_EQ(Pixels(B), Before) << Figure.Name;
  }
}

// Two modes times two pixel formats give four runs, each over the whole list of figures.
INSTANTIATE_TEST_SUITE_P(PlatformCanvas, XorDrawing,
                         testing::Combine(testing::Values(TPenMode::pmXor, TPenMode::pmNotXor),
                                          testing::Values(TPixelFormat::pf24bit, TPixelFormat::pf32bit)));

TEST(PlatformCanvas, XorOnAScreenImageRestoresIt) {
  QImage Screen(30, 20, QImage::Format_RGB32);
  Screen.fill(QColor(12, 200, 77));
  // QImage shares its pixels between plain copies; copy() gives Before pixels of its own, whatever
  // is then drawn on Screen.
  const QImage Before = Screen.copy();
  TCanvas C(&Screen);
  // The pen is still the default black, so not-xor inverts what it meets: (12, 200, 77) becomes
  // (243, 55, 178).
  C.Pen().SetMode(TPenMode::pmNotXor);
  C.Brush().SetStyle(TBrushStyle::bsClear);
  C.Rectangle(2, 2, 25, 15);
  // Screen is read directly and not through the canvas, so drawing is flushed before each
  // comparison.
  C.Flush();
  EXPECT_NE(Screen, Before);
  C.Rectangle(2, 2, 25, 15);
  C.Flush();
  EXPECT_EQ(Screen, Before);
}

// On white, xor with (0, 255, 0) works channel by channel: 255 ^ 0 = 255 and 255 ^ 255 = 0, giving
// (255, 0, 255). Not-xor is the inverse of that, which on white is the pen's own colour. The
// second line uses row 7 so that it does not meet the first.
TEST(PlatformCanvas, XorInvertsAgainstThePenColour) {
  TBitmap B;
  WhiteBitmap(B, 10, 10);
  B.Canvas().Pen().SetColor(RGB(0, 255, 0));
  B.Canvas().Pen().SetMode(TPenMode::pmXor);
  B.Canvas().MoveTo(0, 5);
  B.Canvas().LineTo(10, 5);
  EXPECT_EQ(B.Pixel(3, 5), RGB(255, 0, 255));
  B.Canvas().Pen().SetMode(TPenMode::pmNotXor);
  B.Canvas().MoveTo(0, 7);
  B.Canvas().LineTo(10, 7);
  EXPECT_EQ(B.Pixel(3, 7), RGB(0, 255, 0));
}

struct PixelProbe {
  int X, Y;
  TColor Expected;
};

// Uses EXPECT, so one wrong pixel does not hide the others; What and the position tell the probes
// apart in the output.
void ExpectPixels(const TBitmap& B, const std::vector<PixelProbe>& Probes, const std::string& What) {
  for (const PixelProbe& P : Probes)
    EXPECT_EQ(B.Pixel(P.X, P.Y), P.Expected) << What << " at (" << P.X << ", " << P.Y << ")";
}

// A line from X = 2 to X = 12 covers columns 2 to 11. Leaving the end out lets joined lines share
// a corner without touching it twice, which matters in the xor modes.
TEST(PlatformCanvas, LinesLeaveOutTheirEndPixel) {
  TBitmap B;
  WhiteBitmap(B, 20, 20);
  TCanvas& C = B.Canvas();
  C.MoveTo(2, 3);
  C.LineTo(12, 3);
  C.MoveTo(4, 6);
  C.LineTo(4, 6);  // no length, no pixel
  ExpectPixels(B, {{2, 3, clBlack}, {11, 3, clBlack}, {12, 3, clWhite}, {1, 3, clWhite}, {4, 6, clWhite}}, "LineTo");
  // A line without length draws nothing but still leaves the pen position at its end.
  EXPECT_EQ(C.PenPos(), Point(4, 6));
  // The corner (10, 10) is the end of the first segment and the start of the second, so it is
  // drawn; only the end of the last segment, (10, 15), stays out.
  C.Polyline({{2, 10}, {10, 10}, {10, 15}});
  ExpectPixels(B, {{10, 10, clBlack}, {10, 14, clBlack}, {10, 15, clWhite}}, "Polyline");
}

// For (2, 3, 12, 10) the outline lies on columns 2 and 11 and rows 3 and 9, and the fill on
// columns 3 to 10 and rows 4 to 8.
TEST(PlatformCanvas, RectangleOutlinesUpToRightMinusOneAndFillsInside) {
  TBitmap B;
  WhiteBitmap(B, 20, 20);
  TCanvas& C = B.Canvas();
  C.Brush().SetColor(clRed);
  C.Rectangle(2, 3, 12, 10);
  ExpectPixels(B,
               {{2, 3, clBlack}, {11, 9, clBlack}, {11, 3, clBlack}, {2, 9, clBlack}, {12, 5, clWhite},
                {5, 10, clWhite}, {3, 4, clRed}, {10, 8, clRed}},
               "Rectangle");
  EXPECT_EQ(InkBounds(B), Rect(2, 3, 12, 10));
}

// With no outline the fill covers columns 2 to 10 and rows 3 to 8, which is 9 x 6 pixels, where
// the outlined rectangle with the same corners covers 10 x 7.
TEST(PlatformCanvas, RectangleWithoutPenFillsOnePixelLess) {
  TBitmap B;
  WhiteBitmap(B, 20, 20);
  B.Canvas().Pen().SetStyle(TPenStyle::psClear);
  B.Canvas().Brush().SetColor(clRed);
  B.Canvas().Rectangle(2, 3, 12, 10);
  EXPECT_EQ(InkBounds(B), Rect(2, 3, 11, 9));
}

// Saturated coordinates reach the ends of int; the boxes are worked out without overflow
// (the sanitizer build checks) and still cover the whole bitmap.
TEST(PlatformCanvas, BoxesFromTheEndsOfIntDrawWithoutOverflow) {
  for (const bool Round : {false, true}) {
    SCOPED_TRACE(Round ? "Ellipse" : "Rectangle");
    TBitmap B;
    WhiteBitmap(B, 20, 20);
    TCanvas& C = B.Canvas();
    C.Pen().SetStyle(TPenStyle::psClear);
    C.Brush().SetColor(clRed);
    // INT_MAX - INT_MIN does not fit in an int, so a width taken by plain subtraction would
    // overflow. The second box has its corners swapped, and the third is extreme on one side only.
    for (const auto& [X1, Y1, X2, Y2] : {std::array{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                                         std::array{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, std::array{INT_MIN, 5, 10, 15}}) {
      if (Round)
        C.Ellipse(X1, Y1, X2, Y2);
      else
        C.Rectangle(X1, Y1, X2, Y2);
    }
    C.Flush();
    if (!Round) {
      EXPECT_EQ(B.Pixel(10, 10), clRed);
    }
  }
}

// The centre is ((2 + 14) / 2, (3 + 11) / 2) = (8, 7) and must be filled, while the box corner (2,
// 3) lies outside the curve. The outline must still touch all four sides of the box.
TEST(PlatformCanvas, EllipseStaysInsideItsBox) {
  TBitmap B;
  WhiteBitmap(B, 20, 20);
  B.Canvas().Brush().SetColor(clRed);
  B.Canvas().Ellipse(2, 3, 14, 11);
  EXPECT_EQ(InkBounds(B), Rect(2, 3, 14, 11));
  EXPECT_EQ(B.Pixel(8, 7), clRed);
  EXPECT_EQ(B.Pixel(2, 3), clWhite);
}

// Counting the pixels a polygon covers compares two 8-bit bitmaps painted in different colours.
TEST(PlatformCanvas, EightBitBitmapsTellColoursApart) {
  // The two bitmaps differ in nothing but the paint colour, so a raw index byte differs exactly
  // where the polygon covered the pixel.
  TBitmap Black, Red;
  for (TBitmap* B : {&Black, &Red}) WhiteBitmap(*B, 20, 20, TPixelFormat::pf8bit);
  Black.Canvas().Pen().SetColor(clBlack);
  Black.Canvas().Brush().SetColor(clBlack);
  Red.Canvas().Pen().SetColor(clRed);
  Red.Canvas().Brush().SetColor(clRed);
  const std::vector<TPoint> Triangle = {{0, 0}, {10, 0}, {0, 10}};
  Black.Canvas().Polygon(Triangle);
  Red.Canvas().Polygon(Triangle);
  int Differ = 0;
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 20; ++X) Differ += Black.ScanLine(Y)[X] != Red.ScanLine(Y)[X];
  // The triangle's area is 50, and the grid points in it, edges included, number 11 + 10 + ... + 1
  // = 66. The limits leave room for the outline being drawn a little differently.
  EXPECT_GT(Differ, 50);
  EXPECT_LT(Differ, 80);
  EXPECT_EQ(Black.ScanLine(15)[15], Red.ScanLine(15)[15]);
}

TEST(PlatformCanvas, ClearPenOrBrushLeavesThatPartOut) {
  TBitmap B;
  WhiteBitmap(B, 20, 20);
  TCanvas& C = B.Canvas();
  C.Brush().SetStyle(TBrushStyle::bsClear);
  C.Rectangle(2, 2, 12, 12);
  EXPECT_EQ(B.Pixel(6, 6), clWhite);
  EXPECT_EQ(B.Pixel(2, 6), clBlack);
  // The brush is still clear, so from here on neither an outline nor a fill may appear, and the
  // ink must stay what the first rectangle left.
  C.Pen().SetStyle(TPenStyle::psClear);
  C.Ellipse(0, 0, 20, 20);
  C.MoveTo(0, 15);
  C.LineTo(20, 15);
  EXPECT_EQ(InkBounds(B), Rect(2, 2, 12, 12));
}

TEST(PlatformCanvas, HatchedBrushLeavesTheBackgroundBetweenItsLines) {
  TBitmap B;
  WhiteBitmap(B, 20, 20);
  B.Canvas().Brush().SetStyle(TBrushStyle::bsHorizontal);
  B.Canvas().Brush().SetColor(clBlue);
  B.Canvas().FillRect(Rect(0, 0, 20, 20));
  int Blue = 0, White = 0;
  // The condition picks the counter and the added value is 0 or 1. A pixel of some third colour
  // selects White but adds 0, so it is counted nowhere.
  for (TColor P : Pixels(B)) (P == clBlue ? Blue : White) += P == clBlue || P == clWhite;
  EXPECT_GT(Blue, 0);
  EXPECT_GT(White, Blue);
}

TEST(PlatformCanvas, WidePensAreWiderAndGeometricPensSquareTheirEnds) {
  TBitmap B;
  WhiteBitmap(B, 40, 20);
  TCanvas& C = B.Canvas();
  C.Pen().SetWidth(5);
  C.MoveTo(5, 10);
  C.LineTo(30, 10);
  EXPECT_EQ(InkBounds(B).Height(), 5);
  // The pixel is 2 left of and 2 below the start (5, 10), about 2.83 away and so outside a round
  // end of radius 2.5. A square end reaches back to 2.5 and covers it.
  EXPECT_EQ(B.Pixel(3, 12), clWhite) << "a round end does not fill the corner";

  // Passing through an empty size drops the first line's pixels, so the probes below see only the
  // second pen.
  WhiteBitmap(B, 0, 0);
  WhiteBitmap(B, 40, 20);
  C.SelectPen(ExtCreatePen(TPenStyle::psSolid, 5, clBlack));
  C.MoveTo(5, 10);
  C.LineTo(30, 10);
  EXPECT_EQ(B.Pixel(3, 12), clBlack) << "a square end reaches half the width beyond the end";
  EXPECT_EQ(B.Pixel(32, 12), clBlack);
}

// A pen handle selected with SelectPen rules until a property of Pen() is changed; then the canvas
// draws with Pen() again. The line must therefore be 1 high and blue, not 7 high and red.
TEST(PlatformCanvas, ChangingThePenDropsTheSelectedPen) {
  TBitmap B;
  WhiteBitmap(B, 40, 20);
  TCanvas& C = B.Canvas();
  const TPenHandle Old = C.SelectPen(ExtCreatePen(TPenStyle::psSolid, 7, clRed));
  // The handle returned when no pen had been selected before is marked as not valid.
  EXPECT_FALSE(Old.Valid);
  C.Pen().SetColor(clBlue);
  C.MoveTo(5, 10);
  C.LineTo(30, 10);
  EXPECT_EQ(InkBounds(B).Height(), 1);
  EXPECT_EQ(B.Pixel(10, 10), clBlue);
}

// A polygon's outline drawn directly must be the stroke of the same polygon recorded in a
// path, for every kind of pen and mode, on random polygons (repeated and collinear points,
// crossing edges, figures leaving the image). Inside a path it records the same figure.
// A smoothed line of a drawing zoomed far in runs far beyond the picture: only its part in
// the picture is stepped through, and it lies where the exact line does.
TEST(PlatformCanvas, SmoothedLinesFarBeyondThePictureDrawOnlyTheirPartInIt) {
  TBitmap B;
  WhiteBitmap(B, 60, 40, TPixelFormat::pf32bit);
  B.Canvas().SetAntialiased(true);
  // The ends are 4000000000 apart in X and in Y, more than a 32-bit int holds. The slope is
  // exactly 1 and the offset 10, so every whole X in the picture falls on a whole Y.
  B.Canvas().MoveTo(-2000000000, -1999999990);
  B.Canvas().LineTo(2000000000, 2000000010);  // through (0, 10) and (30, 40)
  B.Canvas().MoveTo(2000000000, 25);
  B.Canvas().LineTo(-2000000000, 25);
  // X stops at 29 because Y = X + 10 then reaches 39, the last row. The slanted line is only
  // required not to be white, since smoothing may blend its pixels; the level line must be fully
  // black.
  for (int X = 0; X < 30; ++X) EXPECT_NE(B.Canvas().Pixel(X, X + 10), clWhite) << X;
  for (int X = 0; X < 60; ++X) EXPECT_EQ(B.Canvas().Pixel(X, 25), clBlack) << X;
  EXPECT_EQ(B.Canvas().Pixel(30, 5), clWhite);
}

// Draws each random polygon twice on equal noise, once recorded and stroked and once by
// PolygonOutline, and asks for identical pixels. The seed is fixed so that a failing case comes
// back on the next run, and the points are printed with it.
TEST(PlatformCanvas, PolygonOutlineEqualsTheStrokedPathOfThePolygon) {
  std::mt19937 Random(21);
  std::uniform_int_distribution<int> Count(2, 9), Coord(-6, 46), Pick(0, 5);
  const std::vector<std::function<void(TCanvas&)>> Pens = {
      [](TCanvas&) {},
      [](TCanvas& C) { C.Pen().SetStyle(TPenStyle::psDot); },
      [](TCanvas& C) { C.Pen().SetWidth(3); },
      [](TCanvas& C) { C.SelectPen(ExtCreatePen(TPenStyle::psSolid, 1, clBlue)); },
      [](TCanvas& C) { C.SelectPen(ExtCreatePen(TPenStyle::psDash, 4, clBlue)); },
      [](TCanvas& C) { C.Pen().SetMode(TPenMode::pmXor); },
  };
  for (int Case = 0; Case < 300; ++Case) {
    std::vector<TPoint> Points;
    // One pick in six repeats the previous point, giving edges without length. Coordinates run
    // from -6 to 46 on a 40 pixel image, so some edges leave it.
    for (int I = Count(Random); I > 0; --I)
      Points.push_back(!Points.empty() && Pick(Random) == 0 ? Points.back() : Point(Coord(Random), Coord(Random)));
    const auto& SetPen = Pens[size_t(Case) % Pens.size()];
    TBitmap Stroked, Direct;
    for (TBitmap* B : {&Stroked, &Direct}) {
      WhiteBitmap(*B, 40, 40, TPixelFormat::pf32bit);
      FillNoise(*B);
      // Every fourth case is smoothed. With six pens taken in turn these cases have odd numbers
      // and so meet pens 1, 3 and 5 of the list: dotted, one-pixel geometric and xor. Adding or
      // moving a pen changes that pairing.
      B->Canvas().SetAntialiased(Case % 4 == 1);
      SetPen(B->Canvas());
    }
    // StrokePath leaves the brush out, so the recorded polygon yields its outline alone and can be
    // compared with PolygonOutline.
    Stroked.Canvas().BeginPath();
    Stroked.Canvas().Polygon(Points);
    Stroked.Canvas().EndPath();
    Stroked.Canvas().StrokePath();
    Direct.Canvas().PolygonOutline(Points);
    std::string Shown;
    for (const TPoint& P : Points) Shown += " " + std::to_string(P.X) + "," + std::to_string(P.Y);
    ASSERT_EQ(Pixels(Stroked), Pixels(Direct)) << "case " << Case << ", points" << Shown;
  }
  TBitmap B;
  WhiteBitmap(B, 20, 20);
  std::vector<TPoint> Recorded, Expected;
  std::vector<TPathPointType> RecordedTypes, ExpectedTypes;
  const std::vector<TPoint> Triangle = {{1, 1}, {15, 3}, {6, 12}};
  // Both recordings are read while the path is still open. The second BeginPath starts afresh, so
  // Expected holds the triangle from Polygon only, and AbortPath ends recording without drawing.
  B.Canvas().BeginPath();
  B.Canvas().PolygonOutline(Triangle);
  B.Canvas().GetPath(Recorded, RecordedTypes);
  B.Canvas().BeginPath();
  B.Canvas().Polygon(Triangle);
  B.Canvas().GetPath(Expected, ExpectedTypes);
  B.Canvas().AbortPath();
  EXPECT_EQ(Recorded, Expected);
  EXPECT_EQ(RecordedTypes, ExpectedTypes);
}

TEST(PlatformCanvas, PathsRecordInsteadOfDrawing) {
  TBitmap B;
  WhiteBitmap(B, 20, 20);
  TCanvas& C = B.Canvas();
  C.BeginPath();
  C.Rectangle(2, 2, 12, 12);
  C.MoveTo(1, 15);
  C.LineTo(15, 15);
  C.EndPath();
  EXPECT_EQ(InkBounds(B), TRect{});
  std::vector<TPoint> Points;
  std::vector<TPathPointType> Types;
  // Four points for the rectangle and two for the line. It is an ASSERT because the indexing below
  // needs all six.
  ASSERT_EQ(C.GetPath(Points, Types), 6);
  EXPECT_EQ(Points[0], Point(2, 2));
  EXPECT_EQ(Types[0], TPathPointType::ptMoveTo);
  // The rectangle does not repeat its first corner; instead its fourth point carries the close
  // flag on top of the line type.
  EXPECT_EQ(int(Types[3]), int(TPathPointType::ptLineTo) | int(TPathPointType::ptCloseFigure));
  EXPECT_EQ(Points[4], Point(1, 15));
  EXPECT_EQ(Types[4], TPathPointType::ptMoveTo);
  EXPECT_EQ(Types[5], TPathPointType::ptLineTo);
  C.StrokePath();
  // Stroking follows the rules of direct drawing: the corner at 12 is drawn at 11, and the line to
  // (15, 15) ends at 14.
  EXPECT_EQ(B.Pixel(11, 11), clBlack);
  EXPECT_EQ(B.Pixel(14, 15), clBlack);
  EXPECT_EQ(C.GetPath(Points, Types), 0) << "stroking uses the path up";
}

TEST(PlatformCanvas, FlattenPathTurnsCurvesIntoLines) {
  TBitmap B;
  WhiteBitmap(B, 50, 50);
  TCanvas& C = B.Canvas();
  C.BeginPath();
  C.PolyBezier({{0, 40}, {10, 0}, {30, 0}, {40, 40}});
  C.EndPath();
  std::vector<TPoint> Points;
  std::vector<TPathPointType> Types;
  ASSERT_EQ(C.GetPath(Points, Types), 4);
  EXPECT_EQ(Types[1], TPathPointType::ptBezierTo);
  // Before this the path is a start point and three Bezier points. Afterwards it must consist of
  // lines only, with more points than before and the same two ends.
  C.FlattenPath();
  ASSERT_GT(C.GetPath(Points, Types), 4);
  EXPECT_EQ(Points.front(), Point(0, 40));
  EXPECT_EQ(Points.back(), Point(40, 40));
  EXPECT_EQ(Types.front(), TPathPointType::ptMoveTo);
  for (size_t I = 1; I < Types.size(); ++I) EXPECT_EQ(Types[I], TPathPointType::ptLineTo);
}

// The missing edge runs from (25, 25) back to (2, 2), along Y = X. (20, 8) lies on the inner side
// of it and is filled; (8, 20) lies beyond it and stays white.
TEST(PlatformCanvas, StrokeAndFillPathFillsOpenFiguresAsIfClosed) {
  TBitmap B;
  WhiteBitmap(B, 30, 30);
  TCanvas& C = B.Canvas();
  C.Brush().SetColor(clRed);
  C.BeginPath();
  C.MoveTo(2, 2);
  C.LineTo(25, 2);
  C.LineTo(25, 25);
  C.EndPath();
  C.StrokeAndFillPath();
  EXPECT_EQ(B.Pixel(20, 8), clRed);
  EXPECT_EQ(B.Pixel(8, 20), clWhite);
}

// The box has its centre at (20, 20), the start ray passes through (40, 20) and the end ray
// through (20, 0). Running the other way round would draw the other three quarters and break the
// limits on Left and Bottom.
TEST(PlatformCanvas, ArcRunsCounterClockwiseFromStartRayToEndRay) {
  TBitmap B;
  WhiteBitmap(B, 40, 40);
  // From the ray to the right to the ray upwards: the upper right quarter only.
  B.Canvas().Arc(0, 0, 40, 40, 40, 20, 20, 0);
  const TRect Ink = InkBounds(B);
  EXPECT_GE(Ink.Left, 19);
  EXPECT_LE(Ink.Bottom, 21);
  EXPECT_GE(Ink.Right, 38);
  EXPECT_EQ(Ink.Top, 0);
}

// Previous starts at zero, so even the smallest size must have a width and a height.
TEST(PlatformCanvas, TextExtentGrowsWithTheFontSize) {
  TBitmap B;
  WhiteBitmap(B, 10, 10);
  TCanvas& C = B.Canvas();
  TSize Previous{};
  for (int Size : {6, 8, 12, 20, 36}) {
    C.Font().SetSize(Size);
    const TSize S = C.TextExtent("Hello");
    EXPECT_GT(S.cx, Previous.cx) << Size;
    EXPECT_GT(S.cy, Previous.cy) << Size;
    Previous = S;
  }
  EXPECT_EQ(C.TextExtent("").cx, 0);
}

// The canvas keeps the Qt fonts and the text sizes it made; switching between more fonts
// than it keeps, and back, must measure and draw each as a canvas that never saw the others.
TEST(PlatformCanvas, KeptFontsAndSizesFollowEveryFontChange) {
  struct TCase {
    int Height, Weight, Width;
    bool Italic, Antialiased;
    const char* Face;
  };
  const char* const Sans = "DejaVu Sans";
  // Each entry after the first differs from it in one field only, so kept fonts told apart by too
  // few fields would show up as a wrong size or wrong pixels.
  const TCase Cases[] = {{-12, 400, 0, false, false, Sans}, {-12, 400, 0, false, true, Sans},
                         {-12, 700, 0, false, false, Sans}, {-12, 400, 0, true, false, Sans},
                         {-13, 400, 0, false, false, Sans}, {16, 400, 0, false, false, Sans},
                         {-12, 400, 12, false, false, Sans}, {-12, 400, 0, false, false, "DejaVu Serif"}};
  const auto Apply = [](TCanvas& C, const TCase& K) {
    TLogFont F = C.Font().LogFont();
    F.Height = K.Height;
    F.Weight = K.Weight;
    F.Width = K.Width;
    F.Italic = K.Italic;
    F.Antialiased = K.Antialiased;
    F.FaceName = K.Face;
    C.Font().SetLogFont(F);
    C.Font().SetColor(clBlack);
  };
  // On the 32-bit format the shared canvas draws texts it drew before from its glyph masks.
  TBitmap Shared;
  WhiteBitmap(Shared, 90, 30, TPixelFormat::pf32bit);
  for (int Round = 0; Round < 3; ++Round)
    for (size_t I = 0; I < std::size(Cases); ++I) {
      // Forwards, then backwards, then every other one: kept fonts are found again and
      // dropped ones made again.
      const TCase& K = Cases[Round == 1 ? std::size(Cases) - 1 - I : Round == 2 ? (I * 3) % std::size(Cases) : I];
      TBitmap Fresh;
      WhiteBitmap(Fresh, 90, 30, TPixelFormat::pf32bit);
      Apply(Fresh.Canvas(), K);
      Apply(Shared.Canvas(), K);
      for (const char* Text : {"Wide text", "ij"})
        EXPECT_EQ(Shared.Canvas().TextExtent(Text), Fresh.Canvas().TextExtent(Text)) << Round << " " << I;
      // Shared still carries the text of the case before, so it is painted white to match the new
      // bitmap.
      Shared.Canvas().Brush().SetColor(clWhite);
      Shared.Canvas().FillRect(Rect(0, 0, 90, 30));
      Shared.Canvas().TextOut(2, 2, "Wide text");
      Fresh.Canvas().TextOut(2, 2, "Wide text");
      EXPECT_EQ(Pixels(Shared), Pixels(Fresh)) << Round << " " << I;
    }
}

TEST(PlatformCanvas, LogicalFontWidthStretchesTheText) {
  TBitmap B;
  WhiteBitmap(B, 10, 10);
  TCanvas& C = B.Canvas();
  TLogFont F = C.Font().LogFont();
  F.Height = -16;
  C.Font().SetLogFont(F);
  const int Natural = C.TextExtent("Stretch").cx;
  F.Width = 16;
  C.Font().SetLogFont(F);
  EXPECT_GT(C.TextExtent("Stretch").cx, Natural * 3 / 2);
  F.Weight = 700;
  C.Font().SetLogFont(F);
  EXPECT_TRUE(C.Font().Style().count(TFontStyle::fsBold));
}

// The ink may start up to 3 pixels right of the point, because a glyph need not begin at its
// cell's edge. TextOut also moves the pen position right by the measured width, keeping its Y.
TEST(PlatformCanvas, TextOutPutsTheCellTopLeftAtThePoint) {
  TBitmap B;
  WhiteBitmap(B, 120, 60);
  TCanvas& C = B.Canvas();
  C.Font().SetColor(clBlack);
  C.Font().SetHeight(-20);
  const TSize S = C.TextExtent("Hj");
  C.TextOut(30, 15, "Hj");
  const TRect Ink = InkBounds(B);
  EXPECT_GE(Ink.Left, 30);
  EXPECT_LE(Ink.Left, 33);
  EXPECT_GE(Ink.Top, 15);
  EXPECT_LE(Ink.Right, 30 + S.cx + 1);
  EXPECT_LE(Ink.Bottom, 15 + S.cy);
  EXPECT_EQ(C.PenPos(), Point(30 + S.cx, 15));
}

TEST(PlatformCanvas, EscapementTurnsTextCounterClockwiseAboutItsTopLeft) {
  TBitmap B;
  WhiteBitmap(B, 100, 100);
  TCanvas& C = B.Canvas();
  TLogFont F = C.Font().LogFont();
  F.Height = -16;
  // In tenths of a degree, so 900 is a quarter turn.
  F.Escapement = 900;
  C.Font().SetLogFont(F);
  // The extent is used as that of the unturned cell: after the quarter turn its height bounds the
  // ink's width, from X = 20 to the right.
  const int CellHeight = C.TextExtent("Rotated").cy;
  C.TextOut(20, 80, "Rotated");
  const TRect Ink = InkBounds(B);
  EXPECT_GT(Ink.Height(), 2 * Ink.Width());
  // The text runs upwards from the point and the cell's top now faces left.
  EXPECT_LE(Ink.Bottom, 81);
  EXPECT_LT(Ink.Top, 40);
  EXPECT_GE(Ink.Left, 19);
  EXPECT_LE(Ink.Right, 20 + CellHeight);
}

// The square from 0 to 10 holds the pixels 0 to 9 each way. Two points enclose no area and give an
// empty region.
TEST(PlatformCanvas, PolygonRegionsExcludeTheirRightAndBottomEdges) {
  const TRegion R = TRegion::FromPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, TPolyFillMode::ALTERNATE);
  const std::vector<std::tuple<int, int, bool>> Cases = {
      {0, 0, true}, {9, 9, true}, {10, 5, false}, {5, 10, false}, {-1, 5, false}, {9, 0, true}};
  for (const auto& [X, Y, In] : Cases) EXPECT_EQ(R.PtInRegion(X, Y), In) << X << ", " << Y;
  EXPECT_EQ(R.Bounds(), Rect(0, 0, 10, 10));
  EXPECT_TRUE(TRegion::FromPolygon({{0, 0}, {10, 0}}, TPolyFillMode::WINDING).Empty());
}

// The star's outline runs twice round its centre: an even count, outside under ALTERNATE, but not
// zero, so inside under WINDING. A tip is circled once and belongs to both.
TEST(PlatformCanvas, FillRulesDecideTheCentreOfAPentagram) {
  const std::vector<TPoint> Star = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  const TRegion Alternate = TRegion::FromPolygon(Star, TPolyFillMode::ALTERNATE);
  const TRegion Winding = TRegion::FromPolygon(Star, TPolyFillMode::WINDING);
  EXPECT_FALSE(Alternate.PtInRegion(50, 50));
  EXPECT_TRUE(Winding.PtInRegion(50, 50));
  EXPECT_TRUE(Alternate.PtInRegion(50, 10)) << "a point of the star";
  EXPECT_TRUE(Winding.PtInRegion(50, 10));
}

TEST(PlatformCanvas, ClipRegionsLimitDrawingAndFillRgnUsesItsOwnBrush) {
  TBitmap B;
  WhiteBitmap(B, 30, 30);
  TCanvas& C = B.Canvas();
  EXPECT_EQ(C.ClipRect(), Rect(0, 0, 30, 30));
  const TRegion Triangle = TRegion::FromPolygon({{0, 0}, {30, 0}, {0, 30}}, TPolyFillMode::WINDING);
  C.SelectClipRgn(&Triangle);
  // ClipRect gives the box around the clip, so a triangle reaching all the sides reports the full
  // bitmap although half of it is shut out.
  EXPECT_EQ(C.ClipRect(), Rect(0, 0, 30, 30));
  C.Brush().SetColor(clRed);
  C.FillRect(Rect(0, 0, 30, 30));
  EXPECT_EQ(B.Pixel(5, 5), clRed);
  EXPECT_EQ(B.Pixel(25, 25), clWhite);
  // The triangle has to go first: (22, 22) lies outside it, since 22 + 22 is more than 30, and
  // could not be painted while it was in force.
  C.SelectClipRgn(nullptr);
  C.SetClipRect(Rect(20, 20, 25, 25));
  EXPECT_EQ(C.ClipRect(), Rect(20, 20, 25, 25));
  TBrush Blue;
  Blue.SetColor(clBlue);
  C.FillRgn(TRegion::FromRect(Rect(0, 0, 30, 30)), Blue);
  EXPECT_EQ(B.Pixel(22, 22), clBlue);
  EXPECT_EQ(B.Pixel(19, 22), clWhite);
  EXPECT_EQ(B.Pixel(25, 22), clWhite);
}

TEST(PlatformCanvas, DrawSkipsTheTransparentColourAndStretchDrawScales) {
  TBitmap Src;
  WhiteBitmap(Src, 4, 4);
  Src.Canvas().Brush().SetColor(clRed);
  Src.Canvas().FillRect(Rect(0, 0, 2, 4));
  TBitmap Dest;
  WhiteBitmap(Dest, 20, 20);
  Dest.Canvas().Brush().SetColor(clBlue);
  Dest.Canvas().FillRect(Rect(0, 0, 20, 20));

  // Columns 0 and 1 of the source are red and 2 and 3 white, so the red half lets the blue ground
  // through and the white half is copied.
  Src.SetTransparent(true);  // automatic: the bottom-left pixel, red
  EXPECT_EQ(Src.TransparentColor(), clRed);
  Dest.Canvas().Draw(0, 0, Src);
  EXPECT_EQ(Dest.Pixel(1, 1), clBlue);
  EXPECT_EQ(Dest.Pixel(3, 1), clWhite);

  // Red has to be copied now. Scaling 4 pixels to 8 doubles each column: red fills columns 10 to
  // 13, white 14 to 17, and 18 is already outside.
  Src.SetTransparent(false);
  Dest.Canvas().StretchDraw(Rect(10, 10, 18, 18), Src);
  EXPECT_EQ(Dest.Pixel(13, 17), clRed);
  EXPECT_EQ(Dest.Pixel(14, 10), clWhite);
  EXPECT_EQ(Dest.Pixel(18, 10), clBlue);
}

TEST(PlatformCanvas, CopyRectCopiesAndMirrors) {
  TBitmap Src;
  WhiteBitmap(Src, 10, 10);
  Src.SetPixel(0, 0, clRed);
  TBitmap Dest;
  WhiteBitmap(Dest, 20, 20);
  Dest.Canvas().CopyRect(Rect(5, 5, 15, 15), Src.Canvas(), Rect(0, 0, 10, 10));
  EXPECT_EQ(Dest.Pixel(5, 5), clRed);
  // Left is greater than Right here, which mirrors the copy: source column 0 lands in column 9 and
  // column 9 in column 0.
  Dest.Canvas().CopyRect(Rect(10, 0, 0, 10), Src.Canvas(), Rect(0, 0, 10, 10));
  EXPECT_EQ(Dest.Pixel(9, 0), clRed);
  EXPECT_EQ(Dest.Pixel(0, 0), clWhite);
}

TEST(PlatformCanvas, PrinterCanvasIsRecognisedByIdentity) {
  TBitmap B;
  EXPECT_FALSE(B.Canvas().IsPrinter());
  EXPECT_TRUE(Printer().Canvas().IsPrinter());
  // A bitmap's canvas can be made to answer as a printer too, so IsPrinter being true does not
  // mean that it is the printer's own canvas.
  B.Canvas().SetPrinterLike(true);
  EXPECT_TRUE(B.Canvas().IsPrinter());
  Printer().Canvas().Rectangle(0, 0, 10, 10);  // an unsized page swallows drawing
}

}  // namespace
