#pragma once
// Smoothed lines one pixel wide between integer points (pixel centres), as the raster
// engine's smoothed cosmetic pen draws them but without its per-call set-up: the line steps
// one pixel at a time along its major axis, and at each step the exact minor position shares
// one pixel's ink between the two pixels it lies between. Lines of the same points give the
// same pixels wherever they are cut, so a partial repaint matches a full one.

#include <cstdint>
#include <cstdlib>

#include "cad/platform/Types.h"

// Calls Plot(X, Y, Share) for every pixel of the line from A to B, Share the pixel's part of
// the ink out of 255. As with every line of the canvas, the end pixel is left out: the next
// line of an outline starts there, and blending it twice would darken the corner.
template <typename PlotFn>
void ForEachSmoothLinePixel(TPoint A, TPoint B, PlotFn Plot) {
  const int64_t DX = int64_t(B.X) - A.X, DY = int64_t(B.Y) - A.Y;
  const bool XMajor = std::llabs(DX) >= std::llabs(DY);
  const int64_t Major = XMajor ? DX : DY, Minor = XMajor ? DY : DX;
  const int64_t Steps = std::llabs(Major);
  if (Steps == 0) return;
  const int Step = Major > 0 ? 1 : -1;
  for (int64_t I = 0; I < Steps; ++I) {
    // The minor offset Minor * I / Steps as a whole part and a remainder, rounded down.
    const int64_t Num = Minor * I;
    int64_t Whole = Num / Steps, Rest = Num % Steps;
    if (Rest < 0) Rest += Steps, --Whole;
    const auto Share = uint32_t((Rest * 255 * 2 + Steps) / (2 * Steps));
    const int M = int((XMajor ? A.X : A.Y) + I * Step), N = int((XMajor ? A.Y : A.X) + Whole);
    if (XMajor) {
      Plot(M, N, 255 - Share);
      if (Share != 0) Plot(M, N + 1, Share);
    } else {
      Plot(N, M, 255 - Share);
      if (Share != 0) Plot(N + 1, M, Share);
    }
  }
}
