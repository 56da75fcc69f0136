#pragma once
// TMyLine: the straight line and the base of every open-path shape (polyline, polygon,
// connector, rule line). Its points are the nodes of the path; each end may carry a filled
// arrow head. Every node is a handle, the last one under the mouse wins.

#include <array>
#include <cstdint>
#include <string>

#include "cad/Shape.h"

class TMyLine : public TMyShape {
 public:
  // The arrow settings come from the control once; later changes there do not reach the line.
  explicit TMyLine(TMyCAD* ACAD);
  std::string ClassName() const override { return "TMyLine"; }

  void DrawMovePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) override;
  void DrawHotPoints(TCanvas& Canvas) override;
  void DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint& CurrentPt) override;
  int HotPointAt(const TPoint& Pt) override;
  // Two points make a line.
  bool CreationComplete(TMouseButton Button, const TPoint& Pt) override;
  void DrawRotatePreview(TCanvas& Canvas, const TMyPoint& Center, long double Angle) override;
  // Moves the grabbed node only; the label and the connection points stay.
  void DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) override;
  void DrawResizePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) override;
  void Assign(const TMyShape& Source) override;
  void AssignWithoutLinks(const TMyShape& Source) override;
  void Paint(TCanvas& Canvas) override;
  // The length between the first two nodes, for the plain line and the rule line only;
  // other line classes leave Text and Info alone.
  void GetInfoText(std::string& Text) override;
  // Within 8 pixels of a segment.
  bool ContainsPoint(TCanvas& Canvas, const TPoint& Pt) override;
  // The base record, then ArrowAngle (Int32), ArrowLength, ArrowOffset, ArrowStyle (bytes).
  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;

  // One head with its tip at Tip (zoomed), pointing away from Tail, in the canvas's brush.
  void DrawArrow(TCanvas& Canvas, const TMyPoint& Tip, const TMyPoint& Tail) const;
  // The corners of that head: its tip, set back from Tip, and its two wings.
  std::array<TMyPoint, 3> ArrowHead(const TMyPoint& Tip, const TMyPoint& Tail) const;
  void AddOuterScreenPoints(std::vector<TMyPoint>& Points) const override;
  // The first segment within reach of Pt (device); Index is its second node, -1 for none.
  bool SegmentAt(int& Index, const TPoint& Pt) const;

  // The setters only store: the next paint shows the change.
  int ArrowAngle() const { return FArrowAngle; }
  void SetArrowAngle(int Value) { FArrowAngle = Value; NoteChange(); }
  uint8_t ArrowLength() const { return FArrowLength; }
  void SetArrowLength(uint8_t Value) { FArrowLength = Value; NoteChange(); }
  uint8_t ArrowOffset() const { return FArrowOffset; }
  void SetArrowOffset(uint8_t Value) { FArrowOffset = Value; NoteChange(); }
  TArrowStyle ArrowStyle() const { return FArrowStyle; }
  void SetArrowStyle(TArrowStyle Value) { FArrowStyle = Value; NoteChange(); }

 protected:
  // What both Assign variants copy beyond the base fields; Source is another line.
  virtual void CopyLineFields(const TMyLine& Source);
  // ALeft puts a head on the last node, ARight on the first, ADouble on both (last first).
  void DrawArrowHeads(TCanvas& Canvas) const;
  struct TArrowEnd {
    TMyPoint Tip, Tail;
  };
  // The nodes that get a head, in the order above, each with the node its shaft comes
  // from; returns how many of Ends it filled.
  int ArrowEnds(std::array<TArrowEnd, 2>& Ends) const;
  // The segments touching node Index, that node shifted by (DX, DY) device pixels.
  void DrawMovedNodeEdges(TCanvas& Canvas, int Index, int DX, int DY) const;
  // The node's zoomed position rounded to the device.
  TPoint ScreenNode(int Index) const { return MyPointToPoint(GetScreenPoint(Index)); }
  // The measurement text of the first two nodes (the distance in the control's unit).
  std::string NodeDistanceText();

  // The bytes first, in the room the base class leaves after its flags.
  uint8_t FArrowLength;
  uint8_t FArrowOffset;
  TArrowStyle FArrowStyle;
  int FArrowAngle;
};
