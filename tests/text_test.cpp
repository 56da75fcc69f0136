/*
 * Checks text boxes mostly by comparing pictures: a shape paints itself on a white bitmap, and the
 * same strings are drawn on another at positions worked out by hand. Other tests look at the
 * wrapped lines, the corner order after flips, copying, and the bytes of saved records, both
 * current and older. The last fixture draws boxes with the mouse and lets the site answer for the
 * line editor. Sizes are measured with the font in use, so no expected position depends on a fixed
 * glyph width.
 */
#include "cad/shapes/Text.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/platform/Streams.h"
#include "mouse_driver.h"

namespace {

constexpr float kPi = 3.14159265f;

std::vector<std::string> LinesOf(const TStrings& S) { return S.Items(); }

// Renders on a white 300 x 200 bitmap.
QImage Render(const std::function<void(TCanvas&)>& Draw) {
  TBitmap B;
  B.SetPixelFormat(TPixelFormat::pf32bit);
  B.SetSize(300, 200);
  B.Canvas().Brush().SetColor(clWhite);
  B.Canvas().FillRect(Rect(0, 0, 300, 200));
  Draw(B.Canvas());
  // Flushed before the image is read, so that all drawing is in it. The copy outlives the local
  // bitmap.
  B.Canvas().Flush();
  return B.Image().copy();
}

// Counts each pixel that is not opaque white, so the faint edges of smoothed glyphs count as well.
int InkCount(const QImage& Image) {
  int N = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) N += Image.pixel(X, Y) != 0xFFFFFFFFu;
  return N;
}

class TextTest : public ::testing::Test {
 protected:
  // The font is set on the control before any box is made, so a test that wants another size
  // changes it before calling Box.
  TextTest() {
    C.Font().SetName("DejaVu Sans");
    C.Font().SetSize(12);
    C.Font().SetColor(clBlack);
  }
  // A text box drawn by two presses, P0 at the first.
  TMyText* Box(int X1, int Y1, int X2, int Y2, std::vector<std::string> Lines = {}) {
    TMyText* T = AddBox<TMyText>(C, X1, Y1, X2, Y2);
    for (const std::string& L : Lines) T->Lines().Add(L);
    return T;
  }
  TPoint Extent(TMyText& T, const std::string& S, double Angle = 0) {
    TPoint Size;
    // Measuring needs a canvas, so the text is measured inside a rendering whose picture is thrown
    // away.
    Render([&](TCanvas& Canvas) { T.ZoomedTextExtent(Canvas, S, T.Font(), Angle, C.Zoom(), Size); });
    return Size;
  }
  std::vector<std::string> Laid(TMyText& T) {
    std::vector<std::string> L;
    // The layout width is in screen pixels: the box's width before turning, times the zoom,
    // rounded.
    Render([&](TCanvas& Canvas) { L = T.LaidOutLines(Canvas, RoundToInt(T.UnrotatedWidth() * C.Zoom())); });
    return L;
  }

  TMyCAD C;
};

TEST_F(TextTest, LinesAreAlignedInTheBoxFromItsFirstCorner) {
  struct TCase {
    TAlignment H;
    TVAlignment V;
  };
  // Three pairs are enough to use each horizontal and each vertical alignment once.
  const TCase Cases[] = {{TAlignment::taLeftJustify, TVAlignment::vaTop},
                         {TAlignment::taCenter, TVAlignment::vaMiddle},
                         {TAlignment::taRightJustify, TVAlignment::vaBottom}};
  for (const TCase& K : Cases) {
    SCOPED_TRACE(int(K.H) * 10 + int(K.V));
    TMyText* T = Box(40, 30, 240, 130, {"Wide line", "i"});
    T->SetHAlignment(K.H);
    T->SetVAlignment(K.V);
    const QImage Painted = Render([&](TCanvas& Canvas) { T->Paint(Canvas); });
    // The same lines drawn one by one where the layout rules put them.
    const QImage Expected = Render([&](TCanvas& Canvas) {
      const int N = 2;
      int I = 0;
      for (const std::string& L : LinesOf(T->Lines())) {
        const TPoint S = Extent(*T, L);
        const long double X = K.H == TAlignment::taLeftJustify ? 40 : K.H == TAlignment::taCenter ? 40 + (200 - S.X) / 2.0L : 240 - S.X;
        const long double Y = K.V == TVAlignment::vaTop      ? 30 + I * S.Y
                              : K.V == TVAlignment::vaMiddle ? 30 + (100 - N * S.Y) / 2.0L + I * S.Y
                                                             : 130 - (N - I) * S.Y;
        T->ZoomedTextOut(Canvas, RoundToInt(X), RoundToInt(Y), L, T->Font(), 0, 1);
        ++I;
      }
    });
    // Without this, two blank pictures would pass as equal.
    EXPECT_GT(InkCount(Painted), 20);
    EXPECT_EQ(Expected, Painted);
  }
}

TEST_F(TextTest, ABoxDrawnBackwardsStartsItsTextAtTheFirstPress) {
  // The first press is at the bottom-right, and that corner serves as the text's origin. Left and
  // top alignment therefore start the line at (240, 130), not at (40, 30).
  TMyText* T = Box(240, 130, 40, 30, {"abc"});
  T->SetHAlignment(TAlignment::taLeftJustify);
  T->SetVAlignment(TVAlignment::vaTop);
  const QImage Painted = Render([&](TCanvas& Canvas) { T->Paint(Canvas); });
  const QImage Expected = Render([&](TCanvas& Canvas) { T->ZoomedTextOut(Canvas, 240, 130, "abc", T->Font(), 0, 1); });
  EXPECT_EQ(Expected, Painted);
}

TEST_F(TextTest, TextTurnsAndZoomsWithTheBox) {
  // The zoom is set before the box is added, and the box's corners are screen pixels: the corner
  // turned back below comes out at 60, not at 120.
  C.SetZoom(2);
  TMyText* T = Box(60, 60, 260, 140, {"Turned"});
  T->SetHAlignment(TAlignment::taLeftJustify);
  T->SetVAlignment(TVAlignment::vaTop);
  T->SetAngle(kPi / 6);
  const QImage Painted = Render([&](TCanvas& Canvas) { T->Paint(Canvas); });
  // The first corner turned back about the centre is the frame's top-left; the line starts
  // there and is turned forward with the box.
  const TMyPoint S = T->GetScreenCenter();
  TMyPoint O, At;
  RotatePoint(T->GetScreenPoint(0), S, O, -T->Angle());
  EXPECT_NEAR(60, O.X, 0.01);
  RotatePoint(O, S, At, T->Angle());
  // The angle and the zoom of 2 are passed on, as the glyphs themselves turn and grow, not only
  // their starting point.
  const QImage Expected = Render(
      [&](TCanvas& Canvas) { T->ZoomedTextOut(Canvas, RoundToInt(At.X), RoundToInt(At.Y), "Turned", T->Font(), T->Angle(), 2); });
  EXPECT_GT(InkCount(Painted), 50);
  EXPECT_EQ(Expected, Painted);
}

TEST_F(TextTest, WithoutLinesInfoStandsCentredWhateverTheAlignment) {
  TMyText* T = Box(40, 30, 240, 130);
  T->SetInfo("abc");
  // Left, bottom and wrapping are all set to show that none of them moves the Info text: it is
  // still centred both ways.
  T->SetHAlignment(TAlignment::taLeftJustify);
  T->SetVAlignment(TVAlignment::vaBottom);
  T->SetWordWrap(true);
  const TPoint S = Extent(*T, "abc");
  const QImage Expected = Render([&](TCanvas& Canvas) {
    T->ZoomedTextOut(Canvas, RoundToInt(40 + (200 - S.X) / 2.0L), RoundToInt(30 + (100 - S.Y) / 2.0L), "abc", T->Font(), 0, 1);
  });
  EXPECT_EQ(Expected, Render([&](TCanvas& Canvas) { T->Paint(Canvas); }));
  std::string Text;
  T->GetInfoText(Text);
  EXPECT_EQ("abc", Text) << "a text box measures nothing";
}

TEST_F(TextTest, WordWrapBreaksBetweenCharactersAtTheBoxWidth) {
  TMyText* T = Box(0, 0, 200, 100, {"one two three four five six seven", "short"});
  EXPECT_EQ(2u, Laid(*T).size()) << "without WordWrap nothing breaks";
  T->SetWordWrap(true);
  const std::vector<std::string> Wrapped = Laid(*T);
  // Stops here if nothing was wrapped, as the loop below needs several pieces.
  ASSERT_GT(Wrapped.size(), 2u);
  std::string Joined;
  // The last entry is "short", so the loop covers just the pieces of the long line. The inner
  // check also skips that line's final piece, which has no next piece to borrow a character from.
  // Taking one byte with substr is enough because this text is plain ASCII.
  for (size_t I = 0; I + 1 < Wrapped.size(); ++I) {
    EXPECT_LE(Extent(*T, Wrapped[I]).X, 200) << Wrapped[I];
    if (I + 2 < Wrapped.size()) {
      EXPECT_GT(Extent(*T, Wrapped[I] + Wrapped[I + 1].substr(0, 1)).X, 200) << "each piece is as long as fits";
    }
    Joined += Wrapped[I];
  }
  // Joining the pieces gives the line back unchanged, so a break drops no spaces.
  EXPECT_EQ("one two three four five six seven", Joined);
  EXPECT_EQ("short", Wrapped.back());
  EXPECT_EQ(2u, T->Lines().Count()) << "the lines themselves stay";

  // A line exactly as wide as the box stays whole.
  const int W = Extent(*T, "exact").X;
  TMyText* Exact = Box(0, 0, W, 50, {"exact"});
  Exact->SetWordWrap(true);
  EXPECT_EQ(std::vector<std::string>{"exact"}, Laid(*Exact));
}

TEST_F(TextTest, ABoxNarrowerThanACharacterAlternatesEmptyLinesAndCharacters) {
  // Multi-byte characters are never split.
  TMyText* T = Box(0, 0, 2, 50, {"aé€"});
  T->SetWordWrap(true);
  EXPECT_EQ((std::vector<std::string>{"", "a", "", "é", "", "€"}), Laid(*T));
}

TEST_F(TextTest, OutlinedTextStrokesTheGlyphs) {
  // Large glyphs have an inside much wider than their outline, so stroking them leaves clearly
  // less ink than filling them.
  C.Font().SetSize(40);
  TMyText* T = Box(10, 10, 290, 190, {"HOH"});
  const int Solid = InkCount(Render([&](TCanvas& Canvas) { T->Paint(Canvas); }));
  T->SetIsSolid(false);
  const QImage Outlined = Render([&](TCanvas& Canvas) { T->Paint(Canvas); });
  EXPECT_GT(InkCount(Outlined), 100);
  EXPECT_LT(InkCount(Outlined), Solid);
}

TEST_F(TextTest, TheBoxIsDrawnOnlyWithIsBorder) {
  C.Pen().SetColor(clRed);
  TMyText* T = Box(40, 30, 240, 130, {"x"});
  // (140, 30) is the middle of the top edge, where a border would run and the small text does not
  // reach.
  EXPECT_EQ(0xFFFFFFFFu, Render([&](TCanvas& Canvas) { T->Paint(Canvas); }).pixel(140, 30));
  T->SetIsBorder(true);
  EXPECT_EQ(0xFFFF0000u, Render([&](TCanvas& Canvas) { T->Paint(Canvas); }).pixel(140, 30));
}

TEST_F(TextTest, FlipsRenumberTheCornersSoTheTextIsNeverMirrored) {
  TMyText* T = Box(0, 0, 100, 50);
  T->FlipHorz();
  EXPECT_EQ(0, T->Angle());
  // A mirrored box would have its first corner at the right. Here the corners still run from the
  // top-left, the order that text is laid out in.
  EXPECT_EQ((std::vector<TPoint>{Point(0, 0), Point(100, 0), Point(100, 50), Point(0, 50)}), Corners(*T));
  T->FlipVert();
  EXPECT_EQ((std::vector<TPoint>{Point(0, 0), Point(100, 0), Point(100, 50), Point(0, 50)}), Corners(*T));

  TMyText* Turned = Box(0, 0, 100, 50);
  Turned->SetAngle(0.5f);
  Turned->FlipHorz();
  // Mirroring turns 0.5 into -0.5, which is kept as a positive angle: 2 * pi - 0.5, about 5.783.
  // The atan2 below reports the same direction as -0.5.
  EXPECT_NEAR(2 * kPi - 0.5f, Turned->Angle(), 1e-5);
  // The first edge runs along the new angle: the frame is upright again.
  const TMyPoint P0 = Turned->GetPoint(0), P1 = Turned->GetPoint(1);
  EXPECT_NEAR(std::atan2(P1.Y - P0.Y, P1.X - P0.X), -0.5, 1e-4);
}

TEST_F(TextTest, AssignCopiesTheTextProperties) {
  TMyText* T = Box(0, 0, 100, 50, {"a", "b"});
  T->SetWordWrap(true);
  T->SetIsBorder(true);
  // The values set here should differ from those of a new text box, or a property left out of
  // Assign could go unnoticed.
  T->SetIsSolid(false);
  T->SetHAlignment(TAlignment::taRightJustify);
  T->SetVAlignment(TVAlignment::vaTop);
  TMyText Copy(&C);
  Copy.Assign(*T);
  EXPECT_TRUE(Copy.WordWrap());
  EXPECT_TRUE(Copy.IsBorder());
  EXPECT_FALSE(Copy.IsSolid());
  EXPECT_EQ(TAlignment::taRightJustify, Copy.HAlignment());
  EXPECT_EQ(TVAlignment::vaTop, Copy.VAlignment());
  EXPECT_EQ(LinesOf(T->Lines()), LinesOf(Copy.Lines()));
  // Assigning from another kind of shape is allowed and leaves the text properties as the earlier
  // Assign set them.
  Copy.Assign(*AddBox(C, 0, 0, 5, 5));
  EXPECT_TRUE(Copy.WordWrap()) << "a rectangle brings no text properties";
}

TEST_F(TextTest, RecordKeepsEveryLineWholeAndOldLayoutsEndAfterTheFlags) {
  // The lengths sit around the limit of 255 bytes a piece: empty, 11 bytes with multi-byte
  // characters, exactly 255, and 302, which is stored as 255 + 47.
  TMyText* T = Box(0, 0, 100, 50, {"", "Grüße ✓", std::string(255, 'x'), std::string(300, 'y') + "é"});
  T->SetIsSolid(false);
  T->SetWordWrap(true);
  T->SetHAlignment(TAlignment::taLeftJustify);
  TMemoryStream S;
  T->SaveToStream(S);
  const int64_t Size = S.Size();

  S.SetPosition(0);
  TMyText Back(&C);
  Back.LoadFromStream(S);
  // Reading must stop exactly at the record's end, or whatever follows in a stream would be read
  // from the wrong place.
  EXPECT_EQ(Size, S.Position());
  EXPECT_FALSE(Back.IsSolid());
  EXPECT_TRUE(Back.WordWrap());
  EXPECT_EQ(TAlignment::taLeftJustify, Back.HAlignment());
  ASSERT_EQ(5, Back.Lines().Count()) << "the long line comes back in two pieces";
  EXPECT_EQ("Grüße ✓", Back.Lines()[1]);
  EXPECT_EQ(std::string(255, 'x'), Back.Lines()[2]);
  EXPECT_EQ(std::string(300, 'y') + "é", Back.Lines()[3] + Back.Lines()[4]);

  // An "XP.9" record: the base record without its last 15 bytes (label lines, cell size,
  // lock), and the text fields end after the two flags.
  const std::vector<uint8_t> Bytes = S.Bytes();
  // Two flags, a 4-byte count, five pieces each with a 4-byte length before its bytes, and three
  // closing bytes: 2 + 4 + (20 + 568) + 3 = 597. A change to the record's layout must be followed
  // here.
  const size_t TextFields = 2 + 4 + (4 * 5 + 0 + 11 + 255 + 255 + 47) + 3;
  const size_t BaseEnd = Bytes.size() - TextFields;
  std::vector<uint8_t> Old(Bytes.begin(), Bytes.begin() + long(BaseEnd - 15));
  // The text fields are appended whole although the old layout has only the flags, so the bytes
  // left over show where the reader stopped: 597 - 2 = 595.
  Old.insert(Old.end(), Bytes.begin() + long(BaseEnd), Bytes.end());
  TMemoryStream OldStream;
  OldStream.WriteBuffer(Old.data(), int64_t(Old.size()));
  OldStream.SetPosition(0);
  // The version is set on the control, and the shape's reader takes its layout from there, so this
  // must come before LoadFromStream.
  C.SetLoadVersion("XP.9");
  TMyText Older(&C);
  Older.LoadFromStream(OldStream);
  EXPECT_FALSE(Older.IsSolid());
  EXPECT_EQ(0, Older.Lines().Count());
  EXPECT_EQ(TAlignment::taCenter, Older.HAlignment());
  EXPECT_EQ(int64_t(TextFields - 2), OldStream.Remaining());
}

TEST_F(TextTest, DamagedRecordsRaiseTheReadError) {
  TMyText* T = Box(0, 0, 100, 50, {"ab"});
  TMemoryStream S;
  T->SaveToStream(S);
  const std::vector<uint8_t> Bytes = S.Bytes();
  // With the single line "ab" the text fields take 2 + 4 + (4 + 2) + 3 = 15 bytes. The cuts keep
  // from 1 to 14 of them, so each one falls inside the text fields and the base record stays
  // whole.
  for (size_t Len = Bytes.size() - 14; Len < Bytes.size(); ++Len) {
    TMemoryStream Part;
    Part.WriteBuffer(Bytes.data(), int64_t(Len));
    Part.SetPosition(0);
    TMyText Back(&C);
    EXPECT_THROW(Back.LoadFromStream(Part), EReadError) << Len;
    EXPECT_EQ(0, Back.Lines().Count()) << "nothing half-read is kept";
  }
  std::vector<uint8_t> BadAlignment = Bytes;
  // The third byte from the end holds an alignment, and 7 is outside its range. The record has its
  // full length, so only a check of the value can raise the error.
  BadAlignment[Bytes.size() - 3] = 7;
  TMemoryStream Bad;
  Bad.WriteBuffer(BadAlignment.data(), int64_t(BadAlignment.size()));
  Bad.SetPosition(0);
  TMyText Back(&C);
  EXPECT_THROW(Back.LoadFromStream(Bad), EReadError);
}

class TextToolTest : public MouseTest {};

TEST_F(TextToolTest, DrawingATextBoxAsksTheEditorForItsLines) {
  Site().EditorLines = {"Hello", "Wörld ✓"};
  // Logging the line count at this moment shows that the editor has already filled the box when
  // the shape is announced.
  C.OnShapeAdded = [this](TMyShape*& S, int) {
    Log.push_back("added with " + std::to_string(static_cast<TMyText*>(S)->Lines().Count()) + " lines");
  };
  C.SetShapeTool(TDrawTool::SpText);
  Click(200, 150);
  Move(150, 100);
  Click(100, 50);
  ASSERT_EQ(1, C.ShapeCount());
  auto* T = dynamic_cast<TMyText*>(C.ShapeByIndex(0));
  ASSERT_NE(nullptr, T);
  EXPECT_EQ((std::vector<std::string>{"Hello", "Wörld ✓"}), LinesOf(T->Lines()));
  EXPECT_EQ((std::vector<TPoint>{Point(100, 50), Point(200, 50), Point(200, 150), Point(100, 150)}), Corners(*T))
      << "laid out from the top-left whichever way the box was drawn";
  EXPECT_EQ(std::vector<std::string>{"added with 2 lines"}, Log);
  EXPECT_EQ("ACT_ADD", C.History().back().Action);
  // The history keeps its own copy of the shape, which must have been taken after the editor's
  // lines went in.
  EXPECT_EQ(2, static_cast<TMyText*>(C.History().back().Snapshot.get())->Lines().Count());

  // EditorLines still holds two lines, so an empty box shows that they were ignored. The box
  // itself is added all the same, as shape 1.
  Site().EditorAccepts = false;
  C.SetShapeTool(TDrawTool::SpText);
  Click(10, 10);
  Click(60, 40);
  auto* Cancelled = dynamic_cast<TMyText*>(C.ShapeByIndex(1));
  ASSERT_NE(nullptr, Cancelled);
  EXPECT_EQ(0, Cancelled->Lines().Count()) << "a cancelled editor leaves the box empty";
}

}  // namespace
