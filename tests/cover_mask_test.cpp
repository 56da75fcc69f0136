// The mask a paint uses to find shapes hidden under opaque fills: it must mark exactly the
// pixels a fill sets, and count everything outside the painted areas as covered.

#include "cad/CoverMask.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "cad/platform/Graphics.h"

namespace {

TEST(CoverMask, CoversExactlyThePixelsAFillSets) {
  std::mt19937 Random(8);
  std::uniform_int_distribution<int> X(-10, 170), Y(-10, 110), Kind(0, 2), Count(3, 8);
  // Odd edges, so that rows start and end inside words.
  const TRect Area = Rect(3, 2, 150, 97);
  TBitmap Picture;
  Picture.SetPixelFormat(TPixelFormat::pf32bit);
  Picture.SetSize(160, 110);
  TCanvas& Canvas = Picture.Canvas();
  for (int Case = 0; Case < 300; ++Case) {
    std::vector<TPoint> Outline;
    const int L = X(Random), T = Y(Random), R = X(Random), B = Y(Random);
    switch (Kind(Random)) {
      case 0:  // a level box, either way round, closed or not
        Outline = Case % 2 ? std::vector<TPoint>{Point(L, T), Point(R, T), Point(R, B), Point(L, B)}
                           : std::vector<TPoint>{Point(L, T), Point(L, B), Point(R, B), Point(R, T), Point(L, T)};
        break;
      default:  // any polygon, crossing itself or not
        for (int K = 0, N = Count(Random); K < N; ++K) Outline.push_back(Point(X(Random), Y(Random)));
        break;
    }
    Canvas.Brush().SetColor(clWhite);
    Canvas.FillRect(Rect(0, 0, 160, 110));
    Canvas.Brush().SetColor(clBlack);
    Canvas.FillPolygon(Outline.data(), int(Outline.size()), TPolyFillMode::WINDING, Canvas.Brush());
    TCoverMask Mask;
    Mask.Reset({Area});
    Mask.CoverFill(Outline);
    bool AreaFilled = true;
    for (int PY = 0; PY < 110; ++PY)
      for (int PX = 0; PX < 160; ++PX) {
        const bool InArea = PX >= Area.Left && PX < Area.Right && PY >= Area.Top && PY < Area.Bottom;
        const bool Filled = Picture.Pixel(PX, PY) == clBlack;
        AreaFilled = AreaFilled && (!InArea || Filled);
        ASSERT_EQ(Mask.Covers(Rect(PX, PY, PX + 1, PY + 1)), !InArea || Filled)
            << "case " << Case << " at " << PX << "," << PY;
      }
    ASSERT_EQ(Mask.CoversAll(), AreaFilled) << "case " << Case;
  }
}

// Smoothed, only pixels the fill sets wholly may count: every covered pixel of the areas is
// the brush's colour exactly. A level box is covered all but its edge, a polygon that is not
// convex not at all.
TEST(CoverMask, ASmoothedFillCoversOnlyThePixelsItSetsWhole) {
  std::mt19937 Random(9);
  std::uniform_int_distribution<int> X(-10, 170), Y(-10, 110);
  const TRect Area = Rect(3, 2, 150, 97);
  TBitmap Picture;
  Picture.SetPixelFormat(TPixelFormat::pf32bit);
  Picture.SetSize(160, 110);
  TCanvas& Canvas = Picture.Canvas();
  for (int Case = 0; Case < 300; ++Case) {
    std::vector<TPoint> Outline;
    for (int K = 0; K < 3; ++K) Outline.push_back(Point(X(Random), Y(Random)));
    Canvas.SetAntialiased(false);
    Canvas.Brush().SetColor(clWhite);
    Canvas.FillRect(Rect(0, 0, 160, 110));
    Canvas.SetAntialiased(true);
    Canvas.Brush().SetColor(clBlack);
    Canvas.FillPolygon(Outline.data(), int(Outline.size()), TPolyFillMode::WINDING, Canvas.Brush());
    TCoverMask Mask;
    Mask.Reset({Area});
    Mask.CoverSmoothedFill(Outline);
    for (int PY = Area.Top; PY < Area.Bottom; ++PY)
      for (int PX = Area.Left; PX < Area.Right; ++PX)
        if (Mask.Covers(Rect(PX, PY, PX + 1, PY + 1))) {
          ASSERT_EQ(Picture.Pixel(PX, PY), clBlack) << "case " << Case << " at " << PX << "," << PY;
        }
  }
  TCoverMask Mask;
  Mask.Reset({Area});
  Mask.CoverSmoothedFill({Point(10, 10), Point(60, 10), Point(60, 40), Point(10, 40)});
  EXPECT_TRUE(Mask.Covers(Rect(11, 11, 59, 39)));
  EXPECT_FALSE(Mask.Covers(Rect(10, 11, 11, 12)));
  EXPECT_FALSE(Mask.Covers(Rect(11, 10, 12, 11)));
  EXPECT_FALSE(Mask.Covers(Rect(59, 38, 60, 39)));
  Mask.Reset({Area});
  Mask.CoverSmoothedFill({Point(10, 10), Point(60, 10), Point(30, 20), Point(60, 40), Point(10, 40)});
  EXPECT_FALSE(Mask.Covers(Rect(20, 20, 21, 21))) << "not convex";
}

TEST(CoverMask, ARectangleIsCoveredOnlyWhenEveryPixelOfItInTheAreasIs) {
  TCoverMask Mask;
  Mask.Reset({Rect(0, 0, 100, 10), Rect(0, 20, 100, 30)});
  // Between and beyond the areas nothing shows.
  EXPECT_TRUE(Mask.Covers(Rect(-50, 10, 300, 20)));
  EXPECT_FALSE(Mask.Covers(Rect(99, 29, 200, 40)));
  Mask.Cover(Rect(0, 0, 100, 10));
  for (int Y = 20; Y < 30; ++Y) Mask.Cover(Y, Y == 25 ? 1 : 0, 100);
  EXPECT_FALSE(Mask.Covers(Rect(0, 0, 100, 30)));
  EXPECT_TRUE(Mask.Covers(Rect(1, 0, 100, 30)));
  EXPECT_FALSE(Mask.CoversAll());
  Mask.Cover(25, 0, 1);
  EXPECT_TRUE(Mask.Covers(Rect(-5, -5, 105, 35)));
  EXPECT_TRUE(Mask.CoversAll());
}

// Overlapping areas and pixels covered twice count once.
TEST(CoverMask, CoversAllOnlyOnceTheLastPixelOfTheAreasIs) {
  TCoverMask Mask;
  Mask.Reset({Rect(0, 0, 100, 10), Rect(50, 5, 150, 15)});
  Mask.Cover(Rect(0, 0, 100, 10));
  Mask.Cover(Rect(0, 0, 100, 10));
  Mask.Cover(Rect(100, 5, 150, 15));
  EXPECT_FALSE(Mask.CoversAll());
  Mask.Cover(Rect(50, 10, 100, 14));
  Mask.Cover(14, 40, 99);
  EXPECT_FALSE(Mask.CoversAll());
  Mask.Cover(14, 99, 100);
  EXPECT_TRUE(Mask.CoversAll());
}

}  // namespace
