/*
 * Checks how a TMyCAD turns page millimetres, orientation and zoom into its size in pixels, and
 * how it converts and snaps points. The expected sizes fit 96 pixels to 25.4 mm, multiplied by the
 * zoom and rounded once at the end. Each test builds its own controls, so it also leans on their
 * defaults: portrait, zoom 1, and snapping on with a grid that fits a spacing of 20. Page setters
 * work on the state left by earlier ones, so the order of calls within a test is part of what it
 * checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cad/MyCAD.h"
#include "test_shapes.h"

namespace {

struct PageRow {
  TPageStyle Style;
  TPrinterOrientation Orientation;
  int Width, Height;
};

TEST(Coords, PageStyleAndOrientationSizeTheControl) {
  constexpr auto P = TPrinterOrientation::poPortrait, L = TPrinterOrientation::poLandscape;
  const PageRow Rows[] = {
      {TPageStyle::A4, P, 794, 1123},  {TPageStyle::A4, L, 1123, 794},  {TPageStyle::A0, P, 3179, 4494},
      {TPageStyle::A3, L, 1587, 1123}, {TPageStyle::A5, P, 559, 794},   {TPageStyle::B4, L, 1376, 971},
      {TPageStyle::B5, P, 688, 971},
  };
  for (const PageRow& R : Rows) {
    TMyCAD C;
    // The orientation goes first, so the style has to lay out its sides for an orientation already
    // in force; the landscape rows fail if a style brings back portrait sides.
    C.SetPageOrientation(R.Orientation);
    C.SetPageStyle(R.Style);
    EXPECT_EQ(C.Width(), R.Width) << int(R.Style) << "/" << int(R.Orientation);
    EXPECT_EQ(C.Height(), R.Height) << int(R.Style) << "/" << int(R.Orientation);
    EXPECT_EQ(C.PageStyle(), R.Style);
  }
}

TEST(Coords, ZoomScalesThePageAndRepeatingItChangesNothing) {
  TMyCAD C;
  C.SetPageStyle(TPageStyle::A4);
  C.SetZoom(2);
  // The zoom applies before rounding: 793.7 * 2 = 1587.4 gives 1587, while doubling the rounded
  // 794 would give 1588.
  EXPECT_EQ(C.Width(), 1587);
  EXPECT_EQ(C.Height(), 2245);
  // The cast is unchecked, so it relies on a default control having a THeadlessSite. Its list of
  // invalidated areas shows whether a call asked for a repaint.
  auto& Site = static_cast<THeadlessSite&>(C.Site());
  const size_t Requests = Site.Invalidated.size();
  C.SetZoom(2);
  EXPECT_EQ(Site.Invalidated.size(), Requests);
  EXPECT_EQ(Site.ScreenImage().Width(), 1587);
  // The page keeps its millimetres; only the pixels follow the zoom.
  EXPECT_EQ(C.PageWidth(), 210u);
}

TEST(Coords, PageSizeRecognisesStandardPagesInEitherOrientation) {
  TMyCAD C;
  C.SetPageWidth(83);
  C.SetPageHeight(55);
  EXPECT_EQ(C.Width(), 314);
  EXPECT_EQ(C.Height(), 208);
  EXPECT_EQ(C.PageStyle(), TPageStyle::CustomerPage);
  // For a moment the page is 210 x 55 mm, which is no standard size; the style becomes A4 once the
  // second side fits too.
  C.SetPageWidth(210);
  C.SetPageHeight(297);
  EXPECT_EQ(C.PageStyle(), TPageStyle::A4);

  C.SetPageOrientation(TPrinterOrientation::poLandscape);  // A4 turns to 297 x 210
  // The width is 297 already, so this must keep the style. The sides are matched as turned by the
  // current orientation: 210 x 297 is no A4 while the control is landscape, but 420 x 297 is A3.
  C.SetPageWidth(297);
  EXPECT_EQ(C.PageStyle(), TPageStyle::A4);
  EXPECT_EQ(C.PageStyleOf(210, 297), TPageStyle::CustomerPage);
  EXPECT_EQ(C.PageStyleOf(420, 297), TPageStyle::A3);
}

// Pages and zooms whose buffers could not be had leave the control as it was, whichever
// setter asks for them; nothing throws.
TEST(Coords, APageThatCannotBeShownIsRefusedBySetters) {
  // Each Ask is a lambda without captures, so it converts to a plain function pointer and gets the
  // control as its argument.
  struct TCase {
    const char* Name;
    void (*Ask)(TMyCAD&);
  } Cases[] = {
      {"A4 at zoom 9", [](TMyCAD& C) { C.SetZoom(9); }},
      {"A4 at zoom 32 by stepping in", [](TMyCAD& C) { for (int I = 0; I < 30; ++I) C.ZoomIn(); }},
      {"a page 100000 mm wide", [](TMyCAD& C) { C.SetPageWidth(100000); }},
      {"a page 100000 mm high", [](TMyCAD& C) { C.SetPageHeight(100000); }},
      {"a page wider than any", [](TMyCAD& C) { C.SetPageWidth(kMaxPageMillimetres + 1); }},
      {"a page of no width", [](TMyCAD& C) { C.SetPageWidth(0); }},
      {"A0 at zoom 8", [](TMyCAD& C) { C.SetPageStyle(TPageStyle::A0); }},
      {"a host size of 100000 x 100000 pixels", [](TMyCAD& C) { C.SetSize(100000, 100000); }},
      {"A0 at zoom 16 in one step",
       [](TMyCAD& C) { EXPECT_FALSE(C.SetPageSetup({TPageStyle::A0, 0, 0, TPrinterOrientation::poPortrait, 16})); }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TMyCAD C;
    C.SetPageStyle(TPageStyle::A4);
    C.SetZoom(8);
    // A4 at zoom 8, about 6350 x 8980 pixels, must itself be accepted. Otherwise the cases would
    // start from another state and their refusals would prove nothing.
    ASSERT_EQ(C.Zoom(), 8);
    const TPageSetup Before = C.PageSetup();
    const int Width = C.Width(), Height = C.Height();
    // The stepping case calls ZoomIn thirty times, yet the zoom must still be 8 afterwards, so
    // even the first step up is refused.
    ASSERT_NO_THROW(Case.Ask(C));
    EXPECT_EQ(C.PageStyle(), Before.Style);
    EXPECT_EQ(C.PageWidth(), Before.Width);
    EXPECT_EQ(C.PageHeight(), Before.Height);
    EXPECT_EQ(C.Zoom(), 8);
    EXPECT_EQ(C.Width(), Width);
    EXPECT_EQ(C.Height(), Height);
  }
}

// A wide page turned to a tall one passes through a square one, far too large, when its
// sides are set one by one; the page setup and the host's size take both at once.
TEST(Coords, BothSidesChangeInOneStep) {
  TMyCAD C;
  ASSERT_TRUE(C.SetPageSetup({TPageStyle::CustomerPage, 5000, 10, TPrinterOrientation::poPortrait, 1}));
  EXPECT_EQ(C.Width(), 18898);
  EXPECT_EQ(C.Height(), 38);
  // Narrowing first goes through 10 x 10 mm, which is small enough. Widening the tall page again
  // would need 5000 x 5000 mm, about 18898 pixels each way, so that call leaves the width at 10.
  C.SetPageWidth(10);
  C.SetPageHeight(5000);
  C.SetPageWidth(5000);
  EXPECT_EQ(C.PageWidth(), 10u) << "5000 x 5000 mm is refused";
  ASSERT_TRUE(C.SetPageSetup({TPageStyle::CustomerPage, 5000, 10, TPrinterOrientation::poPortrait, 1}));
  // 38 pixels are 10.05 mm and 18898 are 5000.1 mm, so both round to the sides wanted.
  C.SetSize(38, 18898);
  EXPECT_EQ(C.PageWidth(), 10u);
  EXPECT_EQ(C.PageHeight(), 5000u);
}

TEST(Coords, CustomPageTurnsToLandscapeButNotBack) {
  TMyCAD C;
  C.SetPageStyle(TPageStyle::CustomerPage);
  C.SetPageWidth(83);
  C.SetPageHeight(55);
  // Turning a custom page to landscape swaps its sides whichever is longer, here from 83 x 55 to
  // 55 x 83. Going back to portrait leaves them alone.
  C.SetPageOrientation(TPrinterOrientation::poLandscape);
  EXPECT_EQ(C.PageWidth(), 55u);
  EXPECT_EQ(C.PageHeight(), 83u);
  EXPECT_EQ(C.Width(), 208);
  C.SetPageOrientation(TPrinterOrientation::poPortrait);
  EXPECT_EQ(C.PageWidth(), 55u);
  EXPECT_EQ(C.PageHeight(), 83u);
}

TEST(Coords, HostSizeIsRoundedToWholeMillimetresOfPage) {
  TMyCAD C;
  C.SetSize(300, 200);  // 79.4 x 52.9 mm
  EXPECT_EQ(C.PageWidth(), 79u);
  EXPECT_EQ(C.PageHeight(), 53u);
  // The control takes its size from the rounded page, not from the request: 79 mm is 298.6 pixels,
  // so 300 asked for becomes 299.
  EXPECT_EQ(C.Width(), 299);
  EXPECT_EQ(C.Height(), 200);
  EXPECT_EQ(C.PageStyle(), TPageStyle::CustomerPage);
  // A page of no millimetres could be saved but not opened again.
  C.SetSize(-5, 0);
  EXPECT_EQ(C.Width(), 299);
  EXPECT_EQ(C.PageWidth(), 79u);
}

TEST(Coords, UserCoordinatesFollowXYModeInTheLabel) {
  struct Row {
    TXYMode Mode;
    const char* Caption;
  };
  // The page is 314 x 208 pixels. Mode1 flips Y (208 - 8 = 200), Mode2 flips both axes (314 - 10 =
  // 304), and Mode3 flips X alone.
  const Row Rows[] = {{TXYMode::Mode0, "(10,8)"},
                      {TXYMode::Mode1, "(10,200)"},
                      {TXYMode::Mode2, "(304,200)"},
                      {TXYMode::Mode3, "(304,8)"}};
  TMyCAD C;
  C.SetPageWidth(83);
  C.SetPageHeight(55);
  C.ShowXY(1, 1);  // no label: nothing happens
  TLabel XY;
  C.SetLabelXY(&XY);
  for (const Row& R : Rows) {
    C.SetXYMode(R.Mode);
    C.ShowXY(10, 8);
    EXPECT_EQ(XY.Caption(), R.Caption);
    // A flip undoes itself, so converting twice must return the starting point in every mode.
    EXPECT_EQ(C.ToUserXY(C.ToUserXY(Point(10, 8))), Point(10, 8));
  }
  TLabel Value;
  // No value label is set yet, so this call must do nothing.
  C.ShowValue("m=1");
  C.SetLabelValue(&Value);
  C.ShowValue("m=2");
  EXPECT_EQ(Value.Caption(), "m=2");
}

TEST(Coords, SnapPointToTheGrid) {
  struct Row {
    double GridWidth;
    int X, Y;
    int WantX, WantY;
    bool Snapped;
  };
  // Each axis snaps on its own, and one is enough for a true result. 43 is 3 from 40 and moves; 46
  // is 6 away and stays. With a spacing of 12.5, 46 is exactly 4 from 50 and still stays. A zero
  // or negative spacing snaps nothing.
  const Row Rows[] = {
      {20, 43, 46, 40, 46, true},   {20, 37, 10, 40, 10, true},  {20, 46, 46, 46, 46, false},
      {20, 10, 30, 10, 30, false},  {20, 46, 61, 46, 60, true},  {12.5, 26, 46, 25, 46, true},
      {0, 43, 46, 43, 46, false},   {-20, 43, 46, 43, 46, false},
  };
  for (const Row& R : Rows) {
    TMyCAD C;
    TGridObject G;
    G.SetGridWidth(R.GridWidth);
    C.SetGridOperation(G);
    int X = R.X, Y = R.Y;
    EXPECT_EQ(C.SnapPoint(X, Y), R.Snapped) << R.GridWidth << ": " << R.X << "," << R.Y;
    EXPECT_EQ(Point(X, Y), Point(R.WantX, R.WantY)) << R.GridWidth << ": " << R.X << "," << R.Y;
  }
  TMyCAD Off;
  Off.SetSnap(false);
  int X = 43, Y = 43;
  EXPECT_FALSE(Off.SnapPoint(X, Y));
  EXPECT_EQ(X, 43);
}

TEST(Coords, SnapPointToShapeEdges) {
  TMyCAD C;
  // Grid snapping is off so that any movement comes from the shape's edges.
  C.SetSnap(false);
  C.SetSnapShape(true);
  C.SetZoom(2);
  AddTestShape(C)->SetBox(50, 50, 100, 75);  // device box (100,100)-(200,150)
  struct Row {
    int X, Y;
    int WantX, WantY;
    bool Snapped;
  };
  const Row Rows[] = {
      {103, 120, 100, 120, true},  // 3 right of the left edge
      {198, 152, 200, 150, true},  // near the bottom-right corner: both axes
      {100, 120, 100, 120, true},  // already on the edge: nothing moves, still a snap
      {105, 120, 105, 120, false}, // 5 away with SnapPixels 4
      {103, 190, 103, 190, false}, // beyond the band below the box (1.2 x 150 = 180)
  };
  for (const Row& R : Rows) {
    int X = R.X, Y = R.Y;
    EXPECT_EQ(C.SnapPoint(X, Y), R.Snapped) << R.X << "," << R.Y;
    EXPECT_EQ(Point(X, Y), Point(R.WantX, R.WantY)) << R.X << "," << R.Y;
  }
}

TEST(Coords, SnapRectMovesByTheSmallestCornerCorrection) {
  TMyCAD C;
  // Left 42 snaps by 2; Top 57 by -3 and Bottom 99 by -1; Right 85 does not snap.
  int X = 50, Y = 50;
  // The correction is edge minus grid line, and it is subtracted from the position: X = 50 - 2, Y
  // = 50 - (-1). Right 85 is 5 from 80, so it gives no correction at all; counting it as zero
  // would keep X at 50.
  C.SnapRect(Rect(42, 57, 85, 99), X, Y);
  EXPECT_EQ(Point(X, Y), Point(48, 51));
  X = 50, Y = 50;
  C.SnapRect(Rect(45, 45, 55, 55), X, Y);  // no corner within reach
  EXPECT_EQ(Point(X, Y), Point(50, 50));
}

}  // namespace
