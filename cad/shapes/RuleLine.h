#pragma once
// TMyRuleLine: a dimension line. A straight two-point line with heads at both ends, a tick
// across each end, and a label above it that shows the measured length (or a free text) and
// is turned with the line but never reads upside down.

#include <cstdint>
#include <string>
#include <vector>

#include "cad/Line.h"

enum class TTickStyle : uint8_t { tsLine = 0, tsNone = 1 };

class TMyRuleLine : public TMyLine {
 public:
  // Heads at both ends, half-angle 10 and length 20, an 8 point label, whatever the
  // control's arrow settings (its ArrowOffset is kept).
  explicit TMyRuleLine(TMyCAD* ACAD);
  std::string ClassName() const override { return "TMyRuleLine"; }

  // Also keeps Angle and Info in step with the moved node until the next paint.
  void DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) override;
  // Sets Angle to the line's direction and, unless ShowUserInfo, Info to the measured length.
  void Paint(TCanvas& Canvas) override;
  // Keeps Angle and Info as Paint sets them.
  void PaintHidden() override;
  bool KeepsPaintState() const override { return true; }
  // The device unit vector across the line towards the side its measurement is not on,
  // where a shape's label goes.
  TMyPoint AwayFromMeasurement() const;
  // The arrow heads and the label's box.
  void AddOuterScreenPoints(std::vector<TMyPoint>& Points) const override;
  // The line record, then ShowUserInfo, TickStyle (bytes) and UserInfo (string).
  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;

  // The setters only store.
  bool ShowUserInfo() const { return FShowUserInfo; }
  void SetShowUserInfo(bool Value) { FShowUserInfo = Value; NoteChange(); }
  TTickStyle TickStyle() const { return FTickStyle; }
  void SetTickStyle(TTickStyle Value) { FTickStyle = Value; NoteChange(); }
  const std::string& UserInfo() const { return FUserInfo; }
  void SetUserInfo(const std::string& Value) { FUserInfo = Value; NoteChange(); }

 protected:
  // Copies UserInfo; how the label and the ticks show stays the target's own.
  void CopyLineFields(const TMyLine& Source) override;

 private:
  // The frame the ticks and the label are laid out in: turned by Angle about Center, the
  // line runs level from Q0 to Q1 and its label reads upright.
  struct TLabelFrame {
    TMyPoint Q0, Q1, Center;
    float Angle;
    float Direction;  // the line's own direction, which Angle reports
  };
  TLabelFrame LabelFrame() const;
  // Sets Angle to the line's direction and, unless ShowUserInfo, Info to the measured length.
  TLabelFrame Measure();
  static TMyPoint LabelOrigin(const TLabelFrame& Frame, const TPoint& Size);
  void DrawTicks(TCanvas& Canvas, const TLabelFrame& Frame) const;
  void DrawLabel(TCanvas& Canvas, const TLabelFrame& Frame) const;

  // The label's size as last measured for the extent, and what it was measured for.
  struct TLabelMeasure {
    std::string Text;
    double Zoom = 0;
    TFont Font;
    bool LogUse = false;
    int LogHeight = 0, LogWidth = 0;
    TPoint Size{};
    bool Valid = false;
  };
  mutable TLabelMeasure FLabelMeasure;

  bool FShowUserInfo = false;
  TTickStyle FTickStyle = TTickStyle::tsLine;
  std::string FUserInfo;
};
