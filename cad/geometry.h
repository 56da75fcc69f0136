#pragma once
// Free routines on logical points, rectangles, angles and point arrays, the quadrant tests
// that pick sizing cursors, the orthogonal legs of connector routes, the canvas presets of
// handles and rubber bands, and a few helpers shared by the whole control.

#include <cstdint>
#include <string>
#include <vector>

#include "cad/CADTypes.h"
#include "cad/platform/Graphics.h"
#include "cad/platform/Streams.h"
#include "cad/platform/Types.h"

// A logical (unzoomed) or zoomed point.
struct TMyPoint {
  float X = 0;
  float Y = 0;
  friend constexpr bool operator==(const TMyPoint&, const TMyPoint&) = default;
};
using TArrMyPoint = std::vector<TMyPoint>;

// Bounds of points, as floats.
struct TMyShapeRect {
  float MinX = 0;
  float MinY = 0;
  float MaxX = 0;
  float MaxY = 0;
  friend constexpr bool operator==(const TMyShapeRect&, const TMyShapeRect&) = default;
};

// One leg of an orthogonal route: direction 0 left, 1 down, 2 right, 3 up, and its end.
struct TDirAndPoint {
  uint8_t Dir = 0;
  TMyPoint Pt;
  friend constexpr bool operator==(const TDirAndPoint&, const TDirAndPoint&) = default;
};
using TArrDirAndPoints = std::vector<TDirAndPoint>;

// Fill colour of the selection handles of every control (set through ColorOfHot).
extern TColor HandleColor;

constexpr long double MyPi = 3.1415926535897932385L;
constexpr long double MyTwoPi = 6.283185307179586477L;

// Nearest integer, ties to even; NaN and values beyond the int range are clamped (NaN to 0)
// so that no conversion is ever undefined.
int RoundToIntClamped(long double V);
// Every shape rounds each point it draws, so the common case is inline: on x87 a value
// within the int range is stored rounded in one instruction (the current rounding mode,
// as the clamped version rounds too).
inline int RoundToInt(long double V) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
  if (V >= -2147483648.0L && V <= 2147483647.0L) {
    int R;
    __asm__("fistpl %0" : "=m"(R) : "t"(V) : "st");
    return R;
  }
#endif
  return RoundToIntClamped(V);
}
int64_t RoundToInt64(long double V);

// Conversions and differences.
TPoint MyPointToPoint(const TMyPoint& P);
TMyPoint PointToMyPoint(const TPoint& P);
TMyPoint MyPoint(float X, float Y);
void MyPointDelta(const TMyPoint& P1, const TMyPoint& P2, float& DX, float& DY);
void PointDeltaF(const TPoint& P1, const TPoint& P2, float& DX, float& DY);
void PointDelta(const TPoint& P1, const TPoint& P2, int& DX, int& DY);
int MyPointDistance(const TMyPoint& A, const TMyPoint& B);

// Rectangles.
TRect PointsToRect(const TPoint& P1, const TPoint& P2);
TRect InflatedRect(const TRect& R, int D);
TRect ShapeRectToRect(const TMyShapeRect& R);
void OffsetShapeRect(TMyShapeRect& R, long double DX, long double DY);
void PointsBounds(const TArrMyPoint& Points, TMyShapeRect& R);

// Arrays of points.
bool AppendArrayPoint(const TMyPoint& P, TArrMyPoint& Points);
bool InsertArrayPoint(const TMyPoint& P, int Index, TArrMyPoint& Points);
void DeleteArrayPoint(int Index, TArrMyPoint& Points);
bool ValidPointIndex(int Index, const TArrMyPoint& Points);

// Angles, rotation and intersection.
void RotatePoint(const TMyPoint& P, const TMyPoint& Center, TMyPoint& R, float Angle);
void NormalizeAngle(float& A);
long double DirectionAngle(const TMyPoint& A, const TMyPoint& B);
int SideX(const TMyPoint& Ref, const TMyPoint& P);
int SideY(const TMyPoint& Ref, const TMyPoint& P);
void DiagonalIntersection(const TMyPoint& P0, const TMyPoint& P1, const TMyPoint& P2, const TMyPoint& P3,
                          TMyPoint& R);
void ArrowWingPoints(const TMyPoint& Tip, const TMyPoint& Tail, int Len, float HalfAngle, TMyPoint& W1,
                     TMyPoint& W2);
void PointTowards(const TMyPoint& A, const TMyPoint& B, int Dist, TMyPoint& Q1, TMyPoint& Q2);

// Quadrant tests with a tolerance of 2 units added to P.
bool IsUpperLeft(const TMyPoint& Ref, const TMyPoint& P);
bool IsLowerLeft(const TMyPoint& Ref, const TMyPoint& P);
bool IsUpperRight(const TMyPoint& Ref, const TMyPoint& P);
bool IsLowerRight(const TMyPoint& Ref, const TMyPoint& P);

// Orthogonal route legs from From to To; Mode is a connector side code.
void OrthogonalLegs(const TMyPoint& From, const TMyPoint& To, TArrDirAndPoints& Legs, uint8_t Mode);

// Canvas presets for handles and rubber bands.
void PrepareHandleCanvas(TCanvas& Canvas, THandleStyle Style = THandleStyle::hsClassic);
constexpr TColor ModernHandleOutline = RGB(0, 70, 160);
void PrepareGrayHandleCanvas(TCanvas& Canvas);
void PrepareXorDotCanvas(TCanvas& Canvas);

bool IsMonochromePrinter();
void ReadFixedString(TStream& Stream, uint8_t Len, std::string& S);
