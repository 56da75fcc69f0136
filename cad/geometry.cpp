#include "cad/geometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include "cad/platform/Dialogs.h"

TColor HandleColor = clLime;

namespace {

// std::nearbyint without the library call, which saves and restores the floating-point
// environment each time. With a 64-bit significand, adding and taking away 2^63 leaves the
// nearest integer in the current rounding mode of any value below 2^63 in magnitude; larger
// values are whole already.
long double NearestInteger(long double V) {
  if constexpr (std::numeric_limits<long double>::digits == 64) {
    constexpr long double Shift = 0x1p63L;
    if (V >= 0 && V < Shift) return (V + Shift) - Shift;
    if (V < 0 && V > -Shift) return (V - Shift) + Shift;
    return V;
  } else {
    return std::nearbyint(V);
  }
}

template <typename Int>
Int RoundClamped(long double V) {
  if (std::isnan(V)) return 0;
  const long double R = NearestInteger(V);
  if (R <= static_cast<long double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  if (R >= static_cast<long double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  // R is whole and within Int: through a double, which holds it exactly, the conversion
  // needs no switch of the x87 rounding mode.
  if constexpr (std::numeric_limits<Int>::digits <= std::numeric_limits<double>::digits)
    return static_cast<Int>(static_cast<double>(R));
  return static_cast<Int>(R);
}

}  // namespace

int RoundToIntClamped(long double V) { return RoundClamped<int>(V); }

int64_t RoundToInt64(long double V) { return RoundClamped<int64_t>(V); }

TPoint MyPointToPoint(const TMyPoint& P) { return TPoint{RoundToInt(P.X), RoundToInt(P.Y)}; }

TMyPoint PointToMyPoint(const TPoint& P) { return TMyPoint{float(P.X), float(P.Y)}; }

TMyPoint MyPoint(float X, float Y) { return TMyPoint{X, Y}; }

void MyPointDelta(const TMyPoint& P1, const TMyPoint& P2, float& DX, float& DY) {
  DX = float((long double)P2.X - P1.X);
  DY = float((long double)P2.Y - P1.Y);
}

void PointDeltaF(const TPoint& P1, const TPoint& P2, float& DX, float& DY) {
  // In 64 bits so that far-apart points cannot overflow before the conversion.
  DX = float(int64_t(P2.X) - P1.X);
  DY = float(int64_t(P2.Y) - P1.Y);
}

void PointDelta(const TPoint& P1, const TPoint& P2, int& DX, int& DY) {
  // Wraps around like the 32-bit registers it stands for, rather than overflowing.
  DX = int(uint32_t(P2.X) - uint32_t(P1.X));
  DY = int(uint32_t(P2.Y) - uint32_t(P1.Y));
}

int MyPointDistance(const TMyPoint& A, const TMyPoint& B) {
  const long double DX = (long double)A.X - B.X;
  const long double DY = (long double)A.Y - B.Y;
  return RoundToInt(std::sqrt(DX * DX + DY * DY));
}

TRect PointsToRect(const TPoint& P1, const TPoint& P2) {
  return TRect{std::min(P1.X, P2.X), std::min(P1.Y, P2.Y), std::max(P1.X, P2.X), std::max(P1.Y, P2.Y)};
}

TRect InflatedRect(const TRect& R, int D) {
  TRect Grown = R;
  if (!InflateRect(Grown, D, D)) return R;
  return Grown;
}

TRect ShapeRectToRect(const TMyShapeRect& R) {
  return TRect{RoundToInt(R.MinX), RoundToInt(R.MinY), RoundToInt(R.MaxX), RoundToInt(R.MaxY)};
}

void OffsetShapeRect(TMyShapeRect& R, long double DX, long double DY) {
  R.MinX = float(R.MinX + DX);
  R.MaxX = float(R.MaxX + DX);
  R.MinY = float(R.MinY + DY);
  R.MaxY = float(R.MaxY + DY);
}

void PointsBounds(const TArrMyPoint& Points, TMyShapeRect& R) {
  R = TMyShapeRect{};
  if (Points.empty()) return;
  R = TMyShapeRect{Points[0].X, Points[0].Y, Points[0].X, Points[0].Y};
  for (const TMyPoint& P : Points) {
    R.MinX = std::min(R.MinX, P.X);
    R.MinY = std::min(R.MinY, P.Y);
    R.MaxX = std::max(R.MaxX, P.X);
    R.MaxY = std::max(R.MaxY, P.Y);
  }
}

bool AppendArrayPoint(const TMyPoint& P, TArrMyPoint& Points) {
  try {
    Points.push_back(P);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

bool InsertArrayPoint(const TMyPoint& P, int Index, TArrMyPoint& Points) {
  if (!ValidPointIndex(Index, Points)) return false;
  try {
    Points.insert(Points.begin() + Index, P);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

void DeleteArrayPoint(int Index, TArrMyPoint& Points) {
  if (ValidPointIndex(Index, Points)) Points.erase(Points.begin() + Index);
}

bool ValidPointIndex(int Index, const TArrMyPoint& Points) {
  return Index >= 0 && size_t(Index) < Points.size();
}

// Shapes turn all their points by one angle, so its sine and cosine are kept for the next call.
void RotatePoint(const TMyPoint& P, const TMyPoint& Center, TMyPoint& R, float Angle) {
  thread_local uint32_t LastAngle = std::bit_cast<uint32_t>(0.0f);
  thread_local long double C = 1, S = 0;
  if (std::bit_cast<uint32_t>(Angle) != LastAngle) {
    C = std::cos((long double)Angle);
    S = std::sin((long double)Angle);
    LastAngle = std::bit_cast<uint32_t>(Angle);
  }
  const long double DX = 2 * ((long double)P.X - Center.X);
  const long double DY = 2 * ((long double)P.Y - Center.Y);
  R.X = float(Center.X + (DX * C - DY * S) / 2);
  R.Y = float(Center.Y + (DX * S + DY * C) / 2);
}

void NormalizeAngle(float& A) {
  // The bounds are compared as Singles: a stored angle of 2*pi is the Single nearest to it,
  // which lies a hair above the extended constant and must still count as a whole turn.
  const float Turn = float(MyTwoPi);
  if (!std::isfinite(A)) return;
  while (A > Turn) {
    const float Next = float(A - MyTwoPi);
    // Far from zero a turn is below the Single's resolution; reduce in one step instead.
    if (Next == A) {
      A = float(std::fmod((long double)A, MyTwoPi));
      break;
    }
    A = Next;
  }
  while (A < -Turn) {
    const float Next = float(A + MyTwoPi);
    if (Next == A) {
      A = float(std::fmod((long double)A, MyTwoPi));
      break;
    }
    A = Next;
  }
}

long double DirectionAngle(const TMyPoint& A, const TMyPoint& B) {
  const long double DX = (long double)A.X - B.X;
  const long double DY = (long double)A.Y - B.Y;
  const long double Base = DX == 0 ? MyPi / 2 : std::atan(DY / DX);
  const int SX = SideX(A, B);
  const int SY = SideY(A, B);
  if (SX < 0 && SY < 0) return Base;
  if (SX > 0 && SY < 0) return Base + MyPi;
  if (SX > 0) return std::fabs(Base) + MyPi;
  return MyTwoPi - std::fabs(Base);
}

int SideX(const TMyPoint& Ref, const TMyPoint& P) { return P.X > Ref.X ? 1 : -1; }

int SideY(const TMyPoint& Ref, const TMyPoint& P) { return P.Y > Ref.Y ? 1 : -1; }

void DiagonalIntersection(const TMyPoint& P0, const TMyPoint& P1, const TMyPoint& P2, const TMyPoint& P3,
                          TMyPoint& R) {
  const bool Vertical1 = P0.X == P2.X;
  const bool Vertical2 = P1.X == P3.X;
  if (Vertical1 && Vertical2) {
    R = TMyPoint{P0.X, float(((long double)P2.Y - P0.Y) / 2)};
    return;
  }
  const long double K1 = Vertical1 ? 0 : ((long double)P2.Y - P0.Y) / ((long double)P2.X - P0.X);
  const long double K2 = Vertical2 ? 0 : ((long double)P3.Y - P1.Y) / ((long double)P3.X - P1.X);
  if (Vertical1) {
    R = TMyPoint{P0.X, float(P1.Y + K2 * ((long double)P0.X - P1.X))};
    return;
  }
  if (Vertical2) {
    R = TMyPoint{P1.X, float(P0.Y + K1 * ((long double)P1.X - P0.X))};
    return;
  }
  if (P0.Y == P2.Y && P1.Y == P3.Y) {
    R = TMyPoint{float(((long double)P2.X - P0.X) / 2), P0.Y};
    return;
  }
  if (K1 == K2) {
    ShowMessage("error");
    // Parallel diagonals only come from a box collapsed onto a slanted line; its middle is the
    // most useful centre to hand back.
    R = TMyPoint{float(((long double)P0.X + P2.X) / 2), float(((long double)P0.Y + P2.Y) / 2)};
    return;
  }
  const long double X = (K2 * P1.X - P1.Y - K1 * P0.X + P0.Y) / (K2 - K1);
  R = TMyPoint{float(X), float(P0.Y + K1 * (X - P0.X))};
}

void ArrowWingPoints(const TMyPoint& Tip, const TMyPoint& Tail, int Len, float HalfAngle, TMyPoint& W1,
                     TMyPoint& W2) {
  const long double DX = (long double)Tip.X - Tail.X;
  const long double DY = (long double)Tip.Y - Tail.Y;
  // A level shaft, or a slope that is no number at all, points straight along X.
  long double T = MyPi / 2 - HalfAngle;
  if (DY != 0) {
    const long double Slope = DX / DY;
    if (std::isfinite(Slope)) T = std::fabs(std::atan(Slope)) - HalfAngle;
  }
  const long double U = T + 2 * (long double)HalfAngle;
  const long double SignX = Tip.X > Tail.X ? -1 : 1;
  const long double SignY = Tip.Y > Tail.Y ? -1 : 1;
  // Without a spread (a point along the shaft) both sides are one angle: one sine and cosine.
  const long double SinT = std::sin(T), CosT = std::cos(T);
  const bool OneAngle = U == T;
  const long double SinU = OneAngle ? SinT : std::sin(U), CosU = OneAngle ? CosT : std::cos(U);
  W1.X = float(Tip.X + SignX * Len * SinT);
  W2.X = float(Tip.X + SignX * Len * SinU);
  W1.Y = float(Tip.Y + SignY * Len * CosT);
  W2.Y = float(Tip.Y + SignY * Len * CosU);
}

void PointTowards(const TMyPoint& A, const TMyPoint& B, int Dist, TMyPoint& Q1, TMyPoint& Q2) {
  ArrowWingPoints(A, B, Dist, 0, Q1, Q2);
}

bool IsUpperLeft(const TMyPoint& Ref, const TMyPoint& P) {
  return (long double)P.X + 2 <= Ref.X && (long double)P.Y + 2 <= Ref.Y;
}

bool IsLowerLeft(const TMyPoint& Ref, const TMyPoint& P) {
  return (long double)P.X + 2 <= Ref.X && (long double)P.Y + 2 >= Ref.Y;
}

bool IsUpperRight(const TMyPoint& Ref, const TMyPoint& P) {
  return (long double)P.X + 2 >= Ref.X && (long double)P.Y + 2 <= Ref.Y;
}

bool IsLowerRight(const TMyPoint& Ref, const TMyPoint& P) {
  return (long double)P.X + 2 >= Ref.X && (long double)P.Y + 2 >= Ref.Y;
}

namespace {

void AppendHorizontalLeg(const TMyPoint& From, const TMyPoint& To, float Y, TArrDirAndPoints& Legs) {
  if (To.X != From.X) Legs.push_back(TDirAndPoint{uint8_t(To.X > From.X ? 2 : 0), TMyPoint{To.X, Y}});
}

void AppendVerticalLeg(const TMyPoint& From, const TMyPoint& To, float X, TArrDirAndPoints& Legs) {
  if (To.Y != From.Y) Legs.push_back(TDirAndPoint{uint8_t(To.Y > From.Y ? 1 : 3), TMyPoint{X, To.Y}});
}

}  // namespace

void OrthogonalLegs(const TMyPoint& From, const TMyPoint& To, TArrDirAndPoints& Legs, uint8_t Mode) {
  Legs.clear();
  switch (Mode) {
    case 1:
    case 3:
    case 4:
      AppendHorizontalLeg(From, To, From.Y, Legs);
      AppendVerticalLeg(From, To, To.X, Legs);
      break;
    case 0:
    case 2:
      AppendVerticalLeg(From, To, From.X, Legs);
      AppendHorizontalLeg(From, To, To.Y, Legs);
      break;
    default:
      break;
  }
}

namespace {

void SetSolidOutline(TCanvas& Canvas) {
  Canvas.Pen().SetWidth(1);
  Canvas.Pen().SetColor(clBlack);
  Canvas.Pen().SetStyle(TPenStyle::psSolid);
  Canvas.Pen().SetMode(TPenMode::pmCopy);
}

}  // namespace

void PrepareHandleCanvas(TCanvas& Canvas, THandleStyle Style) {
  SetSolidOutline(Canvas);
  const bool Modern = Style == THandleStyle::hsModern;
  if (Modern) Canvas.Pen().SetColor(ModernHandleOutline);
  Canvas.Brush().SetColor(Modern ? clWhite : HandleColor);
  Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

void PrepareGrayHandleCanvas(TCanvas& Canvas) {
  SetSolidOutline(Canvas);
  Canvas.Brush().SetColor(clGray);
  Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

void PrepareXorDotCanvas(TCanvas& Canvas) {
  Canvas.Pen().SetColor(clWhite);
  Canvas.Pen().SetStyle(TPenStyle::psDot);
  Canvas.Pen().SetWidth(1);
  Canvas.Pen().SetMode(TPenMode::pmXor);
  Canvas.Brush().SetStyle(TBrushStyle::bsClear);
}

bool IsMonochromePrinter() { return Printer().NumColors() == 2; }

void ReadFixedString(TStream& Stream, uint8_t Len, std::string& S) {
  // A record cut short must not come back as a string padded with whatever was in S before.
  std::string Text(Len, '\0');
  Stream.ReadBuffer(Text.data(), Len);
  S = std::move(Text);
}
