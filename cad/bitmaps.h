#pragma once
// Adjustments of 24-bit bitmaps (rows of blue, green, red bytes): mirroring, grey, brightness,
// contrast, and the stretch-and-rotate that produces what gradients and images draw.

#include <memory>
#include <vector>

#include "cad/platform/Graphics.h"

int ClampByte(int Value);
void FlipBitmap(TBitmap& Bmp, bool Horz, bool Vert);
void GrayScaleBitmap(TBitmap& Bmp, bool Enabled);
void BrightenBitmap(TBitmap& Bmp, int Amount);
void ContrastBitmap(TBitmap& Bmp, int Amount);
// Src stretched to W x H, then turned by Angle (radians) about its centre shifted by (DX, DY);
// uncovered pixels are white. The result has TurnedSize(W, H, Angle).
std::unique_ptr<TBitmap> RotateBitmap(const TBitmap& Src, int W, int H, double Angle, int DX, int DY);
TSize TurnedSize(int W, int H, double Angle);
// Part (in the coordinates of RotateBitmap's result) of the same picture, pixel for pixel,
// cut to the result's bounds; nothing outside it is made, so its cost follows Part alone.
std::unique_ptr<TBitmap> RotateBitmapPart(const TBitmap& Src, int W, int H, double Angle, int DX, int DY,
                                          const TRect& Part);

// What RotateBitmap(Src, W, H, Angle, 0, 0) drawn with its top-left at At puts inside the
// bounds of Outline and on what Canvas shows (ShownRect), with its own top-left; an empty
// Bitmap when nothing of it shows. A shape far larger than the canvas costs no more than
// the canvas.
struct TShownPicture {
  int Left = 0, Top = 0;
  std::unique_ptr<TBitmap> Bitmap;
};
TShownPicture RotateBitmapShown(const TCanvas& Canvas, const std::vector<TPoint>& Outline, const TPoint& At,
                                const TBitmap& Src, int W, int H, double Angle);
