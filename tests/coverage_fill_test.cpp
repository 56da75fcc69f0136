/*
 * Tests the smoothed polygon fill that writes straight into image rows, and the check for outlines
 * whose rows are crossed twice. The fill is compared with QPainter's antialiased drawing of the
 * same corners, then repeated under a smaller clip and compared with its own first result. Both
 * drawings must place the corners on the same pixels, or the comparison would measure a shift
 * instead of the coverage.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <vector>

#include "cad/platform/CanvasState.h"
#include "cad/platform/CoverageFill.h"

namespace {

TEST(CoverageFill, TakesOutlinesThatCrossEachRowTwice) {
  struct Case {
    const char* Name;
    std::vector<TPoint> Points;
    bool Taken;
  };
  // What counts is crossings per row, not convexity. The arrow's notch points sideways, so row 2
  // meets its outline at x = 1.2 and x = 4 and it is taken. Row 3 of the cup meets 0, 3, 7 and 10,
  // so it is not. A level line has no height to cross.
  const Case Cases[] = {
      {"triangle", {Point(0, 0), Point(10, 0), Point(5, 8)}, true},
      {"square, the other way round", {Point(0, 0), Point(0, 10), Point(10, 10), Point(10, 0)}, true},
      {"repeated and collinear points", {Point(0, 0), Point(0, 0), Point(5, 0), Point(10, 0), Point(10, 10), Point(0, 10), Point(0, 0)}, true},
      {"arrow with a notch", {Point(0, 0), Point(10, 5), Point(0, 10), Point(3, 5)}, true},
      {"cup", {Point(0, 0), Point(3, 0), Point(3, 7), Point(7, 7), Point(7, 0), Point(10, 0), Point(10, 10), Point(0, 10)}, false},
      {"five-pointed star", {Point(0, 10), Point(20, 10), Point(4, 22), Point(10, 2), Point(16, 22)}, false},
      {"bow tie", {Point(0, 0), Point(10, 10), Point(10, 0), Point(0, 10)}, false},
      {"level line", {Point(0, 0), Point(5, 0), Point(10, 0)}, false},
  };
  for (const Case& K : Cases)
    EXPECT_EQ(CrossesEachRowTwice(K.Points.data(), int(K.Points.size())), K.Taken) << K.Name;
}

// The shares of each pixel are the engine's smoothed fill's, but for its rounding; only the
// pixels inside the clip change.
TEST(CoverageFill, FillsAsTheEngineDoesAndOnlyInsideTheClip) {
  const std::vector<std::vector<TPoint>> Polygons = {
      {Point(3, 4), Point(40, 9), Point(17, 33)},                   // a triangle
      {Point(20, 2), Point(38, 20), Point(20, 38), Point(2, 20)},   // a square on its corner
      {Point(2, 30), Point(45, 26), Point(45, 27), Point(2, 31)},   // a sliver thinner than a pixel
      {Point(10, 10), Point(30, 10), Point(30, 25), Point(10, 25)}, // a level box
      {Point(5, 5), Point(45, 12), Point(8, 40), Point(20, 22)},    // a notched arrow head
  };
  // A drawing point lands on the pixel at point minus Origin, so (3, 4) goes to pixel (8, 7).
  const TPoint Origin = Point(-5, -3);  // drawing position of the image's pixel (0, 0)
  for (size_t N = 0; N < Polygons.size(); ++N) {
    SCOPED_TRACE(N);
    const std::vector<TPoint>& P = Polygons[N];
    QImage Expected(60, 50, QImage::Format_RGB32);
    Expected.fill(Qt::white);
    {
      // The inner block ends the painter before the image is read.
      QPainter Painter(&Expected);
      Painter.setRenderHint(QPainter::Antialiasing);
      // Whole coordinates stand for pixel centres, hence the extra half: (3, 4) is drawn at (8.5,
      // 7.5), the middle of pixel (8, 7). The level box therefore has partly covered edge pixels
      // too.
      Painter.translate(0.5 - Origin.X, 0.5 - Origin.Y);
      Painter.setPen(Qt::NoPen);
      Painter.setBrush(QColor(20, 90, 200));
      QPolygonF Corners;
      for (const TPoint& C : P) Corners << QPointF(C.X, C.Y);
      Painter.drawPolygon(Corners);
    }
    QImage Image(60, 50, QImage::Format_RGB32);
    Image.fill(Qt::white);
    // Half keeps rows 0 to 21. The sliver lies around rows 29 to 34, wholly below it, so its fill
    // must still return true while changing no pixel.
    const QRect Clip(0, 0, 60, 50), Half(0, 0, 60, 22);
    ASSERT_TRUE(FillSmoothedPolygon(TImageRows{Image.bits(), Image.bytesPerLine()}, {Clip}, Origin, P.data(),
                                   int(P.size()), qRgb(20, 90, 200)));
    int Worst = 0;
    for (int Y = 0; Y < 50; ++Y)
      for (int X = 0; X < 60; ++X) {
        const QRgb A = Image.pixel(X, Y), B = Expected.pixel(X, Y);
        Worst = std::max({Worst, std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)), std::abs(qBlue(A) - qBlue(B))});
      }
    // The largest difference in any colour channel may be 3 of 255, which leaves room for
    // rounding.
    EXPECT_LE(Worst, 3);
    QImage Cut(60, 50, QImage::Format_RGB32);
    Cut.fill(Qt::white);
    ASSERT_TRUE(FillSmoothedPolygon(TImageRows{Cut.bits(), Cut.bytesPerLine()}, {Half}, Origin, P.data(),
                                   int(P.size()), qRgb(20, 90, 200)));
    // Here the match is exact: clipping may drop pixels but must not alter the shares of those it
    // keeps, and the rest stay white.
    for (int Y = 0; Y < 50; ++Y)
      for (int X = 0; X < 60; ++X)
        ASSERT_EQ(Cut.pixel(X, Y), Half.contains(X, Y) ? Image.pixel(X, Y) : qRgb(255, 255, 255)) << X << "," << Y;
  }
}

}  // namespace
