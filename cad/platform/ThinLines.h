#pragma once
// The pixels the raster engine lights for aliased solid lines and closed outlines one pixel
// wide between integer points of the device, found by drawing with it and reading the
// pixels back.
//
// A line steps one pixel at a time along its major axis (x when |dx| >= |dy|, so
// diagonals too), always from the end with the smaller major coordinate (its near end),
// whichever way it was given. The minor coordinate runs in 16.16 fixed point: the step is
// the minor length over the major length, truncated towards zero; it starts at half a step
// when the minor coordinate grows (rounded down for a cosmetic pen, up for a square-ended
// one) and at zero when it falls, and each pixel takes the whole part. The truncated step
// is why a long line can reach its far end one pixel short of the exact line. A cosmetic
// pen leaves out the pixel at the far end; a square-ended pen of width one lights it.
//
// A closed outline has no ends, so both pens light the same pixels: see
// ForEachThinOutlinePixel.
//
// Checked against the engine on lines up to 16000 pixels long and on many thousands of
// random outlines.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "cad/platform/Types.h"

// The longest major length the rules here were checked for.
constexpr int MaxThinLineLength = 16000;

// The pixels of the line from From to To (From != To) in the engine's stepping order: pixel
// K is K major steps from the near end (K may lie outside 0..Length).
class TThinRun {
 public:
  // RoundUp starts a growing minor coordinate at half a step rounded up (a square end).
  TThinRun(TPoint From, TPoint To, bool RoundUp)
      : FXMajor(std::abs(To.X - From.X) >= std::abs(To.Y - From.Y)),
        FReversed(FXMajor ? To.X < From.X : To.Y < From.Y) {
    if (FReversed) std::swap(From, To);
    FFrom = From;
    FLength = FXMajor ? To.X - From.X : To.Y - From.Y;
    const int64_t Minor = FXMajor ? To.Y - From.Y : To.X - From.X;
    FStep = Minor >= 0 ? Minor * One / FLength : -(-Minor * One / FLength);
    FAt = Minor < 0 ? 0 : RoundUp ? (FStep + 1) / 2 : FStep / 2;
  }
  TPoint Pixel(int64_t K) const {
    const int Offset = int((FAt + K * FStep) >> 16);
    return FXMajor ? Point(FFrom.X + int(K), FFrom.Y + Offset) : Point(FFrom.X + Offset, FFrom.Y + int(K));
  }
  int64_t Length() const { return FLength; }
  bool XMajor() const { return FXMajor; }
  // Given from its far end to its near end.
  bool Reversed() const { return FReversed; }
  // Less than a quarter pixel across per step.
  bool NearlyLevel() const { return std::abs(FStep) < One / 4; }

 private:
  static constexpr int64_t One = 1 << 16;
  bool FXMajor, FReversed;
  TPoint FFrom;  // the near end
  int64_t FLength, FStep, FAt;
};

// Calls Pixel(X, Y) for every pixel of the line from From to To (From != To).
template <typename PixelFn>
void ForEachThinLinePixel(TPoint From, TPoint To, bool SquareEnds, PixelFn Pixel) {
  const TThinRun Run(From, To, SquareEnds);
  const int64_t Count = SquareEnds ? Run.Length() + 1 : Run.Length();
  for (int64_t K = 0; K < Count; ++K) {
    const TPoint P = Run.Pixel(K);
    Pixel(P.X, P.Y);
  }
}

// The closed outline through Points (Count > 0; the figure ends with the edge from the last
// point back to the first) is stroked as its edges in turn, a repeated point giving no
// edge, each edge first laid out as a cosmetic line and then fitted to the edge before it
// (the edge before the first is the last, as laid out plainly). In path order an edge has a
// first and a last pixel, a heading (its major axis and whether it was given reversed) and
// is nearly level or not (see TThinRun):
// - An edge heading exactly against the edge before it starts square-ended at its start
//   point: a reversed edge lights its far end, any other rounds its start up.
// - If its first pixel is the last pixel of the edge before, the edge leaves that pixel
//   out; an edge of one pixel left empty so still lights the pixel where its remaining run
//   would begin: one step on from its near end, or for a reversed edge the left-out pixel.
// - Otherwise, if the headings differ and the first pixel does not touch that last pixel
//   (or both edges are nearly level and the pixels touch only at a corner), the edge takes
//   one more pixel at its start point's side.
// The last pixel handed on is the one before those two fittings. No pixel lies more than
// one pixel outside the box of the points.
template <typename PixelFn>
void ForEachThinOutlinePixel(const TPoint* Points, size_t Count, PixelFn Pixel) {
  struct TEdgeEnd {
    bool XMajor, Reversed, NearlyLevel;
    TPoint Last;
  };
  const auto Next = [Count](size_t I) { return I + 1 == Count ? 0 : I + 1; };
  size_t Closing = Count;
  while (Closing > 0 && Points[Closing - 1] == Points[Next(Closing - 1)]) --Closing;
  if (Closing == 0) return;
  const TThinRun Plain(Points[Closing - 1], Points[Next(Closing - 1)], false);
  TEdgeEnd Before{Plain.XMajor(), Plain.Reversed(), Plain.NearlyLevel(),
                  Plain.Pixel(Plain.Reversed() ? 0 : Plain.Length() - 1)};
  for (size_t I = 0; I < Count; ++I) {
    const TPoint From = Points[I], To = Points[Next(I)];
    if (From == To) continue;
    const bool XMajor = std::abs(To.X - From.X) >= std::abs(To.Y - From.Y);
    const bool Reversed = XMajor ? To.X < From.X : To.Y < From.Y;
    const bool Against = XMajor == Before.XMajor && Reversed != Before.Reversed;
    const TThinRun Run(From, To, Against && !Reversed);
    // The pixels Begin <= K < End, from the near end.
    int64_t Begin = 0, End = Against && Reversed ? Run.Length() + 1 : Run.Length();
    const TPoint First = Run.Pixel(Reversed ? End - 1 : Begin), Last = Run.Pixel(Reversed ? Begin : End - 1);
    const int DX = std::abs(First.X - Before.Last.X), DY = std::abs(First.Y - Before.Last.Y);
    if (DX == 0 && DY == 0) {
      (Reversed ? End : Begin) += Reversed ? -1 : 1;
    } else if ((XMajor != Before.XMajor || Reversed != Before.Reversed) &&
               (DX > 1 || DY > 1 || (Run.NearlyLevel() && Before.NearlyLevel && DX == 1 && DY == 1))) {
      (Reversed ? End : Begin) += Reversed ? 1 : -1;
    }
    if (Begin == End) {
      const TPoint P = Run.Pixel(Begin);
      Pixel(P.X, P.Y);
    }
    for (int64_t K = Begin; K < End; ++K) {
      const TPoint P = Run.Pixel(K);
      Pixel(P.X, P.Y);
    }
    Before = TEdgeEnd{XMajor, Reversed, Run.NearlyLevel(), Last};
  }
}
