/*
 * Keeps a polyline whose ends can be tied to other shapes by a shape index and a link number; a
 * tied end takes its position from the shape, a loose one from the line's own points. TLinkRouter
 * attaches the ends and lays the bends, and SettleRoute tidies the stored points through
 * NormalizeRoute. Handles share one numbering: vertices first, then segment middles. HotPointAt
 * stores the grabbed number in FHotIndex, and DragHotPoint and DrawResizePreview both reshape a
 * copy from DragWorkingCopy, so the preview shows what the drop will do. Painting adds humps where
 * level segments cross steep ones.
 */
#include "cad/shapes/LinkLine.h"

#include <algorithm>
#include <cmath>

#include "cad/MyCAD.h"
#include "cad/Routing.h"
#include "cad/ShapeRecord.h"

namespace {

// Bends whose two legs both stay within this many logical units of one line are dropped.
constexpr float kStraightTolerance = 10;

TMyPoint Plus(const TMyPoint& P, long double DX, long double DY) {
  return TMyPoint{float(P.X + DX), float(P.Y + DY)};
}

void DrawLineTo(TCanvas& Canvas, const TMyPoint& P) {
  const TPoint D = MyPointToPoint(P);
  Canvas.LineTo(D.X, D.Y);
}

void MoveTo(TCanvas& Canvas, const TMyPoint& P) {
  const TPoint D = MyPointToPoint(P);
  Canvas.MoveTo(D.X, D.Y);
}

}  // namespace

// Tells the loader whether a style byte follows the ends. A blank or unlisted tag means it does
// not, and reading one anyway would take a byte from whatever comes next.
bool LinkLineRecordHasDrawStyle(const std::string& Version) {
  const size_t First = Version.find_first_not_of(' ');
  const size_t Last = Version.find_last_not_of(' ');
  const std::string V = First == std::string::npos ? std::string() : Version.substr(First, Last - First + 1);
  for (const char* Known : {"XP.h", "XP.e", "XP.a", "XP.9", "XP.8", "XP.7", "XP.6", "XP.5"})
    if (V == Known) return true;
  return false;
}

namespace {

// Lies on the drawn line even when it is slightly oblique: (0, 0) to (100, 6) gives (50, 3), where
// SegmentMidpoint gives (50, 0). Handles need the first, inserted bends the second, so that their
// legs stay level or upright.
TMyPoint TrueMidpoint(const TMyPoint& A, const TMyPoint& B) {
  return TMyPoint{float(A.X + ((long double)B.X - A.X) / 2), float(A.Y + ((long double)B.Y - A.Y) / 2)};
}

}  // namespace

// 1 means level and 2 steep. Equal extents count as level, and so does a segment of zero length.
int SegmentOrientation(const TMyPoint& A, const TMyPoint& B) {
  return std::fabs((long double)A.X - B.X) >= std::fabs((long double)A.Y - B.Y) ? 1 : 2;
}

TMyPoint SegmentMidpoint(const TMyPoint& A, const TMyPoint& B) {
  if (SegmentOrientation(A, B) == 1) return TMyPoint{float(A.X + ((long double)B.X - A.X) / 2), A.Y};
  return TMyPoint{A.X, float(A.Y + ((long double)B.Y - A.Y) / 2)};
}

TMyLinkLine::TMyLinkLine(TMyCAD* ACAD) : TMyLine(ACAD), FLinkLineDrawStyle(ACAD->LinkLineDrawStyle()) {}

void TMyLinkLine::GetConnectorEnds(int& StartShape, int& StartLink, int& EndShape, int& EndLink) const {
  StartShape = FStartShape;
  StartLink = FStartLink;
  EndShape = FEndShape;
  EndLink = FEndLink;
}

// Stores the numbers only: nothing is routed again and no change is noted, so that is left to the
// caller.
void TMyLinkLine::SetConnectorEnds(int StartShape, int StartLink, int EndShape, int EndLink) {
  FStartShape = StartShape;
  FStartLink = StartLink;
  FEndShape = EndShape;
  FEndLink = EndLink;
}

// The index is looked up at each call, so no pointer can outlive its shape. Callers must expect
// null for an end without a shape.
TMyShape* TMyLinkLine::GetStartShape() const { return FCAD->ShapeByIndex(FStartShape); }

TMyShape* TMyLinkLine::GetEndShape() const { return FCAD->ShapeByIndex(FEndShape); }

TMyPoint TMyLinkLine::GetStartPoint() const {
  if (const TMyShape* S = GetStartShape()) return S->GetScreenLinkPoint(FStartLink);
  return GetScreenPoint(0);
}

TMyPoint TMyLinkLine::GetEndPoint() const {
  if (const TMyShape* S = GetEndShape()) return S->GetScreenLinkPoint(FEndLink);
  return GetScreenPoint(PointCount() - 1);
}

void TMyLinkLine::Assign(const TMyShape& Source) {
  if (&Source == this) return;
  TMyLine::Assign(Source);
  if (const auto* Line = dynamic_cast<const TMyLinkLine*>(&Source)) {
    SetConnectorEnds(Line->FStartShape, Line->FStartLink, Line->FEndShape, Line->FEndLink);
    FLinkLineDrawStyle = Line->FLinkLineDrawStyle;
    FAutoRoute = Line->FAutoRoute;
  }
}

void TMyLinkLine::AddCreationPoint(const TPoint& Pt) {
  // The start is attached at the first click, so the preview can already begin at the shape's link
  // point. The end waits for CreationFinished.
  if (PointCount() == 0) TLinkRouter(*FCAD).AttachLinkLineEnd(*this, 0, PointToMyPoint(Pt));
  AddScreenPoint(PointToMyPoint(Pt));
}

bool TMyLinkLine::CreationComplete(TMouseButton, const TPoint&) { return PointCount() > 1; }

void TMyLinkLine::DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint& CurrentPt) {
  const TMyPoint S = GetStartShape() ? GetStartPoint() : PointToMyPoint(StartPt);
  if (FLinkLineDrawStyle == TLinkLineDrawStyle::lldsFree) {
    FCAD->PreparePreviewPen(Canvas, Pen().Color());
    MoveTo(Canvas, S);
    Canvas.LineTo(CurrentPt.X, CurrentPt.Y);
    return;
  }
  TLinkRouter(*FCAD).RouteLinkLine(Canvas, *this, GetStartShape(), S, GetEndShape(), PointToMyPoint(CurrentPt), 4);
}

void TMyLinkLine::CreationFinished(const TPoint& StartPt, const TPoint& EndPt) {
  TMyLine::CreationFinished(StartPt, EndPt);
  TLinkRouter Router(*FCAD);
  Router.AttachLinkLineEnd(*this, 1, PointToMyPoint(EndPt));
  if (PointCount() < 2) return;
  // An attached end is moved from the clicked place onto the link point itself.
  if (GetStartShape()) SetScreenPoint(0, GetStartPoint());
  if (GetEndShape()) SetScreenPoint(PointCount() - 1, GetEndPoint());
  if (GetEndShape()) return;
  const long double Z = FCAD->DeviceZoom();
  // The search takes stored units while ConnectToLinkLine gets the device position back: at zoom 2
  // a click at (100, 60) is looked up at (50, 30). This line's own end lies at the click too,
  // hence the test against this.
  TMyPoint P{float(EndPt.X / Z), float(EndPt.Y / Z)};
  TMyLinkLine* Target = nullptr;
  const int Seg = Router.FindLinkLineAt(P, Target);
  if (Target && Target != this) Router.ConnectToLinkLine(*this, Plus(TMyPoint{}, P.X * Z, P.Y * Z), Seg, *Target);
}

// Moved with other shapes (a multiple selection, or the whole drawing, where the shapes it
// is attached to may not have moved yet) it keeps its attachments.
void TMyLinkLine::OffsetBy(double DX, double DY) {
  TMyLine::OffsetBy(DX, DY);
  if (FCAD->SelectedCount() > 1 || FCAD->Action() == TCADAction::caDraggingWhole || PointCount() == 0) return;
  TLinkRouter Router(*FCAD);
  // The points have already moved, so each end is offered to the router at its new place.
  Router.AttachLinkLineEnd(*this, 0, GetScreenPoint(0));
  Router.AttachLinkLineEnd(*this, 1, GetScreenPoint(PointCount() - 1));
}

void TMyLinkLine::RouteAll() {
  // Routes between the shapes' current link points, which may differ from the stored end vertices
  // after a shape has moved.
  TLinkRouter(*FCAD).RouteLinkLine(FCAD->Canvas(), *this, GetStartShape(), GetStartPoint(), GetEndShape(),
                                   GetEndPoint(), 4);
}

void TMyLinkLine::SetLinkLineDrawStyle(TLinkLineDrawStyle Value) {
  if (Value == FLinkLineDrawStyle) return;
  NoteChange();
  if (Value == TLinkLineDrawStyle::lldsFree) {
    // A free connector is a straight line, so its bends are given up here for good.
    if (PointCount() > 2) FPoints = {FPoints.front(), FPoints.back()};
    FLinkLineDrawStyle = Value;
    return;
  }
  // Choosing a routed style brings back automatic routing, even after a manual drag had switched
  // it off. The style is stored before RouteAll because the router is handed this line.
  FAutoRoute = true;
  FLinkLineDrawStyle = Value;
  if (PointCount() >= 2) RouteAll();
}

void TMyLinkLine::NormalizeRoute() {
  if (PointCount() < 2) return;
  for (size_t I = 1; I < FPoints.size();)
    if (FPoints[I] == FPoints[I - 1])
      FPoints.erase(FPoints.begin() + long(I));
    else
      ++I;
  // Three or four vertices between two attached ends are the router's own stubbed routes.
  // Two are not: they are checked against the connection points below.
  if (BothEndsAttached() && PointCount() > 2 && PointCount() <= 4) return;
  const bool EndAttached = FEndShape >= 0;
  // Routes around shapes keep their short first and last legs: they leave their sides
  // perpendicular, and the router joins no jogs it did not mean.
  const bool Routed = FCAD->AvoidShapes() && FLinkLineDrawStyle == TLinkLineDrawStyle::lldsHV;
  // Each round removes one bend and starts over, because the neighbours have changed; it ends when
  // a round finds none.
  for (bool Changed = !Routed; Changed;) {
    Changed = false;
    const int N = PointCount();
    for (int I = 1; I <= N - 2 && !Changed; ++I) {
      TMyPoint &Before = FPoints[size_t(I - 1)], &At = FPoints[size_t(I)], &After = FPoints[size_t(I + 1)];
      // Straightening moves the vertex after the bend, except when that is the attached end, which
      // must stay on its link point; then the one before moves. (0, 0), (4, 50), (8, 100) becomes
      // X = 0 throughout with a loose end, X = 8 with an attached one.
      const bool KeepEnd = EndAttached && I + 1 == N - 1;
      if (std::fabs(At.X - Before.X) <= kStraightTolerance && std::fabs(After.X - At.X) <= kStraightTolerance) {
        (KeepEnd ? Before.X : After.X) = KeepEnd ? After.X : Before.X;
        Changed = true;
      } else if (std::fabs(At.Y - Before.Y) <= kStraightTolerance &&
                 std::fabs(After.Y - At.Y) <= kStraightTolerance) {
        (KeepEnd ? Before.Y : After.Y) = KeepEnd ? After.Y : Before.Y;
        Changed = true;
      }
      if (Changed) FPoints.erase(FPoints.begin() + I);
    }
  }
  // Ends read from a record may name shapes that are not there.
  const TMyShape *StartShape = GetStartShape(), *EndShape = GetEndShape();
  if (PointCount() > 2 || !StartShape || !EndShape) return;
  const TMyPoint S = StartShape->GetLinkPoint(FStartLink), E = EndShape->GetLinkPoint(FEndLink);
  if (PointCount() == 2 && FPoints.front() == S && FPoints.back() == E) return;
  // Two points that miss the link points are replaced by a route bending half way along the longer
  // extent: S = (0, 0) and E = (100, 40) give (0, 0), (50, 0), (50, 40), (100, 40). GetLinkPoint
  // is used because FPoints holds stored units, not screen ones.
  const long double DX = std::fabs((long double)E.X - S.X), DY = std::fabs((long double)E.Y - S.Y);
  if (DX > DY) {
    const float M = float(std::min(S.X, E.X) + DX / 2);
    FPoints = {S, {M, S.Y}, {M, E.Y}, E};
  } else {
    const float M = float(std::min(S.Y, E.Y) + DY / 2);
    FPoints = {S, {S.X, M}, {E.X, M}, E};
  }
}

bool TMyLinkLine::SettleRoute() {
  const int Before = PointCount();
  // One pass can make further tidying possible, so passes repeat until the count holds, eight at
  // most. Only a changed number of points is reported; vertices that merely moved are not.
  for (int Count = Before, Pass = 0; Pass < 8; ++Pass) {
    NormalizeRoute();
    if (PointCount() == Count) break;
    Count = PointCount();
  }
  return PointCount() != Before;
}

void TMyLinkLine::CollectCrossings(const TMyPoint& A, const TMyPoint& B, TArrMyPoint& Crossings) const {
  Crossings.clear();
  // A steep segment returns an empty list and is drawn plain.
  if (SegmentOrientation(A, B) != 1) return;
  FCAD->LineJumps().CrossingsOf(std::min(A.X, B.X), std::max(A.X, B.X), A.Y, Crossings);
}

void TMyLinkLine::AddSteepSegments(TLineJumps& Jumps) const {
  for (int I = 0; I + 1 < PointCount(); ++I) {
    const TMyPoint P = GetScreenPoint(I), Q = GetScreenPoint(I + 1);
    // Only steep segments are registered and only level ones look them up, so just one of two
    // crossing lines gets the hump.
    if (SegmentOrientation(P, Q) == 2) Jumps.Add(P, Q, this);
  }
}

// Humps that do not fit between the segment's ends and the previous hump are left out.
void TMyLinkLine::DrawHumpedSegment(TCanvas& Canvas, const TMyPoint& A, const TMyPoint& B) const {
  TArrMyPoint Crossings;
  CollectCrossings(A, B, Crossings);
  if (Crossings.empty()) {
    DrawSegment(Canvas, A, B);
    return;
  }
  // The walk goes from left to right whichever way the segment was drawn, since Q only ever
  // advances.
  const TMyPoint& L = B.X >= A.X ? A : B;
  const TMyPoint& R = B.X >= A.X ? B : A;
  TMyPoint Q = L;
  const int D = RoundToInt((long double)FCAD->DeviceZoom() * FJumpRadius);
  for (const TMyPoint& C : Crossings) {
    const TMyPoint P3{float(C.X - (long double)D), Q.Y}, P4{float(C.X + (long double)D), Q.Y};
    // With D = 10 a crossing at X = 100 needs free line from 90 to 110. One at 115 would then
    // start at 105, before Q at 110, and is skipped.
    if (!(R.X > P4.X && P3.X > Q.X)) continue;
    DrawSegment(Canvas, Q, P3);
    Canvas.Arc(RoundToInt(C.X - (long double)D), RoundToInt(C.Y - (long double)D), RoundToInt(C.X + (long double)D),
               RoundToInt(C.Y + (long double)D), RoundToInt(C.X + (long double)D), RoundToInt(C.Y),
               RoundToInt(C.X - (long double)D - 1), RoundToInt(C.Y + 1.0L));
    Q = P4;
  }
  DrawSegment(Canvas, Q, R);
}

// Rounding up and adding one pixel covers the rounding of the arc: radius 5 at zoom 1.5 gives 7.5,
// then 8, then 9.
int TMyLinkLine::ScreenJumpReach() const { return int(std::ceil(std::fabs(FCAD->DeviceZoom() * FJumpRadius))) + 1; }

// Humps rise from level segments, within the points' width: growing the points' box up and
// down by their reach holds every one.
void TMyLinkLine::AddOuterScreenPoints(std::vector<TMyPoint>& Points) const {
  TMyLine::AddOuterScreenPoints(Points);
  if (!FCAD->CrossLine() || PointCount() == 0) return;
  const float Reach = float(ScreenJumpReach());
  for (int I = 0; I < PointCount(); ++I) {
    const TMyPoint P = GetScreenPoint(I);
    Points.push_back(TMyPoint{P.X, P.Y - Reach});
    Points.push_back(TMyPoint{P.X, P.Y + Reach});
  }
}

void TMyLinkLine::Paint(TCanvas& Canvas) {
  ApplyPenBrush(Canvas);
  TPenHandle OldPen, NewPen;
  SelectGeometricPen(Canvas, Pen().Style(), OldPen, NewPen, Pen().Width(), Pen().Color());
  for (int I = 0; I + 1 < PointCount(); ++I) {
    const TMyPoint A = GetScreenPoint(I), B = GetScreenPoint(I + 1);
    // The humps come from the control's LineJumps, so the steep segments have to be collected
    // there before this paint.
    if (FCAD->CrossLine())
      DrawHumpedSegment(Canvas, A, B);
    else
      DrawSegment(Canvas, A, B);
  }
  Canvas.SelectPen(OldPen);
  PrepareArrowDrawing(Canvas);
  DrawArrowHeads(Canvas);
  // Drawing the arrows changes the canvas, so the shape's pen and brush are set again for the
  // label.
  ApplyPenBrush(Canvas);
  DrawInfo(Canvas);
}

void TMyLinkLine::DrawHandles(TCanvas& Canvas) {
  const int H = FCAD->DrawnHandleHalf();
  const auto Prepare = [&](bool Rim) {
    if (FLocked)
      PrepareGrayHandleCanvas(Canvas);
    else
      PrepareHandleCanvas(Canvas, FCAD->HandleStyle());
    // A white handle needs its outline to show at all.
    if (!Rim && FCAD->HandleStyle() == THandleStyle::hsClassic) Canvas.Pen().SetStyle(TPenStyle::psClear);
  };
  const auto Square = [&](const TMyPoint& P, bool Rim) {
    Prepare(Rim);
    Canvas.Rectangle(RoundToInt(P.X - (long double)H), RoundToInt(P.Y - (long double)H),
                     RoundToInt(P.X + (long double)H), RoundToInt(P.Y + (long double)H));
  };
  const auto Diamond = [&](const TMyPoint& P) {
    Prepare(false);
    Canvas.Polygon({MyPointToPoint(Plus(P, -H, 0)), MyPointToPoint(Plus(P, 0, -H)), MyPointToPoint(Plus(P, H, 0)),
                    MyPointToPoint(Plus(P, 0, H))});
  };
  const int N = PointCount();
  for (int I = 0; I < N; ++I) {
    const TMyPoint P = GetScreenPoint(I);
    const bool End = I == 0 || I == N - 1;
    if (FLinkLineDrawStyle == TLinkLineDrawStyle::lldsFree) {
      Square(P, true);
      continue;
    }
    if (!End) Diamond(P);
    // The segment's handle is drawn before the start's square, so on a short segment the end
    // handle stays on top.
    if (I <= N - 2) Square(TrueMidpoint(P, GetScreenPoint(I + 1)), false);
    if (End) Square(P, true);
  }
}

void TMyLinkLine::DrawHotPoints(TCanvas& Canvas) {
  DrawHandles(Canvas);
  PrepareHandleCanvas(Canvas, FCAD->HandleStyle());
  DrawInfoHandle(Canvas, ToScreen(FInfoPos));
}

int TMyLinkLine::HotPointAt(const TPoint& Pt) {
  // While turning, no handle is offered and FHotIndex keeps its earlier value.
  if (FCAD->ShapeTool() == TDrawTool::SpRotateSelecting) return -1;
  FHotIndex = -1;
  const auto Hit = [&](const TMyPoint& P) {
    const TPoint D = MyPointToPoint(P);
    return PtInRect(InflatedRect(PointsToRect(D, D), FCAD->HotReach()), Pt);
  };
  const int N = PointCount();
  for (int I = 0; I < N; ++I)
    if (Hit(GetScreenPoint(I))) FHotIndex = I;
  // A free connector shows no segment handles, so it offers none.
  if (FLinkLineDrawStyle == TLinkLineDrawStyle::lldsFree) return FHotIndex;
  // For four vertices the middles are numbered 4 to 6. Later hits replace earlier ones, so where
  // handles overlap a middle wins over a vertex.
  for (int I = 0; I + 1 < N; ++I)
    if (Hit(TrueMidpoint(GetScreenPoint(I), GetScreenPoint(I + 1)))) FHotIndex = N + I;
  return FHotIndex;
}

TCursor TMyLinkLine::CursorAt(int X, int Y) {
  const int R = HotPointAt(Point(X, Y));
  const int N = PointCount();
  if (R >= 0 && R < N) return crSizeAll;
  // A segment slides only across itself: a steep one sideways, a level one up and down.
  if (R >= N && R - N + 1 < N) return SegmentOrientation(GetPoint(R - N), GetPoint(R - N + 1)) == 2 ? crSizeWE : crSizeNS;
  return crCross;
}

TArrMyPoint TMyLinkLine::DragWorkingCopy(int& Hot) const {
  TArrMyPoint A;
  for (int I = 0; I < PointCount(); ++I) A.push_back(GetScreenPoint(I));
  const int N = int(A.size());
  const auto InsertTwice = [&A](int At, const TMyPoint& P) { A.insert(A.begin() + At, 2, P); };
  // A segment tied to a shape gets a doubled vertex near that end; one copy stays and the other
  // moves, which forms a new leg. With the start attached, (0, 0), (100, 0) becomes (0, 0), (25,
  // 0), (25, 0), (100, 0), and segment 2 is the one dragged. Hot is renumbered to match the longer
  // copy.
  if (Hot >= N) {
    int S = Hot - N;
    if (FStartShape >= 0 && S == 0) {
      InsertTwice(1, SegmentMidpoint(A[0], SegmentMidpoint(A[0], A[1])));
      S = 2;
    }
    if (FEndShape >= 0 && S == int(A.size()) - 2) {
      const TMyPoint M = SegmentMidpoint(A[size_t(S)], A[size_t(S + 1)]);
      InsertTwice(S + 1, SegmentMidpoint(A[size_t(S + 1)], M));
    }
    Hot = int(A.size()) + S;
    return A;
  }
  // The same for a bend next to an attached end: in (0, 0), (100, 0), (100, 80) two points at (50,
  // 0) go in before the bend, which becomes vertex 3.
  if (FStartShape >= 0 && Hot == 1 && N > 1) {
    InsertTwice(1, SegmentMidpoint(A[0], A[1]));
    Hot = 3;
  }
  if (FEndShape >= 0 && Hot == int(A.size()) - 2 && Hot >= 0)
    InsertTwice(Hot + 1, SegmentMidpoint(A[size_t(Hot)], A[size_t(Hot + 1)]));
  return A;
}

void TMyLinkLine::DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) {
  const int N = PointCount();
  int Hot = FHotIndex;
  if (Hot < 0 || N == 0) return;
  const long double DX = (long double)ToPt.X - FromPt.X, DY = (long double)ToPt.Y - FromPt.Y;
  TLinkRouter Router(*FCAD);
  // A dragged end is attached anew first, because DragWorkingCopy decides by the current
  // attachments where to insert vertices.
  if (Hot == 0) Router.AttachLinkLineEnd(*this, 0, Plus(GetScreenPoint(0), DX, DY));
  if (Hot == N - 1) Router.AttachLinkLineEnd(*this, 1, Plus(GetScreenPoint(N - 1), DX, DY));
  if (FLinkLineDrawStyle == TLinkLineDrawStyle::lldsFree) {
    if (Hot < N) OffsetPoint(Hot, double(DX), double(DY));
    return;
  }
  // Bending the line by hand ends automatic routing; dragging an end or dropping without movement
  // does not.
  if (Hot != 0 && Hot != N - 1 && (DX != 0 || DY != 0)) FAutoRoute = false;
  if (Hot >= 2 * N - 1) return;
  TArrMyPoint A = DragWorkingCopy(Hot);
  const int Count = int(A.size());
  const auto Slide = [&](int From, int To) {
    if (To < 0 || To >= Count) return;
    if (SegmentOrientation(A[size_t(From)], A[size_t(To)]) == 1)
      A[size_t(To)].Y = float(A[size_t(To)].Y + DY);
    else
      A[size_t(To)].X = float(A[size_t(To)].X + DX);
  };
  if (Hot < Count) {
    // Both neighbours are shifted before the vertex itself, since the orientations must be
    // measured on the old positions. Moving the bend (100, 0) of the example in DragWorkingCopy by
    // (10, 5) gives (0, 0), (50, 0), (50, 5), (110, 5), (110, 80).
    Slide(Hot, Hot + 1);
    Slide(Hot, Hot - 1);
    A[size_t(Hot)] = Plus(A[size_t(Hot)], DX, DY);
  } else {
    const size_t S = size_t(Hot - Count);
    if (SegmentOrientation(A[S], A[S + 1]) == 1) {
      A[S].Y = float(A[S].Y + DY);
      A[S + 1].Y = float(A[S + 1].Y + DY);
    }
    if (SegmentOrientation(A[S], A[S + 1]) == 2) {
      A[S].X = float(A[S].X + DX);
      A[S + 1].X = float(A[S + 1].X + DX);
    }
  }
  FPoints.clear();
  // The copy is in screen units, and AddScreenPoint turns each point back into stored ones.
  for (const TMyPoint& P : A) AddScreenPoint(P);
  FCenter = GetBoundPoint(4);
}

void TMyLinkLine::DrawResizePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) {
  if (FLinkLineDrawStyle == TLinkLineDrawStyle::lldsFree) {
    TMyLine::DrawResizePreview(Canvas, FromPt, ToPt);
    return;
  }
  const int N = PointCount();
  // A local copy, because DragWorkingCopy renumbers it and FHotIndex must still be valid for the
  // drop.
  int Hot = FHotIndex;
  if (Hot < 0 || Hot >= 2 * N - 1) return;
  const int DX = ToPt.X - FromPt.X, DY = ToPt.Y - FromPt.Y;
  const TArrMyPoint A = DragWorkingCopy(Hot);
  const int Count = int(A.size());
  const auto Has = [Count](int I) { return I >= 0 && I < Count; };
  const auto At = [&A](int I) { return A[size_t(I)]; };
  if (Hot < Count) {
    // Draws each side of the moved bend as the bend, its shifted neighbour and the next vertex,
    // which stays put. The pen is the one the caller has set.
    for (int Step : {1, -1}) {
      const int Next = Hot + Step;
      if (!Has(Next)) continue;
      MoveTo(Canvas, Plus(At(Hot), DX, DY));
      const bool Horizontal = SegmentOrientation(At(Hot), At(Next)) == 1;
      DrawLineTo(Canvas, Plus(At(Next), Horizontal ? 0 : DX, Horizontal ? DY : 0));
      if (Has(Next + Step)) DrawLineTo(Canvas, At(Next + Step));
    }
    return;
  }
  const int S = Hot - Count;
  const bool Horizontal = SegmentOrientation(At(S), At(S + 1)) == 1;
  const auto Shifted = [&](int I) { return Plus(At(I), Horizontal ? 0 : DX, Horizontal ? DY : 0); };
  MoveTo(Canvas, Shifted(S));
  if (Has(S + 1)) DrawLineTo(Canvas, Shifted(S + 1));
  if (Has(S + 2)) DrawLineTo(Canvas, At(S + 2));
  MoveTo(Canvas, Shifted(S));
  if (Has(S - 1)) DrawLineTo(Canvas, At(S - 1));
  if (Has(S - 2)) DrawLineTo(Canvas, At(S - 2));
}

void TMyLinkLine::SaveToStream(TStream& Stream) {
  TMyLine::SaveToStream(Stream);
  Stream.WriteInt32(FStartShape);
  Stream.WriteInt32(FStartLink);
  Stream.WriteInt32(FEndShape);
  Stream.WriteInt32(FEndLink);
  Stream.WriteByte(uint8_t(FLinkLineDrawStyle));
}

void TMyLinkLine::LoadFromStream(TStream& Stream) {
  // The ends are plain indexes resolved on use, so the shapes they name may come later in the
  // document. Without a style byte the current style is kept.
  TMyLine::LoadFromStream(Stream);
  const int32_t StartShape = Stream.ReadInt32();
  const int32_t StartLink = Stream.ReadInt32();
  const int32_t EndShape = Stream.ReadInt32();
  const int32_t EndLink = Stream.ReadInt32();
  TLinkLineDrawStyle Style = FLinkLineDrawStyle;
  if (LinkLineRecordHasDrawStyle(FCAD->LoadVersion()))
    Style = ReadEnum(Stream, TLinkLineDrawStyle::lldsFree, "connector draw style");
  SetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  FLinkLineDrawStyle = Style;
}
