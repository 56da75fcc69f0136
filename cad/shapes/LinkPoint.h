#pragma once
// TMyLinkPoint: a connection point marker, a square of Size logical units with an X through
// it, placed with one click and never resized. TMyLineLinkLine: a junction, drawn as a filled
// dot with one connection point at its centre; dropped onto a connector, it splits the
// connector there into two connectors that both end on it.

#include <cstdint>
#include <string>

#include "cad/shapes/Rectangle.h"

class TMyLinkPoint : public TMyRectangle {
 public:
  explicit TMyLinkPoint(TMyCAD* ACAD) : TMyRectangle(ACAD) {}
  std::string ClassName() const override { return "TMyLinkPoint"; }

  // A circle of Size device pixels hanging from StartPt.
  void DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint& CurrentPt) override;
  // No handles: the marker cannot be resized.
  int HotPointAt(const TPoint& Pt) override;
  // The whole square, centred on the click, at the first press; later presses add nothing.
  // With the control's SideLinkPoints the centre becomes a connection point.
  void AddCreationPoint(const TPoint& Pt) override;
  void Paint(TCanvas& Canvas) override;
  // The base record, then Size (byte).
  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;

  // Applies to the next creation only: an existing marker keeps its square.
  uint8_t Size() const { return FSize; }
  void SetSize(uint8_t Value) { FSize = Value; NoteChange(); }

 private:
  uint8_t FSize = 8;
};

class TMyLineLinkLine : public TMyLinkPoint {
 public:
  using TMyLinkPoint::TMyLinkPoint;
  std::string ClassName() const override { return "TMyLineLinkLine"; }

  // Snaps onto the connector segment under the centre, if any, and splits that connector.
  void CreationFinished(const TPoint& StartPt, const TPoint& EndPt) override;
  // A lime dot with a black rim, whatever HotShow says.
  void DrawHotPoints(TCanvas& Canvas) override;
  // The square, then its centre as the one connection point.
  void AddCreationPoint(const TPoint& Pt) override;
  void Paint(TCanvas& Canvas) override;

 private:
  void DrawDot(TCanvas& Canvas) const;
};
