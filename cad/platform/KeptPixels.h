#pragma once
// The pixels of a canvas's image set aside and put back later: a preview drawn over the
// picture in any colours, smoothed or translucent, comes off exactly, which drawing the
// same figure again in XOR gives only for aliased figures in inverted colours.

#include <memory>

#include "cad/platform/Graphics.h"

class TKeptPixels {
 public:
  TKeptPixels();
  ~TKeptPixels();
  TKeptPixels(const TKeptPixels&) = delete;
  TKeptPixels& operator=(const TKeptPixels&) = delete;

  // Copies every pixel of Canvas's image, whatever its size; a canvas on another device
  // keeps nothing.
  void Keep(TCanvas& Canvas);
  bool Empty() const;
  void Clear();
  // Puts every kept pixel back and forgets them; nothing when the image changed its size or
  // format since.
  void PutBack(TCanvas& Canvas);
  // Lays the kept pixels of Part (drawing coordinates) over what Canvas shows now at
  // Opacity: what was drawn there since shows through at 1 - Opacity.
  void BlendOver(TCanvas& Canvas, const TRect& Part, double Opacity) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};
