#include "cad/bitmaps.h"

#include <algorithm>
#include <climits>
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

// RotateBitmap works in two steps: Src stretched to W x H (T), then T turned by Angle about
// its centre shifted by (DX, DY) into the bounds of the turned box (R). Each pixel of R is
// mapped back to one pixel of T; coordinates are doubled so that pixel centres are odd
// integers and the centre of an even-sized bitmap falls on a pixel corner. Only the part of
// R asked for is made, and only the part of T that it maps back to: a shape zoomed far in
// would otherwise need bitmaps of its whole zoomed size.
struct TTurn {
  int W, H;
  long double C, S;
  int64_t CX, CY, OX, OY;
  TSize Size;  // of R

  TTurn(int W_, int H_, double Angle, int DX, int DY) : W(W_), H(H_) {
    C = Angle == 0 ? 1 : std::cos((long double)Angle);
    S = Angle == 0 ? 0 : std::sin((long double)Angle);
    CX = W / 2 + int64_t(DX);
    CY = H / 2 + int64_t(DY);
    Size = Angle == 0 ? TSize{W, H}
                      : TSize{RoundToInt(std::fabs(W * C) + std::fabs(H * S)), RoundToInt(std::fabs(W * S) + std::fabs(H * C))};
    OX = (int64_t(Size.cx) - W) / 2 + CX;
    OY = (int64_t(Size.cy) - H) / 2 + CY;
  }
  // The pixel of T that pixel (X, Y) of R shows.
  void Source(int64_t X, int64_t Y, int64_t& SX, int64_t& SY) const {
    const int64_t TX = 2 * (X - OX) + 1, TY = 2 * (Y - OY) + 1;
    SX = (RoundToInt64(TX * C - TY * S) - 1) / 2 + CX;
    SY = (RoundToInt64(TX * S + TY * C) - 1) / 2 + CY;
  }
  // The part of T that Part of R maps back to: the mapping is affine before rounding, so the
  // corners bound it, and one pixel more either way covers the rounding.
  TRect SourceOf(const TRect& Part) const {
    if (IsRectEmpty(Part)) return Rect(0, 0, 0, 0);
    if (S == 0 && C == 1) return Part;
    int64_t L = INT64_MAX, T = INT64_MAX, Rt = INT64_MIN, B = INT64_MIN;
    for (const int64_t X : {int64_t(Part.Left), int64_t(Part.Right) - 1})
      for (const int64_t Y : {int64_t(Part.Top), int64_t(Part.Bottom) - 1}) {
        int64_t SX, SY;
        Source(X, Y, SX, SY);
        L = std::min(L, SX), Rt = std::max(Rt, SX), T = std::min(T, SY), B = std::max(B, SY);
      }
    return Rect(int(std::clamp<int64_t>(L - 1, 0, W)), int(std::clamp<int64_t>(T - 1, 0, H)),
                int(std::clamp<int64_t>(Rt + 2, 0, W)), int(std::clamp<int64_t>(B + 2, 0, H)));
  }
};

// Window of Src stretched to W x H: the same pixels as that part of the whole stretch. Only
// the part of Src under the window is handed to the engine, which draws nothing into a
// target rectangle millions of pixels wide.
void StretchPart(const TBitmap& Src, int W, int H, const TRect& Window, TBitmap& T) {
  T.SetPixelFormat(TPixelFormat::pf24bit);
  T.SetSize(Window.Width(), Window.Height());
  if (T.Empty()) return;
  T.Canvas().Brush().SetColor(clWhite);
  T.Canvas().FillRect(Rect(0, 0, Window.Width(), Window.Height()));
  const double KX = double(Src.Width()) / W, KY = double(Src.Height()) / H;
  T.Canvas().StretchDrawPart(Rect(0, 0, Window.Width(), Window.Height()), Src, Window.Left * KX, Window.Top * KY,
                             Window.Width() * KX, Window.Height() * KY);
  T.Canvas().Flush();
}

// Fills R (Part of the turned picture) from Window of T; uncovered pixels are white.
void TurnInto(const TTurn& Turn, const TBitmap& T, const TRect& Window, const TRect& Part, TBitmap& R) {
  R.SetPixelFormat(TPixelFormat::pf24bit);
  R.SetSize(Part.Width(), Part.Height());
  for (int Y = 0; Y < R.Height(); ++Y) {
    uint8_t* Target = R.ScanLine(Y);
    for (int X = 0; X < R.Width(); ++X, Target += 3) {
      int64_t SX, SY;
      Turn.Source(int64_t(Part.Left) + X, int64_t(Part.Top) + Y, SX, SY);
      if (SX >= Window.Left && SX < Window.Right && SY >= Window.Top && SY < Window.Bottom) {
        std::copy_n(T.ScanLine(int(SY - Window.Top)) + 3 * (SX - Window.Left), 3, Target);
      } else {
        std::fill_n(Target, 3, uint8_t(255));
      }
    }
  }
}

}  // namespace

TSize TurnedSize(int W, int H, double Angle) { return TTurn(std::max(W, 0), std::max(H, 0), Angle, 0, 0).Size; }

std::unique_ptr<TBitmap> RotateBitmap(const TBitmap& Src, int W, int H, double Angle, int DX, int DY) {
  const TSize Size = TurnedSize(W, H, Angle);
  return RotateBitmapPart(Src, W, H, Angle, DX, DY, Rect(0, 0, Size.cx, Size.cy));
}

std::unique_ptr<TBitmap> RotateBitmapPart(const TBitmap& Src, int W, int H, double Angle, int DX, int DY,
                                          const TRect& Part) {
  const TTurn Turn(std::max(W, 0), std::max(H, 0), Angle, DX, DY);
  TRect Shown;
  if (!IntersectRect(Shown, Part, Rect(0, 0, Turn.Size.cx, Turn.Size.cy))) Shown = Rect(0, 0, 0, 0);
  const TRect Window = Turn.SourceOf(Shown);
  TBitmap T;
  if (!IsRectEmpty(Window)) StretchPart(Src, Turn.W, Turn.H, Window, T);
  auto R = std::make_unique<TBitmap>();
  if (Angle == 0) {
    R->Assign(T);
  } else {
    TurnInto(Turn, T, Window, Shown, *R);
  }
  // StretchDraw has already painted Src's see-through pixels white, like the uncovered
  // corners; a fixed colour must therefore become white, or nothing would be left out.
  if (Src.TransparentMode() == TTransparentMode::tmFixed) R->SetTransparentColor(clWhite);
  R->SetTransparent(Src.Transparent());
  R->SetTransparentMode(Src.TransparentMode());
  return R;
}

TShownPicture RotateBitmapShown(const TCanvas& Canvas, const std::vector<TPoint>& Outline, const TPoint& At,
                                const TBitmap& Src, int W, int H, double Angle) {
  if (Outline.empty()) return {};
  TRect Box = Rect(Outline[0].X, Outline[0].Y, Outline[0].X, Outline[0].Y);
  for (const TPoint& P : Outline)
    Box = Rect(std::min(Box.Left, P.X), std::min(Box.Top, P.Y), std::max(Box.Right, P.X), std::max(Box.Bottom, P.Y));
  // The outline's last column and row are pixels of it too.
  Box.Right = int(std::min<int64_t>(int64_t(Box.Right) + 1, INT_MAX));
  Box.Bottom = int(std::min<int64_t>(int64_t(Box.Bottom) + 1, INT_MAX));
  TRect Visible;
  if (!IntersectRect(Visible, Box, Canvas.ShownRect())) return {};
  // In the picture's coordinates, cut to its size: the values then fit an int again.
  const TSize Size = TurnedSize(W, H, Angle);
  const auto Cut = [](int64_t V, int Size) { return int(std::clamp<int64_t>(V, 0, Size)); };
  const TRect Part = Rect(Cut(int64_t(Visible.Left) - At.X, Size.cx), Cut(int64_t(Visible.Top) - At.Y, Size.cy),
                          Cut(int64_t(Visible.Right) - At.X, Size.cx), Cut(int64_t(Visible.Bottom) - At.Y, Size.cy));
  if (IsRectEmpty(Part)) return {};
  return {int(int64_t(At.X) + Part.Left), int(int64_t(At.Y) + Part.Top), RotateBitmapPart(Src, W, H, Angle, 0, 0, Part)};
}
