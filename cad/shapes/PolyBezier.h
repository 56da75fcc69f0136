#pragma once
// TMyPolyBezier: an open curve of cubic segments joined end to end. A finished curve holds
// 3n + 1 points: the start P0, then for each segment its two control points and its end,
// which is also the next segment's start. Of an interior index a, a mod 3 = 0 is a joint,
// 1 the control point after a joint and 2 the control point before one.
// While the curve is drawn, each completed segment's end is pulled back halfway towards its
// second control point and a copy of the click starts the next segment, so the joint comes
// out smooth. Dragging a control point turns its partner across the joint with it.

#include <string>
#include <vector>

#include "cad/Shape.h"

class TMyPolyBezier : public TMyShape {
 public:
  using TMyShape::TMyShape;
  std::string ClassName() const override { return "TMyPolyBezier"; }

  void DrawMovePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) override;
  // Handles on every point and grey tangent lines through the joints, only while the
  // control shows handles.
  void DrawHotPoints(TCanvas& Canvas) override;
  // The points so far padded with CurrentPt to whole segments; StartPt is not used.
  void DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint& CurrentPt) override;
  int HotPointAt(const TPoint& Pt) override;
  // A double click (two equal points in a row) ends the curve, padded with the click point
  // to whole segments. A curve that ends on its start is closed: under the control's
  // SideLinkPoints it gets OutlineLinkPoints.
  bool CreationComplete(TMouseButton Button, const TPoint& Pt) override;
  void DrawRotatePreview(TCanvas& Canvas, const TMyPoint& Center, long double Angle) override;
  void DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) override;
  void DrawResizePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) override;
  void AddCreationPoint(const TPoint& Pt) override;
  // A brush other than clear fills the curve as if closed back to its start.
  void Paint(TCanvas& Canvas) override;
  // Within 10 pixels of a vertex of the flattened curve.
  bool ContainsPoint(TCanvas& Canvas, const TPoint& Pt) override;

  // The joints and the middle of every segment, in curve order.
  TArrMyPoint OutlineLinkPoints() const;

 private:
  TArrMyPoint ZoomedPoints() const;
  // Moves handle Hot of the zoomed points Z by (DX, DY) with the joint rules; a control
  // point's partner turns about their joint by the angle the mouse swept from FromPt to
  // ToPt. Answers the indexes it changed (none for an invalid handle).
  std::vector<int> EditHandle(TArrMyPoint& Z, int Hot, float DX, float DY, const TMyPoint& FromPt,
                              const TMyPoint& ToPt) const;
};
