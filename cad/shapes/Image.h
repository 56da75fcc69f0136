#pragma once
// TMyImage: a box showing a bitmap stretched to it and turned with it, after optional grey,
// contrast, brightness and mirroring. Without a bitmap it shows a grey box with its
// diagonals. The bitmap travels inside the shape's record.

#include <string>

#include "cad/shapes/Rectangle.h"

class TMyImage : public TMyRectangle {
 public:
  using TMyRectangle::TMyRectangle;
  std::string ClassName() const override { return "TMyImage"; }

  // Copies the image properties only from another image.
  void Assign(const TMyShape& Source) override;
  void Paint(TCanvas& Canvas) override;
  // With a picture and a border, the box's outline: the box is painted over the picture.
  bool FilledOutline(std::vector<TPoint>& Points) const override;
  // A turned image mirrored left to right turns the other way: the picture is drawn
  // turned by Angle, so Angle must end at minus its old value, not pi minus it.
  void FlipHorz() override;
  void SaveToStream(TStream& Stream) override;
  // A bitmap block that is no bitmap raises EReadError and leaves the image as it was; a
  // block of size 0 keeps the current bitmap.
  void LoadFromStream(TStream& Stream) override;

  TBitmap& Bitmap() { return FBitmap; }
  const TBitmap& Bitmap() const { return FBitmap; }
  // Converts Value to 24 bits per pixel (the caller's bitmap changes) and copies it; the
  // box then shows it one device pixel per pixel at the current zoom, keeping P0 and the
  // box's angle. nullptr empties the bitmap and leaves the box. A picture beyond
  // TBitmap::FitsPictureLimit could not be read back (from a document, or for an undo
  // copy): it is refused, False, and the image stays as it was.
  bool SetBitmap(TBitmap* Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool Border() const { return FBorder; }
  void SetBorder(bool Value) { FBorder = Value; NoteChange(); }
  bool GrayScale() const { return FGrayScale; }
  void SetGrayScale(bool Value) { FGrayScale = Value; NoteChange(); }
  // Brightness and Contrast take -255..255; other values are ignored.
  int Brightness() const { return FBrightness; }
  void SetBrightness(int Value);
  int Contrast() const { return FContrast; }
  void SetContrast(int Value);

 private:
  void PaintEmpty(TCanvas& Canvas, const std::vector<TPoint>& Corners) const;
  void PaintBitmap(TCanvas& Canvas, const std::vector<TPoint>& Corners) const;

  TBitmap FBitmap;
  bool FTransparent = false;
  bool FBorder = false;
  bool FGrayScale = false;
  int FBrightness = 0;
  int FContrast = 0;
};
