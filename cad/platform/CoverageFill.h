#pragma once
// Smoothed fills of polygons written straight into a 32-bit image. Each pixel takes
// the colour by the share of its square the polygon covers: every edge adds its signed area
// to the cells it passes, and a running sum along the row gives each pixel's share. That is
// the exact share the raster engine's smoothed fill approximates, without its per-figure
// set-up, which is most of what a small figure (an arrow head, a turned box) costs there.
// Being exact, the share of a pixel does not depend on the clip, so a partial repaint sets
// the same pixels as a full one.

#include <QRect>
#include <QRgb>
#include <cstdint>
#include <vector>

#include "cad/platform/Types.h"

struct TImageRows;

// Color laid over the opaque pixel Dest by Share / 255, each channel rounded.
inline QRgb BlendOver(QRgb Color, QRgb Dest, uint32_t Share) {
  const uint32_t Rest = 255 - Share;
  uint32_t RB = (Color & 0xff00ffu) * Share + (Dest & 0xff00ffu) * Rest;
  uint32_t G = (Color & 0xff00u) * Share + (Dest & 0xff00u) * Rest;
  RB = ((RB + 0x800080u + ((RB >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
  G = ((G + 0x8000u + ((G >> 8) & 0xff00u)) >> 8) & 0xff00u;
  return 0xff000000u | RB | G;
}

// Whether the outline through Points goes down once and up once (level edges aside), so
// that every row inside crosses it twice: the inside then winds once whichever way the
// sides run, both fill rules agree, and the signed areas give each pixel's share. Convex
// polygons and the rounded outlines of ellipses and turned boxes, which rounding leaves
// slightly concave, are such outlines.
bool CrossesEachRowTwice(const TPoint* Points, int Count);

// Fills the polygon through Points (drawing coordinates, integer points at pixel centres)
// with the opaque Color, setting only the device pixels inside Clip; Origin is the drawing
// position of device pixel (0, 0). False, with nothing drawn, when the outline does not
// cross each row twice or its box is too large for the cell buffer.
bool FillSmoothedPolygon(const TImageRows& Rows, const std::vector<QRect>& Clip, TPoint Origin, const TPoint* Points,
                         int Count, QRgb Color);
