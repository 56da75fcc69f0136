#pragma once
// TMyElliArc: a curve through three clicked points P0, P1, P2. In circle mode it is the part
// of the circle through the three points that runs from P0 to P2 in the direction of
// increasing angle (clockwise on the screen), drawn open, closed by a chord or closed
// through the centre. In ellipse mode it is the quarter ellipse from P0 to P2 whose tangents
// at both ends meet at P1; the style does not apply there. The curve is a polyline computed
// on the device, so what is drawn and what is hit-tested are the same vertices.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/Shape.h"

enum class TArcMode : uint8_t { amCircle = 0, amEllipse = 1 };
enum class TArcStyle : uint8_t { asArc = 0, asChord = 1, asSector = 2 };

// The three defining points on the device.
using TArcPoints = std::array<TPoint, 3>;

// The outline of the circle arc through Q (closed by its style); empty when Q1 = Q2 or the
// points are collinear.
std::vector<TPoint> CircleArcVertices(const TArcPoints& Q, TArcStyle Style);
// The quarter ellipse from Q0 to Q2 with both end tangents meeting at Q1.
std::vector<TPoint> QuarterEllipseVertices(const TArcPoints& Q);

class TMyElliArc : public TMyShape {
 public:
  using TMyShape::TMyShape;
  std::string ClassName() const override { return "TMyElliArc"; }

  void DrawMovePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) override;
  void DrawHotPoints(TCanvas& Canvas) override;
  void DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint& CurrentPt) override;
  int HotPointAt(const TPoint& Pt) override;
  // Three distinct successive clicks finish the arc; a click repeated on the same place
  // is dropped.
  bool CreationComplete(TMouseButton Button, const TPoint& Pt) override;
  void DrawRotatePreview(TCanvas& Canvas, const TMyPoint& Center, long double Angle) override;
  void DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) override;
  void DrawResizePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) override;
  void Assign(const TMyShape& Source) override;
  void Paint(TCanvas& Canvas) override;
  // The end points trade places after mirroring, so the arc still runs from the first to
  // the last point in the direction of increasing angle.
  void FlipHorz() override;
  void FlipVert() override;
  // The centre of the circle through the three points; for collinear points (no circle)
  // the centre of their bounds.
  TMyPoint GetCenter() const override;
  TMyPoint GetScreenCenter() const override;
  // Inside the triangle of the three points, or within 10 pixels of a vertex of the curve.
  bool ContainsPoint(TCanvas& Canvas, const TPoint& Pt) override;
  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;

  TArcMode ArcMode() const { return FArcMode; }
  void SetArcMode(TArcMode Value) { FArcMode = Value; NoteChange(); }
  TArcStyle ArcStyle() const { return FArcStyle; }
  void SetArcStyle(TArcStyle Value) { FArcStyle = Value; NoteChange(); }

 private:
  // The rounded zoomed points; a shape still missing points repeats its last one.
  TArcPoints DevicePoints() const;
  // The curve's vertices for the shape's mode and style, valid until the next call.
  const std::vector<TPoint>& CurveVertices(const TArcPoints& Q) const;
  // The curve outline in the canvas's current pen; Fill paints a chord or sector with the
  // shape's brush first.
  void DrawCurve(TCanvas& Canvas, const TArcPoints& Q, bool Fill) const;
  void SwapEnds();

  TArcMode FArcMode = TArcMode::amCircle;
  TArcStyle FArcStyle = TArcStyle::asArc;
  // The last vertices computed and what they were computed from: every paint and hit test
  // asks again for the same ones, and each vertex of a circle costs a sine and a cosine.
  struct TVertexCache {
    bool Valid = false;
    TArcPoints Q{};
    TArcMode Mode = TArcMode::amCircle;
    TArcStyle Style = TArcStyle::asArc;
    std::vector<TPoint> Vertices;
  };
  mutable TVertexCache FVertices;
};
