#include "cad/bitmaps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cad/geometry.h"

namespace {

// Every routine here walks three bytes per pixel. A bitmap of another depth is converted to
// 24 bits before it is changed, and stays 24-bit afterwards.
void Ensure24Bit(TBitmap& Bmp) {
  if (Bmp.PixelFormat() != TPixelFormat::pf24bit) Bmp.SetPixelFormat(TPixelFormat::pf24bit);
}

void MirrorRowPixels(uint8_t* Row, int Width) {
  for (int I = 0, J = Width - 1; I < J; ++I, --J) std::swap_ranges(Row + 3 * I, Row + 3 * I + 3, Row + 3 * J);
}

// ChangeValue works in 64 bits so that no Amount a caller passes can overflow before the
// result is clamped to a byte.
template <typename Fn>
void ForEachChannel(TBitmap& Bmp, Fn ChangeValue) {
  Ensure24Bit(Bmp);
  const int Bytes = Bmp.Width() * 3;
  for (int Y = 0; Y < Bmp.Height(); ++Y) {
    uint8_t* Row = Bmp.ScanLine(Y);
    for (int I = 0; I < Bytes; ++I) Row[I] = uint8_t(std::clamp<int64_t>(ChangeValue(Row[I]), 0, 255));
  }
}

}  // namespace

int ClampByte(int Value) { return std::clamp(Value, 0, 255); }

// Mirrored in place: the bitmap keeps its transparency settings, including a fixed
// transparent colour, which a copy through a fresh bitmap would lose.
void FlipBitmap(TBitmap& Bmp, bool Horz, bool Vert) {
  if (!Horz && !Vert) return;
  Ensure24Bit(Bmp);
  const int W = Bmp.Width();
  const int H = Bmp.Height();
  if (Vert) {
    for (int Top = 0, Bottom = H - 1; Top < Bottom; ++Top, --Bottom)
      std::swap_ranges(Bmp.ScanLine(Top), Bmp.ScanLine(Top) + 3 * W, Bmp.ScanLine(Bottom));
  }
  if (Horz) {
    for (int Y = 0; Y < H; ++Y) MirrorRowPixels(Bmp.ScanLine(Y), W);
  }
}

void GrayScaleBitmap(TBitmap& Bmp, bool Enabled) {
  if (!Enabled) return;
  Ensure24Bit(Bmp);
  for (int Y = 0; Y < Bmp.Height(); ++Y) {
    uint8_t* Pixel = Bmp.ScanLine(Y);
    for (int X = 0; X < Bmp.Width(); ++X, Pixel += 3) {
      const uint8_t Gray = uint8_t((Pixel[0] + Pixel[1] + Pixel[2]) / 3);
      Pixel[0] = Pixel[1] = Pixel[2] = Gray;
    }
  }
}

void BrightenBitmap(TBitmap& Bmp, int Amount) {
  if (Amount == 0) return;
  ForEachChannel(Bmp, [Amount](int64_t V) { return V + Amount; });
}

void ContrastBitmap(TBitmap& Bmp, int Amount) {
  if (Amount == 0) return;
  ForEachChannel(Bmp, [Amount](int64_t V) {
    const int64_t D = std::abs(127 - V) * Amount / 255;
    return V > 127 ? V + D : V - D;
  });
}

namespace {

// Fills R with T turned by Angle about its centre shifted by (DX, DY). Each target pixel is
// mapped back to one source pixel; coordinates are doubled so that pixel centres are odd
// integers and the centre of an even-sized bitmap falls on a pixel corner. W and H come
// from the caller because a bitmap with one side 0 holds no pixels and reports 0 x 0.
void TurnInto(const TBitmap& T, int W, int H, double Angle, int DX, int DY, TBitmap& R) {
  const int64_t CX = W / 2 + int64_t(DX);
  const int64_t CY = H / 2 + int64_t(DY);
  const long double C = std::cos((long double)Angle);
  const long double S = std::sin((long double)Angle);
  const int NW = RoundToInt(std::fabs(W * C) + std::fabs(H * S));
  const int NH = RoundToInt(std::fabs(W * S) + std::fabs(H * C));
  R.SetPixelFormat(TPixelFormat::pf24bit);
  R.SetSize(NW, NH);
  const int64_t OX = (int64_t(R.Width()) - W) / 2 + CX;
  const int64_t OY = (int64_t(R.Height()) - H) / 2 + CY;
  for (int Y = 0; Y < R.Height(); ++Y) {
    uint8_t* Target = R.ScanLine(Y);
    const int64_t TY = 2 * (Y - OY) + 1;
    for (int X = 0; X < R.Width(); ++X, Target += 3) {
      const int64_t TX = 2 * (X - OX) + 1;
      const int64_t SX = (RoundToInt64(TX * C - TY * S) - 1) / 2 + CX;
      const int64_t SY = (RoundToInt64(TX * S + TY * C) - 1) / 2 + CY;
      if (SX >= 0 && SX < W && SY >= 0 && SY < H) {
        std::copy_n(T.ScanLine(int(SY)) + 3 * SX, 3, Target);
      } else {
        std::fill_n(Target, 3, uint8_t(255));
      }
    }
  }
}

}  // namespace

std::unique_ptr<TBitmap> RotateBitmap(const TBitmap& Src, int W, int H, double Angle, int DX, int DY) {
  W = std::max(W, 0);
  H = std::max(H, 0);
  TBitmap T;
  T.SetPixelFormat(TPixelFormat::pf24bit);
  T.SetSize(W, H);
  if (!T.Empty()) {
    T.Canvas().Brush().SetColor(clWhite);
    T.Canvas().FillRect(Rect(0, 0, W, H));
    T.Canvas().StretchDraw(Rect(0, 0, W, H), Src);
    T.Canvas().Flush();
  }

  auto R = std::make_unique<TBitmap>();
  if (Angle == 0) {
    R->Assign(T);
  } else {
    TurnInto(T, W, H, Angle, DX, DY, *R);
  }
  // StretchDraw has already painted Src's see-through pixels white, like the uncovered
  // corners; a fixed colour must therefore become white, or nothing would be left out.
  if (Src.TransparentMode() == TTransparentMode::tmFixed) R->SetTransparentColor(clWhite);
  R->SetTransparent(Src.Transparent());
  R->SetTransparentMode(Src.TransparentMode());
  return R;
}
