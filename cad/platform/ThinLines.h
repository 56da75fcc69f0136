#pragma once
// The pixels the raster engine lights for an aliased solid line one pixel wide between two
// integer points of the device, found by drawing lines with it and reading the pixels back.
//
// The line steps one pixel at a time along its major axis (x when |dx| >= |dy|, so
// diagonals too), always from the end with the smaller major coordinate, whichever way it
// was given. The minor coordinate runs in 16.16 fixed point: the step is the minor length
// over the major length, truncated towards zero; it starts at half a step when the minor
// coordinate grows (rounded down for a cosmetic pen, up for a square-ended one) and at zero
// when it falls, and each pixel takes the whole part. The truncated step is why a long line
// can reach its far end one pixel short of the exact line. A cosmetic pen leaves out the
// pixel at the far end; a square-ended pen of width one lights it.
//
// Checked against the engine on lines up to 16000 pixels long.

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "cad/platform/Types.h"

// The longest major length the rule above was checked for.
constexpr int MaxThinLineLength = 16000;

// Calls Pixel(X, Y) for every pixel of the line from From to To (From != To).
template <typename PixelFn>
void ForEachThinLinePixel(TPoint From, TPoint To, bool SquareEnds, PixelFn Pixel) {
  const bool XMajor = std::abs(To.X - From.X) >= std::abs(To.Y - From.Y);
  if (XMajor ? To.X < From.X : To.Y < From.Y) std::swap(From, To);
  const int64_t Length = XMajor ? To.X - From.X : To.Y - From.Y;
  const int64_t Minor = XMajor ? To.Y - From.Y : To.X - From.X;
  constexpr int64_t One = 1 << 16;
  const int64_t Step = Minor >= 0 ? Minor * One / Length : -(-Minor * One / Length);
  int64_t At = Minor < 0 ? 0 : SquareEnds ? (Step + 1) / 2 : Step / 2;
  const int64_t Count = SquareEnds ? Length + 1 : Length;
  for (int64_t K = 0; K < Count; ++K, At += Step) {
    const int Offset = int(At >> 16);
    if (XMajor)
      Pixel(From.X + int(K), From.Y + Offset);
    else
      Pixel(From.X + Offset, From.Y + int(K));
  }
}
