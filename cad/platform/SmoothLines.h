#pragma once
// Smoothed lines one pixel wide between integer points (pixel centres), as the raster
// engine's smoothed cosmetic pen draws them but without its per-call set-up: the line steps
// one pixel at a time along its major axis, and at each step the exact minor position shares
// one pixel's ink between the two pixels it lies between. Lines of the same points give the
// same pixels wherever they are cut, so a partial repaint matches a full one.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "cad/platform/Types.h"

// Calls Plot(X, Y, Share) for the pixels of the line from A to B whose major coordinate lies
// in the box Left <= x <= Right, Top <= y <= Bottom (pixels outside it on the minor axis are
// still passed), Share the pixel's part of the ink out of 255. As with every line of the
// canvas, the end pixel is left out: the next line of an outline starts there, and blending
// it twice would darken the corner.
template <typename PlotFn>
void ForEachSmoothLinePixel(TPoint A, TPoint B, const TRect& Box, PlotFn Plot) {
  const int64_t DX = int64_t(B.X) - A.X, DY = int64_t(B.Y) - A.Y;
  const bool XMajor = std::llabs(DX) >= std::llabs(DY);
  const int64_t Major = XMajor ? DX : DY, Minor = XMajor ? DY : DX;
  const int64_t Steps = std::llabs(Major);
  if (Steps == 0) return;
  const int64_t Start = XMajor ? A.X : A.Y, Across = XMajor ? A.Y : A.X;
  const int64_t Lo = XMajor ? Box.Left : Box.Top, Hi = XMajor ? Box.Right : Box.Bottom;
  const int Step = Major > 0 ? 1 : -1;
  // Only the steps whose major coordinate lies in the box: a line of a zoomed-in drawing
  // may run far beyond it.
  const int64_t From = std::max<int64_t>(0, Step > 0 ? Lo - Start : Start - Hi);
  const int64_t To = std::min<int64_t>(Steps, (Step > 0 ? Hi - Start : Start - Lo) + 1);
  for (int64_t I = From; I < To; ++I) {
    // The minor offset Minor * I / Steps as a whole part and a remainder, rounded down; both
    // factors are below 2^33, so the product fits in 128 bits but not always in 64.
    const __int128 Num = static_cast<__int128>(Minor) * I;
    int64_t Whole = int64_t(Num / Steps), Rest = int64_t(Num % Steps);
    if (Rest < 0) Rest += Steps, --Whole;
    const auto Share = uint32_t((static_cast<__int128>(Rest) * 510 + Steps) / (2 * Steps));
    const int M = int(Start + I * Step), N = int(Across + Whole);
    if (XMajor) {
      Plot(M, N, 255 - Share);
      if (Share != 0) Plot(M, N + 1, Share);
    } else {
      Plot(N, M, 255 - Share);
      if (Share != 0) Plot(N + 1, M, Share);
    }
  }
}
