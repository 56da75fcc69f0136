/*
 * These tests save a shape to bytes, load the bytes into a second shape of the same control, and
 * compare the two. Many of them change the bytes in between, at offsets that are fixed by the
 * record layout, so a change of the layout breaks the offsets as well as the reader. The load
 * version set on the shared control decides which layout the reader expects, and the tests that
 * use older layouts set it before each load. Good records must be consumed to the last byte, while
 * truncated or impossible ones must end in EReadError.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/shapes/Rectangle.h"
#include "tests/bmp_builder.h"
#include "tests/old_records.h"
#include "record_bytes.h"

namespace {

using TBytes = std::vector<uint8_t>;

// A rectangle whose stored state the test can set directly, as a loader would find it.
class TProbe : public TMyRectangle {
 public:
  using TMyRectangle::TMyRectangle;
  // Replaces the points without any recomputation, so the centre and the label anchor stay as they
  // were.
  void SetPoints(TArrMyPoint P) { FPoints = std::move(P); }
  void SetLinkPoints(TArrMyPoint P) { FLinkPoints = std::move(P); }
  void SetLinked(TMyShapeNo L) { FLinkedLines = std::move(L); }
  // Writes the fields themselves because the public setters act on the geometry: SetAngle turns a
  // shape that has points, and SetIsFlipHorz mirrors it whatever value it is given.
  void SetState(int Index, float Angle, bool FlipHorz, bool FlipVert, bool Locked) {
    FIndex = Index;
    FAngle = Angle;
    FIsFlipHorz = FlipHorz;
    FIsFlipVert = FlipVert;
    FLocked = Locked;
  }
};

// Copies the bytes instead of casting the pointer, since a field may lie at an unaligned offset
// after a string. Offset + 4 must not exceed the size of B, which is not checked here.
int32_t Int32At(const TBytes& B, size_t Offset) {
  int32_t V;
  std::memcpy(&V, B.data() + Offset, 4);
  return V;
}

// With may be longer or shorter than the bytes it replaces, and everything after it moves by the
// difference. Offsets found earlier stay valid only when both lengths are equal. Offset + Length
// must lie within B.
void Splice(TBytes& B, size_t Offset, size_t Length, const TBytes& With) {
  B.erase(B.begin() + long(Offset), B.begin() + long(Offset + Length));
  B.insert(B.begin() + long(Offset), With.begin(), With.end());
}

// Field 17 (the brush pattern) of a shape with an empty name, no members, no connectors
// and no points starts after 13 four-byte fields and the two-float label anchor.
constexpr size_t kPatternOffset = 52;

// googletest builds a new fixture for each test, so a load version set on CAD in one test does not
// reach the next.
class ShapeStreamTest : public ::testing::Test {
 protected:
  // A shape with something in every field of the record.
  void Fill(TProbe& S) {
    // The name goes first. It also fills the empty caption, which SetCaption below then replaces,
    // so name and caption differ in the record.
    S.SetName("Box1");
    S.SetShapeId(77);
    S.SetLayerId(3);
    S.SetParentIndex(5);
    S.SetChildren({8, 9});
    S.SetLinked({4});
    S.SetPoints({{1.25f, 2}, {30, -4.5f}, {7, 80}});
    S.SetLinkPoints({{0.5f, 0.25f}});
    S.SetInfoPos(TMyPoint{11, 12});
    S.SetTag(-42);
    S.SetState(6, 0.75f, true, false, true);
    // This bitmap ends with Fill, yet the tests read the brush's bitmap afterwards.
    TBitmap Pattern;
    Pattern.SetPixelFormat(TPixelFormat::pf24bit);
    Pattern.SetSize(2, 2);
    Pattern.SetPixel(1, 0, clRed);
    S.Brush().SetBitmap(&Pattern);
    // The colour and style are written to the record even though there is a pattern. They give the
    // round trip something to find unapplied on loading.
    S.Brush().SetColor(0x123456);
    S.Brush().SetStyle(TBrushStyle::bsCross);
    S.SetCaption("caption");
    S.SetColorBegin(clRed);
    S.SetColorEnd(clBlue);
    S.Font().SetName("Courier");
    S.Font().SetCharset(ANSI_CHARSET);
    S.Font().SetColor(clLime);
    // The resolution is set before the size because the size is turned into pixels with it: 12
    // points at 96 ppi are 12 * 96 / 72 = 16 pixels.
    S.Font().SetPixelsPerInch(96);
    S.Font().SetSize(12);
    S.Font().SetPitch(TFontPitch::fpFixed);
    S.Font().SetStyle({TFontStyle::fsBold, TFontStyle::fsUnderline});
    S.SetGradientStyle(TGradientStyle::gsLinearV);
    S.SetInfo("info");
    S.Pen().SetColor(0x0A0B0C);
    S.Pen().SetMode(TPenMode::pmXor);
    S.Pen().SetStyle(TPenStyle::psDashDot);
    S.Pen().SetWidth(4);
    S.UserData().AddItem("k1", "first");
    S.UserData().AddItem("k2", "second");
    S.MultiInfo().Add("line one");
    // The empty line lets the round trip show that a line without text keeps its place.
    S.MultiInfo().Add("");
    // The values from here on differ from those of a new shape (left aligned, 10, false, 10,
    // visible), so a field that was never read back shows up as a failed comparison.
    S.SetMultiInfoAlignment(TAlignment::taCenter);
    S.SetLogHeight(21);
    S.SetLogUse(true);
    S.SetLogWidth(34);
    S.SetVisible(false);
  }

  // Shapes made in a test body are destroyed before the fixture, so the pointer they are given
  // outlives them.
  TMyCAD CAD;
};

TEST_F(ShapeStreamTest, RoundTripRestoresEveryField) {
  TProbe A(&CAD);
  Fill(A);
  const TBytes Bytes = Save(A);

  TProbe B(&CAD);
  // Load returns how many bytes it consumed. A smaller number would mean that a field was left
  // unread, and the checks below would then be comparing values from the wrong places.
  ASSERT_EQ(Load(B, Bytes), int64_t(Bytes.size()));
  EXPECT_EQ(B.Name(), "Box1");
  EXPECT_EQ(B.ShapeId(), 77u);
  EXPECT_EQ(B.Index(), 6);
  EXPECT_EQ(B.LayerId(), 3);
  EXPECT_EQ(B.ParentIndex(), 5);
  EXPECT_EQ(B.Children(), (TMyShapeNo{8, 9}));
  EXPECT_EQ(B.LinkedLines(), (TMyShapeNo{4}));
  // The flip flag comes back set while the points stay exactly as written, unmirrored.
  ASSERT_EQ(B.PointCount(), 3);
  for (int I = 0; I < 3; ++I) EXPECT_EQ(B.GetPoint(I), A.GetPoint(I)) << I;
  ASSERT_EQ(B.LinkPointCount(), 1);
  EXPECT_EQ(B.GetLinkPoint(0), (TMyPoint{0.5f, 0.25f}));
  EXPECT_EQ(B.InfoPos(), (TMyPoint{11, 12}));
  EXPECT_EQ(B.Tag(), -42);
  EXPECT_EQ(B.Angle(), 0.75f);
  // This has to stop the test on failure, because the next lines dereference the bitmap.
  ASSERT_NE(B.Brush().Bitmap(), nullptr);
  EXPECT_EQ(B.Brush().Bitmap()->Width(), 2);
  EXPECT_EQ(B.Brush().Bitmap()->Pixel(1, 0), clRed);
  // Fill never sets this pixel, so it is compared with the source and not with a fixed colour.
  EXPECT_EQ(B.Brush().Bitmap()->Pixel(0, 0), A.Brush().Bitmap()->Pixel(0, 0));
  // With a pattern in the record its colour and style are not applied.
  EXPECT_EQ(B.Brush().Color(), CAD.Brush().Color());
  EXPECT_EQ(B.Brush().Style(), CAD.Brush().Style());
  EXPECT_EQ(B.Caption(), "caption");
  EXPECT_EQ(B.ColorBegin(), clRed);
  EXPECT_EQ(B.ColorEnd(), clBlue);
  EXPECT_EQ(B.Font().Name(), "Courier");
  EXPECT_EQ(B.Font().Charset(), ANSI_CHARSET);
  EXPECT_EQ(B.Font().Color(), clLime);
  EXPECT_EQ(B.Font().Size(), 12);
  EXPECT_EQ(B.Font().Height(), A.Font().Height());
  EXPECT_EQ(B.Font().Pitch(), TFontPitch::fpFixed);
  EXPECT_EQ(B.Font().PixelsPerInch(), 96);
  EXPECT_EQ(B.Font().Style(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline}));
  EXPECT_EQ(B.GradientStyle(), TGradientStyle::gsLinearV);
  // No gradient setter is called on B, so loading a style other than gsNone must itself leave a
  // picture behind.
  EXPECT_FALSE(B.GradientBitmap().Empty());
  EXPECT_EQ(B.Info(), "info");
  EXPECT_EQ(B.Pen().Color(), 0x0A0B0C);
  EXPECT_EQ(B.Pen().Mode(), TPenMode::pmXor);
  EXPECT_EQ(B.Pen().Style(), TPenStyle::psDashDot);
  EXPECT_EQ(B.Pen().Width(), 4);
  EXPECT_EQ(B.UserData().Items(), A.UserData().Items());
  EXPECT_TRUE(B.IsFlipHorz());
  EXPECT_FALSE(B.IsFlipVert());
  EXPECT_FALSE(B.Visible());
  EXPECT_TRUE(B.MultiInfo().Equals(A.MultiInfo()));
  EXPECT_EQ(B.MultiInfoAlignment(), TAlignment::taCenter);
  EXPECT_EQ(B.LogHeight(), 21);
  EXPECT_TRUE(B.LogUse());
  EXPECT_EQ(B.LogWidth(), 34);
  EXPECT_TRUE(B.Locked());
  // Apart from the brush colour and style, which the pattern overrode, writing the loaded
  // shape gives the same bytes.
  B.Brush().SetColor(A.Brush().Color());
  B.Brush().SetStyle(A.Brush().Style());
  // Comparing whole records also covers bytes that none of the getters above look at.
  EXPECT_EQ(Save(B), Bytes);
}

// The length field holds the full 300, but only 300 mod 256 = 44 characters follow it. Reader and
// writer must both apply this, or the fields after the string are read from the wrong place.
TEST_F(ShapeStreamTest, LongStringTravelsAsItsLowLengthByte) {
  TProbe A(&CAD);
  std::string Name(300, 'n');
  // Changing letters reveal a slice that starts at the wrong character, which 300 equal ones would
  // hide.
  for (size_t I = 0; I < Name.size(); ++I) Name[I] = char('a' + I % 26);
  A.SetName(Name);
  A.SetShapeId(0xAABBCCDD);
  const TBytes Bytes = Save(A);
  EXPECT_EQ(Int32At(Bytes, 0), 300);
  EXPECT_EQ(std::string(Bytes.begin() + 4, Bytes.begin() + 48), Name.substr(0, 44));
  // The shape id directly after the 4 length bytes and 44 characters proves that nothing else of
  // the name was written. The cast is needed because the value has its top bit set and reads as
  // negative.
  EXPECT_EQ(uint32_t(Int32At(Bytes, 48)), 0xAABBCCDDu);

  TProbe B(&CAD);
  EXPECT_EQ(Load(B, Bytes), int64_t(Bytes.size()));
  EXPECT_EQ(B.Name(), Name.substr(0, 44));
}

TEST_F(ShapeStreamTest, BrushWithoutPatternWritesZeroSizeAndItsColour) {
  TProbe A(&CAD);
  A.Brush().SetColor(0x00112233);
  A.Brush().SetStyle(TBrushStyle::bsFDiagonal);
  const TBytes Bytes = Save(A);
  // The first eight bytes are the 64-bit size of the pattern, zero when there is none. The colour
  // then takes four bytes at +8 and the style one byte at +12.
  EXPECT_EQ(TBytes(Bytes.begin() + kPatternOffset, Bytes.begin() + kPatternOffset + 8), TBytes(8, 0));
  EXPECT_EQ(Int32At(Bytes, kPatternOffset + 8), 0x00112233);
  EXPECT_EQ(Bytes[kPatternOffset + 12], uint8_t(TBrushStyle::bsFDiagonal));

  // A record without pattern takes away a pattern the shape had and applies colour and style.
  TProbe B(&CAD);
  // B gets a pattern before loading, so the null check below proves a removal and not just an
  // untouched default.
  TBitmap Old;
  Old.SetSize(1, 1);
  B.Brush().SetBitmap(&Old);
  Load(B, Bytes);
  EXPECT_EQ(B.Brush().Bitmap(), nullptr);
  EXPECT_EQ(B.Brush().Color(), 0x00112233);
  EXPECT_EQ(B.Brush().Style(), TBrushStyle::bsFDiagonal);
}

// A pattern in the record is its size and then that many bytes.
TBytes PatternField(const TBytes& Pattern) {
  TBytes Field(8, 0);
  // A fixed 64-bit type, because the field takes eight bytes whatever the width of size_t.
  const uint64_t Size = Pattern.size();
  std::memcpy(Field.data(), &Size, 8);
  Field.insert(Field.end(), Pattern.begin(), Pattern.end());
  return Field;
}

TEST_F(ShapeStreamTest, PatternBytesThatAreNoBitmapAreSkippedExactly) {
  // A header that claims 5000 x 6000 pixels with 6 bytes of rows: rejected before decoding.
  bmp::TBmpFile Huge;
  Huge.Width = 5000;
  Huge.Height = 6000;
  Huge.Pixels = TBytes(6, 0x80);
  // The first pattern fails at its very first bytes, the second one has a header but far too few
  // rows for it.
  const TBytes Patterns[] = {{'j', 'u', 'n', 'k', '!'}, bmp::Build(Huge)};
  for (const TBytes& Pattern : Patterns) {
    TProbe A(&CAD);
    A.Brush().SetColor(0x00112233);
    A.SetInfo("after");
    TBytes Bytes = Save(A);
    const TBytes Field = PatternField(Pattern);
    // The eight zero size bytes of the plain record give way to the new size and its bytes. For
    // the five bytes of junk the record grows by 5, and the colour and style follow after them.
    Splice(Bytes, kPatternOffset, 8, Field);

    TProbe B(&CAD);
    ASSERT_EQ(Load(B, Bytes), int64_t(Bytes.size()));
    EXPECT_EQ(B.Brush().Bitmap(), nullptr);
    // A pattern that cannot be used still counts as a pattern, so the colour in the record is not
    // applied.
    EXPECT_NE(B.Brush().Color(), 0x00112233);
    // The info text lies behind the pattern, so it reads correctly only if exactly the stated
    // number of bytes was skipped.
    EXPECT_EQ(B.Info(), "after");

    TMemoryStream S;
    S.WriteBuffer(Field.data(), int64_t(Field.size()));
    // Writing leaves the position at the end, so the stream has to be rewound before it is read.
    S.SetPosition(0);
    std::unique_ptr<TBitmap> Bitmap;
    // The same field read on its own reports failure by its result and does not throw.
    EXPECT_FALSE(TMyCAD::ReadBitmapFromStream(S, Bitmap));
  }
}

// AddItem refuses a second pair with the same key, so the duplicate can only be made by changing
// the saved bytes.
TEST_F(ShapeStreamTest, DuplicateUserDataKeyKeepsTheFirstPair) {
  TProbe A(&CAD);
  A.UserData().AddItem("k1", "first");
  A.UserData().AddItem("k2", "second");
  TBytes Bytes = Save(A);
  auto It = std::search(Bytes.begin(), Bytes.end(), std::begin("k2"), std::end("k2") - 1);
  ASSERT_NE(It, Bytes.end());
  // Turns the second key into "k1" without changing its length, which keeps the rest of the record
  // in place.
  It[1] = '1';

  TProbe B(&CAD);
  // The rejected pair must still be read in full, or the fields behind it would shift.
  ASSERT_EQ(Load(B, Bytes), int64_t(Bytes.size()));
  EXPECT_EQ(B.UserData().Items(), (TArrUserDataRecord{{"k1", "first"}}));
}

// Offset of the font height: after the font name, its character set and its colour.
size_t FontHeightOffset(const TBytes& Bytes, const std::string& FontName) {
  const auto It = std::search(Bytes.begin(), Bytes.end(), FontName.begin(), FontName.end());
  return size_t(It - Bytes.begin()) + FontName.size() + 5;
}

// A font keeps its size on paper whichever resolution reads it back, through any number
// of save and load cycles, also where height and size do not convert exactly.
TEST_F(ShapeStreamTest, FontComesBackAsWrittenWhateverTheReadersResolution) {
  struct TCase {
    const char* Name;
    int PixelsPerInch;
    // Chooses which setter receives Value: the size in points when true, the height in pixels when
    // false.
    bool BySize;
    int Value;
  };
  // The first case converts exactly, 12 * 120 / 72 = 20 pixels. The second does not, as 2 pixels
  // at 96 ppi are 1.5 points. The third has a positive height, which measures the whole cell.
  const TCase Cases[] = {
      {"12 points at 120 ppi", 120, true, 12},
      {"2 pixels at 96 ppi", 96, false, -2},
      {"cell height 17 at 72 ppi", 72, false, 17},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TProbe A(&CAD);
    A.Font().SetPixelsPerInch(C.PixelsPerInch);
    C.BySize ? A.Font().SetSize(C.Value) : A.Font().SetHeight(C.Value);
    TBytes Bytes = Save(A);
    for (int Cycle = 0; Cycle < 4; ++Cycle) {
      TProbe B(&CAD);
      // The reader starts at its own resolution, which differs from the one in the record in two
      // of the three cases.
      ASSERT_EQ(B.Font().PixelsPerInch(), 96);
      Load(B, Bytes);
      EXPECT_EQ(B.Font().Height(), A.Font().Height()) << "cycle " << Cycle;
      EXPECT_EQ(B.Font().Size(), A.Font().Size()) << "cycle " << Cycle;
      EXPECT_EQ(B.Font().PixelsPerInch(), C.PixelsPerInch);
      // The next cycle reads what this one wrote, so a rounding error in either direction would
      // add up and show.
      Bytes = Save(B);
    }
  }
}

// A writer whose size disagrees with its height meant the size.
TEST_F(ShapeStreamTest, FontSizeWinsOverADisagreeingHeight) {
  TProbe A(&CAD);
  A.Font().SetName("Mark");
  TBytes Bytes = Save(A);
  const size_t At = FontHeightOffset(Bytes, "Mark");
  // Little-endian, 0xFFFFFFF6. All three splices replace four bytes by four, so At stays valid.
  // The resolution is at +9 because one more byte lies between it and the size.
  Splice(Bytes, At, 4, {0xF6, 0xFF, 0xFF, 0xFF});  // height -10
  Splice(Bytes, At + 4, 4, {24, 0, 0, 0});
  Splice(Bytes, At + 9, 4, {144, 0, 0, 0});
  TProbe B(&CAD);
  Load(B, Bytes);
  EXPECT_EQ(B.Font().Size(), 24);
  // The height is worked out again from the size: 24 * 144 / 72 = 48, negative for a character
  // height. The -10 in the record is dropped.
  EXPECT_EQ(B.Font().Height(), -48);
  EXPECT_EQ(B.Font().PixelsPerInch(), 144);
}

TEST_F(ShapeStreamTest, FontOutsideWhatAFontCanBeRaisesReadError) {
  struct TCase {
    const char* Name;
    int32_t Height;
    int32_t Size;
    int32_t PixelsPerInch;
  };
  // The extremes test the arithmetic as well as the limits: INT32_MIN has no positive counterpart
  // in 32 bits, and a resolution of zero cannot be divided by. 24577 points at 96 ppi come to more
  // than 32769 pixels.
  const TCase Cases[] = {
      {"smallest size", -11, INT32_MIN, 96},
      {"largest size at 1 ppi", -11, INT32_MAX, 1},
      {"size beyond the largest height", -11, 24577, 96},
      {"smallest height", INT32_MIN, 8, 96},
      {"height beyond the largest", TFont::MaxHeight + 1, 8, 96},
      {"zero resolution", -11, 8, 0},
      {"negative resolution", -11, 8, -96},
  };
  TProbe A(&CAD);
  A.Font().SetName("Mark");
  const TBytes Plain = Save(A);
  const size_t At = FontHeightOffset(Plain, "Mark");
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TBytes Bytes = Plain;
    // The three values are overwritten in place in a fresh copy of the plain record, so no case
    // sees the changes of another.
    std::memcpy(&Bytes[At], &C.Height, 4);
    std::memcpy(&Bytes[At + 4], &C.Size, 4);
    std::memcpy(&Bytes[At + 9], &C.PixelsPerInch, 4);
    TProbe B(&CAD);
    EXPECT_THROW(Load(B, Bytes), EReadError);
  }
  // The largest font itself reads back.
  TProbe Largest(&CAD);
  Largest.Font().SetPixelsPerInch(1);
  Largest.Font().SetHeight(-TFont::MaxHeight);
  TProbe B(&CAD);
  Load(B, Save(Largest));
  EXPECT_EQ(B.Font().Height(), -TFont::MaxHeight);
  // At 1 ppi one pixel is 72 points, so the largest height gives a size 72 times as large, which
  // must still be accepted.
  EXPECT_EQ(B.Font().Size(), TFont::MaxHeight * 72);
}

using records::OldLayoutOf;
using records::OldRecord;
using records::TFloat;
using records::TOldLayout;

TEST_F(ShapeStreamTest, OlderLayoutsReadTheirOwnFields) {
  const TOldLayout Cases[] = {
      OldLayoutOf("XP.2"), OldLayoutOf("XP.5"), OldLayoutOf("XP.7"), OldLayoutOf("XP.8"), OldLayoutOf("XP.e"),
      // Versions compare exactly; an unknown one has only the fields common to all.
      OldLayoutOf("xp.8"),
  };
  for (const TOldLayout& L : Cases) {
    SCOPED_TRACE(L.Version);
    // The record carries no version that the test relies on; the control has to be told the layout
    // before Load.
    CAD.SetLoadVersion(L.Version);
    const TBytes Bytes = OldRecord(L);
    TProbe B(&CAD);
    ASSERT_EQ(Load(B, Bytes), int64_t(Bytes.size()));
    EXPECT_EQ(B.Name(), "Old");
    EXPECT_EQ(B.Index(), 2);
    ASSERT_EQ(B.PointCount(), 2);
    ASSERT_EQ(B.LinkPointCount(), 1);
    // A layout without coordinates still has the point counts, so the shape gets the right number
    // of points, each at the origin.
    if (L.Points == TFloat::None) {
      EXPECT_EQ(B.GetPoint(1), TMyPoint{});
      EXPECT_EQ(B.GetLinkPoint(0), TMyPoint{});
    } else {
      EXPECT_EQ(B.GetPoint(0), (TMyPoint{1.5f, 2.5f}));
      EXPECT_EQ(B.GetPoint(1), (TMyPoint{3.5f, -4.5f}));
      EXPECT_EQ(B.GetLinkPoint(0), (TMyPoint{9, 8}));
    }
    EXPECT_EQ(B.InfoPos(), (L.InfoPos == TFloat::None ? TMyPoint{} : TMyPoint{5, 6}));
    // A field the layout lacks leaves the value of a new shape, here 0.
    EXPECT_EQ(B.Tag(), L.TagAndAngle ? 42 : 0);
    EXPECT_EQ(B.Angle(), L.TagAndAngle ? 0.5f : 0.f);
    EXPECT_EQ(B.Brush().Color(), clRed);
    EXPECT_EQ(B.Brush().Style(), TBrushStyle::bsClear);
    EXPECT_EQ(B.Font().Size(), 10);
    EXPECT_EQ(B.Font().Style(), TFontStyles{TFontStyle::fsItalic});
    EXPECT_EQ(B.GradientStyle(), TGradientStyle::gsLinearV);
    EXPECT_EQ(B.Info(), "info");
    EXPECT_EQ(B.Pen().Style(), TPenStyle::psDot);
    EXPECT_EQ(B.Pen().Width(), 3);
    EXPECT_EQ(B.UserData().Count(), L.UserData ? 1 : 0);
    EXPECT_EQ(B.MultiInfo().Count(), L.MultiInfo ? 1 : 0);
    // Fields newer than the layout keep the shape's own values.
    EXPECT_TRUE(B.Visible());
    EXPECT_FALSE(B.Locked());
  }
}

// Tries every length from 0 to one byte short, so the end of a field is not mistaken for the end
// of the record.
TEST_F(ShapeStreamTest, TruncatedRecordRaisesReadError) {
  TProbe A(&CAD);
  Fill(A);
  const TBytes Bytes = Save(A);
  for (size_t Len = 0; Len < Bytes.size(); ++Len) {
    TProbe B(&CAD);
    EXPECT_THROW(Load(B, TBytes(Bytes.begin(), Bytes.begin() + long(Len))), EReadError) << "length " << Len;
  }
}

// Running out of memory would raise a different exception, so expecting EReadError also shows that
// an absurd count is refused before it is used as a size.
TEST_F(ShapeStreamTest, MalformedRecordRaisesReadErrorBeforeAllocating) {
  TProbe A(&CAD);
  // The shape has an empty name and empty lists, which fixes the offsets below: name length at 0,
  // member count at 20, connector count at 24 and point count at 28.
  const TBytes Plain = Save(A);
  // Each case replaces Length bytes at Offset of a plain record.
  struct TCase {
    const char* Name;
    const char* Version;
    size_t Offset;
    size_t Length;
    TBytes With;
  };
  // The counts are 2147483647, -1 and 1073741824. The third uses a layout without coordinates,
  // where missing point data cannot give the count away. The last case inserts a name of length 4
  // that starts with a digit, which SetName would refuse with another exception type.
  const TCase Cases[] = {
      {"huge member count", "XP.h", 20, 4, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"negative connector count", "XP.h", 24, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"huge point count without coordinates", "XP.2", 28, 4, {0x00, 0x00, 0x00, 0x40}},
      {"huge pattern size", "XP.h", kPatternOffset, 8, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"unknown brush style", "XP.h", kPatternOffset + 12, 1, {200}},
      {"invalid name", "XP.h", 0, 4, {4, 0, 0, 0, '1', 'a', 'b', 'c'}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TBytes Bytes = Plain;
    Splice(Bytes, C.Offset, C.Length, C.With);
    // Set for each case, so the older version of one case does not stay on for the next.
    CAD.SetLoadVersion(C.Version);
    TProbe B(&CAD);
    EXPECT_THROW(Load(B, Bytes), EReadError);
  }
}

}  // namespace
