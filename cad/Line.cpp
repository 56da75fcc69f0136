/*
 * Draws an open path of nodes with optional arrow heads, previews its edits, finds what a press
 * hits, and stores the arrow settings. Nodes are kept by the base class and taken through
 * GetScreenPoint, so drawing and hit tests work in device pixels. ArrowEnds picks the nodes that
 * get a head and ArrowHead computes its corners, for the paint and the extent alike. HotPointAt
 * leaves the grabbed node in FHotIndex, which DrawResizePreview and DragHotPoint act on
 * afterwards, so it has to be called before them.
 */
#include "cad/Line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cad/LabelDrawing.h"
#include "cad/MyCAD.h"
#include "cad/ShapeRecord.h"

namespace {

// How far from a segment, in device pixels, a press still hits it.
constexpr int kSegmentReach = 8;

// Draws with whatever pen the canvas has at the time; the previews choose none themselves.
void DrawDeviceLine(TCanvas& Canvas, const TPoint& From, const TPoint& To) {
  Canvas.MoveTo(From.X, From.Y);
  Canvas.LineTo(To.X, To.Y);
}

TPoint Shifted(const TPoint& P, int DX, int DY) { return TPoint{P.X + DX, P.Y + DY}; }

// Right and bottom edges excluded, like PtInRect; in 64 bits, so that the reach added to a
// node far out cannot overflow.
bool InBox(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, const TPoint& Pt) {
  return Pt.X >= Left && Pt.X < Right && Pt.Y >= Top && Pt.Y < Bottom;
}

// Steep segments are measured across X, flat ones across Y, so the reach is the same
// number of pixels whichever way the segment leans.
bool NearSegment(const TPoint& A, const TPoint& B, const TPoint& Pt, int Reach) {
  const int64_t MinX = std::min(A.X, B.X), MaxX = std::max(A.X, B.X);
  const int64_t MinY = std::min(A.Y, B.Y), MaxY = std::max(A.Y, B.Y);
  // Upright and level segments are handled apart because their bounding box has no width or
  // height, and InBox with its excluded edges would hold no point. Two equal nodes end up here and
  // are never hit.
  if (A.X == B.X) return InBox(MinX - Reach, MinY, MaxX + Reach, MaxY, Pt);
  if (A.Y == B.Y) return InBox(MinX, MinY - Reach, MaxX, MaxY + Reach, Pt);
  if (!InBox(MinX, MinY, MaxX, MaxY, Pt)) return false;
  const long double DX = (long double)B.X - A.X, DY = (long double)B.Y - A.Y;
  if (std::fabs(DY) < std::fabs(DX)) {
    // The segment's Y at the press's X. From (0, 0) to (100, 50) with Pt.X = 40, U is 20, so a
    // reach of 8 accepts Y from 12 to 28. DX cannot be 0 here, being the larger difference.
    const long double U = DY / DX * ((long double)Pt.X - A.X) + A.Y;
    return U - Reach <= Pt.Y && Pt.Y <= U + Reach;
  }
  const long double U = DX / DY * ((long double)Pt.Y - A.Y) + A.X;
  return U - Reach <= Pt.X && Pt.X <= U + Reach;
}

}  // namespace

TMyLine::TMyLine(TMyCAD* ACAD)
    : TMyShape(ACAD),
      FArrowLength(ACAD->ArrowLength()),
      FArrowOffset(ACAD->ArrowOffset()),
      FArrowStyle(ACAD->ArrowStyle()),
      FArrowAngle(ACAD->ArrowAngle()) {}

void TMyLine::Assign(const TMyShape& Source) {
  if (&Source == this) return;
  TMyShape::Assign(Source);
  // A source that is no line gives only its base fields; the arrow settings here stay as they
  // were.
  if (const auto* Line = dynamic_cast<const TMyLine*>(&Source)) CopyLineFields(*Line);
}

void TMyLine::AssignWithoutLinks(const TMyShape& Source) {
  if (&Source == this) return;
  TMyShape::AssignWithoutLinks(Source);
  if (const auto* Line = dynamic_cast<const TMyLine*>(&Source)) CopyLineFields(*Line);
}

// Both Assign variants end here, so a new arrow field has to be added here as well as to
// SaveToStream and LoadFromStream.
void TMyLine::CopyLineFields(const TMyLine& Source) {
  FArrowLength = Source.FArrowLength;
  FArrowAngle = Source.FArrowAngle;
  FArrowStyle = Source.FArrowStyle;
  FArrowOffset = Source.FArrowOffset;
}

void TMyLine::Paint(TCanvas& Canvas) {
  ApplyPenBrush(Canvas);
  TPenHandle OldPen, NewPen;
  SelectGeometricPen(Canvas, Pen().Style(), OldPen, NewPen, Pen().Width(), Pen().Color());
  for (int I = 0; I + 1 < PointCount(); ++I) DrawSegment(Canvas, GetScreenPoint(I), GetScreenPoint(I + 1));
  // The previous pen goes back before the heads are drawn, so that they do not get the pen of the
  // segments.
  Canvas.SelectPen(OldPen);
  PrepareArrowDrawing(Canvas);
  DrawArrowHeads(Canvas);
  // Sets the shape's own pen and brush again, so that the settings made for the arrow heads do not
  // carry over into DrawInfo.
  ApplyPenBrush(Canvas);
  DrawInfo(Canvas);
}

// With four nodes and ADouble, Ends[0] has its tip at node 3 and its tail at node 2, Ends[1] its
// tip at node 0 and its tail at node 1. Entries from the returned count on are not written.
int TMyLine::ArrowEnds(std::array<TArrowEnd, 2>& Ends) const {
  const int N = PointCount();
  if (N < 2) return 0;
  int Count = 0;
  if (FArrowStyle == TArrowStyle::ALeft || FArrowStyle == TArrowStyle::ADouble)
    Ends[size_t(Count++)] = TArrowEnd{GetScreenPoint(N - 1), GetScreenPoint(N - 2)};
  if (FArrowStyle == TArrowStyle::ARight || FArrowStyle == TArrowStyle::ADouble)
    Ends[size_t(Count++)] = TArrowEnd{GetScreenPoint(0), GetScreenPoint(1)};
  return Count;
}

void TMyLine::DrawArrowHeads(TCanvas& Canvas) const {
  std::array<TArrowEnd, 2> Ends;
  const int Count = ArrowEnds(Ends);
  for (int I = 0; I < Count; ++I) DrawArrow(Canvas, Ends[size_t(I)].Tip, Ends[size_t(I)].Tail);
}

// The wings can reach beyond the box of the nodes, so the extent needs the corners of each head
// that is painted.
void TMyLine::AddOuterScreenPoints(std::vector<TMyPoint>& Points) const {
  std::array<TArrowEnd, 2> Ends;
  const int Count = ArrowEnds(Ends);
  for (int I = 0; I < Count; ++I)
    for (const TMyPoint& P : ArrowHead(Ends[size_t(I)].Tip, Ends[size_t(I)].Tail)) Points.push_back(P);
}

// The head's sides grow with the zoom; its setback from the node stays in pixels unless pens
// scale.
std::array<TMyPoint, 3> TMyLine::ArrowHead(const TMyPoint& Tip, const TMyPoint& Tail) const {
  TMyPoint T, Unused, W1, W2;
  // At zoom 2 an offset of 4 stays 4, or becomes 8 when pens scale, while a length of 10 becomes
  // 20 either way.
  const int Offset = FCAD->ScalePens() ? RoundToInt((long double)FCAD->DeviceZoom() * FArrowOffset) : FArrowOffset;
  PointTowards(Tip, Tail, Offset, T, Unused);
  const int Length = RoundToInt((long double)FCAD->DeviceZoom() * FArrowLength);
  // The wings start from the set-back tip T, not from the node, so the whole head moves with the
  // offset. FArrowAngle is in degrees and is converted to radians here.
  ArrowWingPoints(T, Tail, Length, float(FArrowAngle * MyPi / 180), W1, W2);
  return {T, W1, W2};
}

void TMyLine::DrawArrow(TCanvas& Canvas, const TMyPoint& Tip, const TMyPoint& Tail) const {
  const std::array<TMyPoint, 3> Head = ArrowHead(Tip, Tail);
  Canvas.Polygon({MyPointToPoint(Head[0]), MyPointToPoint(Head[1]), MyPointToPoint(Head[2])});
}

void TMyLine::DrawHotPoints(TCanvas& Canvas) {
  if (!FCAD->HotShow()) return;
  for (int I = 0; I < PointCount(); ++I) DrawHandle(Canvas, GetScreenPoint(I));
  DrawInfoHandle(Canvas, ToScreen(FInfoPos));
}

void TMyLine::DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint& CurrentPt) {
  DrawDeviceLine(Canvas, StartPt, CurrentPt);
}

void TMyLine::DrawMovePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) {
  int DX, DY;
  PointDelta(FromPt, ToPt, DX, DY);
  const auto Moved = [&](int I) {
    const TMyPoint P = GetScreenPoint(I);
    // Added in long double and rounded once; a float sum would lose whole pixels for coordinates
    // beyond 16777216.
    return TPoint{RoundToInt((long double)P.X + DX), RoundToInt((long double)P.Y + DY)};
  };
  for (int I = 0; I + 1 < PointCount(); ++I) DrawDeviceLine(Canvas, Moved(I), Moved(I + 1));
}

void TMyLine::DrawRotatePreview(TCanvas& Canvas, const TMyPoint& Center, long double Angle) {
  TPoint Previous;
  for (int I = 0; I < PointCount(); ++I) {
    TMyPoint R;
    RotatePoint(GetScreenPoint(I), Center, R, float(Angle));
    const TPoint P = MyPointToPoint(R);
    // The first node has no predecessor and only fills Previous. No edge leads from the last node
    // back to the first.
    if (I > 0) DrawDeviceLine(Canvas, P, Previous);
    Previous = P;
  }
}

// An end node has one neighbour and gets one edge, an inner node two. Index must be a valid node;
// DrawResizePreview checks it beforehand.
void TMyLine::DrawMovedNodeEdges(TCanvas& Canvas, int Index, int DX, int DY) const {
  const TPoint Moved = Shifted(ScreenNode(Index), DX, DY);
  if (Index >= 1) DrawDeviceLine(Canvas, Moved, ScreenNode(Index - 1));
  if (Index + 1 < PointCount()) DrawDeviceLine(Canvas, Moved, ScreenNode(Index + 1));
}

void TMyLine::DrawResizePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) {
  // FHotIndex may hold no node, or one that is no longer there when the points have changed since
  // HotPointAt.
  if (FHotIndex < 0 || FHotIndex >= PointCount()) return;
  DrawMovedNodeEdges(Canvas, FHotIndex, ToPt.X - FromPt.X, ToPt.Y - FromPt.Y);
}

int TMyLine::HotPointAt(const TPoint& Pt) {
  FHotIndex = PointHandleAt(Pt);
  return FHotIndex;
}

bool TMyLine::CreationComplete(TMouseButton, const TPoint&) { return PointCount() == 2; }

void TMyLine::DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) {
  if (FHotIndex < 0 || FHotIndex >= PointCount()) return;
  OffsetPoint(FHotIndex, double(ToPt.X) - FromPt.X, double(ToPt.Y) - FromPt.Y);
  // Has to follow OffsetPoint, so that the centre is taken with the node in its new place.
  FCenter = GetBoundPoint(4);
}

std::string TMyLine::NodeDistanceText() {
  std::string Text;
  // Reads nodes 0 and 1, so the line must have two points. The positions are rounded to device
  // pixels first.
  GetSizeText(ScreenNode(0), ScreenNode(1), Text);
  return Text;
}

void TMyLine::GetInfoText(std::string& Text) {
  const std::string Name = ClassName();
  // Compares the exact class name, so a class derived from these under a name of its own is left
  // out.
  if (Name != "TMyLine" && Name != "TMyRuleLine") return;
  Text = NodeDistanceText();
  SetInfo(Text);
}

bool TMyLine::SegmentAt(int& Index, const TPoint& Pt) const {
  for (int I = 0; I + 1 < PointCount(); ++I)
    if (NearSegment(ScreenNode(I), ScreenNode(I + 1), Pt, FCAD->DevicePixels(kSegmentReach))) {
      // Where two segments meet, both can be in reach, and the earlier one wins.
      Index = I + 1;
      return true;
    }
  Index = -1;
  return false;
}

// A click on the label picks the line too.
bool TMyLine::ContainsPoint(TCanvas&, const TPoint& Pt) {
  int Index;
  // The label is laid out only when no segment was hit, which spares measuring its text.
  return SegmentAt(Index, Pt) || RouteLabelHit(*this, Pt);
}

void TMyLine::SaveToStream(TStream& Stream) {
  TMyShape::SaveToStream(Stream);
  // These seven bytes follow the base record without a mark of their own, so LoadFromStream must
  // read them in the same order and widths.
  Stream.WriteInt32(FArrowAngle);
  Stream.WriteByte(FArrowLength);
  Stream.WriteByte(FArrowOffset);
  Stream.WriteByte(uint8_t(FArrowStyle));
}

// The arrow fields are applied together once all of them have been read.
void TMyLine::LoadFromStream(TStream& Stream) {
  TMyShape::LoadFromStream(Stream);
  // Should one of these reads throw, the four arrow fields keep their old values, though the base
  // fields have been loaded by then.
  const int32_t Angle = Stream.ReadInt32();
  const uint8_t Length = Stream.ReadByte();
  const uint8_t Offset = Stream.ReadByte();
  const TArrowStyle Style = ReadEnum(Stream, TArrowStyle::ADouble, "arrow style");
  FArrowAngle = Angle;
  FArrowLength = Length;
  FArrowOffset = Offset;
  FArrowStyle = Style;
}
