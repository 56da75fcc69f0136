#include "app/RotateCursor.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kSize = 32;
constexpr double kCentre = 15;
constexpr double kRadius = 10;
constexpr double kPi = std::numbers::pi;
// Each arc runs clockwise (as the screen sees it) from its start to its end; the gap
// between the arcs leaves room for the arrowheads.
constexpr double kArcStarts[] = {kPi * 0.15, kPi * 1.15};
constexpr double kArcSweep = kPi * 0.6;
constexpr double kHeadLength = 0.55;  // radians along the ring from the arc end to the tip
constexpr double kHeadHalfWidth = 4.5;

struct TVec {
  double X, Y;
};

TVec OnRing(double Angle, double Radius) {
  return {kCentre + Radius * std::cos(Angle), kCentre + Radius * std::sin(Angle)};
}

double Cross(TVec O, TVec A, TVec B) { return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X); }

bool InTriangle(TVec P, TVec A, TVec B, TVec C) {
  const double D1 = Cross(A, B, P), D2 = Cross(B, C, P), D3 = Cross(C, A, P);
  const bool HasNeg = D1 < 0 || D2 < 0 || D3 < 0;
  const bool HasPos = D1 > 0 || D2 > 0 || D3 > 0;
  return !(HasNeg && HasPos);
}

// Angle of P measured clockwise from Start, in [0, 2 pi).
double SweepFrom(double Start, TVec P) {
  const double A = std::atan2(P.Y - kCentre, P.X - kCentre) - Start;
  return A - 2 * kPi * std::floor(A / (2 * kPi));
}

bool OnArrow(TVec P) {
  for (double Start : kArcStarts) {
    const double Dist = std::hypot(P.X - kCentre, P.Y - kCentre);
    if (std::abs(Dist - kRadius) <= 1.0 && SweepFrom(Start, P) <= kArcSweep) return true;
    const double End = Start + kArcSweep;
    if (InTriangle(P, OnRing(End, kRadius - kHeadHalfWidth), OnRing(End, kRadius + kHeadHalfWidth),
                   OnRing(End + kHeadLength, kRadius)))
      return true;
  }
  return false;
}

// A white rim around the black figure keeps it visible on dark drawings too.
bool NextToBlack(const std::vector<TColor>& Pixels, int X, int Y) {
  for (int DY = -1; DY <= 1; ++DY)
    for (int DX = -1; DX <= 1; ++DX) {
      const int NX = X + DX, NY = Y + DY;
      if (NX >= 0 && NY >= 0 && NX < kSize && NY < kSize && Pixels[size_t(NY * kSize + NX)] == clBlack)
        return true;
    }
  return false;
}

}  // namespace

TCursorImage RotateCursorImage() {
  TCursorImage Image;
  Image.Width = kSize;
  Image.Height = kSize;
  Image.HotX = 15;
  Image.HotY = 15;
  Image.Pixels.assign(size_t(kSize * kSize), clNone);
  for (int Y = 0; Y < kSize; ++Y)
    for (int X = 0; X < kSize; ++X)
      if (OnArrow({double(X), double(Y)})) Image.Pixels[size_t(Y * kSize + X)] = clBlack;
  std::vector<TColor> Rim = Image.Pixels;
  for (int Y = 0; Y < kSize; ++Y)
    for (int X = 0; X < kSize; ++X)
      if (Image.Pixels[size_t(Y * kSize + X)] == clNone && NextToBlack(Image.Pixels, X, Y))
        Rim[size_t(Y * kSize + X)] = clWhite;
  Image.Pixels = std::move(Rim);
  return Image;
}
