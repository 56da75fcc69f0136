/*
 * Paints a drawing control on a headless site and checks what reaches the screen image, pixel by
 * pixel for the grid and background bitmap, and through recording shapes for handles and paint
 * order. Each test gets a fresh control from the fixture, sets it up, calls Paint with a rectangle
 * and then reads the result. Pixel checks go through At, while shape checks count calls or compare
 * a shared log. Paint must run before either is read, since the setters alone are not relied on to
 * draw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "test_shapes.h"

namespace {

// A control of 314 x 208 pixels (83 x 55 mm) on the headless site.
class PaintTest : public ::testing::Test {
 protected:
  // The pixel sizes fit 96 pixels per inch: 83 / 25.4 * 96 = 313.7, rounded to 314, and 55 / 25.4
  // * 96 = 207.9, rounded to 208. Loops and rectangles below hard-code both, so they must change
  // together.
  void SetUp() override {
    C.SetPageWidth(83);
    C.SetPageHeight(55);
  }
  // The cast is unchecked, so C has to be running on a THeadlessSite.
  THeadlessSite& Site() { return static_cast<THeadlessSite&>(C.Site()); }
  TColor At(int X, int Y) { return Site().ScreenImage().Pixel(X, Y); }
  void FillScreen(TColor Color) {
    TCanvas& S = C.Canvas();
    S.Brush().SetColor(Color);
    S.FillRect(Rect(0, 0, C.Width(), C.Height()));
  }
  // Starts from a new TGridObject on each call, so settings not passed here return to their
  // defaults instead of carrying over from an earlier SetGrid.
  void SetGrid(TGridType Type, double Spacing, bool Show = true) {
    TGridObject G;
    G.SetGridType(Type);
    G.SetGridWidth(Spacing);
    G.SetGridHeight(Spacing);
    G.SetGridShow(Show);
    C.SetGridOperation(G);
  }

  TMyCAD C;
};

// Relies on the control's default grid, as SetGrid is not called. Row 10 and column 10 lie midway
// between lines, so each loop meets only the lines that cross it.
TEST_F(PaintTest, GridLinesLieOnMultiplesOfTheSpacing) {
  C.Paint(Rect(0, 0, 314, 208));
  for (int X = 0; X < 314; ++X) EXPECT_EQ(At(X, 10), X % 20 == 0 ? clSilver : clWhite) << X;
  for (int Y = 0; Y < 208; ++Y) EXPECT_EQ(At(10, Y), Y % 20 == 0 ? clSilver : clWhite) << Y;
}

TEST_F(PaintTest, PartialRepaintsMatchTheFullPicture) {
  for (TGridType Type : {TGridType::gLine, TGridType::gPixel}) {
    SetGrid(Type, 20);
    C.Paint(Rect(0, 0, 314, 208));
    // Filled row by row, which is why pixel (X, Y) is found at Y * 314 + X below.
    std::vector<TColor> Full;
    for (int Y = 0; Y < 208; ++Y)
      for (int X = 0; X < 314; ++X) Full.push_back(At(X, Y));
    // The left edges 30, 10 and 291 are no multiples of 20, so a grid that started at the strip
    // instead of the control's origin would show up as shifted. The last strip ends at the
    // control's bottom right corner.
    for (const TRect& Strip : {Rect(30, 0, 75, 208), Rect(10, 13, 97, 50), Rect(291, 187, 314, 208)}) {
      // Red occurs in no expected picture, so a pixel that Paint skips inside the strip cannot
      // pass by chance.
      FillScreen(clRed);
      C.Paint(Strip);
      for (int Y = Strip.Top; Y < Strip.Bottom; ++Y)
        for (int X = Strip.Left; X < Strip.Right; ++X)
          ASSERT_EQ(At(X, Y), Full[size_t(Y * 314 + X)]) << "grid " << int(Type) << " at " << X << "," << Y;
      EXPECT_EQ(At(Strip.Left - 1, Strip.Top), Strip.Left > 0 ? clRed : clNone) << "paint stays in its rectangle";
    }
  }
}

// The dot straddles its crossing: pixels 19 and 20 are covered, and 22 is already clear.
TEST_F(PaintTest, GridDotsAreSquaresOfThePenSize) {
  SetGrid(TGridType::gPixel, 20);
  C.Paint(Rect(0, 0, 314, 208));
  EXPECT_EQ(At(20, 20), clSilver);
  EXPECT_EQ(At(19, 19), clSilver);
  EXPECT_EQ(At(22, 20), clWhite);
  EXPECT_EQ(At(30, 30), clWhite);
  EXPECT_EQ(At(20, 30), clWhite);  // no line between the dots
}

TEST_F(PaintTest, NoGridWhenHiddenOrItsSpacingIsUnusable) {
  struct Row {
    const char* Name;
    TGridType Type;
    double Spacing;
    bool Show;
  };
  // Each row spoils one thing and keeps the rest usable. With 1e-9, a loop over the 314 columns
  // would need about 3 * 10^11 steps, so such a spacing has to be refused before drawing starts.
  const Row Rows[] = {{"gNone", TGridType::gNone, 20, true},
                      {"hidden", TGridType::gLine, 20, false},
                      {"zero spacing", TGridType::gLine, 0, true},
                      {"negative spacing", TGridType::gPixel, -20, true},
                      {"tiny spacing", TGridType::gLine, 1e-9, true}};
  for (const Row& R : Rows) {
    SetGrid(R.Type, R.Spacing, R.Show);
    C.Paint(Rect(0, 0, 314, 208));
    // (0, 0) would be covered by lines as well as dots, and (20, 10) by a vertical line.
    EXPECT_EQ(At(0, 0), clWhite) << R.Name;
    EXPECT_EQ(At(20, 10), clWhite) << R.Name;
  }
}

TEST_F(PaintTest, BackgroundBitmapModes) {
  SetGrid(TGridType::gNone, 20);
  C.SetColorOfBackGround(clYellow);
  TBitmap Tile;
  Tile.SetSize(30, 10);
  Tile.Canvas().Brush().SetColor(clBlue);
  Tile.Canvas().FillRect(Rect(0, 0, 30, 10));
  // The single red pixel marks the top left corner of every copy drawn, so its position reveals
  // the placement.
  Tile.SetPixel(0, 0, clRed);
  C.SetBkBitmap(&Tile);

  C.SetBkBitmapMode(TBkBitmapMode::Tiled);
  C.Paint(Rect(0, 0, 314, 208));
  // Row 200 is the top row of a tile because 200 is a multiple of 10. The copy at 300 is cut by
  // the right edge, as 300 + 30 exceeds 314.
  for (int X : {0, 30, 60, 90, 300}) EXPECT_EQ(At(X, 200), clRed) << "tile column at " << X;
  EXPECT_EQ(At(31, 0), clBlue);

  C.SetBkBitmapMode(TBkBitmapMode::LeftTop);
  C.Paint(Rect(0, 0, 314, 208));
  EXPECT_EQ(At(0, 0), clRed);
  EXPECT_EQ(At(30, 0), clYellow);

  C.SetBkBitmapMode(TBkBitmapMode::Center);  // (314 - 30) / 2, (208 - 10) / 2
  // A partial rectangle shows that centring uses the control's size: centred in this rectangle,
  // the bitmap would start at column 100 + (100 - 30) / 2 = 135, not 142.
  C.Paint(Rect(100, 50, 200, 150));
  EXPECT_EQ(At(142, 99), clRed);
  EXPECT_EQ(At(141, 99), clYellow);

  C.SetBkBitmapMode(TBkBitmapMode::Stretch);
  C.Paint(Rect(0, 0, 314, 208));
  EXPECT_EQ(At(313, 207), clBlue);
  EXPECT_EQ(At(5, 5), clRed);  // one source pixel covers about 10 x 20 control pixels
}

TEST_F(PaintTest, CenteredBitmapLargerThanTheControlIsCut) {
  SetGrid(TGridType::gNone, 20);
  TBitmap Big;
  Big.SetSize(400, 300);
  Big.Canvas().Brush().SetColor(clBlue);
  Big.Canvas().FillRect(Rect(0, 0, 400, 300));
  Big.SetPixel(200, 150, clRed);  // lands at (200 - 43, 150 - 46)
  C.SetBkBitmap(&Big);
  C.SetBkBitmapMode(TBkBitmapMode::Center);
  C.Paint(Rect(0, 0, 314, 208));
  EXPECT_EQ(At(157, 104), clRed);
  EXPECT_EQ(At(0, 0), clBlue);
}

// Counts calls instead of looking at pixels, because the shapes under test share one box and their
// handles would cover each other.
class TCountingShape : public TTestShape {
 public:
  using TTestShape::TTestShape;
  void DrawHotPoints(TCanvas&) override { ++HandlesDrawn; }
  int HandlesDrawn = 0;
};

TEST_F(PaintTest, HandlesOnlyForVisibleSelectedShapesOnVisibleLayers) {
  std::vector<TCountingShape*> Shapes;
  for (int I = 0; I < 4; ++I) {
    Shapes.push_back(AddTestShape<TCountingShape>(C));
    Shapes.back()->SetBox(10, 10, 50, 50);
  }
  // Each of the last three fails exactly one of the conditions, so a handle drawn for it points at
  // the check that is missing.
  TCountingShape *Shown = Shapes[0], *Hidden = Shapes[1], *OnHiddenLayer = Shapes[2], *NotSelected = Shapes[3];
  Hidden->SetVisible(false);
  OnHiddenLayer->SetLayerId(C.AddLayer("off", false));
  for (TCountingShape* S : {Shown, Hidden, OnHiddenLayer}) C.SelectShape(S);

  C.Paint(Rect(0, 0, 314, 208));
  EXPECT_EQ(Shown->HandlesDrawn, 1);
  EXPECT_EQ(Hidden->HandlesDrawn, 0);
  EXPECT_EQ(OnHiddenLayer->HandlesDrawn, 0);
  EXPECT_EQ(NotSelected->HandlesDrawn, 0);

  C.SetHotShow(false);
  C.Paint(Rect(0, 0, 314, 208));
  // The count runs on from the first paint, so 1 means that the second paint added nothing.
  EXPECT_EQ(Shown->HandlesDrawn, 1);
}

// Red surviving at (10, 10) shows that OnPaint runs after the background is drawn. The last paint
// turns it white again, so the refusal must end together with the outer paint.
TEST_F(PaintTest, OnPaintFiresOnceAndAPaintInsideAPaintDrawsNothing) {
  std::vector<std::string> Log;
  C.OnPaint = [&](TMyCAD* Sender) {
    Log.push_back("paint");
    FillScreen(clRed);
    Sender->Paint(Rect(0, 0, 314, 208));  // refused: a paint is under way
  };
  C.Paint(Rect(0, 0, 314, 208));
  EXPECT_EQ(Log, std::vector<std::string>{"paint"});
  EXPECT_EQ(At(10, 10), clRed);
  C.OnPaint = nullptr;
  C.Paint(Rect(0, 0, 314, 208));
  EXPECT_EQ(At(10, 10), clWhite);
}

}  // namespace

namespace {

// Records, when painted, its name and where its first point lies on the canvas.
class TRecordingShape : public TTestShape {
 public:
  using TTestShape::TTestShape;
  void Paint(TCanvas&) override {
    const TMyPoint P = GetScreenPoint(0);
    (*Log).push_back(Name() + "@" + std::to_string(RoundToInt(P.X)) + "," + std::to_string(RoundToInt(P.Y)));
  }
  // Has to be set before the shape is first painted, since Paint writes through it; Add does so.
  std::vector<std::string>* Log = nullptr;
};

class ShapePaintTest : public PaintTest {
 protected:
  TRecordingShape* Add(float L, float T, float R, float B) {
    auto* S = AddTestShape<TRecordingShape>(C);
    S->SetBox(L, T, R, B);
    S->Log = &Log;
    return S;
  }
  // Clears first, so the result holds the entries of this one paint, in the order the shapes were
  // painted.
  std::vector<std::string> PaintLog(const TRect& R) {
    Log.clear();
    C.Paint(R);
    return Log;
  }
  std::vector<std::string> Log;
};

// Shape2 was added after Shape1 but moves ahead of it once it is a member, while Shape3 keeps its
// place after the group.
TEST_F(ShapePaintTest, ShapesPaintInListOrderMembersBeforeTheirGroup) {
  Add(10, 10, 20, 20);                     // Shape0
  TRecordingShape* Group = Add(0, 0, 90, 90);  // Shape1
  TRecordingShape* Member = Add(30, 30, 40, 40);
  Add(50, 50, 60, 60);  // Shape3
  MakeGroup(*Group, {Member});
  EXPECT_EQ(PaintLog(Rect(0, 0, 314, 208)),
            (std::vector<std::string>{"Shape0@10,10", "Shape2@30,30", "Shape1@0,0", "Shape3@50,50"}));

  Group->SetVisible(false);  // hides its member too
  EXPECT_EQ(PaintLog(Rect(0, 0, 314, 208)), (std::vector<std::string>{"Shape0@10,10", "Shape3@50,50"}));
  // Made visible again first, so that the layer alone accounts for the next result.
  Group->SetVisible(true);
  Group->SetLayerId(C.AddLayer("off", false));
  EXPECT_EQ(PaintLog(Rect(0, 0, 314, 208)), (std::vector<std::string>{"Shape0@10,10", "Shape3@50,50"}));
}

// Fractions such as 0.1 have no exact float value, so shifting points to the rectangle's origin
// and back would let rounding errors build up over 50 paints. The logged 0,0 also shows that
// positions count from the control: relative to (1, 1), 0.1 would round to -1.
TEST_F(ShapePaintTest, PartialRepaintLeavesThePointsAsTheyAre) {
  TRecordingShape* S = Add(0.1f, 0.1f, 33.7f, 41.9f);
  const TArrMyPoint Before = {S->GetPoint(0), S->GetPoint(1), S->GetPoint(2), S->GetPoint(3)};
  for (int I = 0; I < 50; ++I) EXPECT_EQ(PaintLog(Rect(1, 1, 400, 300)), std::vector<std::string>{"Shape0@0,0"});
  const TArrMyPoint After = {S->GetPoint(0), S->GetPoint(1), S->GetPoint(2), S->GetPoint(3)};
  EXPECT_EQ(After, Before);
}

TEST_F(ShapePaintTest, ShapesWhoseExtentMeetsTheRectanglePaint) {
  // The box is only a start; its points are replaced by a two-point line whose extent, 25 to 40
  // both ways, overlaps the rectangle.
  TRecordingShape* Crossing = Add(0, 0, 0, 0);
  Crossing->ClearPoints();
  Crossing->AddPoint(25, 40);
  Crossing->AddPoint(40, 25);  // cuts the corner at (32.5, 32.5), both ends outside
  Add(45, 45, 48, 48);          // inside
  Add(0, 0, 200, 10);           // wider than the rectangle, but above it
  Add(100, 100, 120, 120);      // beyond it
  EXPECT_EQ(PaintLog(Rect(30, 30, 70, 70)), (std::vector<std::string>{"Shape0@25,40", "Shape1@45,45"}));
}

}  // namespace
