#pragma once
// TMyLinkLine: the connector. Its first and last vertices may be attached to connection
// points of other shapes (by list position and connection point index, -1 for a free end);
// the attached shape lists the connector in its FLinkedLines. In the lldsHV style the route
// is orthogonal and the control's router lays it out; in lldsFree the vertices are free.
// Where a horizontal segment crosses a vertical one of any connector, it jumps over it.

#include <cstdint>
#include <string>

#include "cad/Line.h"

class TLineJumps;

class TMyLinkLine : public TMyLine {
 public:
  // The draw style is the control's at the time the connector is made.
  explicit TMyLinkLine(TMyCAD* ACAD);
  std::string ClassName() const override { return "TMyLinkLine"; }

  // Moved alone, the ends attach to whatever connection points lie under them afterwards.
  void OffsetBy(double DX, double DY) override;
  // Attaches the end, snaps attached ends onto their connection points, and ends the new
  // connector on a junction when it was released over another connector.
  void CreationFinished(const TPoint& StartPt, const TPoint& EndPt) override;
  void DrawHotPoints(TCanvas& Canvas) override;
  // A straight rubber band (lldsFree) or the routed one (lldsHV), which also becomes the route.
  void DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint& CurrentPt) override;
  TCursor CursorAt(int X, int Y) override;
  // Vertices are 0 .. PointCount-1; PointCount + s names the midpoint of segment s. The last
  // match wins, so a midpoint beats a vertex.
  int HotPointAt(const TPoint& Pt) override;
  bool CreationComplete(TMouseButton Button, const TPoint& Pt) override;
  // lldsHV keeps both segments at a dragged bend orthogonal and moves a dragged segment
  // only across itself; an attached end keeps a short first leg.
  void DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) override;
  void DrawResizePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) override;
  // The first press attaches the start to the connection point under it.
  void AddCreationPoint(const TPoint& Pt) override;
  // Also copies the ends, the draw style and whether the route is kept as the user laid it out.
  void Assign(const TMyShape& Source) override;
  void Paint(TCanvas& Canvas) override;
  // The line record, then start shape, start link, end shape, end link (Int32) and the draw
  // style (byte; read only for the record versions that have it).
  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;

  bool IsConnector() const override { return true; }
  void GetConnectorEnds(int& StartShape, int& StartLink, int& EndShape, int& EndLink) const override;
  void SetConnectorEnds(int StartShape, int StartLink, int EndShape, int EndLink) override;

  TLinkLineDrawStyle LinkLineDrawStyle() const { return FLinkLineDrawStyle; }
  // Switching to lldsFree leaves a straight connector; switching to lldsHV re-routes it.
  void SetLinkLineDrawStyle(TLinkLineDrawStyle Value);
  bool AutoRoute() const { return FAutoRoute; }
  void SetAutoRoute(bool Value) { FAutoRoute = Value; NoteChange(); }
  int JumpRadius() const { return FJumpRadius; }
  void SetJumpRadius(int Value) { FJumpRadius = Value; NoteChange(); }
  // How far a hump reaches above and below its segment, in device pixels.
  int ScreenJumpReach() const;
  // The arrow heads and, while the control jumps crossings, the humps' reach.
  void AddOuterScreenPoints(std::vector<TMyPoint>& Points) const override;

  // The attached shapes (nullptr for a free end) and the zoomed points the ends sit at: the
  // connection point when attached, else the end vertex.
  TMyShape* GetStartShape() const;
  TMyShape* GetEndShape() const;
  TMyPoint GetStartPoint() const;
  TMyPoint GetEndPoint() const;
  int StartShape() const { return FStartShape; }
  int StartLink() const { return FStartLink; }
  int EndShape() const { return FEndShape; }
  int EndLink() const { return FEndLink; }

  // Drops repeated vertices and near-straight bends; an attached 2-vertex connector whose
  // ends left their connection points becomes a Z.
  void NormalizeRoute();
  // NormalizeRoute until the route holds still (a merge of two bends may leave a repeated
  // vertex for the next pass), so that tidying twice changes nothing; true when the route
  // changed. Every change the tidying makes adds or removes vertices.
  bool SettleRoute();
  // The segments nearer vertical than horizontal, which other connectors jump over.
  void AddSteepSegments(TLineJumps& Jumps) const;

  // The vertices in logical units, replaced as a whole by the router.
  const TArrMyPoint& Vertices() const { return FPoints; }
  void SetVertices(const TArrMyPoint& Value) { FPoints = Value; NoteChange(); }

 private:
  bool BothEndsAttached() const { return FStartShape >= 0 && FEndShape >= 0; }
  void RouteAll();
  void DrawHumpedSegment(TCanvas& Canvas, const TMyPoint& A, const TMyPoint& B) const;
  void CollectCrossings(const TMyPoint& A, const TMyPoint& B, TArrMyPoint& Crossings) const;
  // The zoomed vertices with the extra bends that keep an attached end's first leg in place
  // while handle Hot is dragged; Hot is renumbered to match.
  TArrMyPoint DragWorkingCopy(int& Hot) const;
  void DrawHandles(TCanvas& Canvas);

  int FEndShape = -1;
  int FEndLink = -1;
  int FStartShape = -1;
  int FStartLink = -1;
  int FJumpRadius = 8;
  TLinkLineDrawStyle FLinkLineDrawStyle;
  bool FAutoRoute = true;
};

// Whether connector records of this version (blanks around it ignored) end with the draw
// style byte.
bool LinkLineRecordHasDrawStyle(const std::string& Version);
// 1 when A-B is horizontal (ties included), 2 when vertical.
int SegmentOrientation(const TMyPoint& A, const TMyPoint& B);
// The middle of A-B along its orientation; the other coordinate is A's.
TMyPoint SegmentMidpoint(const TMyPoint& A, const TMyPoint& B);
