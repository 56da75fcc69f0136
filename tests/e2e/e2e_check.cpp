// Checks a screenshot of Project1's client area: the form face around the control, the
// white page of the control at its place and the silver grid lattice on it.

#include <QColor>
#include <QImage>
#include <cstdio>
#include <string>

#include "cad/platform/Types.h"

namespace {

constexpr int kLeft = 176, kTop = 112, kWidth = 314, kHeight = 208, kGrid = 20;

QRgb Rgb(TColor C) {
  const TColor V = ColorToRGB(C);
  return qRgb(GetRValue(V), GetGValue(V), GetBValue(V));
}

int Failures = 0;

void Expect(const QImage& Shot, int X, int Y, QRgb Want, const char* What) {
  const QRgb Got = Shot.pixel(X, Y) & 0xFFFFFF;
  if (Got == (Want & 0xFFFFFF)) return;
  if (++Failures <= 20)
    std::fprintf(stderr, "pixel (%d,%d) is #%06x, expected #%06x (%s)\n", X, Y, unsigned(Got),
                 unsigned(Want & 0xFFFFFF), What);
}

// Along a row and a column of the control: silver on multiples of the grid, white elsewhere.
void CheckGrid(const QImage& Shot) {
  const QRgb White = Rgb(clWhite), Silver = Rgb(clSilver);
  for (int X = 0; X < kWidth; ++X)
    Expect(Shot, kLeft + X, kTop + 10, X % kGrid == 0 ? Silver : White, "grid along a row");
  for (int Y = 0; Y < kHeight; ++Y)
    Expect(Shot, kLeft + 10, kTop + Y, Y % kGrid == 0 ? Silver : White, "grid along a column");
  Expect(Shot, kLeft + kWidth - 1, kTop + kHeight - 1, White, "bottom-right page corner");
}

void CheckSurroundings(const QImage& Shot) {
  const QRgb Face = Rgb(clBtnFace);
  Expect(Shot, 5, 5, Face, "form face");
  Expect(Shot, kLeft - 1, kTop + 10, Face, "left of the control");
  Expect(Shot, kLeft + kWidth, kTop + 10, Face, "right of the control");
  Expect(Shot, kLeft + 10, kTop - 1, Face, "above the control");
  Expect(Shot, kLeft + 10, kTop + kHeight, Face, "below the control");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s screenshot.png\n", argv[0]);
    return 2;
  }
  const QImage Shot(QString::fromLocal8Bit(argv[1]));
  if (Shot.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  if (Shot.width() != 870 || Shot.height() != 640) {
    std::fprintf(stderr, "screenshot is %d x %d, expected the 870 x 640 client area\n", Shot.width(),
                 Shot.height());
    return 1;
  }
  CheckSurroundings(Shot);
  CheckGrid(Shot);
  if (Failures) std::fprintf(stderr, "%d pixels differ\n", Failures);
  else std::printf("screenshot ok: page, grid and form face where expected\n");
  return Failures ? 1 : 0;
}
