#pragma once
// TMyFlowShape: a flowchart node. It is a box like the rectangle (drawn by dragging, resized,
// turned and mirrored through its four corners) that paints the picture of its Kind inside
// the box instead of the box itself. The picture is laid out along the stored corners (P0
// to P1 across, P0 to P3 down), so turning and mirroring the corners turns and mirrors it.
// A drawn shape starts with P0 at its top-left, so a picture reads upright whichever way
// the box was dragged.

#include <string>
#include <vector>

#include "cad/shapes/Rectangle.h"

// A point of a picture in its box's own units: X across from P0 towards P1, Y down from P0
// towards P3.
struct TFlowPoint {
  double X, Y;
};
// The closed outline of the picture of Kind in a box W by H (the first point not repeated).
std::vector<TFlowPoint> FlowOutline(TFlowKind Kind, double W, double H);
// The open strokes drawn over the filled outline: the predefined process's inner sides and
// the front of the cylinder's top rim.
std::vector<std::vector<TFlowPoint>> FlowStrokes(TFlowKind Kind, double W, double H);

class TMyFlowShape : public TMyRectangle {
 public:
  using TMyRectangle::TMyRectangle;
  std::string ClassName() const override { return "TMyFlowShape"; }

  TFlowKind Kind() const { return FKind; }
  // Connection points that SideLinkPoints placed move to the new picture's places.
  void SetKind(TFlowKind Value);

  void AddCreationPoint(const TPoint& Pt) override;
  void Paint(TCanvas& Canvas) override;
  bool FilledOutline(std::vector<TPoint>& Points) const override;
  bool ContainsPoint(TCanvas& Canvas, const TPoint& Pt) override;
  // The same on every side pair, so that a turned or mirrored picture keeps its label inside.
  void LabelMargins(double W, double H, double& MX, double& MY) const override;
  void Assign(const TMyShape& Source) override;
  // The rectangle's record and then the kind as one byte.
  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;

  // The closed outline in device points (the last point repeats the first).
  void Outline(std::vector<TPoint>& Points) const;

 protected:
  // Where the outline crosses the box's middle lines (top, right, bottom, left), then the
  // decision's side middles or the preparation's other corners.
  TArrMyPoint SideCentres() const override;
  // Moving, turning and resizing show the picture's outline.
  void DrawPreviewOutline(TCanvas& Canvas, const std::array<TMyPoint, 4>& Corners, int DX, int DY) const override;

 private:
  TFlowKind FKind = TFlowKind::fkProcess;
};
