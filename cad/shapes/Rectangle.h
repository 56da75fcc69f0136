#pragma once
// TMyRectangle: the four-cornered box and the base of every box-like shape. Its corners
// P0..P3 go round the box in its own (un-rotated) frame: P0 is the first press, P2 the
// second, P1 shares P2's X and P3 shares P0's X. Which of them is top-left depends on the
// drag direction. Rotation turns the stored corners in place.
// Handles 0..3 are the corners, 4..7 the midpoints of the sides P0-P1, P1-P2, P2-P3, P3-P0.

#include <array>
#include <string>

#include "cad/Shape.h"

class TMyRectangle : public TMyShape {
 public:
  using TMyShape::TMyShape;
  std::string ClassName() const override { return "TMyRectangle"; }

  void DrawMovePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) override;
  void DrawHotPoints(TCanvas& Canvas) override;
  void DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint& CurrentPt) override;
  // Two lines, "m=" width and "n=" height of the dragged box, joined by "\r".
  void GetSizeText(const TPoint& StartPt, const TPoint& CurrentPt, std::string& Text) override;
  TCursor CursorAt(int X, int Y) override;
  // The last handle whose square holds Pt wins, so a side beats an overlapping corner.
  int HotPointAt(const TPoint& Pt) override;
  bool CreationComplete(TMouseButton Button, const TPoint& Pt) override;
  void DrawRotatePreview(TCanvas& Canvas, const TMyPoint& Center, long double Angle) override;
  // Keeps the box rectangular in its own frame; a drag that would turn it inside out is
  // refused and leaves the corners as they are.
  void DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) override;
  void DrawResizePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) override;
  // The first press gives P0, the second the three other corners.
  void AddCreationPoint(const TPoint& Pt) override;
  void Paint(TCanvas& Canvas) override;
  bool FilledOutline(std::vector<TPoint>& Points) const override;
  // Where the diagonals cross.
  TMyPoint GetCenter() const override;
  TMyPoint GetScreenCenter() const override;
  // The "Area=" text in the control's unit; also stored in Info.
  void GetInfoText(std::string& Text) override;
  // 4..7 are side midpoints computed from the stored corners as they are, so for a turned
  // box they do not lie on its sides.
  TMyPoint GetPoint(int Index) const override;
  bool ContainsPoint(TCanvas& Canvas, const TPoint& Pt) override;

  // Read by the control: a host's change to the drag point of a side handle counts only
  // when this is set.
  bool AssociateSideResizing() const { return FAssociateSideResizing; }
  void SetAssociateSideResizing(bool Value) { FAssociateSideResizing = Value; NoteChange(); }
  bool ShowSideHot() const { return FShowSideHot; }
  void SetShowSideHot(bool Value) { FShowSideHot = Value; NoteChange(); }

 protected:
  // The device corners P0..P3 and P0 again: the outline Paint fills and draws.
  void ScreenOutline(std::vector<TPoint>& Points) const;
  // The connection points SideLinkPoints gives a new box (logical), turned with it: here
  // the middles of the sides P0-P1, P1-P2, P2-P3, P3-P0.
  virtual TArrMyPoint SideCentres() const;
  bool HasSideCentreLinks() const;
  // What the move, turn and resize previews draw for the box whose device corners are
  // Corners, shifted by (DX, DY), in the pen the caller has prepared: here the box itself.
  virtual void DrawPreviewOutline(TCanvas& Canvas, const std::array<TMyPoint, 4>& Corners, int DX, int DY) const;

 private:
  // The zoomed handle positions; answers how many take part (4 or 8).
  int HandlePositions(TMyPoint (&Handles)[8]) const;

  bool FAssociateSideResizing = false;
  bool FShowSideHot = true;

 protected:
  // Text := the "Area=" text of Area square logical units in the control's unit; also Info.
  void SetAreaInfo(long double Area, std::string& Text);
};

// TMyEllipse: the ellipse inscribed in the box, drawn as a 73-point polygon that turns with
// the box. Handles, resizing, hit test and the rotate and resize previews are the box's.
class TMyEllipse : public TMyRectangle {
 public:
  using TMyRectangle::TMyRectangle;
  std::string ClassName() const override { return "TMyEllipse"; }

  void DrawMovePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) override;
  void DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint& CurrentPt) override;
  void Paint(TCanvas& Canvas) override;
  bool FilledOutline(std::vector<TPoint>& Points) const override;
  void GetInfoText(std::string& Text) override;

  // The outline in device points about the zoomed centre Center, every 5 degrees from the
  // end of the frame's +Y semi-axis round through +X; point 72 repeats point 0.
  std::vector<TPoint> Outline(const TMyPoint& Center) const;
  // The same into Points, which painting keeps from shape to shape.
  void Outline(const TMyPoint& Center, std::vector<TPoint>& Points) const;
};
