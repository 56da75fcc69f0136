#include "cad/platform/Types.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace {

// Default colours of a freshly installed desktop, indexed by system colour number.
constexpr std::array<TColor, 31> SystemColors = {
    RGB(200, 200, 200),  // scroll bar
    RGB(0, 0, 0),        // desktop background
    RGB(153, 180, 209),  // active caption
    RGB(191, 205, 219),  // inactive caption
    RGB(240, 240, 240),  // menu
    RGB(255, 255, 255),  // window
    RGB(100, 100, 100),  // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(0, 0, 0),        // caption text
    RGB(180, 180, 180),  // active border
    RGB(244, 247, 252),  // inactive border
    RGB(171, 171, 171),  // application workspace
    RGB(0, 120, 215),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(240, 240, 240),  // button face
    RGB(160, 160, 160),  // button shadow
    RGB(109, 109, 109),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(0, 0, 0),        // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(105, 105, 105),  // 3D dark shadow
    RGB(227, 227, 227),  // 3D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
    RGB(0, 0, 0),        // unused slot
    RGB(0, 102, 204),    // hot-tracked item
    RGB(185, 209, 234),  // gradient of the active caption
    RGB(215, 228, 242),  // gradient of the inactive caption
    RGB(51, 153, 255),   // menu highlight
    RGB(240, 240, 240),  // menu bar
};

bool FitsInt(int64_t V) {
  return V >= std::numeric_limits<int>::min() && V <= std::numeric_limits<int>::max();
}

// Moves each edge by its delta in 64 bits, so an overflowing result is refused instead
// of wrapping; R is left as it was then.
bool MoveEdges(TRect& R, int64_t DL, int64_t DT, int64_t DR, int64_t DB) {
  const int64_t L = R.Left + DL, T = R.Top + DT, Rt = R.Right + DR, B = R.Bottom + DB;
  if (!FitsInt(L) || !FitsInt(T) || !FitsInt(Rt) || !FitsInt(B)) return false;
  R = Rect(int(L), int(T), int(Rt), int(B));
  return true;
}

}  // namespace

TColor ColorToRGB(TColor Color) {
  if (Color >= 0) return Color;
  const size_t Index = size_t(Color & 0xFF);
  // An index past the table is no system colour; the system answers black for it.
  return Index < SystemColors.size() ? SystemColors[Index] : clBlack;
}

bool InflateRect(TRect& R, int DX, int DY) { return MoveEdges(R, -int64_t(DX), -int64_t(DY), DX, DY); }

bool OffsetRect(TRect& R, int DX, int DY) { return MoveEdges(R, DX, DY, DX, DY); }
