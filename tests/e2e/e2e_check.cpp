// Checks a screenshot of Project1's client area: the form face around the control, the
// white page of the control at its place and the silver grid lattice on it; or, with
// "rect L T R B", a selected rectangle with those control coordinates on the page.

#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>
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

bool IsDark(QRgb C) { return qRed(C) < 64 && qGreen(C) < 64 && qBlue(C) < 64; }

// The outline is one pixel wide; antialiasing or rounding may put it one pixel off.
void ExpectOutline(const QImage& Shot, int X, int Y, bool Vertical, const char* What) {
  for (int D = -1; D <= 1; ++D)
    if (IsDark(Shot.pixel(kLeft + X + (Vertical ? D : 0), kTop + Y + (Vertical ? 0 : D)))) return;
  if (++Failures <= 20) std::fprintf(stderr, "no outline near control (%d,%d) (%s)\n", X, Y, What);
}

// A rectangle drawn with the default pen and brush and selected: black sides, a white
// inside that covers the grid, grey handles at the corners and side midpoints, and nothing
// dark on its row outside it (no trace of an earlier position or of a preview).
void CheckRectangle(const QImage& Shot, int L, int T, int R, int B) {
  const int MX = (L + R) / 2, MY = (T + B) / 2;
  ExpectOutline(Shot, MX + 6, T, false, "top side");
  ExpectOutline(Shot, MX + 6, B, false, "bottom side");
  ExpectOutline(Shot, L, MY + 6, true, "left side");
  ExpectOutline(Shot, R, MY + 6, true, "right side");
  const QRgb White = Rgb(clWhite), Grey = Rgb(clGray);
  for (int X = L + 6; X < R - 6; ++X)
    if (X % kGrid == 0) Expect(Shot, kLeft + X, kTop + MY + 3, White, "brush over the grid");
  const int HX[] = {L, MX, R, R, R, MX, L, L}, HY[] = {T, T, T, MY, B, B, B, MY};
  for (int I = 0; I < 8; ++I) Expect(Shot, kLeft + HX[I] + 2, kTop + HY[I] + 2, Grey, "handle fill");
  for (int X = 0; X < kWidth; ++X) {
    if (X >= L - 6 && X <= R + 6) continue;
    if (IsDark(Shot.pixel(kLeft + X, kTop + MY)) && ++Failures <= 20)
      std::fprintf(stderr, "dark pixel at control (%d,%d) outside the rectangle\n", X, MY);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool RectMode = argc == 7 && std::string(argv[2]) == "rect";
  if (argc != 2 && !RectMode) {
    std::fprintf(stderr, "usage: %s screenshot.png [rect L T R B]\n", argv[0]);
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
  if (RectMode)
    CheckRectangle(Shot, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
  else
    CheckGrid(Shot);
  if (Failures) std::fprintf(stderr, "%d pixels differ\n", Failures);
  else std::printf("screenshot ok\n");
  return Failures ? 1 : 0;
}
