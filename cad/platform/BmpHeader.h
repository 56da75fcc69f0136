#pragma once
// The headers of a BMP file, read and checked before any decoder sees the pixels.

#include <cstdint>

struct TBmpHeader {
  int32_t Width = 0;
  int32_t Height = 0;  // number of rows, positive whichever way they are stored
  bool TopDown = false;
  uint16_t BitCount = 0;
  uint32_t Compression = 0;
};

// Compressed pixel data can describe far more pixels than it has bytes (a run, a skip, an
// early end); no compressed file decodes to more pixels than this (2048 x 2048): decoding
// and converting that many already takes a good part of a second.
constexpr int64_t MaxCompressedBmpPixels = int64_t(1) << 22;

// Raises EInvalidGraphic unless the Size bytes at Data form a BMP file with consistent
// headers whose pixel data can be decoded from what is there: every row of an uncompressed
// bitmap within the bytes given, a compressed one within MaxCompressedBmpPixels.
TBmpHeader CheckBmpFile(const uint8_t* Data, int64_t Size);
