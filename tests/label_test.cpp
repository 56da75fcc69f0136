#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cad/LabelDrawing.h"
#include "cad/MyCAD.h"
#include "cad/ShapeIndex.h"
#include "cad/document/Export.h"
#include "tests/rich_drawing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The ink of black text on a white page, among red outlines.
struct TInk {
  double CX = 0, CY = 0;
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1, Count = 0;
};

class LabelPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    C.SetPageWidth(120);
    C.SetPageHeight(90);
    C.Pen().SetColor(clRed);
    C.Font().SetName("DejaVu Sans");
    C.Font().SetSize(10);
  }
  THeadlessSite& Site() { return static_cast<THeadlessSite&>(C.Site()); }
  TColor At(int X, int Y) { return Site().ScreenImage().Pixel(X, Y); }
  static bool Dark(TColor Color) {
    const TColor RGBValue = ColorToRGB(Color);
    return GetRValue(RGBValue) < 128 && GetGValue(RGBValue) < 128 && GetBValue(RGBValue) < 128;
  }
  TInk InkIn(const TRect& Area) {
    C.Repaint();
    TInk Ink;
    for (int Y = Area.Top; Y < Area.Bottom; ++Y)
      for (int X = Area.Left; X < Area.Right; ++X)
        if (Dark(At(X, Y))) {
          Ink.CX += X;
          Ink.CY += Y;
          ++Ink.Count;
          Ink.Left = std::min(Ink.Left, X);
          Ink.Right = std::max(Ink.Right, X + 1);
          Ink.Top = std::min(Ink.Top, Y);
          Ink.Bottom = std::max(Ink.Bottom, Y + 1);
        }
    if (Ink.Count) {
      Ink.CX /= Ink.Count;
      Ink.CY /= Ink.Count;
    }
    return Ink;
  }
  // The middle of the ink's bounds.
  static double MidX(const TInk& I) { return (I.Left + I.Right) / 2.0; }
  static double MidY(const TInk& I) { return (I.Top + I.Bottom) / 2.0; }

  TMyCAD C;
};

// A centred label sits in the middle of its box, scales with the zoom and turns with the
// box; its middle stays on the box's centre.
TEST_F(LabelPaint, ACentredLabelIsCentredInItsBoxAtEveryZoomAndTurned) {
  struct TCase {
    double Zoom;
    double Angle;
  };
  double WidthAtOne = 0, HeightAtOne = 0;
  for (const TCase K : {TCase{1, 0}, TCase{2, 0}, TCase{1, kPi / 6}}) {
    SCOPED_TRACE("zoom " + std::to_string(K.Zoom) + " angle " + std::to_string(K.Angle));
    TMyCAD::TEditScope Scope(C);
    C.SetZoom(K.Zoom);
    const int Z = int(K.Zoom);
    TMyShape* R = richdrawing::Draw(C, "TMyRectangle", {Point(40 * Z, 40 * Z), Point(240 * Z, 120 * Z)});
    ASSERT_NE(R, nullptr);
    R->SetLabel("HOH");
    if (K.Angle != 0) R->SetAngle(float(K.Angle));
    const TMyPoint Center = R->GetScreenCenter();
    const TInk Ink = InkIn(Rect(int(Center.X) - 60 * Z, int(Center.Y) - 30 * Z, int(Center.X) + 60 * Z,
                                int(Center.Y) + 30 * Z));
    ASSERT_GT(Ink.Count, 20);
    EXPECT_NEAR(MidX(Ink), Center.X, 1.5 * K.Zoom);
    EXPECT_NEAR(MidY(Ink), Center.Y, 1.5 * K.Zoom);
    const int W = Ink.Right - Ink.Left, H = Ink.Bottom - Ink.Top;
    if (K.Zoom == 1 && K.Angle == 0) {
      WidthAtOne = W;
      HeightAtOne = H;
    } else if (K.Angle == 0) {
      EXPECT_NEAR(W, 2 * WidthAtOne, 3);
      EXPECT_NEAR(H, 2 * HeightAtOne, 3);
    } else {
      // Turned by 30 degrees the line's ink rises along its length.
      EXPECT_GT(H, HeightAtOne + WidthAtOne / 4);
    }
    C.DeleteShape(R->ShapeId(), false);
  }
}

// The patch under a connector's label hides the line: no pixel of the line's colour is left
// inside it, while the line shows on either side; a click on the label picks the line.
TEST_F(LabelPaint, AConnectorLabelsBackgroundHidesTheLineUnderIt) {
  TMyShape* Line = richdrawing::Draw(C, "TMyLine", {Point(20, 100), Point(300, 100)});
  ASSERT_NE(Line, nullptr);
  Line->SetLabel("yes");
  Line->SetLabelPosition(0.25);
  TLabelLayout Layout;
  ASSERT_TRUE(LayOutLabel(*Line, Layout));
  const TRect Patch = Layout.Patch;
  EXPECT_NEAR((Patch.Left + Patch.Right) / 2.0, 90, 2);
  C.Repaint();
  for (int Y = Patch.Top; Y < Patch.Bottom; ++Y)
    for (int X = Patch.Left; X < Patch.Right; ++X) ASSERT_NE(At(X, Y), clRed) << X << "," << Y;
  EXPECT_EQ(At(Patch.Left - 3, 100), clRed);
  EXPECT_EQ(At(Patch.Right + 3, 100), clRed);
  EXPECT_GT(InkIn(Patch).Count, 10);
  // The label lies beyond the line's own reach, yet picks it.
  C.ClearSelection();
  const int X = (Patch.Left + Patch.Right) / 2, Y = Patch.Top + 1;
  ASSERT_GT(100 - Y, 3);
  C.MouseDown(TMouseButton::mbLeft, {}, X, Y);
  C.MouseUp(TMouseButton::mbLeft, {}, X, Y);
  ASSERT_EQ(C.SelectedCount(), 1);
  EXPECT_EQ(C.Selected()[0], Line);
}

// A rule line's label goes beside the line on the side its measurement is not on, whichever
// way the line points: it neither covers the measurement nor sits on the line.
TEST_F(LabelPaint, ARuleLinesLabelSitsOppositeItsMeasurement) {
  const TPoint Ends[][2] = {{Point(40, 150), Point(300, 150)},   // right
                            {Point(300, 150), Point(40, 150)},   // left
                            {Point(200, 40), Point(200, 300)},   // down
                            {Point(60, 60), Point(280, 260)}};   // diagonal
  for (const auto& E : Ends) {
    SCOPED_TRACE(std::to_string(E[0].X) + "," + std::to_string(E[0].Y) + " to " + std::to_string(E[1].X) + "," +
                 std::to_string(E[1].Y));
    TMyShape* Rule = richdrawing::Draw(C, "TMyRuleLine", {E[0], E[1]});
    ASSERT_NE(Rule, nullptr);
    Rule->SetLabel("Note");
    TLabelLayout Layout;
    ASSERT_TRUE(LayOutLabel(*Rule, Layout));
    const TRect P = Layout.Patch;
    Rule->SetLabel("");
    const TInk Measurement = InkIn(Rect(0, 0, 420, 340));
    ASSERT_GT(Measurement.Count, 10);
    EXPECT_EQ(InkIn(P).Count, 0) << "the label covers the measurement";
    // Which side of the line a point is on, by the sign of the cross product.
    const auto Side = [&](double X, double Y) {
      return (E[1].X - E[0].X) * (Y - E[0].Y) - (E[1].Y - E[0].Y) * (X - E[0].X);
    };
    const double MeasurementSide = Side(Measurement.CX, Measurement.CY);
    for (const TPoint& Corner : {Point(P.Left, P.Top), Point(P.Right, P.Top), Point(P.Left, P.Bottom),
                                 Point(P.Right, P.Bottom)})
      EXPECT_LT(Side(Corner.X, Corner.Y) * MeasurementSide, 0) << "a corner on the line or the measurement's side";
    C.DeleteShape(Rule->ShapeId(), false);
  }
}

// Dragging a connector's label with the selecting tool slides it along the route to the
// route's point nearest the mouse, selected or not, as one undo step; a click leaves it.
TEST_F(LabelPaint, DraggingAConnectorsLabelSlidesItAlongTheRoute) {
  C.SetPageWidth(140);
  C.SetSideLinkPoints(true);
  TMyShape* A = richdrawing::Box(C, "TMyRectangle", 20, 80);
  TMyShape* B = richdrawing::Box(C, "TMyRectangle", 420, 80);
  richdrawing::Join(C, A, 1, B, 3);
  TMyShape* Line = C.ShapeByIndex(C.ShapeCount() - 1);
  ASSERT_TRUE(Line->IsConnector());
  Line->SetLabel("yes");
  C.SetUndoRedoSize(20);
  C.ClearUndo();
  C.ClearSelection();
  C.SetShapeTool(TDrawTool::SpSelecting);
  const auto LabelMiddle = [&] {
    TLabelLayout Layout;
    EXPECT_TRUE(LayOutLabel(*Line, Layout));
    return Point((Layout.Patch.Left + Layout.Patch.Right) / 2, Layout.Patch.Top + 2);
  };
  const TMyPoint Start = Line->GetScreenPoint(0), End = Line->GetScreenPoint(Line->PointCount() - 1);
  const TPoint From = LabelMiddle();
  C.MouseDown(TMouseButton::mbLeft, {}, From.X, From.Y);
  C.MouseUp(TMouseButton::mbLeft, {}, From.X, From.Y);
  EXPECT_EQ(Line->LabelPosition(), 0.5) << "a click";
  ASSERT_EQ(C.SelectedCount(), 1);
  C.ClearSelection();
  // Off the route by 30 pixels, three quarters along it.
  const TPoint To = Point(RoundToInt(Start.X + (End.X - Start.X) * 0.75), RoundToInt(Start.Y) + 30);
  C.MouseDown(TMouseButton::mbLeft, {}, From.X, From.Y);
  C.MouseMove({TShiftStateItem::ssLeft}, (From.X + To.X) / 2, To.Y);
  C.MouseMove({TShiftStateItem::ssLeft}, To.X, To.Y);
  C.MouseUp(TMouseButton::mbLeft, {}, To.X, To.Y);
  EXPECT_NEAR(Line->LabelPosition(), 0.75, 0.01);
  ASSERT_EQ(2, C.ShapeCount() - 1) << "nothing else drawn";
  EXPECT_EQ(Line->GetScreenPoint(0).X, Start.X) << "the connector itself stays";
  EXPECT_EQ(C.UndoActionName(), "ACT_CHANGE");
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ(C.ShapeByIndex(2)->LabelPosition(), 0.5);
  EXPECT_FALSE(C.CanUndo());
  ASSERT_TRUE(C.Redo());
  Line = C.ShapeByIndex(2);
  EXPECT_NEAR(Line->LabelPosition(), 0.75, 0.01);
  // Now selected, its label slides back. The preview is drawn over the picture and taken
  // off again, with nothing repainted meanwhile.
  C.ClearSelection();
  C.SelectShape(Line);
  const TPoint Again = LabelMiddle();
  C.Repaint();
  TBitmap Before;
  Before.Assign(Site().ScreenImage());
  const auto Unchanged = [&] {
    for (int Y = 0; Y < Before.Height(); ++Y)
      for (int X = 0; X < Before.Width(); ++X)
        if (Before.Pixel(X, Y) != Site().ScreenImage().Pixel(X, Y)) return false;
    return true;
  };
  Site().Invalidated.clear();
  C.MouseDown(TMouseButton::mbLeft, {}, Again.X, Again.Y);
  C.MouseMove({TShiftStateItem::ssLeft}, From.X, From.Y);
  EXPECT_FALSE(Unchanged()) << "the preview shows";
  C.MouseMove({TShiftStateItem::ssLeft}, Again.X, Again.Y);
  EXPECT_TRUE(Unchanged()) << "the preview is gone";
  EXPECT_TRUE(Site().Invalidated.empty());
  C.MouseMove({TShiftStateItem::ssLeft}, From.X, From.Y);
  C.MouseUp(TMouseButton::mbLeft, {}, From.X, From.Y);
  EXPECT_NEAR(Line->LabelPosition(), 0.5, 0.01);
}

// Word wrapping breaks between words; a word wider than the box breaks between characters
// and never inside one.
TEST(LabelWrap, BreaksBetweenWordsAndNeverInsideACharacter) {
  const auto Bytes = [](const std::string& S) { return int(S.size()); };
  const auto Chars = [](const std::string& S) {
    int N = 0;
    for (char Ch : S) N += (static_cast<unsigned char>(Ch) & 0xC0) != 0x80;
    return N;
  };
  EXPECT_EQ(WrapWords("alpha beta gamma", 11, Bytes), (std::vector<std::string>{"alpha beta", "gamma"}));
  EXPECT_EQ(WrapWords("alpha beta", 20, Bytes), (std::vector<std::string>{"alpha beta"}));
  EXPECT_EQ(WrapWords("ab abcdefghij x", 4, Bytes), (std::vector<std::string>{"ab", "abcd", "efgh", "ij x"}));
  EXPECT_EQ(WrapWords("\xC3\xA9\xC3\xA9\xC3\xA9", 2, Chars),
            (std::vector<std::string>{"\xC3\xA9\xC3\xA9", "\xC3\xA9"}));
  // Width 3 in bytes holds one two-byte character, never one and a half.
  EXPECT_EQ(WrapWords("\xC3\xA9\xC3\xA9\xC3\xA9", 3, Bytes),
            (std::vector<std::string>{"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"}));
}

TEST_F(LabelPaint, AWrappedLabelBreaksBetweenWordsAndKeepsLinesPastTheBox) {
  TMyShape* R = richdrawing::Draw(C, "TMyRectangle", {Point(40, 40), Point(100, 70)});
  ASSERT_NE(R, nullptr);
  R->SetLabel("alpha beta gamma delta");
  TLabelLayout Layout;
  ASSERT_TRUE(LayOutLabel(*R, Layout));
  ASSERT_GE(Layout.Lines.size(), 3u);
  std::string Joined;
  for (const std::string& L : Layout.Lines) {
    EXPECT_EQ(L.find(' '), std::string::npos) << L;
    Joined += (Joined.empty() ? "" : " ") + L;
  }
  EXPECT_EQ(Joined, "alpha beta gamma delta");
  // Four lines do not fit a box 30 pixels high: they run out above and below it, drawn.
  const TInk Ink = InkIn(Rect(40, 0, 101, 120));
  EXPECT_LT(Ink.Top, 40);
  EXPECT_GT(Ink.Bottom, 71);
  // The index knows the label reaches beyond the box.
  const TRect Extent = ShapeScreenExtent(*R, C.Zoom());
  EXPECT_LE(Extent.Top, Ink.Top);
  EXPECT_GE(Extent.Bottom, Ink.Bottom);
}

// For every class that shows a label: the label and its settings survive a document round
// trip, undo and redo, copy and paste, grouping and ungrouping, and reach an SVG export.
class LabelKinds : public ::testing::TestWithParam<const char*> {};

TMyShape* MakeKind(TMyCAD& C, const std::string& ClassName) {
  if (ClassName == "TMyCombine") {
    C.ClearSelection();
    C.SelectShape(richdrawing::Box(C, "TMyRectangle", 40, 40));
    C.SelectShape(richdrawing::Box(C, "TMyRectangle", 80, 60));
    return C.CombineSelected();
  }
  if (ClassName == "TMyLinkLine") {
    TMyShape* A = richdrawing::Box(C, "TMyRectangle", 20, 20);
    TMyShape* B = richdrawing::Box(C, "TMyRectangle", 220, 160);
    richdrawing::Join(C, A, 1, B, 3);
    return C.ShapeByIndex(C.ShapeCount() - 1);
  }
  const std::vector<TPoint> Points = ClassName == "TMyPolygon" || ClassName == "TMyPolyBezier"
                                         ? std::vector<TPoint>{Point(40, 40), Point(140, 50), Point(150, 140),
                                                               Point(50, 130)}
                                     : ClassName == "TMyPolyLine" || ClassName == "TMyElliArc"
                                         ? std::vector<TPoint>{Point(40, 40), Point(160, 140), Point(100, 40)}
                                         : std::vector<TPoint>{Point(40, 40), Point(200, 140)};
  return richdrawing::Draw(C, ClassName, Points);
}

TEST_P(LabelKinds, TheLabelSurvivesEveryEditAndReachesTheSvg) {
  const std::string ClassName = GetParam();
  TMyCAD C;
  C.SetSideLinkPoints(true);
  C.SetPageWidth(200);
  C.SetPageHeight(150);
  TMyShape* S = MakeKind(C, ClassName);
  ASSERT_NE(S, nullptr);
  ASSERT_EQ(S->ClassName(), ClassName);
  std::string Long(300, 'x');
  for (int I = 0; I < 30; ++I) Long.replace(size_t(I * 10), 2, "\xC3\xA9");
  const std::string Label = "First words\n" + Long;
  C.SetUndoRedoSize(50);
  C.ClearUndo();
  {
    TMyCAD::TEditScope Step(C);
    S->SetLabel(Label);
    S->SetLabelHAlign(TAlignment::taLeftJustify);
    S->SetLabelVAlign(TVAlignment::vaBottom);
    S->SetLabelPosition(0.75);
  }
  const uint32_t Id = S->ShapeId();
  const auto Find = [&](TMyCAD& In) -> TMyShape* {
    for (int I = 0; I < In.ShapeCount(); ++I)
      if (In.ShapeByIndex(I)->ShapeId() == Id) return In.ShapeByIndex(I);
    return nullptr;
  };
  const auto Expect = [&](const TMyShape* T, const char* Where) {
    SCOPED_TRACE(Where);
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->Label(), Label);
    EXPECT_EQ(T->LabelHAlign(), TAlignment::taLeftJustify);
    EXPECT_EQ(T->LabelVAlign(), TVAlignment::vaBottom);
    EXPECT_EQ(T->LabelPosition(), 0.75);
  };

  TMemoryStream Document;
  C.SaveToStream(Document);
  Document.SetPosition(0);
  TMyCAD Loaded;
  Loaded.LoadFromStream(Document);
  Expect(Find(Loaded), "save and load");

  {
    TMyCAD::TEditScope Step(C);
    S->SetLabel("changed");
  }
  ASSERT_TRUE(C.Undo());
  Expect(Find(C), "undo");
  ASSERT_TRUE(C.Redo());
  EXPECT_EQ(Find(C)->Label(), "changed");
  ASSERT_TRUE(C.Undo());
  S = Find(C);

  C.ClearSelection();
  C.SelectShape(S);
  ASSERT_TRUE(C.CopySelection());
  ASSERT_TRUE(C.PasteClipboard());
  ASSERT_GE(C.SelectedCount(), 1);
  bool Pasted = false;
  for (int I = 0; I < C.SelectedCount(); ++I)
    if (C.Selected()[size_t(I)]->ClassName() == ClassName && C.Selected()[size_t(I)]->Label() == Label) Pasted = true;
  EXPECT_TRUE(Pasted) << "copy and paste";

  C.ClearSelection();
  C.SelectShape(S);
  C.SelectShape(richdrawing::Box(C, "TMyEllipse", 300, 300));
  TMyShape* G = C.GroupSelected();
  ASSERT_NE(G, nullptr);
  Expect(Find(C), "group");
  C.ClearSelection();
  C.SelectShape(G);
  ASSERT_TRUE(C.UngroupSelected());
  Expect(Find(C), "ungroup");

  const std::vector<uint8_t> Svg = ExportSvgBytes(C);
  const std::string Text(Svg.begin(), Svg.end());
  EXPECT_NE(Text.find(">First words<"), std::string::npos) << "svg";
}

INSTANTIATE_TEST_SUITE_P(Classes, LabelKinds,
                         ::testing::Values("TMyRectangle", "TMyEllipse", "TMyText", "TMyImage", "TMyPolygon",
                                           "TMyPolyLine", "TMyPolyBezier", "TMyElliArc", "TMyCombine", "TMyLine",
                                           "TMyRuleLine", "TMyLinkLine", "TMyFlowShape"));

// Documents from before labels read with empty labels; a forged label position is refused.
TEST(LabelDocument, OldDocumentsHaveEmptyLabelsAndAForgedPositionIsRefused) {
  TMyCAD C;
  TMyShape* R = richdrawing::Box(C, "TMyRectangle", 10, 10);
  TMemoryStream Plain;
  C.SaveToStream(Plain);
  Plain.SetPosition(0);
  TMyCAD Loaded;
  Loaded.LoadFromStream(Plain);
  ASSERT_EQ(Loaded.ShapeCount(), 1);
  EXPECT_EQ(Loaded.ShapeByIndex(0)->Label(), "");
  EXPECT_EQ(Loaded.ShapeByIndex(0)->LabelPosition(), 0.5);

  R->SetLabelPosition(0.25);
  TMemoryStream Stream;
  C.SaveToStream(Stream);
  std::vector<uint8_t> Bytes = Stream.Bytes();
  const double Quarter = 0.25, Forged = 1.5;
  const auto* Q = reinterpret_cast<const uint8_t*>(&Quarter);
  const auto It = std::search(Bytes.begin(), Bytes.end(), Q, Q + sizeof Quarter);
  ASSERT_NE(It, Bytes.end());
  std::memcpy(&*It, &Forged, sizeof Forged);
  TMemoryStream Damaged;
  Damaged.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
  Damaged.SetPosition(0);
  TMyCAD Refusing;
  EXPECT_THROW(Refusing.LoadFromStream(Damaged), EReadError);
}

}  // namespace
