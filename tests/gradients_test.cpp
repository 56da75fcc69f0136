/*
 * Checks the two halves of gradient drawing: building a 256-entry colour ramp from two colours,
 * and filling a bitmap by picking a ramp entry for each pixel. Most rendering tests use a
 * black-to-white ramp, which turns each pixel into a readout of the entry chosen for it. The style
 * table pairs each style with the bitmap size it imposes and a few pixels with their expected
 * entries. Colour order, pixel depth and styles that draw nothing have tests of their own.
 */
#include "cad/gradients.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GS = TGradientStyle;

// With a black-to-white ramp entry i is grey level i, so a pixel's byte is its ramp index.
int IndexAt(const TBitmap& Bmp, int X, int Y) {
  // Steps three bytes per pixel, so the bitmap must be 24-bit and the coordinates inside it. A
  // pixel that isn't grey fails the test, but its first byte is still returned.
  const uint8_t* P = Bmp.ScanLine(Y) + 3 * X;
  EXPECT_TRUE(P[0] == P[1] && P[1] == P[2]) << "pixel (" << X << ", " << Y << ") is not grey";
  return P[0];
}

// Each channel goes from its start by the difference times I / 255, with the product divided as an
// integer. For blue falling from 200 to 0, entry 1 subtracts 200 / 255 = 0 and entry 2 subtracts
// 400 / 255 = 1, giving 199. Entry 255 lands exactly on the end colour. The expected triples are
// written blue, green, red.
TEST(GradientRamp, EndsAreTheColoursAndDivisionTruncates) {
  const TGradientRamp Falling = MakeGradientRamp(clWhite, clBlack);
  for (int I : {0, 1, 128, 254, 255}) EXPECT_EQ(uint8_t(255 - I), Falling[I].G) << I;

  const TGradientRamp Blue = MakeGradientRamp(RGB(0, 0, 200), clBlack);
  EXPECT_EQ((TGradientColor{200, 0, 0}), Blue[0]);
  EXPECT_EQ((TGradientColor{200, 0, 0}), Blue[1]) << "200 - 200 * 1 / 255 truncates to 200";
  EXPECT_EQ((TGradientColor{199, 0, 0}), Blue[2]);
  EXPECT_EQ((TGradientColor{0, 0, 0}), Blue[255]);

  const TGradientRamp Mixed = MakeGradientRamp(RGB(10, 20, 30), RGB(250, 120, 0));
  EXPECT_EQ((TGradientColor{30, 20, 10}), Mixed[0]);
  EXPECT_EQ((TGradientColor{0, 120, 250}), Mixed[255]);
}

// A system colour has to be turned into real RGB before its channels are split. Equal ends make a
// constant ramp, so entry 200 must match entry 0.
TEST(GradientRamp, SystemColoursAreResolved) {
  const TColor Face = ColorToRGB(clBtnFace);
  const TGradientRamp Ramp = MakeGradientRamp(clBtnFace, clBtnFace);
  const TGradientColor Expected{GetBValue(Face), GetGValue(Face), GetRValue(Face)};
  EXPECT_EQ(Expected, Ramp[0]);
  EXPECT_EQ(Expected, Ramp[200]);
}

struct Probe {
  int X, Y, Index;
};

// W and H are the size that the style gives the bitmap, not one the test asks for.
struct StyleCase {
  const char* Name;
  GS Style;
  int W, H;
  // Radial entries are distances from the centre, rounded: in RadialTL, (3, 4) gives 5 and (180,
  // 180) gives 254.56, so 255. DiagonalLB is X + Y, so its far corner is 127 + 128 = 255, the last
  // entry.
  std::vector<Probe> Probes;
};

// Probes sit on the centres, the corners and the seams between a style's halves.
const StyleCase kStyles[] = {
    {"RadialC", GS::gsRadialC, 362, 362,
     {{180, 180, 0}, {181, 180, 0}, {181, 181, 1}, {0, 0, 255}, {0, 361, 255}, {361, 0, 255}}},
    {"RadialT", GS::gsRadialT, 362, 181, {{180, 0, 0}, {181, 10, 10}, {361, 0, 180}, {0, 180, 255}}},
    {"RadialB", GS::gsRadialB, 362, 181, {{180, 180, 0}, {181, 0, 180}, {0, 0, 255}}},
    {"RadialL", GS::gsRadialL, 181, 362, {{0, 180, 0}, {0, 181, 0}, {10, 361, 180}, {180, 0, 255}}},
    {"RadialR", GS::gsRadialR, 181, 362, {{180, 180, 0}, {0, 180, 180}, {0, 0, 255}}},
    {"RadialTL", GS::gsRadialTL, 181, 181, {{0, 0, 0}, {3, 4, 5}, {180, 180, 255}}},
    {"RadialTR", GS::gsRadialTR, 181, 181, {{180, 0, 0}, {177, 4, 5}, {0, 180, 255}}},
    {"RadialBL", GS::gsRadialBL, 181, 181, {{0, 180, 0}, {3, 176, 5}, {180, 0, 255}}},
    {"RadialBR", GS::gsRadialBR, 181, 181, {{180, 180, 0}, {177, 176, 5}, {0, 0, 255}}},
    {"LinearH", GS::gsLinearH, 1, 256, {{0, 0, 0}, {0, 100, 100}, {0, 255, 255}}},
    {"LinearV", GS::gsLinearV, 256, 1, {{0, 0, 0}, {100, 0, 100}, {255, 0, 255}}},
    {"ReflectedH", GS::gsReflectedH, 1, 512, {{0, 0, 255}, {0, 255, 0}, {0, 256, 0}, {0, 511, 255}}},
    {"ReflectedV", GS::gsReflectedV, 512, 1, {{0, 0, 255}, {255, 0, 0}, {256, 0, 0}, {511, 0, 255}}},
    {"DiagonalLF", GS::gsDiagonalLF, 128, 129, {{127, 0, 0}, {0, 0, 127}, {0, 128, 255}}},
    {"DiagonalLB", GS::gsDiagonalLB, 128, 129, {{0, 0, 0}, {127, 0, 127}, {127, 128, 255}}},
    {"DiagonalRF", GS::gsDiagonalRF, 256, 256, {{10, 10, 0}, {255, 0, 255}, {0, 255, 255}}},
    {"DiagonalRB", GS::gsDiagonalRB, 256, 256, {{0, 255, 0}, {0, 0, 255}, {255, 255, 255}}},
    {"ArrowL", GS::gsArrowL, 129, 256,
     {{0, 0, 255}, {128, 127, 0}, {128, 128, 0}, {0, 127, 128}, {0, 128, 128}, {0, 255, 255}}},
    {"ArrowR", GS::gsArrowR, 129, 256, {{0, 127, 0}, {0, 128, 0}, {128, 0, 255}, {128, 255, 255}}},
    {"ArrowU", GS::gsArrowU, 256, 129, {{0, 0, 255}, {127, 128, 0}, {128, 128, 0}, {255, 0, 255}}},
    {"ArrowD", GS::gsArrowD, 256, 129, {{127, 0, 0}, {128, 0, 0}, {0, 128, 255}, {255, 128, 255}}},
    {"Diamond", GS::gsDiamond, 256, 256,
     {{127, 127, 1}, {128, 128, 1}, {0, 0, 255}, {255, 255, 255}, {128, 0, 128}, {0, 128, 128}}},
    {"Butterfly", GS::gsButterfly, 256, 256,
     {{127, 0, 255}, {128, 0, 255}, {0, 128, 0}, {0, 0, 128}, {255, 255, 128}}},
};

TEST(GradientRender, EveryStyleHasItsSizeAndPattern) {
  const TGradientRamp Ramp = MakeGradientRamp(clBlack, clWhite);
  for (const StyleCase& C : kStyles) {
    SCOPED_TRACE(C.Name);
    TBitmap Bmp;
    // A size that no style uses, so the checks below pass only if rendering resizes the bitmap.
    Bmp.SetSize(3, 3);
    RenderGradient(C.Style, Ramp, Bmp);
    // The size checks are fatal because the probes read scan lines directly, and a smaller bitmap
    // would send them out of bounds. A failure here also ends the test for the styles after it.
    ASSERT_EQ(C.W, Bmp.Width());
    ASSERT_EQ(C.H, Bmp.Height());
    EXPECT_EQ(TPixelFormat::pf24bit, Bmp.PixelFormat());
    for (const Probe& P : C.Probes) EXPECT_EQ(P.Index, IndexAt(Bmp, P.X, P.Y)) << "(" << P.X << ", " << P.Y << ")";
  }
}

TEST(GradientRender, PixelsHoldBlueGreenRedBytes) {
  TBitmap Bmp;
  // Equal ends give every pixel the same colour, so column 77 is as good as any other. Three
  // different channel values reveal a swapped order, which grey pixels can't.
  RenderGradient(GS::gsLinearV, MakeGradientRamp(RGB(10, 20, 30), RGB(10, 20, 30)), Bmp);
  const uint8_t* P = Bmp.ScanLine(0) + 3 * 77;
  EXPECT_EQ(30, P[0]);
  EXPECT_EQ(20, P[1]);
  EXPECT_EQ(10, P[2]);
}

TEST(GradientRender, OtherDepthsBecome24Bit) {
  TBitmap Bmp;
  Bmp.SetPixelFormat(TPixelFormat::pf8bit);
  RenderGradient(GS::gsDiamond, MakeGradientRamp(clBlack, clWhite), Bmp);
  EXPECT_EQ(TPixelFormat::pf24bit, Bmp.PixelFormat());
  EXPECT_EQ(128, IndexAt(Bmp, 128, 0));
}

TEST(GradientRender, NoneAndUnknownStylesLeaveTheBitmapAlone) {
  const TGradientRamp Ramp = MakeGradientRamp(clBlack, clWhite);
  TBitmap Bmp;
  // Draws a known picture first. Had either later call painted, its red would fail the grey check
  // in IndexAt, and a resize would fail the size checks.
  RenderGradient(GS::gsRadialC, Ramp, Bmp);
  RenderGradient(GS::gsNone, MakeGradientRamp(clRed, clRed), Bmp);
  RenderGradient(TGradientStyle(200), MakeGradientRamp(clRed, clRed), Bmp);
  ASSERT_EQ(362, Bmp.Width());
  ASSERT_EQ(362, Bmp.Height());
  EXPECT_EQ(0, IndexAt(Bmp, 180, 180));
  EXPECT_EQ(255, IndexAt(Bmp, 0, 0));
}

}  // namespace
