#pragma once
// Value types of the toolkit layer: colours, integer points and rectangles, mouse and
// keyboard state, cursor identifiers, the enumerations shared by pens, brushes and fonts,
// and the error types the layer raises.

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

// ---- colours --------------------------------------------------------------------------

// 0x00BBGGRR; negative values name system colours and are resolved by ColorToRGB.
using TColor = int32_t;

constexpr TColor RGB(int R, int G, int B) {
  return TColor((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}
constexpr uint8_t GetRValue(TColor C) { return uint8_t(C & 0xFF); }
constexpr uint8_t GetGValue(TColor C) { return uint8_t((C >> 8) & 0xFF); }
constexpr uint8_t GetBValue(TColor C) { return uint8_t((C >> 16) & 0xFF); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;

// System colours: 0x80000000 or'ed with the system colour index.
constexpr TColor clSystemColor = TColor(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInfoBk = clSystemColor | 24;

// Resolves a system colour to its RGB value (a fixed table); plain colours pass through.
TColor ColorToRGB(TColor Color);

// ---- points and rectangles ------------------------------------------------------------

struct TPoint {
  int X = 0;
  int Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// Right and Bottom are exclusive in hit tests (PtInRect) and in fills.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TPoint Point(int X, int Y) { return TPoint{X, Y}; }
constexpr TRect Rect(int Left, int Top, int Right, int Bottom) { return TRect{Left, Top, Right, Bottom}; }

// Inline: painting and hit testing call these for every shape they look at.
// True when P lies inside R, the right and bottom edges excluded.
inline bool PtInRect(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}
// Grows R by DX and DY on each side; False (R unchanged) when the result would overflow.
bool InflateRect(TRect& R, int DX, int DY);
inline bool IsRectEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }
// The intersection of A and B; False and an empty rectangle when they do not meet.
inline bool IntersectRect(TRect& Dest, const TRect& A, const TRect& B) {
  const TRect I{A.Left > B.Left ? A.Left : B.Left, A.Top > B.Top ? A.Top : B.Top,
                A.Right < B.Right ? A.Right : B.Right, A.Bottom < B.Bottom ? A.Bottom : B.Bottom};
  Dest = IsRectEmpty(I) ? TRect{} : I;
  return !IsRectEmpty(I);
}
bool OffsetRect(TRect& R, int DX, int DY);

// ---- input state ----------------------------------------------------------------------

enum class TMouseButton : uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

enum class TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = std::set<TShiftStateItem>;
inline bool HasShift(const TShiftState& S) { return S.count(TShiftStateItem::ssShift) != 0; }

// Cursor identifiers: negative values are the stock cursors, positive ones are slots of
// the screen cursor table (slot 1 holds the rotate cursor of the host program).
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// ---- drawing enumerations -------------------------------------------------------------

enum class TPenStyle : uint8_t { psSolid = 0, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TPenMode : uint8_t {
  pmBlack = 0, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum class TBrushStyle : uint8_t {
  bsSolid = 0, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};
enum class TFontStyle : uint8_t { fsBold = 0, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;
enum class TFontPitch : uint8_t { fpDefault = 0, fpVariable, fpFixed };
using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;

enum class TAlignment : uint8_t { taLeftJustify = 0, taRightJustify, taCenter };

enum class TPixelFormat : uint8_t { pfDevice = 0, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum class TTransparentMode : uint8_t { tmAuto = 0, tmFixed };

// Polygon fill rules of regions and polygon fills.
enum class TPolyFillMode : uint8_t { ALTERNATE = 1, WINDING = 2 };

// ---- errors ---------------------------------------------------------------------------

// A stream delivered fewer bytes than a read required.
class EReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A file could not be opened or created.
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Bytes that do not form a valid image: a read error of the stream that held them.
class EInvalidGraphic : public EReadError {
 public:
  using EReadError::EReadError;
};
