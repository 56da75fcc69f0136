/*
 * Checks how images are sized, painted, copied and stored, by comparing pixels, corner points and
 * record bytes with known values. The shared fixture holds a drawing and a separate white bitmap.
 * A test gives an image a red, blue and green picture and paints it on that bitmap, where a
 * pixel's colour tells which part of the picture landed there. The bitmap keeps what was painted
 * before, so a test refills it where old pixels would mislead. The record tests save an image to
 * bytes, may cut or alter them, and load them into a second image made for the same drawing, whose
 * load version decides which fields are read.
 */
#include "cad/shapes/Image.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/bitmaps.h"
#include "cad/platform/Streams.h"
#include "mouse_driver.h"
#include "record_bytes.h"

namespace {

using TBytes = std::vector<uint8_t>;

// A W x H picture: the left half red, the right half blue, the bottom row green.
void FillPicture(TBitmap& B, int W, int H) {
  B.SetPixelFormat(TPixelFormat::pf24bit);
  B.SetSize(W, H);
  // The bottom row wins over both halves, and an odd width gives blue the extra column: 5 x 3 has
  // red in columns 0 and 1, blue in 2 to 4, and green across row 2.
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) B.SetPixel(X, Y, Y == H - 1 ? clLime : X < W / 2 ? clRed : clBlue);
}

class ImageTest : public ::testing::Test {
 protected:
  ImageTest() {
    Screen.SetPixelFormat(TPixelFormat::pf32bit);
    Screen.SetSize(300, 200);
    Screen.Canvas().Brush().SetColor(clWhite);
    Screen.Canvas().FillRect(Rect(0, 0, 300, 200));
  }
  TMyImage* Image(int L, int T, int R, int B) { return AddBox<TMyImage>(C, L, T, R, B); }
  // Paints over whatever Screen already holds. Further points of the same paint can then be read
  // with Screen.Pixel, without painting again.
  TColor PaintedAt(TMyImage& I, int X, int Y) {
    I.Paint(Screen.Canvas());
    Screen.Canvas().Flush();
    return Screen.Pixel(X, Y);
  }

  TMyCAD C;
  TBitmap Screen;
};

// A picture and a gradient a million pixels a side, turned, at zoom 32: a paint makes only
// what lands on the canvas, not bitmaps of the shapes' zoomed size.
TEST_F(ImageTest, AHugeTurnedPictureOrGradientPaintsOnlyWhatShows) {
  // One picture pixel per device pixel at zoom 2e-5 makes a box of 10^6 logical pixels.
  C.SetPageSetup({TPageStyle::CustomerPage, 10, 10, TPrinterOrientation::poPortrait, 2e-5});
  TMyImage* I = Image(-10, -10, 10, 10);
  TBitmap B;
  FillPicture(B, 20, 20);
  I->SetBitmap(&B);
  // Only the zoom changes, so the box keeps its 10^6 logical pixels and now measures 32 million
  // device pixels a side.
  ASSERT_TRUE(C.SetPageSetup({TPageStyle::CustomerPage, 10, 10, TPrinterOrientation::poPortrait, 32}));
  TMyShape* G = AddBox<TMyRectangle>(C, -500000, -500000, 500000, 500000);
  G->SetGradientStyle(TGradientStyle::gsLinearV);
  // With a clear brush, a plain fill cannot account for a coloured middle; the gradient has to be
  // what shows.
  G->Brush().SetStyle(TBrushStyle::bsClear);
  for (TMyShape* S : {static_cast<TMyShape*>(I), G}) {
    SCOPED_TRACE(S->ClassName());
    // One shape is visible at a time, otherwise the other could colour the middle pixel and hide a
    // failure.
    for (TMyShape* Other : {static_cast<TMyShape*>(I), G}) Other->SetVisible(Other == S);
    S->SetAngle(0.3f);
    ASSERT_NO_THROW(C.Repaint());
    auto& Site = static_cast<THeadlessSite&>(C.Site());
    EXPECT_NE(clWhite, Site.ScreenImage().Pixel(C.Width() / 2, C.Height() / 2)) << "the middle of the shape shows";
  }
}

// A picture that no reader could decode again (from a document or for an undo copy) is
// refused when it is set, and a pasted or dropped one says why.
TEST_F(ImageTest, APictureBeyondThePixelLimitIsRefusedWhenSet) {
  TBitmap Huge;
  Huge.SetPixelFormat(TPixelFormat::pf8bit);
  // 8193 * 4096 = 33558528, which is 4096 pixels, or one column, more than 2^25 = 33554432.
  Huge.SetSize(8193, 4096);  // just over 2^25 pixels
  ASSERT_FALSE(Huge.FitsPictureLimit());
  TMyImage* I = Image(20, 20, 60, 60);
  TBitmap Small;
  FillPicture(Small, 10, 10);
  ASSERT_TRUE(I->SetBitmap(&Small));
  EXPECT_FALSE(I->SetBitmap(&Huge));
  EXPECT_EQ(I->Bitmap().Width(), 10);
  // SetBitmap turns a bitmap it accepts into 24 bits, so the unchanged format shows that the
  // refusal comes before the conversion.
  EXPECT_EQ(Huge.PixelFormat(), TPixelFormat::pf8bit) << "left as it was";

  EXPECT_FALSE(C.AddPicture(Huge, Point(0, 0)));
  EXPECT_EQ(C.ShapeCount(), 1);
  const auto& Messages = static_cast<THeadlessSite&>(C.Site()).Messages;
  // The single message belongs to AddPicture; the SetBitmap call refused above reported through
  // its return value alone.
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find("8193 x 4096 pixels, more than the 33554432"), std::string::npos) << Messages[0];
  C.SetBkBitmap(&Huge);
  EXPECT_TRUE(C.BkBitmap().Empty());
}

TEST_F(ImageTest, WithoutABitmapItShowsAGreyBoxWithItsDiagonals) {
  C.Brush().SetColor(clRed);
  TMyImage* I = Image(20, 20, 120, 120);
  EXPECT_EQ(clGray, PaintedAt(*I, 70, 70)) << "the diagonals cross in the middle";
  EXPECT_EQ(clGray, Screen.Pixel(40, 40));
  EXPECT_EQ(clGray, Screen.Pixel(20, 70)) << "the outline";
  // The box runs from 20 to 120, so its diagonals are X = Y and X + Y = 140. (50, 40) is on
  // neither, and a fill would show there.
  EXPECT_EQ(clWhite, Screen.Pixel(50, 40)) << "nothing is filled";
}

TEST_F(ImageTest, AssigningABitmapSizesTheBoxAtTheCurrentZoom) {
  C.SetZoom(2);
  TMyImage* I = Image(20, 20, 60, 60);
  TBitmap B;
  FillPicture(B, 200, 100);
  // FillPicture leaves 24 bits, so another depth is set first to make the conversion visible.
  B.SetPixelFormat(TPixelFormat::pf32bit);
  I->SetBitmap(&B);
  EXPECT_EQ(TPixelFormat::pf24bit, B.PixelFormat()) << "the caller's bitmap is converted";
  // Corners are in logical units. The top left (20, 20) at zoom 2 is (10, 10), and 200 x 100
  // picture pixels become 100 x 50, which puts the far corner at (110, 60).
  EXPECT_EQ((std::vector<TPoint>{Point(10, 10), Point(110, 10), Point(110, 60), Point(10, 60)}), Corners(*I));
  EXPECT_EQ(clBlue, I->Bitmap().Pixel(150, 10));

  I->SetBitmap(nullptr);
  EXPECT_TRUE(I->Bitmap().Empty());
  EXPECT_EQ(Point(110, 60), MyPointToPoint(I->GetPoint(2))) << "no bitmap leaves the box";

  TMyImage Fresh(&C);
  Fresh.SetBitmap(&B);
  EXPECT_EQ((std::vector<TPoint>{Point(0, 0), Point(100, 0), Point(100, 50), Point(0, 50)}), Corners(Fresh))
      << "an image made in code gets its box from the origin";
}

TEST_F(ImageTest, AssigningABitmapToATurnedImageKeepsItTurned) {
  TMyImage* I = Image(20, 20, 60, 60);
  I->SetAngle(float(MyPi / 2));
  TBitmap B;
  FillPicture(B, 40, 20);
  I->SetBitmap(&B);
  // Width and height are measured along the image's own axes: the box is 40 x 20 there, though it
  // stands 20 wide and 40 high on the screen.
  EXPECT_NEAR(40, I->UnrotatedWidth(), 0.5);
  EXPECT_NEAR(20, I->UnrotatedHeight(), 0.5);
  const TMyPoint P0 = I->GetPoint(0), P1 = I->GetPoint(1);
  EXPECT_NEAR(P0.X, P1.X, 1e-3) << "the first side runs down the screen, along the turned frame";
}

TEST_F(ImageTest, BrightnessAndContrastAcceptOnlyTheirRange) {
  TMyImage I(&C);
  I.SetBrightness(-255);
  I.SetBrightness(300);
  // A value out of range is ignored, not clamped: 300 leaves -255 in place instead of giving 255.
  EXPECT_EQ(-255, I.Brightness());
  I.SetContrast(255);
  I.SetContrast(-256);
  EXPECT_EQ(255, I.Contrast());
}

TEST_F(ImageTest, PaintStretchesAndAdjustsACopyInGreyContrastBrightnessOrder) {
  TMyImage* I = Image(0, 0, 10, 10);
  TBitmap B;
  FillPicture(B, 2, 2);
  // Assigning straight to the stored bitmap leaves the box alone, where SetBitmap would shrink it
  // to 2 x 2. Each picture pixel covers 5 x 5 screen pixels, so (2, 2) shows pixel (0, 0) and (8,
  // 8) shows pixel (1, 1).
  I->Bitmap().Assign(B);  // the 2 x 2 picture stretched over the 10 x 10 box
  I->SetGrayScale(true);
  I->SetContrast(100);
  I->SetBrightness(50);
  TBitmap Expected;
  Expected.Assign(B);
  GrayScaleBitmap(Expected, true);
  ContrastBitmap(Expected, 100);
  BrightenBitmap(Expected, 50);
  EXPECT_EQ(Expected.Pixel(0, 0), PaintedAt(*I, 2, 2));
  EXPECT_EQ(Expected.Pixel(1, 1), Screen.Pixel(8, 8));
  EXPECT_EQ(clRed, I->Bitmap().Pixel(0, 0)) << "painting never changes the stored bitmap";
}

TEST_F(ImageTest, MirroredAndTurnedImagesShowTheirPictureInsideTheBox) {
  TMyImage* I = Image(100, 50, 140, 70);
  TBitmap B;
  FillPicture(B, 40, 20);
  I->SetBitmap(&B);
  EXPECT_EQ(clRed, PaintedAt(*I, 105, 55));
  I->FlipHorz();
  EXPECT_EQ(clBlue, PaintedAt(*I, 105, 55)) << "mirrored left to right";
  I->FlipHorz();
  // The turned box covers 110 to 130 across and 40 to 80 down. Without this refill the ends of the
  // earlier, wider picture would remain and (138, 52) would not be white.
  Screen.Canvas().FillRect(Rect(0, 0, 300, 200));
  // A quarter turn clockwise about the centre (120, 60): the left half goes to the top.
  I->SetAngle(float(MyPi / 2));
  EXPECT_EQ(clRed, PaintedAt(*I, 120, 45));
  EXPECT_EQ(clBlue, Screen.Pixel(120, 75));
  EXPECT_EQ(clLime, Screen.Pixel(110, 60)) << "the bottom row is now on the left";
  EXPECT_EQ(clWhite, Screen.Pixel(138, 52)) << "nothing outside the turned box";
}

TEST_F(ImageTest, EachImageIsClippedToItsOwnTurnedBox) {
  Screen.Canvas().Brush().SetColor(clYellow);
  Screen.Canvas().FillRect(Rect(0, 0, 300, 200));
  TBitmap B;
  FillPicture(B, 40, 20);
  TMyImage* First = Image(10, 10, 50, 30);
  First->SetBitmap(&B);
  TMyImage* Turned = Image(100, 50, 140, 70);
  Turned->SetBitmap(&B);
  Turned->SetAngle(0.6f);
  // First is painted before Turned on the same canvas, so a clip left over from First would keep
  // Turned from showing at (106, 48).
  First->Paint(Screen.Canvas());
  const TMyPoint TL = Turned->GetTopLeft();
  EXPECT_EQ(clYellow, PaintedAt(*Turned, int(TL.X) + 1, int(TL.Y) + 1)) << "the corner of the turned picture's bounds";
  // This point is above the unturned box, whose top is 50. Turned back by 0.6 about (120, 60) it
  // lies about 18 left of and 2 above the centre, inside the red half.
  EXPECT_EQ(clRed, Screen.Pixel(106, 48));
}

TEST_F(ImageTest, MirroringATurnedImageMirrorsItsPicture) {
  // Turned by 0.6 and mirrored left to right, the picture must equal the mirror image of
  // the turned picture about the box's centre (120, 60).
  TBitmap B;
  FillPicture(B, 40, 20);
  TMyImage* I = Image(100, 50, 140, 70);
  I->SetBitmap(&B);
  I->SetAngle(0.6f);
  I->Paint(Screen.Canvas());
  Screen.Canvas().Flush();
  // A deep copy, because Screen is wiped and painted again before the two pictures are compared.
  const QImage Turned = Screen.Image().copy();
  Screen.Canvas().FillRect(Rect(0, 0, 300, 200));
  I->FlipHorz();
  I->Paint(Screen.Canvas());
  Screen.Canvas().Flush();
  int Same = 0, Compared = 0;
  // Mirroring about X = 120 pairs column X with 240 - X, for example 105 with 135. The window is
  // 30 x 30, so more than 810 of 900 pixels must match exactly; the rest allows for differences
  // along slanted edges.
  for (int Y = 45; Y < 75; ++Y)
    for (int X = 105; X < 135; ++X, ++Compared) Same += Screen.Image().pixel(X, Y) == Turned.pixel(240 - X, Y);
  EXPECT_GT(Same, Compared * 9 / 10);
}

TEST_F(ImageTest, TransparentImagesLeaveTheirBackgroundColourOut) {
  TMyImage* I = Image(100, 50, 140, 70);
  TBitmap B;
  FillPicture(B, 40, 20);
  I->SetBitmap(&B);
  I->SetTransparent(true);
  Screen.Canvas().Brush().SetColor(clYellow);
  Screen.Canvas().FillRect(Rect(0, 0, 300, 200));
  // Row 69 shows the picture's bottom row, which is green like its bottom-left pixel, so the
  // yellow behind comes through.
  EXPECT_EQ(clYellow, PaintedAt(*I, 110, 69)) << "the bottom-left colour is left out";
  EXPECT_EQ(clRed, Screen.Pixel(105, 55));
}

TEST_F(ImageTest, AssignCopiesImagePropertiesOnlyFromImages) {
  TMyImage* I = Image(0, 0, 10, 10);
  TBitmap B;
  FillPicture(B, 4, 4);
  I->SetBitmap(&B);
  I->SetBorder(true);
  I->SetGrayScale(true);
  I->SetBrightness(-20);
  I->SetContrast(30);
  I->SetTransparent(true);
  TMyImage Copy(&C);
  Copy.Assign(*I);
  EXPECT_EQ(4, Copy.Bitmap().Width());
  EXPECT_TRUE(Copy.Border());
  EXPECT_TRUE(Copy.GrayScale());
  EXPECT_TRUE(Copy.Transparent());
  EXPECT_EQ(-20, Copy.Brightness());
  EXPECT_EQ(30, Copy.Contrast());
  TMyImage Other(&C);
  Other.Assign(*AddBox(C, 0, 0, 30, 30));
  EXPECT_TRUE(Other.Bitmap().Empty());
  EXPECT_EQ(4, Other.PointCount()) << "the base properties come across";
}

class ImageRecordTest : public ImageTest {
 protected:
  // Gives each image setting a value that differs from an empty image's, so a field lost in a
  // record is noticed. Rows of 5 pixels at 24 bits take 15 bytes, which a BMP file pads to 16.
  TMyImage* Filled() {
    TMyImage* I = Image(0, 0, 10, 10);
    TBitmap B;
    FillPicture(B, 5, 3);
    I->SetBitmap(&B);
    I->SetTransparent(true);
    I->SetBorder(true);
    I->SetGrayScale(true);
    I->SetBrightness(-7);
    I->SetContrast(9);
    return I;
  }
};

TEST_F(ImageRecordTest, RoundTripCarriesTheBitmapAndTheSettings) {
  TMyImage* I = Filled();
  const TBytes Bytes = Save(*I);
  TMyImage Back(&C);
  Load(Back, Bytes);
  // Saving the loaded image again and comparing the bytes also covers stored fields that have no
  // check of their own below.
  EXPECT_EQ(Bytes, Save(Back));
  // Both sides are brought to one format so that the pixels are compared, not the way each image
  // stores them.
  EXPECT_EQ(I->Bitmap().Image().convertToFormat(QImage::Format_RGB32),
            Back.Bitmap().Image().convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(Back.Transparent());
  EXPECT_TRUE(Back.Bitmap().Transparent());
  EXPECT_TRUE(Back.Border());
  EXPECT_TRUE(Back.GrayScale());
  EXPECT_EQ(-7, Back.Brightness());
  EXPECT_EQ(9, Back.Contrast());
}

TEST_F(ImageRecordTest, OlderLayoutsReadOnlyTheirFields) {
  TMyImage* Plain = Image(0, 0, 10, 10);
  const TBytes Bytes = Save(*Plain);
  // The image fields of an empty image: size 0 (8 bytes), Transparent, Border, GrayScale,
  // Brightness, Contrast.
  const size_t ImageFields = 8 + 1 + 1 + 1 + 4 + 4;
  // The image's own 19 bytes come last, so everything before this offset is the base record.
  const size_t BaseEnd = Bytes.size() - ImageFields;
  // An older base record lacks its newest fields at the end: the user data count (4 bytes,
  // from "XP.8"), the flip and visibility flags (3, from "XP.9"), the label lines (5, from
  // "XP.e") and the cell size and lock (10, "XP.h" only). What an older image record does
  // not read of its own fields stays in the stream.
  struct TCase {
    const char* Version;
    size_t MissingBase;
    int64_t Unread;
  } Cases[] = {{"XP.6", 22, 10}, {"XP.8", 18, 9}, {"XP.9", 15, 0}, {"XP.h", 0, 0}};
  // "XP.6" lacks 4 + 3 + 5 + 10 = 22 base bytes. Of the image fields it reads the size and
  // Transparent, leaving 1 + 1 + 4 + 4 = 10 bytes; "XP.8" also reads Border and leaves 9.
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.Version);
    // The missing bytes are cut from the end of the base part, then the image fields are joined on
    // unchanged.
    TBytes Old(Bytes.begin(), Bytes.begin() + long(BaseEnd - K.MissingBase));
    Old.insert(Old.end(), Bytes.begin() + long(BaseEnd), Bytes.end());
    // The version is a setting of the drawing and must be in place before the image loads.
    C.SetLoadVersion(K.Version);
    TMyImage Back(&C);
    // A marker value: it stays 44 where the version does not read Brightness, and becomes the
    // stored 0 where it does. With 9 or 10 bytes unread, Brightness and Contrast are both among
    // them.
    Back.SetBrightness(44);
    TMemoryStream M;
    M.WriteBuffer(Old.data(), int64_t(Old.size()));
    M.SetPosition(0);
    Back.LoadFromStream(M);
    EXPECT_EQ(K.Unread, M.Remaining());
    EXPECT_EQ(K.Unread >= 9 ? 44 : 0, Back.Brightness());
  }
}

TEST_F(ImageRecordTest, ABitmapSizeOfZeroKeepsTheCurrentBitmap) {
  TMyImage* Plain = Image(0, 0, 10, 10);
  TMyImage* Target = Filled();
  // Loading over an image that already has a picture does not clear it when the record holds none,
  // while the record's other fields are still read.
  Load(*Target, Save(*Plain));
  EXPECT_EQ(5, Target->Bitmap().Width());
}

TEST_F(ImageRecordTest, ShortOrDamagedRecordsRaiseTheReadErrorAndLeaveTheImage) {
  const TBytes Bytes = Save(*Filled());
  // The bitmap block is the last "BM" file in the record; its size comes just before it.
  size_t Block = Bytes.size() - 2;
  while (Bytes[Block] != 'B' || Bytes[Block + 1] != 'M') --Block;
  // The first cut falls 5 bytes before the 8-byte size, still in the base record. Later ones pass
  // through the size, the bitmap and the settings, up to one byte short of the whole.
  for (size_t Len = Block - 8 - 5; Len < Bytes.size(); ++Len) {
    TMyImage Back(&C);
    EXPECT_THROW(Load(Back, TBytes(Bytes.begin(), Bytes.begin() + long(Len))), EReadError) << Len;
    EXPECT_TRUE(Back.Bitmap().Empty());
    // The stored Border is true, yet it stays false even when the cut comes after its byte: the
    // image fields take effect only once all of them have been read.
    EXPECT_FALSE(Back.Border());
  }
  TBytes Damaged = Bytes;
  Damaged[Block] = 'X';
  TMyImage Back(&C);
  EXPECT_THROW(Load(Back, Damaged), EReadError);
  EXPECT_TRUE(Back.Bitmap().Empty());
}

TEST_F(ImageRecordTest, BitmapsOfOtherDepthsAreShownToo) {
  TMyImage* I = Image(100, 50, 140, 70);
  TBitmap Grey;
  Grey.SetPixelFormat(TPixelFormat::pf8bit);
  Grey.SetSize(40, 20);
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 40; ++X) Grey.SetPixel(X, Y, RGB(60, 60, 60));
  // Assigned directly to keep 8 bits, since SetBitmap would convert the picture to 24.
  I->Bitmap().Assign(Grey);
  const TBytes Bytes = Save(*I);
  TMyImage Back(&C);
  Load(Back, Bytes);
  EXPECT_EQ(TPixelFormat::pf8bit, Back.Bitmap().PixelFormat()) << "the stored depth is kept";
  Back.SetBrightness(10);
  // The record also brought the box, so its centre is (120, 60), where 60 + 10 gives 70 in each
  // channel.
  EXPECT_EQ(RGB(70, 70, 70), PaintedAt(Back, 120, 60));
}

class ImageToolTest : public MouseTest {};

TEST_F(ImageToolTest, TheImageToolDrawsAnEmptyImage) {
  C.SetShapeTool(TDrawTool::SpImage);
  // Two separate clicks, not a drag, give opposite corners of the box and together make one shape.
  Click(40, 30);
  Click(140, 90);
  ASSERT_EQ(1, C.ShapeCount());
  auto* I = dynamic_cast<TMyImage*>(C.ShapeByIndex(0));
  ASSERT_NE(nullptr, I);
  EXPECT_TRUE(I->Bitmap().Empty());
}

}  // namespace
