#pragma once
// TMyText: a text box. Its lines are laid out inside the box in the shape's font, from the
// first corner P0 in the box's own frame, and zoom and turn with the shape. The box itself
// is drawn only on request; without lines the Info text stands centred in the box.

#include <cstdint>
#include <string>
#include <vector>

#include "cad/shapes/Rectangle.h"

class TMyText : public TMyRectangle {
 public:
  explicit TMyText(TMyCAD* ACAD);
  std::string ClassName() const override { return "TMyText"; }

  void Assign(const TMyShape& Source) override;
  void Paint(TCanvas& Canvas) override;
  // With a border, the box's outline.
  bool FilledOutline(std::vector<TPoint>& Points) const override;
  // The corners are renumbered after the mirror so that P0 still starts the text: text is
  // never drawn mirrored.
  void FlipHorz() override;
  void FlipVert() override;
  // Text := Info; a text box measures nothing.
  void GetInfoText(std::string& Text) override;
  // Lines of up to 255 bytes travel as they are; a longer line is stored as several lines
  // of at most 255 bytes, cut between characters, so that no text is lost.
  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;
  bool IsTextShape() const override { return true; }
  // Text is not clipped to the box: a line longer than the box, or more lines than it holds,
  // stands out of it, turned with it.
  void AddOuterScreenPoints(std::vector<TMyPoint>& Points) const override;

  TStrings& Lines() { return FLines; }
  const TStrings& Lines() const { return FLines; }
  void SetLines(const TStrings& Value) { FLines.Assign(Value); }
  TAlignment HAlignment() const { return FHAlignment; }
  void SetHAlignment(TAlignment Value) { FHAlignment = Value; NoteChange(); }
  TVAlignment VAlignment() const { return FVAlignment; }
  void SetVAlignment(TVAlignment Value) { FVAlignment = Value; NoteChange(); }
  bool IsBorder() const { return FIsBorder; }
  void SetIsBorder(bool Value) { FIsBorder = Value; NoteChange(); }
  bool IsSolid() const { return FIsSolid; }
  void SetIsSolid(bool Value) { FIsSolid = Value; NoteChange(); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) { FWordWrap = Value; NoteChange(); }

  // The lines as Paint draws them on Canvas: Lines, or broken to the box width (Width
  // device pixels) when WordWrap is set.
  std::vector<std::string> LaidOutLines(TCanvas& Canvas, int Width) const;

 private:
  std::vector<std::string> WrapLine(TCanvas& Canvas, const std::string& Line, int Width) const;
  int TextWidth(TCanvas& Canvas, const std::string& Text) const;
  void DrawLine(TCanvas& Canvas, const std::string& Line, long double X, long double Y, const TMyPoint& Pivot);

  TStrings FLines;
  TAlignment FHAlignment = TAlignment::taCenter;
  TVAlignment FVAlignment = TVAlignment::vaMiddle;
  bool FIsBorder = false;
  bool FIsSolid = true;
  bool FWordWrap = false;
};
