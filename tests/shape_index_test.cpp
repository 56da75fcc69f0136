// Searches by position go through the shape index: partial repaints must still equal the
// same area of a full repaint, and the hover search must answer as a walk over every shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "cad/LabelDrawing.h"
#include "cad/platform/Keys.h"
#include "cad/MyCAD.h"
#include "cad/ShapeClasses.h"
#include "cad/ShapeIndex.h"
#include "cad/Line.h"
#include "cad/shapes/PolyLine.h"
#include "cad/shapes/Rectangle.h"
#include "cad/shapes/RuleLine.h"
#include "cad/shapes/Text.h"
#include "tests/random_edits.h"
#include "tests/rich_drawing.h"

namespace {

class ShapeIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    C.SetPageWidth(83);  // 314 x 208 pixels
    C.SetPageHeight(55);
    C.GridOperation().SetGridShow(false);
    C.SetHotShow(false);
  }
  THeadlessSite& Site() { return static_cast<THeadlessSite&>(C.Site()); }

  // A shape of class T made by presses at (X1, Y1) and (X2, Y2), added on top.
  template <typename T = TMyRectangle>
  T* Add(int X1, int Y1, int X2, int Y2) {
    auto Shape = std::make_unique<T>(&C);
    Shape->AddCreationPoint(Point(X1, Y1));
    Shape->AddCreationPoint(Point(X2, Y2));
    T* Raw = Shape.get();
    std::unique_ptr<TMyShape> Owned = std::move(Shape);
    C.AddShape(Owned);
    return Raw;
  }
  TMyRectangle* AddBox(int X1, int Y1, int X2, int Y2) { return Add(X1, Y1, X2, Y2); }

  // Shapes of every kind that paints differently, several layers deep: filled boxes,
  // ellipses and polygons (solid, hatched, clear, with gradients), lines, text with and
  // without a border, groups, rule lines (their labels reach off the line), some invisible,
  // all turned by random angles.
  void AddCrowd(std::mt19937& Random, int Count) {
    std::uniform_int_distribution<int> X(-20, 320), Y(-20, 210), Size(6, 70), Pick(0, 7), Kind(0, 6);
    std::uniform_real_distribution<double> Angle(-3.2, 3.2);
    const TColor Colors[] = {clRed, clBlue, clLime, clYellow, clAqua, clSilver, clBlack, clWhite};
    for (int I = 0; I < Count; ++I) {
      const int L = X(Random), T = Y(Random), R = L + Size(Random), B = T + Size(Random);
      TMyShape* S = nullptr;
      switch (Kind(Random)) {
        case 0: S = Add(L, T, R, B); break;
        case 1: S = Add<TMyEllipse>(L, T, R, B); break;
        case 2: {
          auto Polygon = std::make_unique<TMyPolygon>(&C);
          for (int K = 0, N = 3 + Pick(Random) % 4; K < N; ++K)
            Polygon->AddScreenPoint(TMyPoint{float(L + Size(Random)), float(T + Size(Random))});
          S = Polygon.get();
          std::unique_ptr<TMyShape> Owned = std::move(Polygon);
          C.AddShape(Owned);
          break;
        }
        case 3: S = Add<TMyLine>(L, T, R, B); break;
        case 4: {
          auto* Text = Add<TMyText>(L, T, R, B);
          Text->SetIsBorder(Pick(Random) < 5);
          Text->SetInfo("Ab");
          S = Text;
          break;
        }
        case 5: {
          C.ClearSelection();
          C.SelectShape(Add(L, T, R, B));
          C.SelectShape(Add<TMyEllipse>(R - 10, B - 10, R + 20, B + 15));
          S = C.GroupSelected();
          C.ClearSelection();
          break;
        }
        case 6: {
          auto* Rule = Add<TMyRuleLine>(L, T, R, B);
          if (Pick(Random) < 2) {
            Rule->SetUserInfo("Width 12");
            Rule->SetShowUserInfo(true);
          }
          S = Rule;
          break;
        }
      }
      S->Brush().SetColor(Colors[Pick(Random)]);
      S->Pen().SetColor(Colors[Pick(Random)]);
      S->Pen().SetWidth(1 + Pick(Random) % 4);
      const int Look = Pick(Random);
      if (Look == 0) S->Brush().SetStyle(TBrushStyle(2 + Pick(Random) % 6));
      if (Look == 1) S->Brush().SetStyle(TBrushStyle::bsClear);
      if (Look == 2) S->SetGradientStyle(TGradientStyle(1 + Pick(Random)));
      if (Pick(Random) == 0 && Pick(Random) < 4) S->SetVisible(false);
      C.RotateShape(S, S->GetCenter(), Angle(Random));
    }
  }

  // The control as an export draws it: every shape painted, in list order.
  std::vector<TColor> Rendered() {
    TBitmap Picture;
    Picture.SetPixelFormat(TPixelFormat::pf32bit);
    Picture.SetSize(C.Width(), C.Height());
    TPageRender What;
    What.Zoom = C.Zoom();
    What.Area = Rect(0, 0, C.Width(), C.Height());
    C.RenderPage(Picture.Canvas(), What);
    std::vector<TColor> Pixels;
    for (int Y = 0; Y < C.Height(); ++Y)
      for (int X = 0; X < C.Width(); ++X) Pixels.push_back(Picture.Pixel(X, Y));
    return Pixels;
  }

  // Random boxes, turned by random angles, with varied pens, brushes and gradients; every
  // third one has a label, which on the small ones wraps and stands beyond the box.
  void AddRandomBoxes(std::mt19937& Random, int Count) {
    std::uniform_int_distribution<int> X(-30, 330), Y(-30, 220), Size(4, 70), Pick(0, 7);
    std::uniform_real_distribution<double> Angle(-3.2, 3.2);
    const TColor Colors[] = {clRed, clBlue, clLime, clYellow, clAqua, clSilver, clBlack, clWhite};
    for (int I = 0; I < Count; ++I) {
      const int L = X(Random), T = Y(Random);
      TMyRectangle* B = AddBox(L, T, L + Size(Random), T + Size(Random));
      B->Brush().SetColor(Colors[Pick(Random)]);
      B->Pen().SetColor(Colors[Pick(Random)]);
      B->Pen().SetWidth(1 + Pick(Random) % 5);
      if (Pick(Random) == 0) B->Brush().SetStyle(TBrushStyle(2 + Pick(Random) % 6));
      if (Pick(Random) == 0) B->SetGradientStyle(TGradientStyle(1 + Pick(Random)));
      if (I % 3 == 0) B->SetLabel("Check the input");
      C.RotateShape(B, B->GetCenter(), Angle(Random));
    }
  }

  std::vector<TColor> Screen(const TRect& R) {
    std::vector<TColor> Pixels;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
      for (int X = R.Left; X < R.Right; ++X) Pixels.push_back(Site().ScreenImage().Pixel(X, Y));
    return Pixels;
  }

  // Clip may reach beyond the control, as the areas of shapes at its edges do; the part
  // inside is compared.
  void ExpectPartialEqualsFull(const TRect& Clip) {
    const TRect Whole = Rect(0, 0, C.Width(), C.Height());
    TRect Shown;
    ASSERT_TRUE(IntersectRect(Shown, Clip, Whole));
    C.Paint(Whole);
    const std::vector<TColor> Full = Screen(Shown);
    Site().ScreenImage().Canvas().Brush().SetColor(clFuchsia);
    Site().ScreenImage().Canvas().FillRect(Whole);
    C.Paint(Clip);
    ASSERT_EQ(Screen(Shown), Full) << "clip " << Clip.Left << "," << Clip.Top << "," << Clip.Right << "," << Clip.Bottom;
  }

  // The top-level shape under Pt as a walk from the top over every shape finds it.
  TMyShape* LinearHover(const TPoint& Pt) {
    for (int I = C.ShapeCount() - 1; I >= 0; --I) {
      TMyShape* S = C.ShapeByIndex(I);
      if (!S->HasParent() && S->ContainsPoint(C.Canvas(), Pt)) return S;
    }
    return nullptr;
  }

  TMyCAD C;
};

TEST_F(ShapeIndexTest, ATurnedSquareCrossingOnlyTheClipsCornerIsPainted) {
  // A 50 pixel square turned by 45 degrees, its centre 10 pixels beyond the clip's corner
  // on the diagonal: no corner of it lies in the clip, and it is smaller than the clip.
  TMyRectangle* Square = AddBox(85, 85, 135, 135);
  Square->Brush().SetColor(clRed);
  C.RotateShape(Square, Square->GetCenter(), 3.14159265 / 4);
  const TRect Clip = Rect(20, 20, 103, 103);  // corner 10 * sqrt(2) px from (110, 110)
  ExpectPartialEqualsFull(Clip);
  EXPECT_EQ(Site().ScreenImage().Pixel(101, 101), clRed);
}

TEST_F(ShapeIndexTest, ArrowHeadsReachingBeyondTheLineArePainted) {
  // Wings 60 pixels long at 40 degrees to a level shaft stand 38 pixels off it, far beyond
  // what the line's pen and hit tolerance reach.
  auto Line = std::make_unique<TMyLine>(&C);
  Line->AddCreationPoint(Point(60, 100));
  Line->AddCreationPoint(Point(200, 100));
  Line->SetArrowStyle(TArrowStyle::ADouble);
  Line->SetArrowLength(60);
  Line->SetArrowAngle(40);
  Line->Pen().SetColor(clBlue);
  std::unique_ptr<TMyShape> Owned = std::move(Line);
  C.AddShape(Owned);
  const TRect NearWingTip = Rect(150, 126, 160, 140);
  ExpectPartialEqualsFull(NearWingTip);
  EXPECT_EQ(Site().ScreenImage().Pixel(156, 130), clBlue);
}

TEST_F(ShapeIndexTest, PartialRepaintsEqualTheSameAreaOfAFullRepaint) {
  std::mt19937 Random(3);
  AddRandomBoxes(Random, 150);
  std::uniform_int_distribution<int> X(0, 313), Y(0, 207), Size(1, 120);
  for (int I = 0; I < 60; ++I) {
    const int L = X(Random), T = Y(Random);
    ExpectPartialEqualsFull(Rect(L, T, std::min(L + Size(Random), 314), std::min(T + Size(Random), 208)));
  }
}

// A repaint of the area of a shape at the control's edge, which reaches beyond it, paints the
// lines cut at the control's edges as a full repaint does.
TEST_F(ShapeIndexTest, RepaintsReachingBeyondTheControlEqualAFullRepaint) {
  std::mt19937 Random(11);
  AddRandomBoxes(Random, 40);
  for (const TRect& R : {Rect(301, -29, 381, 54), Rect(-40, 20, 30, 90), Rect(250, 150, 400, 260), Rect(-10, -10, 330, 220)})
    ExpectPartialEqualsFull(R);
}

// A paint leaves out shapes that opaque fills above them hide; the picture must be the one
// painting every shape gives, whole and in parts.
TEST_F(ShapeIndexTest, CrowdedDrawingsShowWhatPaintingEveryShapeShows) {
  for (uint32_t Seed : {5u, 6u, 7u}) {
    std::mt19937 Random(Seed);
    while (C.ShapeCount() > 0) C.DeleteShape(C.ShapeByIndex(0)->ShapeId(), false);
    AddCrowd(Random, 500);
    const TRect Whole = Rect(0, 0, C.Width(), C.Height());
    C.Paint(Whole);
    ASSERT_EQ(Screen(Whole), Rendered()) << "seed " << Seed;
    std::uniform_int_distribution<int> X(0, 313), Y(0, 207), Size(1, 120);
    for (int I = 0; I < 20; ++I) {
      const int L = X(Random), T = Y(Random);
      ExpectPartialEqualsFull(Rect(L, T, std::min(L + Size(Random), 314), std::min(T + Size(Random), 208)));
    }
  }
}

// Smoothed, a paint leaves out the figures that miss the areas and fills convex polygons by
// its own coverage rasterizer: both must give what a full repaint gives there, at the areas'
// edges (thick mitred pens, figures just outside) and at the control's.
TEST_F(ShapeIndexTest, SmoothedPartialRepaintsEqualTheSameAreaOfAFullRepaint) {
  C.SetAntialiased(true);
  std::mt19937 Random(5);
  AddCrowd(Random, 300);
  AddRandomBoxes(Random, 60);
  std::uniform_int_distribution<int> X(0, 313), Y(0, 207), Size(1, 120);
  for (int I = 0; I < 40; ++I) {
    const int L = X(Random), T = Y(Random);
    ExpectPartialEqualsFull(Rect(L, T, std::min(L + Size(Random), 314), std::min(T + Size(Random), 208)));
  }
  for (const TRect& R : {Rect(301, -29, 381, 54), Rect(-40, 20, 30, 90), Rect(250, 150, 400, 260)})
    ExpectPartialEqualsFull(R);
}

// Everything a rule line paints, its turned label included, lies inside the extent the index
// keeps: short lines with long labels, every direction, two zooms.
TEST_F(ShapeIndexTest, RuleLinesPaintOnlyInsideTheirExtent) {
  C.SetColorOfBackGround(clWhite);
  for (double Zoom : {1.0, 2.0}) {
    C.SetZoom(Zoom);
    for (int Turn = 0; Turn < 24; ++Turn) {
      while (C.ShapeCount() > 0) C.DeleteShape(C.ShapeByIndex(0)->ShapeId(), false);
      const double A = Turn * MyPi / 12;
      const int DX = int(std::lround(8 * std::cos(A))), DY = int(std::lround(8 * std::sin(A)));
      auto* Rule = Add<TMyRuleLine>(150 - DX, 100 - DY, 150 + DX, 100 + DY);
      if (Turn % 2) {
        Rule->SetUserInfo("A much longer label");
        Rule->SetShowUserInfo(true);
      }
      const std::vector<TColor> Pixels = Rendered();
      const TRect Extent = ShapeScreenExtent(*Rule, C.Zoom());
      for (int Y = 0; Y < C.Height(); ++Y)
        for (int X = 0; X < C.Width(); ++X)
          if (Pixels[size_t(Y * C.Width() + X)] != clWhite) {
            ASSERT_TRUE(PtInRect(Extent, Point(X, Y))) << "zoom " << Zoom << " turn " << Turn << " at " << X << "," << Y;
          }
    }
  }
}

// A small box's wrapped label stands far above and below it. Searches by position meet the
// box alone (no hit test looks at the label of a closed shape), while paints still find the
// label wherever the box goes: every edit refiles, and a deleted box leaves no trace.
TEST_F(ShapeIndexTest, ABoxsOverhangingLabelIsPaintedButNotSearched) {
  TMyRectangle* Box = AddBox(120, 100, 160, 112);
  Box->SetLabel("alpha beta gamma delta epsilon zeta");
  TLabelLayout Layout;
  ASSERT_TRUE(LayOutLabel(*Box, Layout));
  const TRect Label = Layout.Extent;
  ASSERT_LT(Label.Top, 90);
  ASSERT_GT(Label.Bottom, 122);
  const TPoint Above = Point((Label.Left + Label.Right) / 2, Label.Top + 2);
  TMyShapeNo Found;
  C.ShapesMeeting(Rect(Above.X, Above.Y, Above.X, Above.Y), Found);
  EXPECT_TRUE(Found.empty());
  C.ShapesMeeting(Rect(140, 106, 140, 106), Found);
  EXPECT_EQ(Found, TMyShapeNo{0});

  const struct {
    const char* Name;
    std::function<void()> Edit;
  } Edits[] = {
      {"as drawn", [] {}},
      {"zoomed", [&] { C.SetZoom(1.5); }},
      {"moved", [&] { C.MoveShape(Box, -60, -30); }},
      {"turned", [&] { C.RotateShape(Box, Box->GetCenter(), 0.7); }},
      {"relabelled", [&] { Box->SetLabel("one two three four five six seven eight"); }},
      {"deleted", [&] { C.DeleteShape(Box->ShapeId(), false); }},
  };
  // Each edit refiles the box shape by shape; the pictures must be those of an index filed
  // afresh, and the label's top line must show.
  const TRect Whole = Rect(0, 0, C.Width(), C.Height());
  TRect Before = Label;
  for (const auto& E : Edits) {
    SCOPED_TRACE(E.Name);
    C.Paint(Whole);
    E.Edit();
    const bool Gone = C.ShapeCount() == 0;
    TRect Now = Before;
    if (!Gone && LayOutLabel(*Box, Layout)) Now = Layout.Extent;
    ASSERT_TRUE(Now.Left >= 0 && Now.Top >= 0 && Now.Right <= C.Width() && Now.Bottom <= C.Height());
    const TRect TopLine = Rect(Now.Left, Now.Top, Now.Right, Now.Top + 8);
    std::vector<std::vector<TColor>> Partial;
    for (const TRect& Clip : {Before, Now, TopLine}) {
      Site().ScreenImage().Canvas().Brush().SetColor(clFuchsia);
      Site().ScreenImage().Canvas().FillRect(Whole);
      C.Paint(Clip);
      Partial.push_back(Screen(Clip));
    }
    const std::vector<TColor>& Top = Partial.back();
    EXPECT_EQ(std::count(Top.begin(), Top.end(), C.ColorOfBackGround()) < std::ptrdiff_t(Top.size()), !Gone);
    C.Invalidate();
    C.Paint(Whole);
    EXPECT_EQ(Partial[0], Screen(Before));
    EXPECT_EQ(Partial[1], Screen(Now));
    Before = Now;
  }
}

// A connector's label is hit, so searches by position meet it there.
TEST_F(ShapeIndexTest, ARouteLabelIsSearched) {
  TMyShape* A = richdrawing::Box(C, "TMyRectangle", 20, 20);
  TMyShape* B = richdrawing::Box(C, "TMyRectangle", 220, 140);
  richdrawing::Join(C, A, 1, B, 3);
  TMyShape* Line = C.ShapeByIndex(C.ShapeCount() - 1);
  Line->SetLabel("a label wider than any pen or hit tolerance");
  TLabelLayout Layout;
  ASSERT_TRUE(LayOutLabel(*Line, Layout));
  const TPoint Corner = Point(Layout.Patch.Left + 1, Layout.Patch.Top + 1);
  ASSERT_TRUE(RouteLabelHit(*Line, Corner));
  TMyShapeNo Found;
  C.ShapesMeeting(Rect(Corner.X, Corner.Y, Corner.X, Corner.Y), Found);
  EXPECT_NE(std::find(Found.begin(), Found.end(), Line->Index()), Found.end());
}

// A box that counts its paints; as a class of its own it hides nothing beneath it.
class TCountingBox : public TMyRectangle {
 public:
  using TMyRectangle::TMyRectangle;
  void Paint(TCanvas& Canvas) override {
    ++Paints;
    TMyRectangle::Paint(Canvas);
  }
  int Paints = 0;
};

TEST_F(ShapeIndexTest, ShapesWhollyUnderOpaqueFillsAreNotPainted) {
  TCountingBox* Under = Add<TCountingBox>(100, 80, 140, 120);
  auto* Rule = Add<TMyRuleLine>(100, 100, 140, 100);
  // Enough layers above that the area is worth searching for hidden shapes.
  for (int I = 0; I < 10; ++I) Add(90 - I, 70 - I, 150 + I, 130 + I)->Brush().SetColor(clBlue);
  const TRect Area = Rect(95, 75, 145, 125);
  C.Paint(Area);
  EXPECT_EQ(Under->Paints, 0);
  EXPECT_EQ(Site().ScreenImage().Pixel(120, 100), clBlue);
  // A rule line takes its angle and length text from its paint: hidden, it still measures.
  Rule->SetInfo("stale");
  C.Paint(Area);
  const std::string Measured = Rule->Info();
  EXPECT_NE(Measured, "stale");

  // Hatched or cleared, the top box hides nothing; nor does a box of a class derived from
  // one, whose paint the control cannot know.
  for (int I = 2; I < C.ShapeCount(); ++I) C.ShapeByIndex(I)->Brush().SetStyle(TBrushStyle::bsClear);
  Rule->SetInfo("stale");
  C.Paint(Area);
  EXPECT_EQ(Under->Paints, 1);
  EXPECT_EQ(Rule->Info(), Measured) << "measured as its paint measures";
  for (int I = 0; I < 10; ++I) Add<TCountingBox>(90 - I, 70 - I, 150 + I, 130 + I);
  C.Paint(Area);
  EXPECT_EQ(Under->Paints, 2);
}

TEST_F(ShapeIndexTest, HoverAnswersLikeAWalkOverEveryShapeAfterRandomEdits) {
  std::mt19937 Random(4);
  AddRandomBoxes(Random, 80);
  TMyShape* Hovered = nullptr;
  C.OnMouseEnterShape = [&](TMyShape* S) { Hovered = S; };
  C.OnMouseLeaveShape = [&](TMyShape* S) {
    if (Hovered == S) Hovered = nullptr;
  };
  std::uniform_int_distribution<int> X(0, 313), Y(0, 207), Edit(0, 6), Step(-40, 40);
  std::uniform_real_distribution<double> Angle(-3.2, 3.2), Zoom(0.5, 2);
  for (int Round = 0; Round < 40; ++Round) {
    TMyShape* S = C.ShapeByIndex(std::uniform_int_distribution<int>(0, C.ShapeCount() - 1)(Random));
    switch (Edit(Random)) {
      case 0: C.MoveShape(S, Step(Random), Step(Random)); break;
      case 1: C.RotateShape(S, S->GetCenter(), Angle(Random)); break;
      case 2: C.FlipShapeHorz(S); break;
      case 3: C.DeleteShape(S->ShapeId(), false); break;
      case 4: AddRandomBoxes(Random, 3); break;
      case 5: C.SetZoom(Zoom(Random)); break;
      case 6: S->SetAngle(float(Angle(Random))); break;
    }
    for (int I = 0; I < 200; ++I) {
      const TPoint Pt = Point(X(Random), Y(Random));
      C.MouseMove(TShiftState{}, Pt.X, Pt.Y);
      ASSERT_EQ(Hovered, LinearHover(Pt)) << "round " << Round << " at " << Pt.X << "," << Pt.Y;
    }
  }
}

// What an action asks to repaint, painted alone over the picture before it, shows what a full
// repaint shows: selecting by a click or a rubber band, clearing the selection, taking a
// selection back by an undo, moving by keys and undoing a drag each repaint only where they
// changed something.
TEST_F(ShapeIndexTest, RepaintsAfterAnActionEqualAFullRepaint) {
  std::mt19937 Random(11);
  AddRandomBoxes(Random, 40);
  C.SetHotShow(true);
  C.SetUndoRedoSize(20);
  const TRect Whole = Rect(0, 0, C.Width(), C.Height());
  const auto Centre = [&](int I) { return MyPointToPoint(C.ShapeByIndex(I)->GetScreenCenter()); };
  const auto Click = [&](int I) {
    const TPoint P = Centre(I);
    C.MouseDown(TMouseButton::mbLeft, {}, P.X, P.Y);
    C.MouseUp(TMouseButton::mbLeft, {}, P.X, P.Y);
  };
  const auto Drag = [&](int I) {
    const TPoint P = Centre(I);
    C.MouseDown(TMouseButton::mbLeft, {}, P.X, P.Y);
    C.MouseMove({}, P.X + 9, P.Y + 4);
    C.MouseUp(TMouseButton::mbLeft, {}, P.X + 9, P.Y + 4);
  };
  // From the empty corner of the control; a band without a move is a click on the page.
  const auto Band = [&](TPoint To) {
    const TPoint From = Point(C.Width() - 2, C.Height() - 2);
    C.MouseDown(TMouseButton::mbLeft, {}, From.X, From.Y);
    C.MouseMove({}, To.X, To.Y);
    C.MouseUp(TMouseButton::mbLeft, {}, To.X, To.Y);
  };
  struct TCase {
    const char* Name;
    std::function<void()> Before, Action;
    bool Partial;  // what it asks for is less than the whole control
  };
  const TCase Cases[] = {
      {"a click on a shape", [] {}, [&] { Click(39); }, true},
      {"a click on another shape", [&] { Click(39); }, [&] { Click(38); }, true},
      {"a click on the empty page", [&] { Click(34); }, [&] { Band(Point(C.Width() - 2, C.Height() - 2)); }, true},
      {"a rubber band", [&] { Click(34); }, [&] { Band(Point(C.Width() / 2, C.Height() / 2)); }, true},
      {"Escape", [&] { Click(33); }, [&] { C.KeyDown(vkEscape, {}); }, true},
      {"a drag", [&] { Click(38); }, [&] { Drag(38); }, false},
      {"the undo of a drag", [&] { Drag(37); }, [&] { C.Undo(); }, true},
      {"the redo of a drag", [&] { Drag(36); C.Undo(); }, [&] { C.Redo(); }, true},
      {"the undo of a nudge", [&] { Click(35); C.NudgeSelection(2, 1); }, [&] { C.Undo(); }, true},
  };
  for (const TCase& Case : Cases) {
    Case.Before();
    C.Paint(Whole);
    Site().Invalidated.clear();
    Case.Action();
    std::vector<TRect> Asked = Site().Invalidated;
    int64_t Area = 0;
    for (const TRect& R : Asked) Area += int64_t(R.Width()) * R.Height();
    if (Case.Partial) {
      EXPECT_LT(Area, int64_t(C.Width()) * C.Height()) << Case.Name;
    }
    C.Paint(Asked);
    const std::vector<TColor> Shown = Screen(Whole);
    C.Paint(Whole);
    ASSERT_EQ(Screen(Whole), Shown) << Case.Name;
  }
}

#ifndef MYCAD_RANDOM_EVENTS
#define MYCAD_RANDOM_EVENTS 10000
#endif

// Between random actions and host calls on a drawing with every field filled, a click on a
// shape repaints only the two selections' handles, and the picture shows what a full repaint
// from a fresh index shows: the rule lines measured, the routes tidied and the humps over
// crossings as if every shape had been painted since each change.
TEST(ShapeIndexEdits, AClickAfterRandomEditsRepaintsWhatAFreshFullRepaintShows) {
  // Among them: a host's shape in a route's way, a drag cancelled with its routes previewed,
  // a deletion freeing connector ends.
  for (uint32_t Seed : {1u, 2u, 3u, 4u, 5u, 22u, 25u}) {
    TMyCAD C;
    C.SetPageWidth(200);
    C.SetPageHeight(150);
    C.SetSideLinkPoints(true);
    C.SetUndoRedoSize(30);
    C.SetAvoidShapes(Seed % 2 == 0);
    // A group member's handles show until the next press, drawn over the picture (see the
    // handles of a click above).
    C.SetHotShow(false);
    richdrawing::Build(C);
    auto& Site = static_cast<THeadlessSite&>(C.Site());
    const TRect Whole = Rect(0, 0, C.Width(), C.Height());
    const auto Screen = [&] {
      std::vector<TColor> Pixels;
      for (int Y = 0; Y < C.Height(); ++Y)
        for (int X = 0; X < C.Width(); ++X) Pixels.push_back(Site.ScreenImage().Pixel(X, Y));
      return Pixels;
    };
    TRandomEdits Edits(C, Seed);
    Edits.SetHostCalls(true);
    int Partial = 0;
    const int Events = MYCAD_RANDOM_EVENTS / 50;
    for (int Event = 0; Event < Events; ++Event) {
      const std::string What = Edits.Step();
      C.Paint(Whole);
      TMyShape* S = C.ShapeCount() ? C.RootShape(C.ShapeByIndex(Edits.Pick(C.ShapeCount()))) : nullptr;
      if (!S) continue;
      const TPoint At = MyPointToPoint(S->GetScreenCenter());
      Site.Invalidated.clear();
      C.MouseDown(TMouseButton::mbLeft, {}, At.X, At.Y);
      C.MouseUp(TMouseButton::mbLeft, {}, At.X, At.Y);
      int64_t Area = 0;
      for (const TRect& R : Site.Invalidated) Area += int64_t(R.Width()) * R.Height();
      Partial += Area < int64_t(C.Width()) * C.Height();
      C.Paint(Site.Invalidated);
      const std::vector<TColor> Shown = Screen();
      C.Invalidate();
      C.Paint(Whole);
      ASSERT_TRUE(Screen() == Shown) << "seed " << Seed << " event " << Event << " after " << What;
    }
    EXPECT_GT(Partial, Events / 4) << "seed " << Seed;
  }
}

// The index follows each edit shape by shape; after any mix of the user's actions (drawing,
// dragging, handles, turning, flips, grouping, deleting, undo and redo) and a host's calls,
// every search must answer as a fresh pass over every shape does.
TEST(ShapeIndexEdits, SearchesAnswerAsAFreshIndexAfterRandomEdits) {
  for (uint32_t Seed : {3u, 15u, 27u}) {
    TMyCAD C;
    C.SetPageWidth(200);
    C.SetPageHeight(150);
    C.SetSideLinkPoints(true);
    C.SetUndoRedoSize(30);
    C.SetAvoidShapes(Seed == 27);
    richdrawing::Build(C);
    TRandomEdits Edits(C, Seed);
    Edits.SetHostCalls(true);
    std::mt19937 Random(Seed);
    const auto Areas = [&] {
      std::vector<TRect> List = {Rect(-2000, -2000, 4000, 4000)};
      std::uniform_int_distribution<int> X(-40, C.Width() + 40), Y(-40, C.Height() + 40), Size(0, 120);
      for (int K = 0; K < 12; ++K) {
        const int L = X(Random), T = Y(Random);
        List.push_back(Rect(L, T, L + Size(Random), T + Size(Random)));
      }
      return List;
    };
    size_t CombinesSeen = 0;
    for (int Event = 0; Event < 400; ++Event) {
      const std::string What = Edits.Step();
      if (Event % 3 == 0) C.Undo();
      if (Event % 7 == 0) C.Redo();
      const std::vector<TRect> Checked = Areas();
      std::vector<TMyShapeNo> Kept(Checked.size()), Fresh(Checked.size()), Combines(Checked.size());
      // Asked first, while the changed connectors still wait to be filed.
      for (size_t K = 0; K < Checked.size(); ++K) C.CombinesMeeting(Checked[K], Combines[K]);
      for (size_t K = 0; K < Checked.size(); ++K) C.ShapesMeeting(Checked[K], Kept[K]);
      C.Invalidate();  // files every shape again
      for (size_t K = 0; K < Checked.size(); ++K) C.ShapesMeeting(Checked[K], Fresh[K]);
      for (size_t K = 0; K < Checked.size(); ++K)
        ASSERT_EQ(Fresh[K], Kept[K]) << "seed " << Seed << " event " << Event << ": " << What << " in "
                                     << Checked[K].Left << "," << Checked[K].Top << " " << Checked[K].Right << ","
                                     << Checked[K].Bottom;
      for (size_t K = 0; K < Checked.size(); ++K) {
        std::erase_if(Fresh[K], [&](int I) { return !IsCombineShape(C.ShapeByIndex(I)); });
        ASSERT_EQ(Fresh[K], Combines[K]) << "combines, seed " << Seed << " event " << Event << ": " << What;
        CombinesSeen += Combines[K].size();
      }
    }
    EXPECT_GT(CombinesSeen, 0u) << "seed " << Seed;
  }
}

}  // namespace
