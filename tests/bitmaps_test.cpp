/*
 * Checks flipping, grey scaling, brightening, contrast and rotation of bitmaps on pictures small
 * enough to work out by hand. Fill writes a grid of colours into a 24-bit bitmap, the function
 * under test runs, and Read or Pixel brings the result back for an exact comparison. RotateBitmap
 * is pinned down by a few known pixels and then serves as the reference for RotateBitmapPart. No
 * bitmap is shared between tests, so they can run in any order.
 */
#include "cad/bitmaps.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

using Pixels = std::vector<std::vector<TColor>>;  // rows of colours, top row first

// The width comes from the first row alone, so Rows needs at least one row and the others must be
// no shorter than it.
void Fill(TBitmap& Bmp, const Pixels& Rows) {
  Bmp.SetPixelFormat(TPixelFormat::pf24bit);
  Bmp.SetSize(int(Rows[0].size()), int(Rows.size()));
  for (int Y = 0; Y < Bmp.Height(); ++Y)
    for (int X = 0; X < Bmp.Width(); ++X) Bmp.SetPixel(X, Y, Rows[Y][X]);
}

Pixels Read(const TBitmap& Bmp) {
  Pixels Rows(Bmp.Height(), std::vector<TColor>(Bmp.Width()));
  for (int Y = 0; Y < Bmp.Height(); ++Y)
    for (int X = 0; X < Bmp.Width(); ++X) Rows[Y][X] = Bmp.Pixel(X, Y);
  return Rows;
}

// A single pixel with the three channel values, in blue, green, red order.
TColor Channels(int B, int G, int R) { return RGB(R, G, B); }

// 256 and -1 are the telling cases: merely cut to eight bits they would become 0 and 255, the
// opposite ends of the range.
TEST(BitmapClampByte, Bounds) {
  EXPECT_EQ(0, ClampByte(-1));
  EXPECT_EQ(0, ClampByte(INT_MIN));
  EXPECT_EQ(17, ClampByte(17));
  EXPECT_EQ(255, ClampByte(256));
  EXPECT_EQ(255, ClampByte(INT_MAX));
}

TEST(BitmapFlip, MirrorsByAxis) {
  const TColor A = clRed, B = clLime, C = clBlue, D = clWhite, E = clBlack, F = clGray;
  // Six different colours leave no symmetry, so a mirror along the wrong axis cannot pass by
  // chance.
  const Pixels Source = {{A, B, C}, {D, E, F}};
  struct Case {
    bool Horz, Vert;
    Pixels Expected;
  } Cases[] = {
      {true, false, {{C, B, A}, {F, E, D}}},
      {false, true, {{D, E, F}, {A, B, C}}},
      {true, true, {{F, E, D}, {C, B, A}}},
      {false, false, Source},
  };
  for (const Case& K : Cases) {
    TBitmap Bmp;
    Fill(Bmp, Source);
    FlipBitmap(Bmp, K.Horz, K.Vert);
    EXPECT_EQ(K.Expected, Read(Bmp)) << "horz " << K.Horz << " vert " << K.Vert;
  }
}

TEST(BitmapFlip, KeepsTransparencySettings) {
  TBitmap Bmp;
  Fill(Bmp, {{clRed, clBlue}});
  Bmp.SetTransparent(true);
  Bmp.SetTransparentColor(clBlue);
  Bmp.SetTransparentMode(TTransparentMode::tmFixed);
  // The pixels trade places while the key colour stays blue, so the see-through pixel moves from
  // the right to the left.
  FlipBitmap(Bmp, true, false);
  EXPECT_TRUE(Bmp.Transparent());
  EXPECT_EQ(TTransparentMode::tmFixed, Bmp.TransparentMode());
  EXPECT_EQ(clBlue, Bmp.TransparentColor());
  EXPECT_EQ((Pixels{{clBlue, clRed}}), Read(Bmp));
}

TEST(BitmapGrayScale, AveragesChannelsWhenEnabled) {
  TBitmap Bmp;
  // The mean is cut, not rounded: 10 + 20 + 32 = 62, and 62 / 3 gives 20. Pure red gives 255 / 3 =
  // 85.
  Fill(Bmp, {{Channels(0, 0, 255), Channels(10, 20, 32), clWhite}});
  GrayScaleBitmap(Bmp, false);
  EXPECT_EQ(Channels(0, 0, 255), Bmp.Pixel(0, 0));
  GrayScaleBitmap(Bmp, true);
  EXPECT_EQ((Pixels{{Channels(85, 85, 85), Channels(20, 20, 20), clWhite}}), Read(Bmp));
}

// Runs Adjust on a one-pixel bitmap whose three channels all hold In.
int AdjustChannel(void (*Adjust)(TBitmap&, int), int In, int Amount) {
  TBitmap Bmp;
  Fill(Bmp, {{Channels(In, In, In)}});
  Adjust(Bmp, Amount);
  // Red can stand for all three channels because they went in equal; the tests with unequal
  // channels use whole colours instead.
  return GetRValue(Bmp.Pixel(0, 0));
}

TEST(BitmapBrighten, AddsAndClamps) {
  struct Case {
    int In, Amount, Out;
  } Cases[] = {{200, 100, 255}, {50, -100, 0}, {10, 5, 15}, {90, 0, 90}, {0, INT_MAX, 255}, {255, INT_MIN, 0}};
  for (const Case& C : Cases)
    EXPECT_EQ(C.Out, AdjustChannel(BrightenBitmap, C.In, C.Amount)) << C.In << " + " << C.Amount;

  TBitmap Bmp;
  Fill(Bmp, {{Channels(10, 100, 250)}});
  BrightenBitmap(Bmp, 10);
  EXPECT_EQ(Channels(20, 110, 255), Bmp.Pixel(0, 0)) << "every channel on its own";
}

TEST(BitmapContrast, PushesAwayFromOrTowardsMidGrey) {
  // A channel moves by its distance from 127 times Amount / 255, cut to a whole number: 200 is 73
  // away, 73 * 100 / 255 = 28, giving 228. At -255 the move equals the distance, so 200 and 0 both
  // land on 127. 128 by 100 moves less than one and stays. With INT_MAX the plain product no
  // longer fits a 32-bit int, yet 0 and 255 must not wrap round.
  struct Case {
    int In, Amount, Out;
  } Cases[] = {
      {200, 100, 228}, {100, 100, 90}, {127, 100, 127}, {128, 100, 128},
      {200, 255, 255}, {100, 255, 73}, {200, -255, 127}, {0, -255, 127},
      {200, -100, 172}, {60, 0, 60},   {0, INT_MAX, 0},  {255, INT_MAX, 255},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(C.Out, AdjustChannel(ContrastBitmap, C.In, C.Amount)) << C.In << " by " << C.Amount;
}

TEST(BitmapAdjust, OtherDepthsAreConvertedTo24Bit) {
  TBitmap Bmp;
  Fill(Bmp, {{Channels(10, 20, 30), clBlack}});
  // Fill leaves the bitmap at 24 bits, so the other depth has to be set afterwards; the colours
  // must survive both conversions.
  Bmp.SetPixelFormat(TPixelFormat::pf32bit);
  BrightenBitmap(Bmp, 5);
  EXPECT_EQ(TPixelFormat::pf24bit, Bmp.PixelFormat());
  EXPECT_EQ((Pixels{{Channels(15, 25, 35), Channels(5, 5, 5)}}), Read(Bmp));
}

TEST(BitmapRotate, ZeroAngleIsTheStretchedCopy) {
  TBitmap Src;
  Fill(Src, {{clRed, clBlue}});
  // The 2 x 1 source doubles in both directions, so each source pixel becomes a 2 x 2 block and
  // opposite corners show both colours.
  const std::unique_ptr<TBitmap> R = RotateBitmap(Src, 4, 2, 0, 0, 0);
  ASSERT_EQ(4, R->Width());
  ASSERT_EQ(2, R->Height());
  EXPECT_EQ(TPixelFormat::pf24bit, R->PixelFormat());
  EXPECT_EQ(clRed, R->Pixel(0, 0));
  EXPECT_EQ(clBlue, R->Pixel(3, 1));
  EXPECT_FALSE(R->Transparent());
}

TEST(BitmapRotate, SeeThroughPixelsStaySeeThrough) {
  for (double Angle : {0.0, 0.3}) {
    SCOPED_TRACE(Angle);
    TBitmap Src;
    Fill(Src, {{clRed, clBlue}});
    Src.SetTransparent(true);
    Src.SetTransparentColor(clBlue);
    // The points 8 pixels either side of the centre stay in their own halves at 0.3 too: the
    // offset turns into about 7.6 along the picture and 2.4 across it, within its half sizes of 20
    // and 10.
    const std::unique_ptr<TBitmap> R = RotateBitmap(Src, 40, 20, Angle, 0, 0);
    EXPECT_TRUE(R->Transparent());
    EXPECT_EQ(TTransparentMode::tmFixed, R->TransparentMode());
    // Compared with the result's own key colour rather than clBlue, so the rotation may choose a
    // different key as long as the pixels use it.
    EXPECT_EQ(R->TransparentColor(), R->Pixel(R->Width() / 2 + 8, R->Height() / 2)) << "the blue half";
    EXPECT_EQ(clRed, R->Pixel(R->Width() / 2 - 8, R->Height() / 2));
  }
}

// Left half red, right half blue.
void FillHalves(TBitmap& Bmp, int W, int H) {
  Bmp.SetPixelFormat(TPixelFormat::pf24bit);
  Bmp.SetSize(W, H);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) Bmp.SetPixel(X, Y, X < W / 2 ? clRed : clBlue);
}

TEST(BitmapRotate, QuarterTurnSwapsTheSidesAndTurnsAgainstTheAngle) {
  TBitmap Src;
  FillHalves(Src, 100, 50);
  const std::unique_ptr<TBitmap> R = RotateBitmap(Src, 100, 50, kPi / 2, 0, 0);
  ASSERT_EQ(50, R->Width());
  ASSERT_EQ(100, R->Height());
  // Callers pass -Angle, so a positive angle here turns the picture counter-clockwise.
  EXPECT_EQ(clBlue, R->Pixel(25, 10));
  EXPECT_EQ(clRed, R->Pixel(25, 90));
  // The outermost corners belong to the picture too. The cosine of kPi / 2 is not exactly zero in
  // floating point, and that must not let white in at the edge.
  EXPECT_EQ(clBlue, R->Pixel(0, 0));
  EXPECT_EQ(clRed, R->Pixel(49, 99));
}

TEST(BitmapRotate, EighthTurnGrowsToTheBoundsWithWhiteCorners) {
  TBitmap Src;
  Fill(Src, {{clRed}});
  const std::unique_ptr<TBitmap> R = RotateBitmap(Src, 100, 100, kPi / 4, 0, 0);
  // 100 * (cos + sin) of an eighth turn is 141.4, cut to 141.
  ASSERT_EQ(141, R->Width());
  ASSERT_EQ(141, R->Height());
  for (auto [X, Y] : {std::pair{0, 0}, {140, 0}, {0, 140}, {140, 140}}) EXPECT_EQ(clWhite, R->Pixel(X, Y));
  EXPECT_EQ(clRed, R->Pixel(70, 70));
  // The turned square's tips touch the middle of each side, so two pixels in from the edge is
  // already red.
  EXPECT_EQ(clRed, R->Pixel(70, 2));
  EXPECT_EQ(clRed, R->Pixel(2, 70));
}

TEST(BitmapRotate, ShiftedCentreMovesThePicture) {
  TBitmap Src;
  Fill(Src, {{clRed}});
  // A half turn about a centre moved 10 pixels right leaves the picture 20 pixels to the right.
  const std::unique_ptr<TBitmap> R = RotateBitmap(Src, 40, 20, kPi, 10, 0);
  // The shift does not enlarge the bitmap: the picture now covers columns 20 to 39, what passes
  // the right edge is lost, and column 10 is left white.
  ASSERT_EQ(40, R->Width());
  ASSERT_EQ(20, R->Height());
  EXPECT_EQ(clWhite, R->Pixel(10, 10));
  EXPECT_EQ(clRed, R->Pixel(25, 10));
}

// Every pixel its own colour, so that a pixel taken from the wrong place shows.
void FillDistinct(TBitmap& Bmp, int W, int H) {
  Bmp.SetPixelFormat(TPixelFormat::pf24bit);
  Bmp.SetSize(W, H);
  // At the 7 x 5 size used below, red reaches 180 and green 160, so neither wraps and together
  // they identify X and Y.
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) Bmp.SetPixel(X, Y, RGB(X * 30 % 256, Y * 40 % 256, (X + Y) * 7 % 256));
}

TEST(BitmapRotate, APartIsThatPartOfTheWholeTurnPixelForPixel) {
  // The parts include one inside the picture, some touching or crossing its edges and a single
  // pixel. Rect(70, 70, 200, 200) overlaps only the last corner, as 64 x 64 at 1.0 is 88 pixels a
  // side.
  struct TCase {
    int W, H;
    double Angle;
    int DX;
    TRect Part;
  } Cases[] = {
      {40, 20, 0, 0, Rect(5, 3, 30, 17)},          {40, 20, 0.3, 0, Rect(0, 0, 12, 9)},
      {33, 17, kPi / 4 + 0.1, 0, Rect(10, 8, 31, 30)}, {100, 50, kPi / 2, 0, Rect(20, 40, 50, 100)},
      {21, 13, -2.0, 3, Rect(-5, -5, 10, 40)},     {64, 64, 1.0, 0, Rect(70, 70, 200, 200)},
      {57, 31, 2.7, -4, Rect(1, 1, 2, 2)},
  };
  TBitmap Src;
  FillDistinct(Src, 7, 5);
  for (const TCase& K : Cases) {
    SCOPED_TRACE(std::to_string(K.W) + " x " + std::to_string(K.H) + " at " + std::to_string(K.Angle));
    const std::unique_ptr<TBitmap> Whole = RotateBitmap(Src, K.W, K.H, K.Angle, K.DX, 0);
    const std::unique_ptr<TBitmap> Part = RotateBitmapPart(Src, K.W, K.H, K.Angle, K.DX, 0, K.Part);
    TRect Cut;
    // A part is clipped to the turned bounds, so its pixel (0, 0) is the clipped corner, not
    // K.Part's own: Rect(-5, -5, 10, 40) starts at (0, 0).
    if (!IntersectRect(Cut, K.Part, Rect(0, 0, Whole->Width(), Whole->Height()))) Cut = Rect(0, 0, 0, 0);
    ASSERT_EQ(Part->Width(), Cut.Width());
    ASSERT_EQ(Part->Height(), Cut.Height());
    for (int Y = 0; Y < Part->Height(); ++Y)
      for (int X = 0; X < Part->Width(); ++X)
        ASSERT_EQ(Part->Pixel(X, Y), Whole->Pixel(Cut.Left + X, Cut.Top + Y)) << X << ", " << Y;
  }
}

// A picture stretched to two billion pixels a side, turned: only the part asked for is made.
TEST(BitmapRotate, APartOfAHugeTurnCostsOnlyThePart) {
  TBitmap Src;
  Fill(Src, {{clRed}});
  // 2'000'000'000 * (cos 0.5 + sin 0.5) is about 2.7 billion, above INT_MAX, so the size has to
  // stop there instead of wrapping negative.
  const TSize Size = TurnedSize(2'000'000'000, 2'000'000'000, 0.5);
  EXPECT_EQ(Size.cx, INT_MAX) << "the turned bounds saturate";
  const std::unique_ptr<TBitmap> R =
      RotateBitmapPart(Src, 2'000'000'000, 2'000'000'000, 0.5, 0, 0, Rect(1'000'000'000, 1'000'000'000, 1'000'000'010, 1'000'000'010));
  ASSERT_EQ(10, R->Width());
  EXPECT_EQ(clRed, R->Pixel(5, 5));
}

TEST(BitmapRotate, DegenerateInputsGiveEmptyOrWhiteResults) {
  TBitmap Src;
  Fill(Src, {{clRed}});
  EXPECT_TRUE(RotateBitmap(Src, 10, 10, std::numeric_limits<double>::quiet_NaN(), 0, 0)->Empty());
  EXPECT_TRUE(RotateBitmap(Src, -5, 0, 1, 0, 0)->Empty());
  TBitmap Nothing;
  // An empty source still gives a bitmap of the turned size; its centre, where a picture would
  // lie, shows the white background.
  const std::unique_ptr<TBitmap> R = RotateBitmap(Nothing, 6, 4, 0.5, 0, 0);
  EXPECT_EQ(clWhite, R->Pixel(R->Width() / 2, R->Height() / 2));
}

}  // namespace
