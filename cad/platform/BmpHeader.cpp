/*
 * Checks a BMP file's headers against its real length and the picture limits without decoding a
 * pixel. CheckBmpFile reads each field through a bounds-checked reader, then works forward through
 * the file: header end, masks, colour table, pixel start. Each end builds on the one before, so
 * the order of the steps matters. The first broken rule raises EInvalidGraphic.
 */
#include "cad/platform/BmpHeader.h"

#include "cad/platform/Limits.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "cad/platform/Types.h"

namespace {

constexpr int64_t FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12;
// BITMAPINFOHEADER, its two extensions with the colour masks inside, V4 and V5.
constexpr uint32_t InfoHeaderSizes[] = {40, 52, 56, 108, 124};
constexpr uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3;

// Being noreturn, it ends the branches that call it, so Planes is never read unset after an
// unknown header size.
[[noreturn]] void Invalid(const std::string& Why) { throw EInvalidGraphic("Bitmap image is not valid: " + Why); }

// Little-endian fields at checked offsets of the file.
class TFields {
 public:
  TFields(const uint8_t* Data, int64_t Size) : FData(Data), FSize(Size) {}
  uint32_t U32(int64_t At) const {
    Need(At + 4);
    return uint32_t(FData[At]) | uint32_t(FData[At + 1]) << 8 | uint32_t(FData[At + 2]) << 16 |
           uint32_t(FData[At + 3]) << 24;
  }
  int32_t I32(int64_t At) const { return int32_t(U32(At)); }
  uint16_t U16(int64_t At) const {
    Need(At + 2);
    return uint16_t(FData[At] | FData[At + 1] << 8);
  }
  // End is one past the last byte wanted, so End equal to FSize still passes.
  void Need(int64_t End) const {
    if (End > FSize) Invalid("headers beyond the end of the file");
  }

 private:
  const uint8_t* FData;
  int64_t FSize;
};

bool BitCountAllowed(uint16_t Bits) { return Bits == 1 || Bits == 4 || Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32; }

void CheckCompression(const TBmpHeader& H) {
  switch (H.Compression) {
    case BiRgb: return;
    case BiRle8:
    case BiRle4:
      if (H.BitCount != (H.Compression == BiRle8 ? 8 : 4)) Invalid("run-length coding of another depth");
      if (H.TopDown) Invalid("run-length coded rows stored top-down");
      return;
    case BiBitfields:
      if (H.BitCount != 16 && H.BitCount != 32) Invalid("colour masks for a depth without them");
      return;
    default: Invalid("unsupported compression");
  }
}

// Where the colour masks of a BI_BITFIELDS file end: inside the larger headers, right
// after the plain info header otherwise.
int64_t CheckMasks(const TFields& F, int64_t HeaderEnd) {
  // The masks start at byte 54 for every info header size: directly behind a 40-byte header,
  // inside a longer one.
  const int64_t MasksAt = FileHeaderSize + 40;
  for (int I = 0; I < 3; ++I)
    if (F.U32(MasksAt + 4 * I) == 0) Invalid("empty colour mask");
  // A 40-byte header ends at 54, so the masks move the end to 66; a 124-byte one ends at 138 and
  // already holds them.
  return std::max(HeaderEnd, MasksAt + 12);
}

}  // namespace

TBmpHeader CheckBmpFile(const uint8_t* Data, int64_t Size) {
  const TFields F(Data, Size);
  if (F.U16(0) != 0x4D42) Invalid("no BMP signature");
  const uint32_t PixelOffset = F.U32(10);
  const uint32_t HeaderSize = F.U32(FileHeaderSize);
  const int64_t HeaderEnd = FileHeaderSize + HeaderSize;
  TBmpHeader H;
  uint16_t Planes;
  uint32_t ColoursUsed = 0;
  int64_t PaletteEntrySize = 4;
  if (HeaderSize == CoreHeaderSize) {
    // The core header has unsigned 16-bit sizes and no compression field, so TopDown stays false
    // and Compression stays 0 (BiRgb).
    H.Width = F.U16(FileHeaderSize + 4);
    H.Height = F.U16(FileHeaderSize + 6);
    Planes = F.U16(FileHeaderSize + 8);
    H.BitCount = F.U16(FileHeaderSize + 10);
    PaletteEntrySize = 3;
  } else if (std::find(std::begin(InfoHeaderSizes), std::end(InfoHeaderSizes), HeaderSize) !=
             std::end(InfoHeaderSizes)) {
    H.Width = F.I32(FileHeaderSize + 4);
    const int32_t Height = F.I32(FileHeaderSize + 8);
    // The most negative height has no positive counterpart.
    if (Height == INT32_MIN) Invalid("height out of range");
    // A negative height marks rows stored top-down: -480 gives 480 rows with TopDown set.
    H.TopDown = Height < 0;
    H.Height = H.TopDown ? -Height : Height;
    Planes = F.U16(FileHeaderSize + 12);
    H.BitCount = F.U16(FileHeaderSize + 14);
    H.Compression = F.U32(FileHeaderSize + 16);
    ColoursUsed = F.U32(FileHeaderSize + 32);
  } else {
    Invalid("unknown header size");
  }
  F.Need(HeaderEnd);
  if (H.Width <= 0 || H.Height <= 0) Invalid("no pixels");
  if (Planes != 1) Invalid("more than one plane");
  if (!BitCountAllowed(H.BitCount)) Invalid("unsupported depth");
  CheckCompression(H);

  const int64_t MasksEnd = H.Compression == BiBitfields ? CheckMasks(F, HeaderEnd) : HeaderEnd;
  if (H.BitCount <= 8 && ColoursUsed > (1u << H.BitCount)) Invalid("more colours than the depth can index");
  // A count of 0 means a full table at 8 bits or less, so 256 entries for 8 bits; deeper images
  // have only the entries they declare.
  const int64_t Colours = H.BitCount <= 8 && ColoursUsed == 0 ? int64_t(1) << H.BitCount : int64_t(ColoursUsed);
  // With a 40-byte header and 256 colours this is 54 + 256 * 4 = 1078. The 64-bit sum cannot wrap,
  // even for a huge declared count.
  const int64_t PaletteEnd = MasksEnd + Colours * PaletteEntrySize;
  F.Need(PaletteEnd);
  // An offset into the headers or the colour table is ignored by the decoder, which then
  // takes the pixels from right after the table.
  const int64_t PixelStart = std::max<int64_t>(PixelOffset, PaletteEnd);
  if (PixelStart >= Size) Invalid("no pixel data");

  const int64_t Pixels = int64_t(H.Width) * H.Height;
  if (Pixels > kMaxPicturePixels) Invalid("more than 33554432 pixels");
  if (H.Compression == BiRle8 || H.Compression == BiRle4) {
    if (Pixels > MaxCompressedBmpPixels) Invalid("too many pixels for a compressed bitmap");
  } else {
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
    const int64_t RowBytes = (int64_t(H.Width) * H.BitCount + 31) / 32 * 4;
    // Division rounds down, so this is true exactly when RowBytes * Height exceeds the bytes left
    // from PixelStart.
    if (RowBytes > (Size - PixelStart) / H.Height) Invalid("pixel rows beyond the end of the file");
  }
  return H;
}
