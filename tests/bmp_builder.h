#pragma once
// Builds BMP files byte by byte, in every depth and header version, so that the reader is
// tested against files written by others rather than only against its own writer.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "cad/platform/Types.h"

namespace bmp {

using TBytes = std::vector<uint8_t>;

enum : uint32_t { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3 };

struct TBmpFile {
  uint32_t HeaderSize = 40;  // 12 (core), 40, 108 (V4) or 124 (V5)
  int32_t Width = 0;
  int32_t Height = 0;  // negative: rows stored top-down
  uint16_t BitCount = 24;
  uint32_t Compression = BiRgb;
  std::vector<uint32_t> Palette;   // 0x00RRGGBB entries
  std::array<uint32_t, 3> Masks{};  // red, green, blue, for BiBitfields
  TBytes Pixels;                    // as stored: padded rows or run-length codes
};

inline void Put16(TBytes& B, uint32_t V) {
  B.push_back(uint8_t(V));
  B.push_back(uint8_t(V >> 8));
}
inline void Put32(TBytes& B, uint32_t V) {
  Put16(B, V);
  Put16(B, V >> 16);
}

inline TBytes Build(TBmpFile S) {
  const bool Core = S.HeaderSize == 12;
  // The core header has no colour count: its table always has an entry for every index.
  if (Core && S.BitCount <= 8) S.Palette.resize(size_t(1) << S.BitCount);
  const bool MasksAfterHeader = S.Compression == BiBitfields && S.HeaderSize == 40;
  const uint32_t PaletteBytes = uint32_t(S.Palette.size()) * (Core ? 3 : 4);
  const uint32_t Offset = 14 + S.HeaderSize + (MasksAfterHeader ? 12 : 0) + PaletteBytes;
  TBytes B = {'B', 'M'};
  Put32(B, Offset + uint32_t(S.Pixels.size()));
  Put32(B, 0);
  Put32(B, Offset);
  Put32(B, S.HeaderSize);
  if (Core) {
    Put16(B, uint32_t(S.Width));
    Put16(B, uint32_t(S.Height));
    Put16(B, 1);
    Put16(B, S.BitCount);
  } else {
    Put32(B, uint32_t(S.Width));
    Put32(B, uint32_t(S.Height));
    Put16(B, 1);
    Put16(B, S.BitCount);
    Put32(B, S.Compression);
    Put32(B, uint32_t(S.Pixels.size()));
    Put32(B, 2835);  // 72 dots per inch
    Put32(B, 2835);
    Put32(B, uint32_t(S.Palette.size()));
    Put32(B, 0);
    if (S.HeaderSize > 40 || MasksAfterHeader)
      for (uint32_t M : S.Masks) Put32(B, M);
    if (S.HeaderSize > 40) {
      Put32(B, 0);                         // alpha mask
      Put32(B, 0x73524742);                // sRGB colour space
      B.resize(14 + S.HeaderSize, 0);      // end points, gammas, V5 intent and profile
    }
  }
  for (uint32_t C : S.Palette) {
    B.push_back(uint8_t(C));
    B.push_back(uint8_t(C >> 8));
    B.push_back(uint8_t(C >> 16));
    if (!Core) B.push_back(0);
  }
  B.insert(B.end(), S.Pixels.begin(), S.Pixels.end());
  return B;
}

// Uncompressed rows of Value(X, Y) (Y = 0 the top row) at BitCount bits per pixel, each
// padded to whole 32-bit words, bottom row first unless TopDown.
inline TBytes PackRows(int Width, int Height, int BitCount, bool TopDown,
                       const std::function<uint32_t(int X, int Y)>& Value) {
  const size_t RowBytes = (size_t(Width) * BitCount + 31) / 32 * 4;
  TBytes Out;
  for (int Row = 0; Row < Height; ++Row) {
    const int Y = TopDown ? Row : Height - 1 - Row;
    TBytes Line(RowBytes, 0);
    for (int X = 0; X < Width; ++X) {
      const uint32_t V = Value(X, Y);
      if (BitCount < 8) {
        const int Bit = X * BitCount;
        Line[size_t(Bit / 8)] |= uint8_t(V << (8 - BitCount - Bit % 8));
      } else {
        for (int I = 0; I < BitCount / 8; ++I) Line[size_t(X * BitCount / 8 + I)] = uint8_t(V >> (8 * I));
      }
    }
    Out.insert(Out.end(), Line.begin(), Line.end());
  }
  return Out;
}

// ---- sample files: one 3 x 2 picture in every layout ----------------------------------

using TPicture = std::array<TColor, 6>;  // 3 x 2 pixels, top row first

inline constexpr TPicture kPicture = {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia};

// The picture's colours as palette entries, 0x00RRGGBB.
inline std::vector<uint32_t> PicturePalette() {
  std::vector<uint32_t> P;
  for (TColor C : kPicture) P.push_back(uint32_t(GetRValue(C)) << 16 | uint32_t(GetGValue(C)) << 8 | GetBValue(C));
  return P;
}

inline uint32_t PictureIndex(int X, int Y) { return uint32_t(Y * 3 + X); }

struct TChannels {
  int RedBits, RedShift, GreenBits, GreenShift, BlueBits, BlueShift;
};
inline constexpr TChannels kRgb555 = {5, 10, 5, 5, 5, 0}, kRgb565 = {5, 11, 6, 5, 5, 0}, kRgb888 = {8, 16, 8, 8, 8, 0};

// The picture's pixel in a direct-colour layout.
inline std::function<uint32_t(int, int)> DirectPixel(const TChannels& L) {
  return [=](int X, int Y) {
    const TColor C = kPicture[size_t(PictureIndex(X, Y))];
    const auto Channel = [](uint8_t V, int Bits, int Shift) { return uint32_t(V >> (8 - Bits)) << Shift; };
    return Channel(GetRValue(C), L.RedBits, L.RedShift) | Channel(GetGValue(C), L.GreenBits, L.GreenShift) |
           Channel(GetBValue(C), L.BlueBits, L.BlueShift);
  };
}

inline TBmpFile PaletteBmp(uint16_t BitCount, bool TopDown = false, uint32_t HeaderSize = 40) {
  TBmpFile S;
  S.HeaderSize = HeaderSize;
  S.Width = 3;
  S.Height = TopDown ? -2 : 2;
  S.BitCount = BitCount;
  S.Palette = PicturePalette();
  S.Pixels = PackRows(3, 2, BitCount, TopDown, PictureIndex);
  return S;
}

inline TBmpFile DirectBmp(uint16_t BitCount, const std::function<uint32_t(int, int)>& Pixel, bool TopDown = false,
                        uint32_t HeaderSize = 40) {
  TBmpFile S;
  S.HeaderSize = HeaderSize;
  S.Width = 3;
  S.Height = TopDown ? -2 : 2;
  S.BitCount = BitCount;
  S.Pixels = PackRows(3, 2, BitCount, TopDown, Pixel);
  return S;
}

inline TBmpFile WithMasks(TBmpFile S, uint32_t Red, uint32_t Green, uint32_t Blue) {
  S.Compression = BiBitfields;
  S.Masks = {Red, Green, Blue};
  return S;
}

inline TBmpFile WithPalette(TBmpFile S, std::vector<uint32_t> Palette) {
  S.Palette = std::move(Palette);
  return S;
}

inline TBmpFile RunLength8() {
  TBmpFile S = PaletteBmp(8);
  S.Compression = BiRle8;
  // Bottom row literally, then the top row as a run of two and a run of one.
  S.Pixels = {0, 3, 3, 4, 5, 0, 0, 0, 2, 0, 1, 2, 0, 1};
  return S;
}

inline TBmpFile RunLength4() {
  TBmpFile S = PaletteBmp(4);
  S.Compression = BiRle4;
  // Bottom row literally, then the top row as one run alternating two colours.
  S.Pixels = {0, 3, 0x34, 0x50, 0, 0, 3, 0x01, 0, 1};
  return S;
}

}  // namespace bmp
