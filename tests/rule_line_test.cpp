// The rule line: its direction, label, ticks and what it copies.

#include "cad/shapes/RuleLine.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "cad/MyCAD.h"

namespace {

constexpr float kPi = 3.14159265f;

// The tests share one path: Make builds a line in the millimetre drawing C, Paint draws it on the
// 300 x 300 bitmap, and InkIn probes the pixels. The shapes hold a pointer to C but are locals of
// the test bodies, so they are gone before the fixture destroys C.
class RuleLineTest : public ::testing::Test {
 protected:
  RuleLineTest() {
    C.SetTheUNIT(TUnits::mm);
    Bitmap.SetSize(300, 300);
  }
  // Gives both ends as creation points before finishing, so the line is complete when a test gets
  // it.
  std::unique_ptr<TMyRuleLine> Make(TPoint From, TPoint To) {
    auto R = std::make_unique<TMyRuleLine>(&C);
    R->AddCreationPoint(From);
    R->AddCreationPoint(To);
    R->CreationFinished(From, To);
    return R;
  }
  // Wipes the whole bitmap to white first, so a test that paints twice sees only the second
  // drawing's ink.
  void Paint(TMyRuleLine& R) {
    TCanvas& Canvas = Bitmap.Canvas();
    Canvas.Brush().SetColor(clWhite);
    Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    Canvas.FillRect(Rect(0, 0, 300, 300));
    R.Paint(Canvas);
  }
  // Whether anything is drawn in the rows Top..Bottom - 1 between the columns Left..Right - 1.
  bool InkIn(int Left, int Top, int Right, int Bottom) {
    // The upper bounds are exclusive: InkIn(100, 141, 101, 142) reads the single pixel (100, 141).
    for (int Y = Top; Y < Bottom; ++Y)
      for (int X = Left; X < Right; ++X)
        if (Bitmap.Pixel(X, Y) != clWhite) return true;
    return false;
  }

  TMyCAD C;
  TBitmap Bitmap;
};

struct TDirectionCase {
  const char* Name;
  TPoint From, To;
  float Angle;
};

class RuleLineDirection : public RuleLineTest, public ::testing::WithParamInterface<TDirectionCase> {};

// Whichever way the line was drawn, the label reads upright and sits on the side that is
// above it on the screen (left of an upright line).
TEST_P(RuleLineDirection, PaintSetsTheAngleAndKeepsTheLabelUpright) {
  const TDirectionCase& K = GetParam();
  auto R = Make(K.From, K.To);
  Paint(*R);
  EXPECT_NEAR(K.Angle, R->Angle(), 1e-5);
  // The line is 96 units long, one inch at 96 units to the inch, hence 25.40 mm. After painting
  // the text keeps its leading blanks; after a drag it has none.
  EXPECT_EQ("    25.40 mm", R->Info());
  const bool Level = K.From.Y == K.To.Y;
  if (Level) {
    EXPECT_TRUE(InkIn(110, 130, 190, 145)) << "label above";
    EXPECT_FALSE(InkIn(110, 161, 190, 190)) << "nothing below but the ticks";
  }
}

// Y grows downwards on the screen, so a downward line is at a quarter turn and an upward one at
// three quarters, not at a negative angle.
INSTANTIATE_TEST_SUITE_P(Directions, RuleLineDirection,
                         ::testing::Values(TDirectionCase{"Rightwards", {102, 150}, {198, 150}, 0},
                                           TDirectionCase{"Leftwards", {198, 150}, {102, 150}, kPi},
                                           TDirectionCase{"Downwards", {150, 102}, {150, 198}, kPi / 2},
                                           TDirectionCase{"Upwards", {150, 198}, {150, 102}, 3 * kPi / 2}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(RuleLineTest, LabelsOfBothDirectionsLookAlike) {
  auto Right = Make({102, 150}, {198, 150});
  Paint(*Right);
  // A deep copy, because the second Paint draws over the same bitmap.
  const QImage Rightwards = Bitmap.Image().copy();
  auto Left = Make({198, 150}, {102, 150});
  Paint(*Left);
  EXPECT_TRUE(Rightwards == Bitmap.Image()) << "the same line and label, turned by a whole turn";
}

TEST_F(RuleLineTest, TicksCrossTheEndsUnlessSwitchedOff) {
  auto R = Make({100, 150}, {200, 150});
  // Without arrowheads, ink beside the line at its ends can only come from the ticks.
  R->SetArrowStyle(TArrowStyle::ANone);
  Paint(*R);
  EXPECT_TRUE(InkIn(100, 141, 101, 142)) << "tick at the start";
  EXPECT_TRUE(InkIn(200, 158, 201, 159)) << "tick at the end";
  R->SetTickStyle(TTickStyle::tsNone);
  Paint(*R);
  EXPECT_FALSE(InkIn(95, 141, 105, 142));
  EXPECT_FALSE(InkIn(195, 158, 205, 159));
  EXPECT_TRUE(InkIn(110, 130, 190, 145)) << "the label stays";
}

TEST_F(RuleLineTest, UserInfoReplacesTheLengthAndLeavesInfoAlone) {
  auto R = Make({102, 150}, {198, 150});
  // A marker text: had Paint stored the length, Info would no longer read "before".
  R->SetInfo("before");
  R->SetUserInfo("W");
  R->SetShowUserInfo(true);
  Paint(*R);
  EXPECT_EQ("before", R->Info());
  const bool Narrow = !InkIn(110, 130, 140, 145) && InkIn(140, 130, 160, 145);
  EXPECT_TRUE(Narrow) << "one letter, centred over the line";
}

TEST_F(RuleLineTest, DraggingAnEndUpdatesAngleAndTrimmedInfo) {
  auto R = Make({100, 100}, {196, 100});
  ASSERT_EQ(1, R->HotPointAt(Point(196, 100)));
  // The end swings from right of (100, 100) to straight below it, still 96 units away, so only the
  // angle changes.
  R->DragHotPoint(MyPoint(196, 100), MyPoint(100, 196));
  EXPECT_FLOAT_EQ(float(MyPi / 2), R->Angle());
  EXPECT_EQ("25.40 mm", R->Info());
  R->DragHotPoint(MyPoint(100, 196), MyPoint(4, 100));
  EXPECT_FLOAT_EQ(0, R->Angle()) << "the arctangent cannot tell leftwards from rightwards";
}

TEST_F(RuleLineTest, AssignCopiesUserInfoButNotHowItShows) {
  auto Source = Make({0, 0}, {10, 0});
  Source->SetUserInfo("span");
  Source->SetShowUserInfo(true);
  // Differs from the default expected of Target below, so a copied tick style would show.
  Source->SetTickStyle(TTickStyle::tsNone);
  TMyRuleLine Target(&C);
  Target.Assign(*Source);
  EXPECT_EQ("span", Target.UserInfo());
  EXPECT_FALSE(Target.ShowUserInfo());
  EXPECT_EQ(TTickStyle::tsLine, Target.TickStyle());
}

}  // namespace
