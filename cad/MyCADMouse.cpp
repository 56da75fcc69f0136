// The tool state machine: the ShapeTool property, cursor confinement, the cursor effect and
// hover events of the selecting tools, drawing new shapes, and the drag-whole tool.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>
#include <utility>

#include "cad/Line.h"
#include "cad/DirtyRegion.h"
#include "cad/MyCAD.h"
#include "cad/Routing.h"
#include "cad/routing/ShapeRouting.h"
#include "cad/ShapeClasses.h"
#include "cad/geometry.h"
#include "cad/shapes/ElliArc.h"
#include "cad/shapes/Image.h"
#include "cad/shapes/LinkLine.h"
#include "cad/shapes/LinkPoint.h"
#include "cad/shapes/PolyBezier.h"
#include "cad/shapes/PolyLine.h"
#include "cad/shapes/FlowShape.h"
#include "cad/shapes/Rectangle.h"
#include "cad/shapes/RuleLine.h"
#include "cad/shapes/Text.h"

namespace {

TCADAction ActionOfTool(TDrawTool Tool) {
  switch (Tool) {
    case TDrawTool::SpSelecting: return TCADAction::caSelecting;
    case TDrawTool::SpRotateSelecting: return TCADAction::caRotateSelecting;
    case TDrawTool::SpClose: return TCADAction::caNone;
    case TDrawTool::SpPolylinePolygonPointRemoving: return TCADAction::caRemovingPoint;
    case TDrawTool::SpPolylinePolygonPointAdding: return TCADAction::caAddingPoint;
    case TDrawTool::SpDragWhole: return TCADAction::caDraggingWhole;
    default: return TCADAction::caCreating;
  }
}

int Sign(int V) { return (V > 0) - (V < 0); }

// A new text box takes its lines from the string list editor, unless it gets its text in
// place once it is added. Its corners are then laid out from the top-left, so that the text
// starts there whichever way the box was drawn.
void EditNewText(TMyCAD& CAD, TMyText& Text) {
  TStrings Lines;
  Lines.Assign(Text.Lines());
  if (!CAD.NewTextInPlace() && CAD.Site().EditStrings(Lines)) Text.SetLines(Lines);
  const TMyShapeRect B = CAD.ShapesBounds({&Text}, 0);
  Text.SetPoint(0, TMyPoint{B.MinX, B.MinY});
  Text.SetPoint(1, TMyPoint{B.MaxX, B.MinY});
  Text.SetPoint(2, TMyPoint{B.MaxX, B.MaxY});
  Text.SetPoint(3, TMyPoint{B.MinX, B.MaxY});
}

// A press and a release this many pixels apart or more draw a shape from corner to corner;
// closer together they are a click, and the shape takes its next point from the next press.
constexpr int kDragToDraw = 3;

// The tools whose shapes a single drag can draw: two corners or two ends define them.
bool DrawsByDragTool(TDrawTool Tool) {
  switch (Tool) {
    case TDrawTool::SpRectangle:
    case TDrawTool::SpEllipse:
    case TDrawTool::SpText:
    case TDrawTool::SpImage:
    case TDrawTool::SpLine:
    case TDrawTool::SpRuleLine:
    case TDrawTool::SpElliArc:
    case TDrawTool::SpFlow: return true;
    default: return false;
  }
}

// What the presses of the click-by-click way would add after the first corner A, for a drag
// that ends at B: the opposite corner or the other end, and for an arc also a middle point.
// A new arc is a circle arc drawn clockwise from its first point to its last: it bends
// towards the corner of the box A-B that lies on that side, through the middle of the
// quarter ellipse that the box holds.
void AddDraggedPoints(TMyShape& Shape, const TPoint& A, const TPoint& B) {
  if (!dynamic_cast<TMyElliArc*>(&Shape)) {
    Shape.AddCreationPoint(B);
    return;
  }
  const bool Across = int64_t(B.X - A.X) * (B.Y - A.Y) > 0;
  const TPoint Corner = Across ? Point(B.X, A.Y) : Point(A.X, B.Y);
  const TPoint Centre = Point(A.X + B.X - Corner.X, A.Y + B.Y - Corner.Y);
  const double Reach = std::sqrt(0.5);
  Shape.AddCreationPoint(Point(int(std::lround(Centre.X + (Corner.X - Centre.X) * Reach)),
                               int(std::lround(Centre.Y + (Corner.Y - Centre.Y) * Reach))));
  Shape.AddCreationPoint(B);
}

}  // namespace

void TMyCAD::SetShapeTool(TDrawTool Value) {
  FShapeTool = Value;
  FAction = ActionOfTool(Value);
  DropDrawnShape();
  if (FAction == TCADAction::caCreating) {
    FCurShape = nullptr;
    FHotLinkIndex = -1;
    FHotLinkShape = nullptr;
  }
  Invalidate();
}

// A shape still being drawn is dropped whenever a tool is chosen; it never reached the list,
// so a connector's start lets go of the shape it was attached to.
void TMyCAD::DropDrawnShape() {
  if (FDrawnShape && FDrawnShape->IsConnector()) {
    int StartShape, StartLink, EndShape, EndLink;
    FDrawnShape->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
    if (TMyShape* Start = ShapeByIndex(StartShape)) Start->RemoveLinkedLine(FDrawnShape->FIndex);
  }
  if (FCurShape == FDrawnShape.get()) FCurShape = nullptr;
  FDrawnShape.reset();
}

std::unique_ptr<TMyShape> TMyCAD::CreateShapeForTool(TDrawTool Tool) {
  switch (Tool) {
    case TDrawTool::SpLinkLine: return std::make_unique<TMyLinkLine>(this);
    case TDrawTool::SpLine: return std::make_unique<TMyLine>(this);
    case TDrawTool::SpRuleLine: return std::make_unique<TMyRuleLine>(this);
    case TDrawTool::SpPolyLine: return std::make_unique<TMyPolyLine>(this);
    case TDrawTool::SpRectangle: return std::make_unique<TMyRectangle>(this);
    case TDrawTool::SpLinkPoint: return std::make_unique<TMyLinkPoint>(this);
    case TDrawTool::SpLineLinkLine: return std::make_unique<TMyLineLinkLine>(this);
    case TDrawTool::SpEllipse: return std::make_unique<TMyEllipse>(this);
    case TDrawTool::SpText: return std::make_unique<TMyText>(this);
    case TDrawTool::SpImage: return std::make_unique<TMyImage>(this);
    case TDrawTool::SpPolygon: return std::make_unique<TMyPolygon>(this);
    case TDrawTool::SpPolyBezier: return std::make_unique<TMyPolyBezier>(this);
    case TDrawTool::SpElliArc: return std::make_unique<TMyElliArc>(this);
    case TDrawTool::SpFlow: {
      auto Flow = std::make_unique<TMyFlowShape>(this);
      Flow->SetKind(FFlowKind);
      return Flow;
    }
    default: return nullptr;
  }
}

void TMyCAD::ApplyDragMode(const TPoint& Ref, TPoint& Pt) const {
  if (FDragMode == TDragMode::dgHorz) Pt.Y = Ref.Y;
  if (FDragMode == TDragMode::dgVert) Pt.X = Ref.X;
}

void TMyCAD::Repaint() {
  FShapeIndex.MarkStale();
  const TRect Whole = Rect(0, 0, FWidth, FHeight);
  Paint(Whole);
  FSite->Validate(Whole);
  FSite->Update(Whole);
}

void TMyCAD::RepaintNow(const std::vector<TRect>& Rects) {
  Paint(Rects);
  for (const TRect& R : Rects) {
    FSite->Validate(R);
    FSite->Update(R);
  }
}

std::vector<TRect> TMyCAD::MarkedAreas(const TArrMyShape& Shapes) {
  // Beyond this many, listing their rectangles costs more than painting everything.
  constexpr size_t MaxListed = 256;
  if (Shapes.size() > MaxListed) return {Rect(0, 0, FWidth, FHeight)};
  const TQuietChanges Quiet(*this);
  TDirtyRegion Dirty;
  for (const TMyShape* S : Shapes)
    if (S) Dirty.AddMarked(*this, *S);
  return Dirty.Rects(*this);
}

// Previews are drawn straight onto the control's canvas; the window only has to show them.
void TMyCAD::ShowPreview() { FSite->Update(Rect(0, 0, FWidth, FHeight)); }

void TMyCAD::ConfineCursor(const TRect& ScreenRect) { FSite->ConfineMouse(ScreenRect); }

void TMyCAD::ConfineToControl() {
  const TPoint O = FSite->ClientOrigin();
  ConfineCursor(Rect(O.X, O.Y, O.X + FWidth, O.Y + FHeight));
}

void TMyCAD::ReleaseMouse() {
  FSite->ReleaseMouse();
  if (FMouseEffect) SetCursor(crCross);
}

void TMyCAD::CursorEffect(int X, int Y) {
  if (!FMouseEffect) return;
  for (TMyShape* S : FSelected) {
    SetCursor(S->CursorAt(X, Y));
    if (FCursor != crCross) break;
  }
}

void TMyCAD::HoverSearch(int X, int Y) {
  const TPoint Pt = Point(X, Y);
  FindShapesNear(Pt);
  for (auto I = FNearShapes.rbegin(); I != FNearShapes.rend(); ++I) {
    TMyShape* S = FShapes[size_t(*I)].get();
    if (!S->HasParent() && S->ContainsPoint(Canvas(), Pt)) {
      UpdateHover(S);
      return;
    }
  }
  UpdateHover(nullptr);
}

// The new shape hears about the mouse before the old one hears that it left.
void TMyCAD::UpdateHover(TMyShape* Shape) {
  TMyShape* Old = FHoverShape;
  if (Shape && Shape != Old) FireEvent(OnMouseEnterShape, Shape);
  if (Old && Old != Shape) FireEvent(OnMouseLeaveShape, Old);
  FHoverShape = Shape;
  HoverLinkPointsChanged(Old, Shape);
  if (Shape && FShowHint && FHint != Shape->Caption()) {
    FHint = Shape->Caption();
    FSite->ShowHint(FHint);
  }
}

void TMyCAD::CreationPress(const TShiftState& Shift, int X, int Y) {
  PrepareXorDotCanvas(Canvas());
  ClearSelection();
  FResumeAction = FReturnToSelecting ? TCADAction::caSelecting : TCADAction::caCreating;
  SnapPoint(X, Y);
  FCurPoint = FDownPoint = Point(X, Y);
  if (!FCurShape) {
    FDrawnShape = CreateShapeForTool(FShapeTool);
    FCurShape = FDrawnShape.get();
    if (!FCurShape) return;
    FCurShape->FIndex = ShapeCount();
  }
  const int N = FCurShape->PointCount();
  if (N > 0) {
    const int RefIndex = IsPolyLineShape(FCurShape) ? N - 1 : 0;
    ConstrainCreatePoint(Shift, FCurShape, FCurPoint, MyPointToPoint(FCurShape->GetScreenPoint(RefIndex)));
  }
  FCurShape->AddCreationPoint(FCurPoint);
  FCurPoint = Point(X, Y);
  FDownPoint = MyPointToPoint(FCurShape->GetScreenPoint(FCurShape->PointCount() - 1));
  // The XOR outline of the new segment, which the next move erases; a smoothed one comes with
  // that move.
  if (IsPolyLineShape(FCurShape) && !SmoothPreviews()) FCurShape->DrawCreatePreview(Canvas(), FDownPoint, FCurPoint);
}

void TMyCAD::CreationMove(const TShiftState& Shift, int& X, int& Y) {
  PrepareXorDotCanvas(Canvas());
  if (FShapeTool == TDrawTool::SpLinkLine)
    TrackLinkPoint(X, Y);
  else
    SnapPoint(X, Y);
  if (!FCurShape) return;
  if (!SmoothPreviews()) FCurShape->DrawCreatePreview(Canvas(), FDownPoint, FCurPoint);
  FCurPoint = Point(X, Y);
  ConstrainCreatePoint(Shift, FCurShape, FCurPoint, FDownPoint);
  BeginPreviewFrame();
  if (SmoothPreviews()) PreparePreviewPen(Canvas(), FCurShape->Pen().Color());
  FCurShape->DrawCreatePreview(Canvas(), FDownPoint, FCurPoint);
  std::string Text;
  FCurShape->GetSizeText(FDownPoint, FCurPoint, Text);
  ShowValue(Text);
}

// The connection point under the mouse; a connector being drawn or reshaped ends there.
void TMyCAD::TrackLinkPoint(int X, int Y) {
  TLinkRouter(*this).FindLinkPointAt(MyPoint(float(X), float(Y)), FLinkShapeIndex, FLinkPointIndex);
  ShowLinkPointsNear(X, Y);
  if (FAction != TCADAction::caCreating || !FCurShape || !FCurShape->IsConnector()) return;
  int StartShape, StartLink, EndShape, EndLink;
  FCurShape->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  FCurShape->SetConnectorEnds(StartShape, StartLink, FLinkShapeIndex, FLinkPointIndex);
}

namespace {

// The connectors attached to Shape or to a member of its group tree take the router's routes
// again.
void RouteLinkedLinesAnew(const TMyCAD& CAD, const TMyShape& Shape) {
  for (int I : Shape.Children())
    if (const TMyShape* Member = CAD.ShapeByIndex(I); Member && Member != &Shape) RouteLinkedLinesAnew(CAD, *Member);
  for (int J : Shape.LinkedLines())
    if (auto* L = dynamic_cast<TMyLinkLine*>(CAD.ShapeByIndex(J)); L && !L->AutoRoute()) L->SetAutoRoute(true);
}

}  // namespace

void TMyCAD::UpdateLinkLines(TMyShape* Shape) {
  if (!Shape) return;
  ShapeChanged(*Shape);
  // Around shapes, a change of an end shape routes its connectors anew, also one whose
  // segments the user dragged.
  if (FAvoidShapes) RouteLinkedLinesAnew(*this, *Shape);
  TLinkRouter(*this).UpdateLinkLines(*Shape);
  LinkedLinesMoved(*Shape);
  // Routing around shapes may move connectors anywhere in the drawing.
  if (FAvoidShapes && RouteAroundShapes(false) > 0) FShapeIndex.MarkStale();
}

// Only combines stand in a route's way, and every shape of the batch moved before any routing,
// so a connector between two of them routes from its second end as it did from its first, and
// one router's obstacles hold for the whole batch.
void TMyCAD::UpdateLinkLinesOf(const TArrMyShape& Shapes) {
  if (FAvoidShapes) {
    for (TMyShape* S : Shapes) UpdateLinkLines(S);
    return;
  }
  std::unordered_set<const TMyShape*> Routed;
  TLinkRouter Router(*this);
  for (TMyShape* S : Shapes) {
    // Moving it told the edit and the index already: telling the index again would file it
    // once more before the router's next question.
    if (!S) continue;
    Router.UpdateLinkLines(*S, &Routed);
    LinkedLinesMoved(*S);
  }
}

void TMyCAD::CombinesMeeting(const TRect& Area, TMyShapeNo& Found) {
  FShapeIndex.SearchCombines(*this, Area, Found);
}

void TMyCAD::LinkedLinesMoved(const TMyShape& Shape) {
  for (int I : Shape.FLinkedLines)
    if (TMyShape* Line = ShapeByIndex(I)) ShapeMoved(*Line);
  for (int I : Shape.FChildren)
    if (const TMyShape* Member = ShapeByIndex(I); Member && Member != &Shape) LinkedLinesMoved(*Member);
}

// The router may move connectors far from what the edit touched: the screen shows each
// route it changed where it was and where it is.
int TMyCAD::RouteAroundShapes(bool Everything) {
  if (!FShapeRouting) FShapeRouting = std::make_unique<TShapeRouting>(true);
  TDirtyRegion Dirty;
  std::vector<TMyLinkLine*> Rerouted;
  const int Changed = FShapeRouting->Reroute(*this, Everything, [&](TMyLinkLine& Line) {
    Dirty.AddConnector(*this, Line, false);
    Rerouted.push_back(&Line);
  });
  for (TMyLinkLine* Line : Rerouted) Dirty.AddConnector(*this, *Line, true);
  if (Changed > 0) RepaintLater(Dirty.Rects(*this));
  return Changed;
}

void TMyCAD::RouteTouched(const TMyShape* Shape) {
  if (!FShapeRouting) return;
  if (Shape) FShapeRouting->Touch(*Shape);
  else FShapeRouting->MarkStale();
}

void TMyCAD::AdoptRoutes() {
  FShapeRouting.reset();
  FRoutesStale = false;
  if (!FAvoidShapes) return;
  FShapeRouting = std::make_unique<TShapeRouting>(true);
  FShapeRouting->Adopt(*this);
}

void TMyCAD::SettleRoutes() {
  if (!std::exchange(FRoutesStale, false) || !FAvoidShapes) return;
  RouteAroundShapes(false);
}

int TMyCAD::RerouteConnectors() {
  TEditScope Scope(*this);
  for (const auto& S : FShapes)
    if (auto* L = dynamic_cast<TMyLinkLine*>(S.get()); L && !L->AutoRoute()) L->SetAutoRoute(true);
  const int Changed = RouteAroundShapes(true);
  if (Changed > 0) Invalidate();
  return Changed;
}

void TMyCAD::CreationRelease(TMouseButton Button, const TShiftState& Shift, int X, int Y) {
  FModified = true;
  if (FShapeTool != TDrawTool::SpLinkLine) SnapPoint(FCurPoint.X, FCurPoint.Y);
  if (!FCurShape) return;
  ConstrainCreatePoint(Shift, FCurShape, FCurPoint, FDownPoint);
  if (DrawsByDrag(X, Y)) AddDraggedPoints(*FCurShape, FDownPoint, FCurPoint);
  if (!FCurShape->CreationComplete(Button, FCurPoint)) return;
  CompleteDrawnShape();
}

// FDownPoint is the first corner and FCurPoint the release, both snapped; a drag that snaps
// back onto its first corner (or, for an arc, onto its row or column) draws nothing and is
// taken as a click.
bool TMyCAD::DrawsByDrag(int X, int Y) const {
  if (!FCurShape || FCurShape->PointCount() != 1 || !DrawsByDragTool(FShapeTool)) return false;
  if (std::max(std::abs(X - FPressPoint.X), std::abs(Y - FPressPoint.Y)) < DevicePixels(kDragToDraw)) return false;
  if (FShapeTool == TDrawTool::SpElliArc) return FCurPoint.X != FDownPoint.X && FCurPoint.Y != FDownPoint.Y;
  return FCurPoint != FDownPoint;
}

void TMyCAD::CompleteDrawnShape() {
  TMyShape* Shape = FCurShape;
  Shape->FIndex = ShapeCount();
  Shape->FShapeId = FNextShapeId;
  Shape->SetName("Shape" + std::to_string(FNextShapeId));
  ReleaseMouse();
  if (auto* Text = dynamic_cast<TMyText*>(Shape)) EditNewText(*this, *Text);
  if (!AddShape(FDrawnShape, false, false)) {
    // No layer: the application is being ended and the shape goes with the control.
    DropDrawnShape();
    return;
  }
  RecordHistory({Shape}, "ACT_ADD");
  ClearSelection();
  SelectShape(Shape);
  Shape->CreationFinished(FDownPoint, FCurPoint);
  ShapeMoved(*Shape);
  if (FAvoidShapes && Shape->IsConnector() && RouteAroundShapes(false) > 0) FShapeIndex.MarkStale();
  TMyShape* Added = Shape;
  FireEvent(OnShapeAdded, Added, ShapeCount());
  FCurShape = nullptr;
  if (FReturnToSelecting) {
    FireEvent(OnActionToolToSelecting);
    FAction = FResumeAction;
    FShapeTool = TDrawTool::SpSelecting;
  }
  // Each shape drawn is filed alone: drawing many by mouse must not cost a rebuild each.
  RepaintAllLater();
  if (FNewTextInPlace && dynamic_cast<TMyText*>(Added)) EditLabel(Added);
}

// With Shift, lines keep horizontal or vertical and boxes keep square.
void TMyCAD::ConstrainCreatePoint(const TShiftState& Shift, TMyShape* Shape, TPoint& Pt, const TPoint& Ref) const {
  if (!HasShift(Shift)) return;
  if (IsLineShape(Shape)) {
    if (std::abs(Pt.X - Ref.X) < std::abs(Pt.Y - Ref.Y))
      Pt.X = Ref.X;
    else
      Pt.Y = Ref.Y;
    return;
  }
  if (!IsBoxShape(Shape)) return;
  if (Pt.X == Ref.X) Pt.X = Ref.X + 1;
  if (Pt.Y == Ref.Y) Pt.Y = Ref.Y + 1;
  const int DX = Pt.X - Ref.X, DY = Pt.Y - Ref.Y;
  if (std::abs(DY) < std::abs(DX))
    Pt.X = Ref.X + Sign(DX) * std::abs(DY);
  else
    Pt.Y = Ref.Y + Sign(DY) * std::abs(DX);
}

TArrMyShape TMyCAD::DragWholeShapes() const {
  TArrMyShape Shapes;
  if (!FOperateAllLayer) {
    LayerShapes(FCurLayer, Shapes);
    return Shapes;
  }
  for (const auto& S : FShapes)
    if (!S->HasParent()) Shapes.push_back(S.get());
  return Shapes;
}

void TMyCAD::DragWholeMove(int X, int Y) {
  const TPoint Old = FCurPoint;
  const bool Xor = !SmoothPreviews();
  PrepareXorDotCanvas(Canvas());
  BeginPreviewFrame();
  for (TMyShape* S : DragWholeShapes()) {
    if (S->FLocked) continue;
    if (Xor) S->DrawMovePreview(Canvas(), FDownPoint, Old);
    FCurPoint = Point(X, Y);
    ApplyDragMode(FDownPoint, FCurPoint);
    if (!Xor) PreparePreviewPen(Canvas(), S->Pen().Color());
    S->DrawMovePreview(Canvas(), FDownPoint, FCurPoint);
  }
}

// The whole drawing moves without a history record; the tool stays.
void TMyCAD::DragWholeRelease() {
  FModified = true;
  ApplyDragMode(FDownPoint, FCurPoint);
  const int DX = FCurPoint.X - FDownPoint.X, DY = FCurPoint.Y - FDownPoint.Y;
  if (DX != 0 || DY != 0) {
    const TArrMyShape Shapes = DragWholeShapes();
    // Not a history record, but an edit the user can take back.
    NoteEdit(Shapes, "ACT_CHANGE");
    for (TMyShape* S : Shapes) MoveShape(S, DX, DY);
    for (TMyShape* S : Shapes) UpdateLinkLines(S);
    FireEvent(OnWholeDragged);
  }
  Invalidate();
}

void TMyCAD::FireUserPointEvent(const TShapeMouseDraggingSizingRotating& Event, TMyShape* Shape, TPoint& Pt) {
  if (!Event) return;
  TPoint User = ToUserXY(Pt);
  Event(Shape, ToUserXY(FDownPoint), User);
  Pt = ToUserXY(User);
}
