// Polygon regions answer point tests and fill without building a region; both must give
// exactly the pixels the system's region of the same polygon holds.

#include <gtest/gtest.h>

#include <QImage>
#include <QPolygon>
#include <QRegion>
#include <random>
#include <vector>

#include "cad/platform/Graphics.h"

namespace {

QRegion ReferenceRegion(const std::vector<TPoint>& Points, TPolyFillMode Mode) {
  QPolygon Polygon;
  for (const TPoint& P : Points) Polygon.append(QPoint(P.X, P.Y));
  return QRegion(Polygon, Mode == TPolyFillMode::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

// Random polygons of 3 to 9 vertices, self-intersecting ones included, some with vertices
// on a coarse lattice so that edges meet pixel centres and each other exactly, and some
// level boxes (which take a shorter way), traced either way round, closed or not, flat ones
// included.
std::vector<TPoint> RandomPolygon(std::mt19937& Random) {
  std::uniform_int_distribution<int> Count(3, 9), Coord(-5, 60), Coarse(0, 6), Kind(0, 3);
  const int Shape = Kind(Random);
  if (Shape == 3) {
    const int L = Coord(Random), T = Coord(Random), R = Coarse(Random) ? Coord(Random) : L, B = Coord(Random);
    std::vector<TPoint> Box = Count(Random) % 2 ? std::vector<TPoint>{Point(L, T), Point(R, T), Point(R, B), Point(L, B)}
                                                : std::vector<TPoint>{Point(L, T), Point(L, B), Point(R, B), Point(R, T)};
    if (Coarse(Random) % 2) Box.push_back(Box.front());
    return Box;
  }
  std::vector<TPoint> Points(size_t(Count(Random)));
  const bool Lattice = Shape == 0;
  for (TPoint& P : Points) P = Lattice ? Point(Coarse(Random) * 10, Coarse(Random) * 10) : Point(Coord(Random), Coord(Random));
  return Points;
}

TEST(PolygonRegion, PointTestsAgreeWithTheSystemRegionOnRandomPolygons) {
  std::mt19937 Random(7);
  int Compared = 0;
  for (int Case = 0; Case < 400; ++Case) {
    const std::vector<TPoint> Points = RandomPolygon(Random);
    for (TPolyFillMode Mode : {TPolyFillMode::ALTERNATE, TPolyFillMode::WINDING}) {
      const QRegion Expected = ReferenceRegion(Points, Mode);
      const TRegion Region = TRegion::FromPolygon(Points, Mode);
      for (int Y = -7; Y < 63; ++Y)
        for (int X = -7; X < 63; ++X, ++Compared)
          ASSERT_EQ(Region.PtInRegion(X, Y), Expected.contains(QPoint(X, Y)))
              << "case " << Case << " mode " << int(Mode) << " at " << X << "," << Y;
    }
  }
  EXPECT_GT(Compared, 3000000);
}

TEST(PolygonRegion, FillCoversExactlyTheRegionsPixels) {
  std::mt19937 Random(8);
  for (int Case = 0; Case < 200; ++Case) {
    const std::vector<TPoint> Points = RandomPolygon(Random);
    const TPolyFillMode Mode = Case % 2 ? TPolyFillMode::WINDING : TPolyFillMode::ALTERNATE;
    TBitmap Bitmap;
    Bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    Bitmap.SetSize(70, 70);
    TBrush Red;
    Red.SetColor(clRed);
    Bitmap.Canvas().SetOrigin(Point(-5, -5));
    Bitmap.Canvas().FillRgn(TRegion::FromPolygon(Points, Mode), Red);
    const QRegion Expected = ReferenceRegion(Points, Mode);
    for (int Y = -5; Y < 65; ++Y)
      for (int X = -5; X < 65; ++X)
        ASSERT_EQ(Bitmap.Canvas().Pixel(X, Y) == clRed, Expected.contains(QPoint(X, Y)))
            << "case " << Case << " at " << X << "," << Y;
  }
}

// A 32-bit image takes solid fills written straight into its pixels, a 24-bit one through
// the raster engine: with the same origin and clip both must hold the same pixels. Fills
// overlap, colours repeat, and the clip is a union of rectangles or a polygon.
TEST(PolygonRegion, DirectFillsEqualTheEnginesUnderClipsAndOrigins) {
  std::mt19937 Random(9);
  std::uniform_int_distribution<int> Corner(-10, 60), Side(5, 40), Colour(0, 2), Shift(-8, 8);
  const TColor Colours[] = {clRed, clBlue, clLime};
  for (int Case = 0; Case < 120; ++Case) {
    TBitmap Direct, Engine;
    Direct.SetPixelFormat(TPixelFormat::pf32bit);
    Engine.SetPixelFormat(TPixelFormat::pf24bit);
    const TPoint Origin = Point(Shift(Random), Shift(Random));
    std::vector<TRect> ClipRects;
    for (int I = Case % 3; I < 3; ++I) {
      const int X = Corner(Random), Y = Corner(Random);
      ClipRects.push_back(Rect(X, Y, X + Side(Random), Y + Side(Random)));
    }
    const TRegion Clip = Case % 4 == 3 ? TRegion::FromPolygon(RandomPolygon(Random), TPolyFillMode::WINDING)
                                       : TRegion::FromRects(ClipRects);
    std::vector<std::pair<std::vector<TPoint>, TColor>> Fills;
    for (int I = 0; I < 3; ++I) Fills.emplace_back(RandomPolygon(Random), Colours[Colour(Random)]);
    for (TBitmap* B : {&Direct, &Engine}) {
      B->SetSize(64, 64);
      TCanvas& C = B->Canvas();
      C.Brush().SetColor(clWhite);
      C.FillRect(Rect(0, 0, 64, 64));
      C.SetOrigin(Origin);
      if (Case % 5 != 0) C.SelectClipRgn(&Clip);
      for (const auto& [Points, Colour] : Fills) {
        TBrush Fill;
        Fill.SetColor(Colour);
        C.FillRgn(TRegion::FromPolygon(Points, Case % 2 ? TPolyFillMode::WINDING : TPolyFillMode::ALTERNATE), Fill);
      }
    }
    for (int Y = 0; Y < 64; ++Y)
      for (int X = 0; X < 64; ++X)
        ASSERT_EQ(Direct.Pixel(X, Y), Engine.Pixel(X, Y)) << "case " << Case << " at " << X << "," << Y;
  }
}

}  // namespace
