#pragma once
// TMyPolyLine, an open chain of vertices, and TMyPolygon, a closed and filled one. Both are
// drawn click by click and edited vertex by vertex. A polygon stores its corners followed by
// a copy of the first corner, and keeps that closing vertex on the first one through every
// edit.

#include <string>

#include "cad/Line.h"

class TMyPolyLine : public TMyLine {
 public:
  // No arrow heads at first, whatever the control's arrow style.
  explicit TMyPolyLine(TMyCAD* ACAD);
  std::string ClassName() const override { return "TMyPolyLine"; }

  // A double click ends the chain: its second press repeats the last vertex, which is
  // dropped again.
  bool CreationComplete(TMouseButton Button, const TPoint& Pt) override;

  // The vertex tools. RemovalCode is the vertex that RemoveVertex(Index) would delete, or why
  // it refuses: -8 too few vertices left, -7 the closing vertex of a polygon.
  virtual int RemovalCode(int Index) const;
  virtual void RemoveVertex(int Index);
  // P (logical) becomes vertex Index, the later vertices move up by one.
  void InsertVertex(int Index, const TMyPoint& P);
};

class TMyPolygon : public TMyPolyLine {
 public:
  using TMyPolyLine::TMyPolyLine;
  std::string ClassName() const override { return "TMyPolygon"; }

  // Handles on the corners; the closing vertex has none of its own.
  void DrawHotPoints(TCanvas& Canvas) override;
  // A release on the first vertex, or a double click (a release on the vertex placed before
  // the one just added), ends the polygon and closes it back to its start.
  bool CreationComplete(TMouseButton Button, const TPoint& Pt) override;
  // The first and the closing vertex move together.
  void DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) override;
  void DrawResizePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) override;
  void Paint(TCanvas& Canvas) override;
  bool FilledOutline(std::vector<TPoint>& Points) const override;
  // The "Area=" text in the control's unit, from the pixels the polygon covers; also stored
  // in Info.
  void GetInfoText(std::string& Text) override;
  // Inside by the even-odd rule: where a crossed outline overlaps itself is outside.
  bool ContainsPoint(TCanvas& Canvas, const TPoint& Pt) override;

  int RemovalCode(int Index) const override;
  void RemoveVertex(int Index) override;

  // Every corner and the middle of every side, in outline order from the first corner:
  // the connection points a polygon gets under the control's SideLinkPoints.
  TArrMyPoint OutlineLinkPoints() const;

 private:
  // The connection points are those of OutlineLinkPoints, so they follow a dragged corner.
  bool HasOutlineLinks() const;
  // The device vertices: the outline Paint fills and draws.
  void ScreenOutline(std::vector<TPoint>& Points) const;
};
