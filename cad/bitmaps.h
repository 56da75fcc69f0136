#pragma once
// Adjustments of 24-bit bitmaps (rows of blue, green, red bytes): mirroring, grey, brightness,
// contrast, and the stretch-and-rotate that produces what gradients and images draw.

#include <memory>

#include "cad/platform/Graphics.h"

int ClampByte(int Value);
void FlipBitmap(TBitmap& Bmp, bool Horz, bool Vert);
void GrayScaleBitmap(TBitmap& Bmp, bool Enabled);
void BrightenBitmap(TBitmap& Bmp, int Amount);
void ContrastBitmap(TBitmap& Bmp, int Amount);
// Src stretched to W x H, then turned by Angle (radians) about its centre shifted by (DX, DY);
// uncovered pixels are white.
std::unique_ptr<TBitmap> RotateBitmap(const TBitmap& Src, int W, int H, double Angle, int DX, int DY);
