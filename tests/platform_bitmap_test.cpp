/*
 * Tests TBitmap from three sides: its raw rows against Pixel and the canvas, its size and format
 * changes, and its reading and writing of streams and files. Round trips save into a
 * TMemoryStream, rewind it and load into a second bitmap, since loading starts at the stream's
 * current position. Later tests build BMP files byte by byte, so that depths, headers and damage
 * which SaveToStream would not produce are covered too. Load failures are told apart by exception
 * type, and the tests pin down which one is raised.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <array>
#include <climits>
#include <functional>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cad/platform/Graphics.h"
#include "cad/platform/Streams.h"
#include "tests/bmp_builder.h"

namespace {

// Every pixel a different colour, written through the rows.
void FillGradient24(TBitmap& B) {
  // B must already have its size and be in pf24bit, because three bytes are written for each
  // pixel.
  for (int Y = 0; Y < B.Height(); ++Y) {
    uint8_t* Row = B.ScanLine(Y);
    for (int X = 0; X < B.Width(); ++X) {
      // The factors 17 and 29 are odd, so wrapping at 256 repeats no blue within 256 columns and
      // no green within 256 rows. In the 7 x 5 bitmap the largest values are 6 * 17 = 102 and 4 *
      // 29 = 116.
      Row[3 * X] = uint8_t(X * 17);
      Row[3 * X + 1] = uint8_t(Y * 29);
      Row[3 * X + 2] = uint8_t(X * Y + 3);
    }
  }
}

std::vector<uint8_t> Rows(const TBitmap& B, int BytesPerPixel) {
  std::vector<uint8_t> All;
  // Takes just the bytes that hold pixels. A row may be longer than that, and comparing its
  // padding could fail for equal pictures. BytesPerPixel has to match the bitmap's format.
  for (int Y = 0; Y < B.Height(); ++Y) All.insert(All.end(), B.ScanLine(Y), B.ScanLine(Y) + B.Width() * BytesPerPixel);
  return All;
}

TEST(PlatformBitmap, ScanLineRowsOf24BitBitmapsAreBlueGreenRed) {
  TBitmap B;
  EXPECT_EQ(B.PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_TRUE(B.Empty());
  B.SetSize(3, 2);
  B.SetPixel(1, 1, RGB(10, 20, 30));
  const uint8_t* Row = B.ScanLine(1);
  // Pixel 1 starts at byte 1 * 3, so bytes 3 to 5 hold its blue, green and red.
  EXPECT_EQ(Row[3], 30);
  EXPECT_EQ(Row[4], 20);
  EXPECT_EQ(Row[5], 10);
  B.ScanLine(0)[0] = 200;  // blue of the top-left pixel
  EXPECT_EQ(B.Pixel(0, 0), RGB(255, 255, 200));
  // Three pixels need 9 bytes; more is allowed, as rows may be padded.
  EXPECT_GE(B.BytesPerLine(), 9);
  EXPECT_THROW(B.ScanLine(2), std::out_of_range);
}

// Rows and canvas must work on the same pixels in both directions. If the canvas kept a stale
// copy, drawing the line would bring back plain blue at (0, 5) and lose the red byte written
// through the row.
TEST(PlatformBitmap, ScanLineSeesWhatTheCanvasDrew) {
  TBitmap B;
  B.SetSize(10, 10);
  B.Canvas().Brush().SetColor(clBlue);
  B.Canvas().FillRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(B.ScanLine(5)[0], 255);
  EXPECT_EQ(B.ScanLine(5)[2], 0);
  B.ScanLine(5)[2] = 255;  // and the canvas carries on over the change
  B.Canvas().MoveTo(0, 0);
  B.Canvas().LineTo(5, 0);
  EXPECT_EQ(B.Pixel(0, 5), RGB(255, 0, 255));
  EXPECT_EQ(B.Pixel(1, 0), clBlack);
}

TEST(PlatformBitmap, ResizingKeepsPixelsThatFitAndMakesNewOnesWhite) {
  TBitmap B;
  B.SetSize(4, 4);
  B.Canvas().Brush().SetColor(clRed);
  B.Canvas().FillRect(Rect(0, 0, 4, 4));
  B.SetSize(6, 3);
  // (3, 2) is the last old pixel that still fits into 6 x 3, and (4, 0) the first new column.
  EXPECT_EQ(B.Pixel(3, 2), clRed);
  EXPECT_EQ(B.Pixel(4, 0), clWhite);
  B.SetHeight(5);
  EXPECT_EQ(B.Pixel(0, 4), clWhite);
  // Reading a pixel outside the bitmap gives clNone, whereas ScanLine throws for a row outside it.
  EXPECT_EQ(B.Pixel(6, 0), clNone);
  B.SetWidth(0);
  EXPECT_TRUE(B.Empty());
}

// The width has to be remembered while the height is still 0 and there are no pixels to hold it.
TEST(PlatformBitmap, SizingANewBitmapOneSideAtATimeKeepsBothSides) {
  TBitmap B;
  B.SetWidth(7);
  EXPECT_EQ(B.Width(), 7);
  EXPECT_TRUE(B.Empty());
  B.SetHeight(3);
  EXPECT_EQ(B.Width(), 7);
  EXPECT_EQ(B.Height(), 3);
  EXPECT_FALSE(B.Empty());
  EXPECT_EQ(B.Pixel(6, 2), clWhite);
}

TEST(PlatformBitmap, PixelFormatChangesConvertThePixels) {
  TBitmap B;
  B.SetSize(2, 1);
  B.SetPixel(0, 0, RGB(1, 2, 3));
  B.SetPixelFormat(TPixelFormat::pf32bit);
  EXPECT_EQ(B.Pixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(B.ScanLine(0)[0], 3);
  B.SetPixelFormat(TPixelFormat::pf8bit);
  B.SetPixel(1, 0, clWhite);
  // In 8 bits a pixel is one grey byte, so pixel 1 is byte 1 and white is 255.
  EXPECT_EQ(B.ScanLine(0)[1], 255);
  B.SetPixelFormat(TPixelFormat::pf24bit);
  // Only white is checked after the way back through grey, since RGB(1, 2, 3) cannot survive it.
  EXPECT_EQ(B.Pixel(1, 0), clWhite);
}

TEST(PlatformBitmap, AssignCopiesPixelsAndSettingsIndependently) {
  TBitmap A;
  A.SetSize(5, 4);
  FillGradient24(A);
  A.SetTransparent(true);
  A.SetTransparentColor(clLime);
  TBitmap B;
  B.Assign(A);
  EXPECT_EQ(Rows(B, 3), Rows(A, 3));
  EXPECT_TRUE(B.Transparent());
  // The mode was never set directly: choosing a transparent colour switches it to tmFixed, and
  // Assign carries that over.
  EXPECT_EQ(B.TransparentMode(), TTransparentMode::tmFixed);
  EXPECT_EQ(B.TransparentColor(), clLime);
  // The gradient puts 0 in this byte of A, so 99 could only appear there if both bitmaps shared
  // their pixels.
  B.ScanLine(0)[0] = 99;
  EXPECT_NE(A.ScanLine(0)[0], 99);
}

TEST(PlatformBitmap, BmpRoundTripOf24BitBitmapIsPixelIdentical) {
  TBitmap A;
  // Seven pixels take 21 bytes, which the file pads to 24, so a loader that ignores the padding
  // would skew each following row.
  A.SetSize(7, 5);  // rows padded to whole words in the file
  FillGradient24(A);
  TMemoryStream S;
  A.SaveToStream(S);
  ASSERT_GT(S.Size(), 54);
  EXPECT_EQ(S.Memory()[0], 'B');
  EXPECT_EQ(S.Memory()[28], 24) << "bits per pixel";
  // Loading must consume exactly the bitmap's bytes, or the ReadInt32 at the end would return
  // something else.
  S.WriteInt32(12345);  // whatever follows the bitmap stays unread
  S.SetPosition(0);
  TBitmap B;
  // Starts in a different format, to show that loading replaces it.
  B.SetPixelFormat(TPixelFormat::pf8bit);
  B.LoadFromStream(S);
  EXPECT_EQ(B.PixelFormat(), TPixelFormat::pf24bit);
  ASSERT_EQ(B.Width(), 7);
  ASSERT_EQ(B.Height(), 5);
  EXPECT_EQ(Rows(B, 3), Rows(A, 3));
  EXPECT_EQ(S.ReadInt32(), 12345);
}

// Grey 8-bit images keep their depth; deeper ones come back as 24 bits with the same colours.
TEST(PlatformBitmap, BmpRoundTripKeepsTheColoursOfOtherDepths) {
  const std::vector<std::pair<TPixelFormat, TPixelFormat>> Cases = {
      {TPixelFormat::pf8bit, TPixelFormat::pf8bit},
      {TPixelFormat::pf32bit, TPixelFormat::pf24bit},
      {TPixelFormat::pf15bit, TPixelFormat::pf24bit}};
  for (const auto& [Format, Loaded] : Cases) {
    TBitmap A;
    A.SetPixelFormat(Format);
    A.SetSize(3, 3);
    // 8-bit bitmaps hold only grey, hence 77 three times. The other colour uses multiples of 8,
    // which the five bits per channel of pf15bit hold without loss.
    A.SetPixel(1, 1, Format == TPixelFormat::pf8bit ? RGB(77, 77, 77) : RGB(8, 16, 24));
    TMemoryStream S;
    A.SaveToStream(S);
    S.SetPosition(0);
    TBitmap B;
    B.LoadFromStream(S);
    EXPECT_EQ(B.PixelFormat(), Loaded) << int(Format);
    EXPECT_EQ(B.Pixel(1, 1), A.Pixel(1, 1)) << int(Format);
    EXPECT_EQ(B.Pixel(0, 0), clWhite) << int(Format);
  }
}

TEST(PlatformBitmap, ColourPaletteBmpLoadsAs24BitWithItsColours) {
  QImage Palette(2, 1, QImage::Format_Indexed8);
  Palette.setColorTable({qRgb(200, 10, 20), qRgb(0, 0, 255)});
  // For an indexed image setPixel takes an index into the colour table, not a colour.
  Palette.setPixel(0, 0, 0);
  Palette.setPixel(1, 0, 1);
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(Palette.save(&Buffer, "BMP"));
  TMemoryStream S;
  S.WriteBuffer(Bytes.constData(), Bytes.size());
  S.SetPosition(0);
  TBitmap B;
  B.LoadFromStream(S);
  // The table holds real colours, which a grey 8-bit bitmap could not keep, so the depth has to
  // grow.
  EXPECT_EQ(B.PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(B.Pixel(0, 0), RGB(200, 10, 20));
  EXPECT_EQ(B.Pixel(1, 0), clBlue);
}

TEST(PlatformBitmap, EmptyBitmapWritesNothingAndAnEmptyStreamLoadsEmpty) {
  TBitmap A;
  TMemoryStream S;
  A.SaveToStream(S);
  EXPECT_EQ(S.Size(), 0);
  TBitmap B;
  // Given a size first, so that the empty stream has something to clear.
  B.SetSize(2, 2);
  B.LoadFromStream(S);
  EXPECT_TRUE(B.Empty());
}

TEST(PlatformBitmap, LoadingRejectsWhatIsNoBitmap) {
  TBitmap B;
  TMemoryStream Text;
  const std::string Junk = "this is certainly not a bitmap file";
  Text.WriteBuffer(Junk.data(), int64_t(Junk.size()));
  Text.SetPosition(0);
  EXPECT_THROW(B.LoadFromStream(Text), EInvalidGraphic);

  TBitmap Good;
  Good.SetSize(4, 4);
  TMemoryStream Bytes;
  Good.SaveToStream(Bytes);
  // This is the low byte of the header size, which follows the 14-byte file header. The leading
  // signature stays intact, so the loader has to look beyond it.
  Bytes.Memory()[14] = 0xFF;  // an impossible header size
  Bytes.SetPosition(0);
  EXPECT_THROW(B.LoadFromStream(Bytes), EInvalidGraphic);
}

TEST(PlatformBitmap, TruncatedBitmapRaisesReadError) {
  TBitmap Good;
  Good.SetSize(4, 4);
  TMemoryStream Bytes;
  Good.SaveToStream(Bytes);
  // Five bytes end within the file header, while one byte less than the whole ends within the
  // pixel data.
  for (int64_t Keep : {int64_t(5), Bytes.Size() - 1}) {
    TMemoryStream Short;
    Short.WriteBuffer(Bytes.Memory(), Keep);
    Short.SetPosition(0);
    TBitmap B;
    EXPECT_THROW(B.LoadFromStream(Short), EReadError) << Keep;
    // Everything available has been read by the time the error is raised.
    EXPECT_EQ(Short.Position(), Keep);
  }
}

// ---- BMP files from other writers -----------------------------------------------------

using namespace bmp;

// The picture as read from a layout with fewer bits per channel: the decoder puts a
// channel's bits at the top of its byte.
TPicture Reduced(const TChannels& L) {
  TPicture P = kPicture;
  // With 5 bits, 255 becomes 255 >> 3 = 31 and then 31 << 3 = 248; with 6 bits it becomes 252.
  const auto Top = [](uint8_t V, int Bits) { return uint8_t(V >> (8 - Bits) << (8 - Bits)); };
  for (TColor& C : P) C = RGB(Top(GetRValue(C), L.RedBits), Top(GetGValue(C), L.GreenBits), Top(GetBValue(C), L.BlueBits));
  return P;
}

// Takes the bitmap from the caller so that its state can be checked after loading; exceptions pass
// straight through.
void LoadBmp(const bmp::TBytes& File, TBitmap& B) {
  TMemoryStream S;
  S.WriteBuffer(File.data(), int64_t(File.size()));
  S.SetPosition(0);
  B.LoadFromStream(S);
}

TEST(PlatformBitmap, ReadsBmpFilesOfEveryDepthHeaderAndRowOrder) {
  struct TCase {
    const char* Name;
    bmp::TBmpFile File;
    TPixelFormat Format;
    // Cases that name no colours expect kPicture itself. The list runs from the top row down, even
    // where the file stores its rows bottom-up.
    TPicture Expected = kPicture;
  };
  // Gives a checkerboard of indices: 0, 1, 0 in the top row and 1, 0, 1 below, which is red, blue,
  // red over blue, red, blue.
  const auto OneBit = [](int X, int Y) { return uint32_t((X + Y) % 2); };
  const auto Rgb24 = DirectPixel(kRgb888);
  // Depths up to 24 bits come back as pf24bit here, and 32-bit files stay pf32bit. Where channels
  // have 5 or 6 bits, the expected colours go through Reduced with the same layout that wrote the
  // pixels.
  const TCase Cases[] = {
      {"1 bit", WithPalette(DirectBmp(1, OneBit), {0xFF0000, 0x0000FF}), TPixelFormat::pf24bit,
       {clRed, clBlue, clRed, clBlue, clRed, clBlue}},
      {"4 bits", PaletteBmp(4), TPixelFormat::pf24bit},
      {"8 bits", PaletteBmp(8), TPixelFormat::pf24bit},
      {"8 bits top-down", PaletteBmp(8, true), TPixelFormat::pf24bit},
      {"4 bits, core header", PaletteBmp(4, false, 12), TPixelFormat::pf24bit},
      {"8 bits, run-length coded", RunLength8(), TPixelFormat::pf24bit,
       {clRed, clRed, clBlue, clYellow, clAqua, clFuchsia}},
      {"4 bits, run-length coded", RunLength4(), TPixelFormat::pf24bit,
       {clRed, clLime, clRed, clYellow, clAqua, clFuchsia}},
      {"16 bits 5-5-5", DirectBmp(16, DirectPixel(kRgb555)), TPixelFormat::pf24bit, Reduced(kRgb555)},
      {"16 bits 5-6-5 masks", WithMasks(DirectBmp(16, DirectPixel(kRgb565)), 0xF800, 0x07E0, 0x001F),
       TPixelFormat::pf24bit, Reduced(kRgb565)},
      {"24 bits", DirectBmp(24, Rgb24), TPixelFormat::pf24bit},
      {"24 bits top-down", DirectBmp(24, Rgb24, true), TPixelFormat::pf24bit},
      {"24 bits with a colour table", WithPalette(DirectBmp(24, Rgb24), {0x123456, 0x654321}), TPixelFormat::pf24bit},
      {"24 bits, V4 header", DirectBmp(24, Rgb24, false, 108), TPixelFormat::pf24bit},
      {"32 bits", DirectBmp(32, Rgb24), TPixelFormat::pf32bit},
      {"32 bits masks, V5 header top-down",
       WithMasks(DirectBmp(32, DirectPixel({8, 8, 8, 16, 8, 24}), true, 124), 0x0000FF00, 0x00FF0000, 0xFF000000),
       TPixelFormat::pf32bit},
      {"32 bits masks after the info header", WithMasks(DirectBmp(32, Rgb24), 0xFF0000, 0x00FF00, 0x0000FF),
       TPixelFormat::pf32bit},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TBitmap B;
    ASSERT_NO_THROW(LoadBmp(bmp::Build(C.File), B));
    EXPECT_EQ(B.PixelFormat(), C.Format);
    ASSERT_EQ(B.Width(), 3);
    ASSERT_EQ(B.Height(), 2);
    for (int Y = 0; Y < 2; ++Y)
      for (int X = 0; X < 3; ++X) EXPECT_EQ(B.Pixel(X, Y), C.Expected[size_t(Y * 3 + X)]) << X << "," << Y;
  }
}

// Damaged files are rejected from their headers, before the decoder could make up missing
// rows or allocate for a size the bytes cannot back.
TEST(PlatformBitmap, RejectsDamagedBmpFilesWithReadError) {
  // The file is passed by value, so each case damages its own copy. The patch must lie within the
  // file, because memcpy neither checks nor extends it.
  const auto Patched = [](bmp::TBytes File, size_t Offset, std::vector<uint8_t> With) {
    std::memcpy(File.data() + Offset, With.data(), With.size());
    return File;
  };
  // Cut to Size bytes with the file header telling the same length.
  const auto Cut = [&](const bmp::TBytes& File, size_t Size) {
    // The length field at offset 2 is rewritten, low byte first, so that the missing data is what
    // gets noticed and not a wrong length. A cut to 30 bytes writes 30, 0, 0, 0. Two bytes are
    // filled in, which limits Size to 65535.
    return Patched(bmp::TBytes(File.begin(), File.begin() + long(Size)), 2, {uint8_t(Size), uint8_t(Size >> 8), 0, 0});
  };
  const bmp::TBytes Good24 = bmp::Build(DirectBmp(24, DirectPixel(kRgb888)));
  const bmp::TBytes Good8 = bmp::Build(PaletteBmp(8));
  bmp::TBmpFile Huge = DirectBmp(24, DirectPixel(kRgb888));
  // At 24 bits this claims 5000 * 3 * 6000 = 90,000,000 bytes of pixels, far more than the file
  // holds.
  Huge.Width = 5000;
  Huge.Height = 6000;
  bmp::TBmpFile HugeRle = RunLength8();
  HugeRle.Width = 2049;  // one column beyond 2048 x 2048
  HugeRle.Height = 2048;
  // These two bytes are the run-length code for the end of the bitmap. Compressed data may be this
  // short for any size, so the file length cannot expose the false size and a limit on pixels has
  // to: 2049 * 2048 is 2048 above the limit of 4,194,304.
  HugeRle.Pixels = {0, 1};
  bmp::TBmpFile TooManyColours = PaletteBmp(8);
  // One more than the 256 entries that an 8-bit index can reach.
  TooManyColours.Palette.resize(257);

  struct TCase {
    const char* Name;
    bmp::TBytes File;
  };
  // Patches write little-endian fields at their BMP offsets: 10 pixel data offset, 14 header size,
  // 18 width, 22 height, 26 planes, 28 bits per pixel, 30 compression, 46 colours used. So 0xFD,
  // 0xFF, 0xFF, 0xFF is -3, and 0, 0, 0, 0x80 is -2^31, which has no positive counterpart in 32
  // bits. A negative height is otherwise valid and means top-down rows.
  const TCase Cases[] = {
      {"5000 x 6000 pixels in 60 bytes", bmp::Build(Huge)},
      {"last row one byte short", Cut(Good24, Good24.size() - 1)},
      {"headers cut short", Cut(Good24, 30)},
      {"compressed beyond the pixel budget", bmp::Build(HugeRle)},
      {"zero width", Patched(Good24, 18, {0, 0, 0, 0})},
      {"negative width", Patched(Good24, 18, {0xFD, 0xFF, 0xFF, 0xFF})},
      {"zero height", Patched(Good24, 22, {0, 0, 0, 0})},
      {"most negative height", Patched(Good24, 22, {0, 0, 0, 0x80})},
      {"two planes", Patched(Good24, 26, {2, 0})},
      {"7 bits per pixel", Patched(Good24, 28, {7, 0})},
      {"run-length coded 24 bits", Patched(Good24, 30, {1})},
      {"run-length coded top-down", Patched(bmp::Build(RunLength8()), 22, {0xFE, 0xFF, 0xFF, 0xFF})},
      {"JPEG inside", Patched(Good24, 30, {4})},
      {"unknown header size", Patched(Good24, 14, {20})},
      {"more colours than 8 bits index", bmp::Build(TooManyColours)},
      {"colour table beyond the file", Patched(Good8, 46, {200, 0})},
      {"empty colour mask", bmp::Build(WithMasks(DirectBmp(32, DirectPixel(kRgb888)), 0xFF0000, 0, 0xFF))},
      {"pixels offset beyond the file", Patched(Good24, 10, {0xFF, 0xFF, 0, 0})},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TBitmap B;
    EXPECT_THROW(LoadBmp(C.File, B), EReadError);
  }
}

TEST(PlatformBitmap, FilesRoundTripByExtension) {
  TBitmap A;
  A.SetSize(6, 4);
  FillGradient24(A);
  for (const std::string Ext : {".bmp", ".png"}) {
    const std::string Name = testing::TempDir() + "platform_bitmap" + Ext;
    A.SaveToFile(Name);
    TBitmap B;
    B.LoadFromFile(Name);
    // Rows is asked for three bytes per pixel, so the loaded bitmap is brought to 24 bits whatever
    // depth its file type gave it.
    B.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(Rows(B, 3), Rows(A, 3)) << Ext;
    std::remove(Name.c_str());
  }
  TBitmap B;
  // A file that cannot be opened has its own exception, distinct from those for bad contents.
  EXPECT_THROW(B.LoadFromFile(testing::TempDir() + "no such file.bmp"), EFOpenError);
}

// In a 3 x 3 bitmap the bottom left pixel is (0, 2). No pixel is aqua, so the last check can only
// be met by the stored colour.
TEST(PlatformBitmap, TransparentColourIsTheBottomLeftPixelUntilFixed) {
  TBitmap B;
  B.SetSize(3, 3);
  B.SetPixel(0, 2, clFuchsia);
  EXPECT_EQ(B.TransparentColor(), clFuchsia);
  B.SetTransparentColor(clAqua);
  EXPECT_EQ(B.TransparentMode(), TTransparentMode::tmFixed);
  EXPECT_EQ(B.TransparentColor(), clAqua);
}

}  // namespace
