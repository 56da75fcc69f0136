#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cad/LabelDrawing.h"
#include "cad/MyCAD.h"
#include "cad/document/Export.h"
#include "cad/shapes/FlowShape.h"
#include "tests/record_bytes.h"
#include "tests/rich_drawing.h"

namespace {

// Each picture in the box (100, 100)-(300, 220): a point inside its outline, a point inside
// the box but outside the outline (none for the full boxes), and for the pictures with
// strokes inside, a point on one.
struct TFlowCase {
  const char* Name;
  TFlowKind Kind;
  TPoint Inside;
  TPoint Outside;
  TPoint Stroke;
};
constexpr TPoint kNone{-1, -1};

double SegmentDistance(const TMyPoint& P, const TMyPoint& A, const TMyPoint& B) {
  const double DX = B.X - A.X, DY = B.Y - A.Y, L = DX * DX + DY * DY;
  const double T = L > 0 ? std::clamp(((P.X - A.X) * DX + (P.Y - A.Y) * DY) / L, 0.0, 1.0) : 0;
  return std::hypot(P.X - (A.X + T * DX), P.Y - (A.Y + T * DY));
}

const TFlowCase kCases[] = {
    {"Process", TFlowKind::fkProcess, {104, 104}, {96, 160}, kNone},
    {"Decision", TFlowKind::fkDecision, {200, 106}, {112, 112}, kNone},
    {"Terminator", TFlowKind::fkTerminator, {160, 104}, {106, 106}, kNone},
    {"Data", TFlowKind::fkData, {290, 106}, {110, 110}, kNone},
    {"Document", TFlowKind::fkDocument, {150, 214}, {250, 212}, kNone},
    {"Predefined", TFlowKind::fkPredefined, {104, 104}, {96, 160}, {120, 160}},
    {"ManualInput", TFlowKind::fkManualInput, {290, 104}, {106, 112}, kNone},
    {"Preparation", TFlowKind::fkPreparation, {200, 104}, {106, 110}, kNone},
    {"Database", TFlowKind::fkDatabase, {200, 104}, {104, 102}, {200, 124}},
    {"OffPage", TFlowKind::fkOffPage, {200, 214}, {110, 214}, kNone},
};

class FlowShapes : public ::testing::TestWithParam<TFlowCase> {
 protected:
  void SetUp() override {
    C.SetPageWidth(140);
    C.SetPageHeight(100);
    C.SetSideLinkPoints(true);
    C.GridOperation().SetGridShow(false);
    C.Pen().SetColor(clBlack);
    C.Brush().SetColor(clRed);
    C.Brush().SetStyle(TBrushStyle::bsSolid);
  }
  // Drawn with the flow tool by dragging from Start to End.
  TMyFlowShape* Drag(TFlowKind Kind, TPoint Start, TPoint End) {
    C.SetFlowKind(Kind);
    C.SetShapeTool(TDrawTool::SpFlow);
    C.MouseDown(TMouseButton::mbLeft, {}, Start.X, Start.Y);
    C.MouseMove({}, (Start.X + End.X) / 2, (Start.Y + End.Y) / 2);
    C.MouseMove({}, End.X, End.Y);
    C.MouseUp(TMouseButton::mbLeft, {}, End.X, End.Y);
    C.SetShapeTool(TDrawTool::SpSelecting);
    return dynamic_cast<TMyFlowShape*>(C.ShapeByIndex(C.ShapeCount() - 1));
  }
  TColor At(const TPoint& P) {
    return ColorToRGB(static_cast<THeadlessSite&>(C.Site()).ScreenImage().Pixel(P.X, P.Y));
  }

  TMyCAD C;
};

// Dragged up and to the left, so the picture must still come out upright.
TEST_P(FlowShapes, PaintsAndHitTestsItsOutline) {
  const TFlowCase& K = GetParam();
  TMyFlowShape* S = Drag(K.Kind, Point(300, 220), Point(100, 100));
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->Kind(), K.Kind);
  C.ClearSelection();
  C.Repaint();
  EXPECT_EQ(At(K.Inside), ColorToRGB(clRed));
  EXPECT_EQ(At(K.Outside), ColorToRGB(C.ColorOfBackGround()));
  if (K.Stroke.X >= 0) {
    EXPECT_EQ(At(K.Stroke), ColorToRGB(clBlack));
  }
  EXPECT_TRUE(S->ContainsPoint(C.Canvas(), K.Inside));
  EXPECT_FALSE(S->ContainsPoint(C.Canvas(), K.Outside));
  // A click on the picture picks the shape, one beside it picks nothing.
  C.MouseDown(TMouseButton::mbLeft, {}, K.Inside.X, K.Inside.Y);
  C.MouseUp(TMouseButton::mbLeft, {}, K.Inside.X, K.Inside.Y);
  ASSERT_EQ(C.SelectedCount(), 1);
  EXPECT_EQ(C.Selected().front(), S);
}

// The connection points lie on the outline: each is painted in the outline's pen or fill,
// and the middle of every side of the box is among them or on the outline's crossing.
TEST_P(FlowShapes, ConnectionPointsSitOnTheOutlineAndFollowAResize) {
  const TFlowCase& K = GetParam();
  TMyFlowShape* S = Drag(K.Kind, Point(100, 100), Point(300, 220));
  ASSERT_NE(S, nullptr);
  const int Expected = K.Kind == TFlowKind::fkDecision || K.Kind == TFlowKind::fkPreparation ? 8 : 4;
  ASSERT_EQ(S->LinkPointCount(), Expected);
  std::vector<TPoint> Outline;
  S->Outline(Outline);
  const auto OnOutline = [&](const TMyPoint& P) {
    for (size_t I = 0; I + 1 < Outline.size(); ++I) {
      const TMyPoint A = PointToMyPoint(Outline[I]), B = PointToMyPoint(Outline[I + 1]);
      if (SegmentDistance(P, A, B) < 1.5) return true;
    }
    return false;
  };
  for (int I = 0; I < S->LinkPointCount(); ++I)
    EXPECT_TRUE(OnOutline(S->GetScreenLinkPoint(I))) << "point " << I;
  // The top one is the top middle for every picture but the slanted manual input.
  if (K.Kind != TFlowKind::fkManualInput) {
    EXPECT_FLOAT_EQ(S->GetLinkPoint(0).X, 200);
    EXPECT_FLOAT_EQ(S->GetLinkPoint(0).Y, 100);
  }
  // Turning and stretching the box carries them along.
  S->RotateAround(S->GetCenter(), 0.5);
  C.SelectShape(S);
  const TPoint Side = MyPointToPoint(S->GetScreenPoint(5));
  S->HotPointAt(Side);
  S->DragHotPoint(PointToMyPoint(Side), TMyPoint{float(Side.X + 30), float(Side.Y + 16)});
  S->Outline(Outline);
  for (int I = 0; I < S->LinkPointCount(); ++I)
    EXPECT_TRUE(OnOutline(S->GetScreenLinkPoint(I))) << "after the resize, point " << I;
}

// The record is the rectangle's and the kind; the kind comes back through undo and redo and
// the export draws the outline as a path.
TEST_P(FlowShapes, KindSurvivesRecordsUndoAndExport) {
  const TFlowCase& K = GetParam();
  C.SetUndoRedoSize(20);
  TMyFlowShape* S = Drag(TFlowKind::fkProcess, Point(100, 100), Point(300, 220));
  ASSERT_NE(S, nullptr);
  C.ClearUndo();
  {
    TMyCAD::TEditScope Step(C);
    S->SetKind(K.Kind);
  }
  TMyFlowShape Copy(&C);
  const std::vector<uint8_t> Bytes = Save(*S);
  EXPECT_EQ(Load(Copy, Bytes), int64_t(Bytes.size()));
  EXPECT_EQ(Copy.Kind(), K.Kind);
  EXPECT_EQ(Save(Copy), Bytes);

  if (K.Kind != TFlowKind::fkProcess) {
    ASSERT_TRUE(C.Undo());
    EXPECT_EQ(dynamic_cast<TMyFlowShape*>(C.ShapeByIndex(0))->Kind(), TFlowKind::fkProcess);
    ASSERT_TRUE(C.Redo());
    EXPECT_EQ(dynamic_cast<TMyFlowShape*>(C.ShapeByIndex(0))->Kind(), K.Kind);
  }
  const std::vector<uint8_t> Svg = ExportSvgBytes(C);
  EXPECT_NE(std::string(Svg.begin(), Svg.end()).find("<path"), std::string::npos);
}

// A label keeps inside the picture: the corners of the area its lines wrap to lie inside
// the outline (the round ends of the terminator aside: there the area only keeps off them).
TEST_P(FlowShapes, TheLabelKeepsInsideThePicture) {
  const TFlowCase& K = GetParam();
  TMyFlowShape* S = Drag(K.Kind, Point(100, 100), Point(300, 220));
  ASSERT_NE(S, nullptr);
  S->SetLabel("several words that wrap over more than one line");
  TLabelLayout Layout;
  ASSERT_TRUE(LayOutLabel(*S, Layout));
  if (K.Kind == TFlowKind::fkTerminator) {
    EXPECT_GE(Layout.Box[0].X, 100 + 30);
    EXPECT_LE(Layout.Box[2].X, 300 - 30);
  } else {
    for (const TMyPoint& P : Layout.Box) EXPECT_TRUE(S->ContainsPoint(C.Canvas(), MyPointToPoint(P))) << P.X << "," << P.Y;
  }
  EXPECT_GT(Layout.Lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FlowShapes, ::testing::ValuesIn(kCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A kind byte beyond the last picture makes the record malformed; a short record too.
TEST(FlowShapeRecord, AnUnknownKindOrAMissingKindIsRefused) {
  TMyCAD C;
  TMyShape* S = richdrawing::Box(C, "TMyFlowShape", 10, 10);
  std::vector<uint8_t> Bytes = Save(*S);
  TMyFlowShape Read(&C);
  Bytes.back() = uint8_t(TFlowKind::fkOffPage) + 1;
  EXPECT_THROW(Load(Read, Bytes), EReadError);
  Bytes.pop_back();
  EXPECT_THROW(Load(Read, Bytes), EReadError);
}

// Moving, turning and resizing preview the picture itself: the diamond's corner shows where
// it goes, the box's corner does not.
TEST(FlowShapePreview, MoveTurnAndResizeShowThePicture) {
  TMyCAD C;
  auto* S = dynamic_cast<TMyFlowShape*>(richdrawing::Draw(C, "TMyFlowShape", {Point(100, 100), Point(300, 220)}));
  ASSERT_NE(S, nullptr);
  S->SetKind(TFlowKind::fkDecision);
  const auto InkNear = [](TBitmap& B, int X, int Y) {
    for (int DY = -1; DY <= 1; ++DY)
      for (int DX = -1; DX <= 1; ++DX)
        if (ColorToRGB(B.Pixel(X + DX, Y + DY)) != ColorToRGB(clWhite)) return true;
    return false;
  };
  struct TCase {
    const char* Name;
    std::function<void(TCanvas&)> Preview;
    TPoint Corner, BoxCorner;
  };
  const TCase Cases[] = {
      {"move", [&](TCanvas& Cv) { S->DrawMovePreview(Cv, Point(0, 0), Point(10, 20)); }, Point(110, 180),
       Point(110, 120)},
      {"turn", [&](TCanvas& Cv) { S->DrawRotatePreview(Cv, TMyPoint{200, 160}, double(MyPi) / 2); },
       Point(200, 60), Point(260, 60)},
      {"resize",
       [&](TCanvas& Cv) {
         ASSERT_EQ(S->HotPointAt(Point(300, 220)), 2);
         S->DrawResizePreview(Cv, Point(300, 220), Point(340, 260));
       },
       Point(220, 260), Point(340, 260)},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.Name);
    TBitmap B;
    B.SetPixelFormat(TPixelFormat::pf32bit);
    B.SetSize(400, 400);
    B.Canvas().Brush().SetColor(clWhite);
    B.Canvas().FillRect(Rect(0, 0, 400, 400));
    B.Canvas().Pen().SetColor(clBlack);
    K.Preview(B.Canvas());
    EXPECT_TRUE(InkNear(B, K.Corner.X, K.Corner.Y)) << "a corner of the diamond";
    EXPECT_FALSE(InkNear(B, K.BoxCorner.X, K.BoxCorner.Y)) << "no corner of the box";
  }
}

// A mirrored picture stays mirrored: the data shape's slant changes sides.
TEST(FlowShapeFlip, AFlipMirrorsThePicture) {
  TMyCAD C;
  C.SetPageWidth(140);
  C.SetPageHeight(100);
  auto* S = dynamic_cast<TMyFlowShape*>(richdrawing::Draw(C, "TMyFlowShape", {Point(100, 100), Point(300, 220)}));
  ASSERT_NE(S, nullptr);
  S->SetKind(TFlowKind::fkData);
  TCanvas& Canvas = C.Canvas();
  EXPECT_FALSE(S->ContainsPoint(Canvas, Point(110, 110)));
  EXPECT_TRUE(S->ContainsPoint(Canvas, Point(290, 110)));
  S->FlipHorz();
  EXPECT_TRUE(S->ContainsPoint(Canvas, Point(110, 110)));
  EXPECT_FALSE(S->ContainsPoint(Canvas, Point(290, 110)));
}

}  // namespace
