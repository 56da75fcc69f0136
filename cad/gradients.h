#pragma once
// Two-colour gradient fills: the colour ramp and one renderer per style. Each renderer
// sizes the target bitmap itself (pf24bit) and writes every pixel from the ramp.

#include <array>
#include <cstdint>
#include <memory>

#include "cad/platform/Graphics.h"

enum class TGradientStyle : uint8_t {
  gsRadialC = 0, gsRadialT, gsRadialB, gsRadialL, gsRadialR, gsRadialTL, gsRadialTR, gsRadialBL,
  gsRadialBR, gsLinearH, gsLinearV, gsReflectedH, gsReflectedV, gsDiagonalLF, gsDiagonalLB,
  gsDiagonalRF, gsDiagonalRB, gsArrowL, gsArrowR, gsArrowU, gsArrowD, gsDiamond, gsButterfly, gsNone
};

// One ramp entry in bitmap byte order.
struct TGradientColor {
  uint8_t B = 0;
  uint8_t G = 0;
  uint8_t R = 0;
  friend constexpr bool operator==(const TGradientColor&, const TGradientColor&) = default;
};
using TGradientRamp = std::array<TGradientColor, 256>;

// Entry 0 is Begin, entry 255 End (system colours resolved first).
TGradientRamp MakeGradientRamp(TColor Begin, TColor End);

// Renders Style into Bitmap; gsNone leaves the bitmap as it is.
void RenderGradient(TGradientStyle Style, const TGradientRamp& Ramp, TBitmap& Bitmap);

// The picture of Style for the colours, mirrored as asked, rendered once and shared by every
// holder of the same picture while any holds it; nullptr for gsNone and unknown styles.
std::shared_ptr<const TBitmap> SharedGradient(TGradientStyle Style, TColor Begin, TColor End, bool FlipHorz,
                                              bool FlipVert);
