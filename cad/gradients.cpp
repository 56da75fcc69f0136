#include "cad/gradients.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <tuple>
#include <vector>

#include "cad/bitmaps.h"
#include "cad/geometry.h"

TGradientRamp MakeGradientRamp(TColor Begin, TColor End) {
  const TColor B = ColorToRGB(Begin);
  const TColor E = ColorToRGB(End);
  // Integer division truncates towards zero, so a falling channel keeps its start value a
  // little longer than a rising one.
  auto Channel = [](int From, int To, int I) { return uint8_t(From + (To - From) * I / 255); };
  TGradientRamp Ramp;
  for (int I = 0; I < 256; ++I) {
    Ramp[I] = TGradientColor{Channel(GetBValue(B), GetBValue(E), I), Channel(GetGValue(B), GetGValue(E), I),
                             Channel(GetRValue(B), GetRValue(E), I)};
  }
  return Ramp;
}

namespace {

using TRenderer = void (*)(const TGradientRamp&, TBitmap&);

void PrepareBitmap(TBitmap& Bitmap, int W, int H) {
  if (Bitmap.PixelFormat() != TPixelFormat::pf24bit) Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  Bitmap.SetSize(W, H);
}

void PutPixel(uint8_t* Row, int X, const TGradientColor& C) {
  Row[3 * X] = C.B;
  Row[3 * X + 1] = C.G;
  Row[3 * X + 2] = C.R;
}

// Every formula of the pattern styles keeps its index within 0 .. 255 for the size it is
// rendered at, so the ramp is indexed directly.
template <int W, int H, int (*Index)(int X, int Y)>
void RenderPattern(const TGradientRamp& Ramp, TBitmap& Bitmap) {
  PrepareBitmap(Bitmap, W, H);
  for (int Y = 0; Y < H; ++Y) {
    uint8_t* Row = Bitmap.ScanLine(Y);
    for (int X = 0; X < W; ++X) PutPixel(Row, X, Ramp[Index(X, Y)]);
  }
}

// Distance of a column or row from the centre line of a radial style.
int FromStart(int I) { return I; }
int FromEnd(int I) { return 180 - I; }
// Columns (rows) 180 and 181 both lie on the middle of a 362-wide axis.
int FromMiddle(int I) { return I <= 180 ? 180 - I : I - 181; }

// The largest distance, sqrt(180^2 + 181^2), rounds to 255, so the index never leaves the ramp.
template <int W, int H, int (*DistX)(int), int (*DistY)(int)>
void RenderRadial(const TGradientRamp& Ramp, TBitmap& Bitmap) {
  PrepareBitmap(Bitmap, W, H);
  std::vector<int> SquaredX(W);
  for (int X = 0; X < W; ++X) SquaredX[X] = DistX(X) * DistX(X);
  for (int Y = 0; Y < H; ++Y) {
    const int SquaredY = DistY(Y) * DistY(Y);
    uint8_t* Row = Bitmap.ScanLine(Y);
    for (int X = 0; X < W; ++X) PutPixel(Row, X, Ramp[RoundToInt(std::sqrt(double(SquaredX[X] + SquaredY)))]);
  }
}

int LinearH(int, int Y) { return Y; }
int LinearV(int X, int) { return X; }
int ReflectedH(int, int Y) { return Y <= 255 ? 255 - Y : Y - 256; }
int ReflectedV(int X, int) { return X <= 255 ? 255 - X : X - 256; }
int DiagonalLF(int X, int Y) { return Y - X + 127; }
int DiagonalLB(int X, int Y) { return X + Y; }
int DiagonalRF(int X, int Y) { return std::abs(X - Y); }
int DiagonalRB(int X, int Y) { return std::abs(X + Y - 255); }
int ArrowL(int X, int Y) { return Y <= 127 ? 255 - X - Y : Y - X; }
int ArrowR(int X, int Y) { return Y <= 127 ? X - Y + 127 : X + Y - 128; }
int ArrowU(int X, int Y) { return X <= 127 ? 255 - X - Y : X - Y; }
int ArrowD(int X, int Y) { return X <= 127 ? Y - X + 127 : X + Y - 128; }

int Diamond(int X, int Y) {
  if (Y <= 127) return X <= 127 ? 255 - X - Y : X - Y;
  return X <= 127 ? Y - X : X + Y - 255;
}

int Butterfly(int X, int Y) {
  if (Y <= 127) return X <= 127 ? X - Y + 128 : 383 - X - Y;
  return X <= 127 ? X + Y - 128 : Y - X + 128;
}

void RenderNothing(const TGradientRamp&, TBitmap&) {}

// Indexed by the ordinal of TGradientStyle.
constexpr TRenderer Renderers[] = {
    RenderRadial<362, 362, FromMiddle, FromEnd>,    // gsRadialC
    RenderRadial<362, 181, FromMiddle, FromStart>,  // gsRadialT
    RenderRadial<362, 181, FromMiddle, FromEnd>,    // gsRadialB
    RenderRadial<181, 362, FromStart, FromMiddle>,  // gsRadialL
    RenderRadial<181, 362, FromEnd, FromMiddle>,    // gsRadialR
    RenderRadial<181, 181, FromStart, FromStart>,   // gsRadialTL
    RenderRadial<181, 181, FromEnd, FromStart>,     // gsRadialTR
    RenderRadial<181, 181, FromStart, FromEnd>,     // gsRadialBL
    RenderRadial<181, 181, FromEnd, FromEnd>,       // gsRadialBR
    RenderPattern<1, 256, LinearH>,
    RenderPattern<256, 1, LinearV>,
    RenderPattern<1, 512, ReflectedH>,
    RenderPattern<512, 1, ReflectedV>,
    RenderPattern<128, 129, DiagonalLF>,
    RenderPattern<128, 129, DiagonalLB>,
    RenderPattern<256, 256, DiagonalRF>,
    RenderPattern<256, 256, DiagonalRB>,
    RenderPattern<129, 256, ArrowL>,
    RenderPattern<129, 256, ArrowR>,
    RenderPattern<256, 129, ArrowU>,
    RenderPattern<256, 129, ArrowD>,
    RenderPattern<256, 256, Diamond>,
    RenderPattern<256, 256, Butterfly>,
    RenderNothing,  // gsNone
};
static_assert(std::size(Renderers) == size_t(TGradientStyle::gsNone) + 1);

}  // namespace

void RenderGradient(TGradientStyle Style, const TGradientRamp& Ramp, TBitmap& Bitmap) {
  // A style ordinal read from a damaged record may lie beyond the table; draw nothing then.
  const size_t I = size_t(Style);
  if (I < std::size(Renderers)) Renderers[I](Ramp, Bitmap);
}

std::shared_ptr<const TBitmap> SharedGradient(TGradientStyle Style, TColor Begin, TColor End, bool FlipHorz,
                                              bool FlipVert) {
  if (size_t(Style) >= size_t(TGradientStyle::gsNone)) return nullptr;
  using TKey = std::tuple<TGradientStyle, TColor, TColor, bool, bool>;
  static std::map<TKey, std::weak_ptr<const TBitmap>> Pictures;
  const TKey Key(Style, ColorToRGB(Begin), ColorToRGB(End), FlipHorz, FlipVert);
  if (auto It = Pictures.find(Key); It != Pictures.end())
    if (std::shared_ptr<const TBitmap> Held = It->second.lock()) return Held;
  // Pictures nobody holds any more are dropped whenever the table has doubled since the last
  // sweep, which keeps it within twice the pictures in use at a constant cost per picture.
  static size_t SweepAt = 64;
  if (Pictures.size() >= SweepAt) {
    std::erase_if(Pictures, [](const auto& Entry) { return Entry.second.expired(); });
    SweepAt = std::max<size_t>(64, 2 * Pictures.size());
  }
  auto Picture = std::make_shared<TBitmap>();
  RenderGradient(Style, MakeGradientRamp(Begin, End), *Picture);
  FlipBitmap(*Picture, FlipHorz, FlipVert);
  Pictures[Key] = Picture;
  return Picture;
}
