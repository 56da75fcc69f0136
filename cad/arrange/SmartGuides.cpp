#include "cad/arrange/SmartGuides.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cad/MyCAD.h"

namespace {

// A box seen along one axis: Lo..Hi along it, CLo..CHi across it. The same code then serves
// both axes; lines found in this frame are turned back by ToGuide.
struct TSpan {
  float Lo, Hi, CLo, CHi;
  float Mid() const { return (Lo + Hi) / 2; }
  std::array<float, 3> Lines() const { return {Lo, Mid(), Hi}; }
};

TSpan SpanOf(const TMyShapeRect& R, bool AlongX) {
  return AlongX ? TSpan{R.MinX, R.MaxX, R.MinY, R.MaxY} : TSpan{R.MinY, R.MaxY, R.MinX, R.MaxX};
}

TGuideLine ToGuide(bool AlongX, float A1, float C1, float A2, float C2) {
  return AlongX ? TGuideLine{A1, C1, A2, C2} : TGuideLine{C1, A1, C2, A2};
}

bool Across(const TSpan& A, const TSpan& B) { return A.CLo < B.CHi && B.CLo < A.CHi; }

// Within half a pixel counts as lined up: the drag moves by whole pixels.
constexpr float kLinedUp = 0.5f;

// The nearest boxes before and after M along the axis among those beside it; Slack lets a
// box overlap M by that much, since M may still move onto its gap.
struct TNeighbours {
  const TSpan* Before = nullptr;
  const TSpan* After = nullptr;
  const TSpan* BeforeBefore = nullptr;
  const TSpan* AfterAfter = nullptr;
};

TNeighbours NeighboursOf(const TSpan& M, const std::vector<TSpan>& Others, float Slack) {
  TNeighbours N;
  for (const TSpan& O : Others) {
    if (!Across(O, M)) continue;
    if (O.Hi <= M.Lo + Slack && (!N.Before || O.Hi > N.Before->Hi)) N.Before = &O;
    if (O.Lo >= M.Hi - Slack && (!N.After || O.Lo < N.After->Lo)) N.After = &O;
  }
  for (const TSpan& O : Others) {
    if (N.Before && &O != N.Before && Across(O, *N.Before) && O.Hi <= N.Before->Lo &&
        (!N.BeforeBefore || O.Hi > N.BeforeBefore->Hi))
      N.BeforeBefore = &O;
    if (N.After && &O != N.After && Across(O, *N.After) && O.Lo >= N.After->Hi &&
        (!N.AfterAfter || O.Lo < N.AfterAfter->Lo))
      N.AfterAfter = &O;
  }
  return N;
}

// The moves along the axis that would give M an equal gap: between its two neighbours, or
// after (before) a pair the gap of that pair.
std::vector<float> SpacingMoves(const TSpan& M, const TNeighbours& N) {
  std::vector<float> Moves;
  const float W = M.Hi - M.Lo;
  if (N.Before && N.After && N.After->Lo - N.Before->Hi > W)
    Moves.push_back((N.Before->Hi + N.After->Lo - W) / 2 - M.Lo);
  if (N.Before && N.BeforeBefore) Moves.push_back(N.Before->Hi + (N.Before->Lo - N.BeforeBefore->Hi) - M.Lo);
  if (N.After && N.AfterAfter) Moves.push_back(N.After->Lo - (N.AfterAfter->Lo - N.After->Hi) - M.Hi);
  return Moves;
}

struct TAxisHit {
  bool Found = false;
  float D = 0;
  void Consider(float Move, float Distance) {
    if (std::fabs(Move) <= Distance && (!Found || std::fabs(Move) < std::fabs(D))) *this = {true, Move};
  }
};

TAxisHit FindAxis(const TSpan& M, const std::vector<TSpan>& Others, float Distance, bool Spacing) {
  TAxisHit Hit;
  for (const TSpan& O : Others)
    for (float A : M.Lines())
      for (float B : O.Lines()) Hit.Consider(B - A, Distance);
  if (Spacing)
    for (float Move : SpacingMoves(M, NeighboursOf(M, Others, Distance))) Hit.Consider(Move, Distance);
  return Hit;
}

// The lines that show what the placed box M lines up with. One line per line of M, long
// enough to reach every box on it: XOR lines drawn over each other would cancel.
void AlignmentLines(bool AlongX, const TSpan& M, const std::vector<TSpan>& Others, std::vector<TGuideLine>& Lines) {
  for (float A : M.Lines()) {
    float Lo = M.CLo, Hi = M.CHi;
    bool Any = false;
    for (const TSpan& O : Others)
      for (float B : O.Lines())
        if (std::fabs(B - A) < kLinedUp) {
          Any = true;
          Lo = std::min(Lo, O.CLo);
          Hi = std::max(Hi, O.CHi);
        }
    if (Any) Lines.push_back(ToGuide(AlongX, A, Lo, A, Hi));
  }
}

// A gap is shown as a line across it, halfway down the part the two boxes share.
void AddGap(bool AlongX, const TSpan& First, const TSpan& Second, std::vector<TGuideLine>& Lines) {
  const float C = (std::max(First.CLo, Second.CLo) + std::min(First.CHi, Second.CHi)) / 2;
  Lines.push_back(ToGuide(AlongX, First.Hi, C, Second.Lo, C));
}

void SpacingLines(bool AlongX, const TSpan& M, const std::vector<TSpan>& Others, std::vector<TGuideLine>& Lines) {
  const TNeighbours N = NeighboursOf(M, Others, kLinedUp);
  const auto Equal = [](float G1, float G2) { return G1 > 0 && std::fabs(G1 - G2) < kLinedUp; };
  if (N.Before && N.After && Equal(M.Lo - N.Before->Hi, N.After->Lo - M.Hi)) {
    AddGap(AlongX, *N.Before, M, Lines);
    AddGap(AlongX, M, *N.After, Lines);
  } else if (N.Before && N.BeforeBefore && Equal(M.Lo - N.Before->Hi, N.Before->Lo - N.BeforeBefore->Hi)) {
    AddGap(AlongX, *N.BeforeBefore, *N.Before, Lines);
    AddGap(AlongX, *N.Before, M, Lines);
  } else if (N.After && N.AfterAfter && Equal(N.After->Lo - M.Hi, N.AfterAfter->Lo - N.After->Hi)) {
    AddGap(AlongX, M, *N.After, Lines);
    AddGap(AlongX, *N.After, *N.AfterAfter, Lines);
  }
}

std::vector<TSpan> SpansOf(const std::vector<TMyShapeRect>& Boxes, bool AlongX) {
  std::vector<TSpan> Spans;
  Spans.reserve(Boxes.size());
  for (const TMyShapeRect& R : Boxes) Spans.push_back(SpanOf(R, AlongX));
  return Spans;
}

}  // namespace

TGuideSnap FindGuides(const TMyShapeRect& Moving, const std::vector<TMyShapeRect>& Others, float Distance,
                      bool Spacing, TGuideAxes Axes) {
  TGuideSnap G;
  const std::vector<TSpan> ByX = SpansOf(Others, true), ByY = SpansOf(Others, false);
  const TAxisHit X = Axes != TGuideAxes::Y ? FindAxis(SpanOf(Moving, true), ByX, Distance, Spacing) : TAxisHit{};
  const TAxisHit Y = Axes != TGuideAxes::X ? FindAxis(SpanOf(Moving, false), ByY, Distance, Spacing) : TAxisHit{};
  G.SnappedX = X.Found;
  G.SnappedY = Y.Found;
  G.DX = X.D;
  G.DY = Y.D;
  const TMyShapeRect Placed{Moving.MinX + G.DX, Moving.MinY + G.DY, Moving.MaxX + G.DX, Moving.MaxY + G.DY};
  if (G.SnappedX) {
    AlignmentLines(true, SpanOf(Placed, true), ByX, G.Lines);
    if (Spacing) SpacingLines(true, SpanOf(Placed, true), ByX, G.Lines);
  }
  if (G.SnappedY) {
    AlignmentLines(false, SpanOf(Placed, false), ByY, G.Lines);
    if (Spacing) SpacingLines(false, SpanOf(Placed, false), ByY, G.Lines);
  }
  return G;
}

void TSmartGuides::Reset() {
  FCollected = false;
  FOthers.clear();
  FShown.clear();
}

TGuideSnap TSmartGuides::Snap(const TMyCAD& CAD, const TMyShapeRect& Moving, bool Spacing, TGuideAxes Axes) {
  if (!FCollected) {
    // What is dragged does not guide itself: the selection, its members, connectors (their
    // routes follow the boxes) and what cannot be seen.
    for (int I = 0; I < CAD.ShapeCount(); ++I) {
      TMyShape* S = CAD.ShapeByIndex(I);
      if (!S || S->HasParent() || S->IsConnector() || !S->Visible() || S->PointCount() == 0 ||
          !CAD.IsLayerVisible(S->LayerId()) || CAD.IsSelected(S))
        continue;
      FOthers.push_back(CAD.ShapesScreenBounds({S}, 0));
    }
    FCollected = true;
  }
  return FindGuides(Moving, FOthers, CAD.DevicePixels(CAD.SnapDistance()), Spacing, Axes);
}

void TSmartGuides::Show(TCanvas& Canvas, const std::vector<TGuideLine>& Lines) {
  if (Lines == FShown) return;
  // Cyan XORed over white shows red; a second pass restores the pixels exactly.
  Canvas.Pen().SetColor(RGB(0, 255, 255));
  Canvas.Pen().SetStyle(TPenStyle::psSolid);
  Canvas.Pen().SetWidth(1);
  Canvas.Pen().SetMode(TPenMode::pmXor);
  const auto Draw = [&Canvas](const std::vector<TGuideLine>& Set) {
    for (const TGuideLine& L : Set) {
      Canvas.MoveTo(RoundToInt(L.X1), RoundToInt(L.Y1));
      Canvas.LineTo(RoundToInt(L.X2), RoundToInt(L.Y2));
    }
  };
  Draw(FShown);
  Draw(Lines);
  FShown = Lines;
}

// The control's side: the drag and resize code asks here where the guides put the point.

void TMyCAD::GuideDragPoint(const TMyShapeRect& Moved, const TPoint& Free, bool Spacing, TGuideAxes Axes, int& X,
                            int& Y) {
  FGuideSnap = FGuides.Snap(*this, Moved, Spacing, Axes);
  FGuideRest = {0, 0};
  if (FGuideSnap.SnappedX) {
    X = Free.X + RoundToInt(FGuideSnap.DX);
    FGuideRest.X = float(FGuideSnap.DX - (long double)RoundToInt(FGuideSnap.DX));
  }
  if (FGuideSnap.SnappedY) {
    Y = Free.Y + RoundToInt(FGuideSnap.DY);
    FGuideRest.Y = float(FGuideSnap.DY - (long double)RoundToInt(FGuideSnap.DY));
  }
}

void TMyCAD::ShowGuides() {
  if (FSnapToShapes) FGuides.Show(Canvas(), FGuideSnap.Lines);
}

// The guides span other shapes, beyond what the release repaints: the window is shown them gone.
void TMyCAD::HideGuides() {
  if (FGuides.Showing()) {
    FGuides.Hide(Canvas());
    ShowPreview();
  }
  FGuideSnap = {};
  FGuideRest = {0, 0};
}
