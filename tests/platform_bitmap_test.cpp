#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cstdio>
#include <string>
#include <vector>

#include "cad/platform/Graphics.h"
#include "cad/platform/Streams.h"

namespace {

// Every pixel a different colour, written through the rows.
void FillGradient24(TBitmap& B) {
  for (int Y = 0; Y < B.Height(); ++Y) {
    uint8_t* Row = B.ScanLine(Y);
    for (int X = 0; X < B.Width(); ++X) {
      Row[3 * X] = uint8_t(X * 17);
      Row[3 * X + 1] = uint8_t(Y * 29);
      Row[3 * X + 2] = uint8_t(X * Y + 3);
    }
  }
}

std::vector<uint8_t> Rows(const TBitmap& B, int BytesPerPixel) {
  std::vector<uint8_t> All;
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
  EXPECT_EQ(Row[3], 30);
  EXPECT_EQ(Row[4], 20);
  EXPECT_EQ(Row[5], 10);
  B.ScanLine(0)[0] = 200;  // blue of the top-left pixel
  EXPECT_EQ(B.Pixel(0, 0), RGB(255, 255, 200));
  EXPECT_GE(B.BytesPerLine(), 9);
  EXPECT_THROW(B.ScanLine(2), std::out_of_range);
}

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
  EXPECT_EQ(B.Pixel(3, 2), clRed);
  EXPECT_EQ(B.Pixel(4, 0), clWhite);
  B.SetHeight(5);
  EXPECT_EQ(B.Pixel(0, 4), clWhite);
  EXPECT_EQ(B.Pixel(6, 0), clNone);
  B.SetWidth(0);
  EXPECT_TRUE(B.Empty());
}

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
  EXPECT_EQ(B.ScanLine(0)[1], 255);
  B.SetPixelFormat(TPixelFormat::pf24bit);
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
  EXPECT_EQ(B.TransparentMode(), TTransparentMode::tmFixed);
  EXPECT_EQ(B.TransparentColor(), clLime);
  B.ScanLine(0)[0] = 99;
  EXPECT_NE(A.ScanLine(0)[0], 99);
}

TEST(PlatformBitmap, BmpRoundTripOf24BitBitmapIsPixelIdentical) {
  TBitmap A;
  A.SetSize(7, 5);  // rows padded to whole words in the file
  FillGradient24(A);
  TMemoryStream S;
  A.SaveToStream(S);
  ASSERT_GT(S.Size(), 54);
  EXPECT_EQ(S.Memory()[0], 'B');
  EXPECT_EQ(S.Memory()[28], 24) << "bits per pixel";
  S.WriteInt32(12345);  // whatever follows the bitmap stays unread
  S.SetPosition(0);
  TBitmap B;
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
  Bytes.Memory()[14] = 0xFF;  // an impossible header size
  Bytes.SetPosition(0);
  EXPECT_THROW(B.LoadFromStream(Bytes), EInvalidGraphic);
}

TEST(PlatformBitmap, TruncatedBitmapRaisesReadError) {
  TBitmap Good;
  Good.SetSize(4, 4);
  TMemoryStream Bytes;
  Good.SaveToStream(Bytes);
  for (int64_t Keep : {int64_t(5), Bytes.Size() - 1}) {
    TMemoryStream Short;
    Short.WriteBuffer(Bytes.Memory(), Keep);
    Short.SetPosition(0);
    TBitmap B;
    EXPECT_THROW(B.LoadFromStream(Short), EReadError) << Keep;
    EXPECT_EQ(Short.Position(), Keep);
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
    B.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(Rows(B, 3), Rows(A, 3)) << Ext;
    std::remove(Name.c_str());
  }
  TBitmap B;
  EXPECT_THROW(B.LoadFromFile(testing::TempDir() + "no such file.bmp"), EFOpenError);
}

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
