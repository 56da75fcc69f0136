/*
 * Checks the platform layer's value types and small services against fixed expected values.
 * Graphic objects are built fresh in each test and watched through OnChange counters, so the
 * expected count tells which setter calls took effect. Objects are compared with SameAs for equal
 * values and with SharesDataWith for a common block behind them. The message record, the message
 * handler and the cursor table live outside the tests and outlast them, so the message test clears
 * the record at both ends and takes its handler out again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/platform/Callback.h"
#include "cad/platform/Controls.h"
#include "cad/platform/Dialogs.h"
#include "cad/platform/Graphics.h"
#include "cad/platform/Strings.h"
#include "cad/platform/Types.h"

namespace {

TEST(PlatformTypes, ColorToRGBResolvesSystemColoursAndPassesPlainOnes) {
  // Plain colours come back as they are, and so does clNone. A system colour with index 200
  // resolves to black instead of passing through.
  const std::vector<std::pair<TColor, TColor>> Cases = {
      {clBtnFace, RGB(240, 240, 240)}, {clWindow, clWhite},         {clWindowText, clBlack},
      {clHighlight, RGB(0, 120, 215)}, {clHighlightText, clWhite},  {clInfoBk, RGB(255, 255, 225)},
      {clRed, clRed},                  {RGB(1, 2, 3), RGB(1, 2, 3)}, {clNone, clNone},
      {clSystemColor | 200, clBlack}};
  for (const auto& [In, Out] : Cases) EXPECT_EQ(ColorToRGB(In), Out) << std::hex << In;
}

TEST(PlatformTypes, RectanglesExcludeTheirRightAndBottomEdges) {
  const TRect R = Rect(0, 0, 10, 10);
  EXPECT_TRUE(PtInRect(R, Point(9, 9)));
  EXPECT_FALSE(PtInRect(R, Point(10, 5)));
  EXPECT_FALSE(PtInRect(R, Point(5, 10)));
  // Zero width is enough to be empty, although this rectangle is 4 high.
  EXPECT_TRUE(IsRectEmpty(Rect(5, 5, 5, 9)));
  TRect I;
  // The overlap takes the larger left and top and the smaller right and bottom: max(0, 5), max(0,
  // -5), min(10, 20), min(10, 3).
  EXPECT_TRUE(IntersectRect(I, R, Rect(5, -5, 20, 3)));
  EXPECT_EQ(I, Rect(5, 0, 10, 3));
  // Touching at x = 10 is no overlap, because R stops at 9. The result must be reset to zeros, not
  // left at the earlier (5, 0, 10, 3).
  EXPECT_FALSE(IntersectRect(I, R, Rect(10, 0, 20, 10)));
  EXPECT_EQ(I, TRect{});
}

TEST(PlatformTypes, InflateAndOffsetRefuseToOverflow) {
  TRect R = Rect(0, 0, 10, 10);
  // A negative amount shrinks: x runs from 0 - 2 to 10 + 2, y from 0 + 1 to 10 - 1.
  EXPECT_TRUE(InflateRect(R, 2, -1));
  EXPECT_EQ(R, Rect(-2, 1, 12, 9));
  EXPECT_TRUE(OffsetRect(R, 3, 4));
  EXPECT_EQ(R, Rect(1, 5, 15, 13));
  // The right edge is one short of INT_MAX, so adding 5 or 2 would overflow. A refused call must
  // leave all four edges alone, not just the one that cannot move.
  TRect Edge = Rect(0, 0, INT_MAX - 1, 10);
  EXPECT_FALSE(InflateRect(Edge, 5, 5));
  EXPECT_FALSE(OffsetRect(Edge, 2, 0));
  EXPECT_EQ(Edge, Rect(0, 0, INT_MAX - 1, 10));
}

TEST(PlatformTypes, FontSizeAndHeightAreOneValue) {
  TFont F;
  EXPECT_EQ(F.Name(), "DejaVu Sans");
  EXPECT_EQ(F.Size(), 8);
  EXPECT_EQ(F.Height(), -11);  // 8 points at 96 pixels per inch, rounded
  EXPECT_EQ(F.Color(), clWindowText);
  EXPECT_EQ(F.Charset(), DEFAULT_CHARSET);
  // The height is minus size * resolution / 72, here 12 * 96 / 72 = 16. The way back turns 20
  // pixels into 20 * 72 / 96 = 15 points.
  F.SetSize(12);
  EXPECT_EQ(F.Height(), -16);
  F.SetHeight(-20);
  EXPECT_EQ(F.Size(), 15);
  // A new resolution keeps the pixel height and lets the points follow: 20 * 72 / 144 = 10.
  F.SetPixelsPerInch(144);
  EXPECT_EQ(F.Height(), -20);
  EXPECT_EQ(F.Size(), 10);
}

// Extreme values clamp to the largest font instead of overflowing on the way.
TEST(PlatformTypes, FontSizeAndHeightStayWithinTheFontRange) {
  struct TCase {
    const char* Name;
    int PixelsPerInch;
    bool BySize;
    int Value;
    int Height;
  };
  // Size and height have opposite signs, so the smallest size ends at the positive height limit
  // and the largest at the negative one. INT_MAX points at 1 pixel per inch are still about 29.8
  // million pixels, far past the limit.
  const TCase Cases[] = {
      {"smallest size", 96, true, INT_MIN, TFont::MaxHeight},
      {"largest size at 1 ppi", 1, true, INT_MAX, -TFont::MaxHeight},
      {"smallest height", 1, false, INT_MIN, -TFont::MaxHeight},
      {"largest height", 96, false, INT_MAX, TFont::MaxHeight},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFont F;
    F.SetPixelsPerInch(C.PixelsPerInch);
    C.BySize ? F.SetSize(C.Value) : F.SetHeight(C.Value);
    EXPECT_EQ(F.Height(), C.Height);
    EXPECT_EQ(F.Size(), -C.Height * 72 / C.PixelsPerInch);
  }
  TFont F;
  TLogFont L = F.LogFont();
  // INT_MIN has no positive counterpart in an int, so turning its sign before clamping would
  // overflow.
  L.Height = INT_MIN;
  F.SetLogFont(L);
  EXPECT_EQ(F.Height(), -TFont::MaxHeight);
  EXPECT_EQ(F.LogFont().Height, -TFont::MaxHeight);
  EXPECT_EQ(F.Size(), 24575);  // 32767 pixels at 96 pixels per inch
}

TEST(PlatformTypes, FontChangesFireOnceEachAndAssignOnce) {
  TFont F;
  int Changes = 0;
  F.OnChange = [&] { ++Changes; };
  F.SetSize(8);  // no change
  F.SetColor(clRed);
  F.SetStyle({TFontStyle::fsBold});
  F.SetStyle({TFontStyle::fsBold});
  // The colour and the first bold count. Size 8 is already the default and the second bold is a
  // repeat.
  EXPECT_EQ(Changes, 2);
  TFont Other;
  Other.SetName("DejaVu Serif");
  Other.SetHeight(-30);
  Other.SetStyle({TFontStyle::fsItalic, TFontStyle::fsUnderline});
  // Name, height, style and colour all differ here, yet the assignment must report once.
  F.Assign(Other);
  EXPECT_EQ(Changes, 3);
  EXPECT_TRUE(F.SameAs(Other));
  F.Assign(Other);
  EXPECT_EQ(Changes, 3);
  EXPECT_TRUE(F.LogFont().Italic);
  // The weight is back at 400 because Assign replaces the style set; bold is not merged with
  // italic and underline.
  EXPECT_EQ(F.LogFont().Weight, 400);
}

TEST(PlatformTypes, LogFontLastsUntilALogicalPropertyChanges) {
  TFont F;
  TLogFont L = F.LogFont();
  L.Escapement = 450;
  L.Height = -25;
  F.SetLogFont(L);
  EXPECT_EQ(F.Height(), -25);
  F.SetColor(clBlue);  // colour is not part of the logical font
  EXPECT_EQ(F.LogFont().Escapement, 450);
  // Setting the size drops the installed font: the escapement returns to 0 and the height becomes
  // 10 * 96 / 72 = 13.3, rounded to 13.
  F.SetSize(10);
  EXPECT_EQ(F.LogFont().Escapement, 0);
  EXPECT_EQ(F.LogFont().Height, -13);
}

TEST(PlatformTypes, PenAndBrushNotifyEffectiveChangesOnly) {
  TPen P;
  int PenChanges = 0;
  P.OnChange = [&] { ++PenChanges; };
  P.SetWidth(-3);
  P.SetWidth(1);
  P.SetMode(TPenMode::pmXor);
  TPen Q;
  P.Assign(Q);
  P.Assign(Q);
  // SetMode and the first Assign make up the 2, so neither width call may count: -3 must have no
  // effect on a default pen, nor 1 after it.
  EXPECT_EQ(PenChanges, 2);
  EXPECT_EQ(P.Mode(), TPenMode::pmCopy);

  TBrush B;
  int BrushChanges = 0;
  B.OnChange = [&] { ++BrushChanges; };
  TBitmap Pattern;
  Pattern.SetSize(2, 2);
  B.SetBitmap(&Pattern);
  Pattern.SetPixel(0, 0, clRed);
  EXPECT_EQ(B.Bitmap()->Pixel(0, 0), clWhite) << "the brush keeps its own copy";
  TBrush C;
  C.Assign(B);
  EXPECT_TRUE(C.SameAs(B));
  // Equal patterns still sit in separate bitmaps, so painting into one brush's pattern cannot
  // alter the other.
  EXPECT_NE(C.Bitmap(), B.Bitmap());
  B.SetBitmap(nullptr);
  B.SetBitmap(nullptr);
  EXPECT_EQ(BrushChanges, 2);
}

// Pens, brushes and fonts of equal values share one block of values; a change takes
// another block and never shows through a sharer.
TEST(PlatformTypes, EqualPensShareTheirValuesUntilOneChanges) {
  TPen A, B;
  EXPECT_TRUE(A.SharesDataWith(B)) << "default pens";
  A.SetColor(clRed);
  A.SetWidth(3);
  B.SetWidth(3);
  B.SetColor(clRed);
  EXPECT_TRUE(A.SharesDataWith(B)) << "equal values reached in another order";
  int ChangesA = 0, ChangesB = 0;
  A.OnChange = [&] { ++ChangesA; };
  B.OnChange = [&] { ++ChangesB; };
  A.SetStyle(TPenStyle::psDash);
  EXPECT_FALSE(A.SharesDataWith(B));
  EXPECT_EQ(B.Style(), TPenStyle::psSolid);
  EXPECT_EQ(B.Color(), clRed);
  EXPECT_EQ(ChangesA, 1);
  EXPECT_EQ(ChangesB, 0);
  B.Assign(A);
  EXPECT_TRUE(A.SharesDataWith(B));
  EXPECT_EQ(ChangesB, 1);
  // This time the sharing came from Assign, not from equal setter calls, and a write must still
  // separate the pens.
  A.SetMode(TPenMode::pmXor);
  EXPECT_EQ(B.Mode(), TPenMode::pmCopy);
}

TEST(PlatformTypes, EqualBrushesShareColourAndStyleButNeverAPattern) {
  TBrush A, B;
  A.SetColor(clBlue);
  B.SetColor(clBlue);
  EXPECT_TRUE(A.SharesDataWith(B));
  int ChangesB = 0;
  B.OnChange = [&] { ++ChangesB; };
  A.SetStyle(TBrushStyle::bsClear);
  EXPECT_EQ(B.Style(), TBrushStyle::bsSolid);
  EXPECT_EQ(ChangesB, 0);
  TBitmap Pattern;
  Pattern.SetSize(2, 2);
  A.SetBitmap(&Pattern);
  B.Assign(A);
  EXPECT_EQ(ChangesB, 1);
  // The shared block leaves the pattern out, so sharing holds while each brush has a bitmap of its
  // own.
  EXPECT_TRUE(A.SharesDataWith(B));
  ASSERT_NE(B.Bitmap(), nullptr);
  B.Bitmap()->SetPixel(0, 0, clRed);
  EXPECT_EQ(A.Bitmap()->Pixel(0, 0), clWhite);
}

TEST(PlatformTypes, EqualFontsShareTheirValuesUntilOneChanges) {
  TFont A, B;
  EXPECT_TRUE(A.SharesDataWith(B)) << "default fonts";
  A.SetName("DejaVu Serif");
  A.SetStyle({TFontStyle::fsBold});
  B.SetStyle({TFontStyle::fsBold});
  B.SetName("DejaVu Serif");
  EXPECT_TRUE(A.SharesDataWith(B));
  int ChangesA = 0, ChangesB = 0;
  A.OnChange = [&] { ++ChangesA; };
  B.OnChange = [&] { ++ChangesB; };
  TLogFont Turned = A.LogFont();
  Turned.Escapement = 900;
  A.SetLogFont(Turned);
  EXPECT_EQ(ChangesA, 1);
  EXPECT_EQ(ChangesB, 0);
  EXPECT_EQ(B.LogFont().Escapement, 0);
  B.SetLogFont(Turned);
  EXPECT_TRUE(A.SharesDataWith(B));
  // A leaves the shared block and loses its turned font; B must keep both its 8 points and its
  // escapement.
  A.SetSize(20);
  EXPECT_EQ(B.Size(), 8);
  EXPECT_EQ(B.LogFont().Escapement, 900);
  B.SetSize(20);
  EXPECT_TRUE(A.SharesDataWith(B)) << "both dropped the installed font for the same size";
  EXPECT_EQ(ChangesB, 2);

  TFont Printer;
  Printer.SetPixelsPerInch(600);
  int PrinterChanges = 0;
  Printer.OnChange = [&] { ++PrinterChanges; };
  // Assign carries the point size over, not the pixel height: 20 points are about 167 pixels at
  // 600 per inch but 27 at 96.
  Printer.Assign(B);
  EXPECT_FALSE(Printer.SharesDataWith(B)) << "another resolution is another value";
  EXPECT_EQ(Printer.Size(), B.Size());
  EXPECT_EQ(Printer.PixelsPerInch(), 600);
  EXPECT_EQ(PrinterChanges, 1);
  EXPECT_EQ(B.PixelsPerInch(), 96);
}

// Small callables are kept in place and larger ones on the heap; both must copy, move and
// free what they hold exactly once.
TEST(PlatformTypes, CallbacksHoldSmallAndLargeCallablesAlike) {
  int Calls = 0;
  auto Count = std::make_shared<int>(0);
  TCallback<int(int)> Small = [&Calls](int X) { return Calls += X; };
  // Capturing the shared_ptr by value lets its use count show how many holders are alive.
  TCallback<int(int)> Large = [Count, &Calls](int X) { return *Count += X + Calls; };
  EXPECT_EQ(2, Small(2));
  // Small has set Calls to 2, so Large gives 0 + 3 + 2 = 5.
  EXPECT_EQ(5, Large(3));
  TCallback<int(int)> SmallCopy = Small, LargeCopy = Large;
  EXPECT_EQ(3, Count.use_count()) << "a copy holds a copy of the captures";
  TCallback<int(int)> Moved = std::move(LargeCopy);
  EXPECT_FALSE(LargeCopy);
  EXPECT_EQ(3, Count.use_count());
  EXPECT_EQ(3, SmallCopy(1));
  // Calls is now 3 and Count 5, both reached by the copies too: 5 + 5 + 3 = 13.
  EXPECT_EQ(13, Moved(5));
  Large = Small;
  Moved = nullptr;
  EXPECT_EQ(1, Count.use_count()) << "replaced and emptied holders free their captures";
  EXPECT_EQ(4, Large(1));
  TCallback<void()> Empty;
  EXPECT_FALSE(Empty);
  EXPECT_THROW(Empty(), std::bad_function_call);
}

TEST(PlatformTypes, StringsJoinAndSplitLines) {
  struct Case {
    std::string Text;
    std::vector<std::string> Lines;
    std::string Joined;
  };
  // A newline ends a line and does not open another, so "a\nb\n" is two lines and "\n" is one
  // empty line. Text() ends each line with a plain newline, which is why "a" comes back longer and
  // "\r\n" is not kept.
  const std::vector<Case> Cases = {
      {"", {}, ""},
      {"a", {"a"}, "a\n"},
      {"a\nb\n", {"a", "b"}, "a\nb\n"},
      {"a\r\n\r\nb", {"a", "", "b"}, "a\n\nb\n"},
      {"\n", {""}, "\n"},
  };
  for (const Case& C : Cases) {
    TStringList L;
    L.SetText(C.Text);
    EXPECT_EQ(L.Items(), C.Lines) << C.Text;
    EXPECT_EQ(L.Text(), C.Joined) << C.Text;
  }
}

TEST(PlatformTypes, StringsNotifyEveryChange) {
  TStringList L;
  int Changes = 0;
  L.OnChange = [&] { ++Changes; };
  EXPECT_EQ(L.Add("one"), 0);
  L.Insert(0, "zero");
  L.SetStrings(1, "uno");
  L.SetStrings(1, "uno");
  EXPECT_EQ(L.IndexOf("uno"), 1);
  EXPECT_EQ(L.IndexOf("two"), -1);
  L.Delete(0);
  // One line is left here, so index 5 is out of range; the failed call must not notify.
  EXPECT_THROW(L.Delete(5), std::out_of_range);
  TStringList Other;
  Other.SetText("x\ny");
  L.Assign(Other);
  L.Assign(Other);
  L.Clear();
  L.Clear();
  // Add, Insert, the first SetStrings, the valid Delete, the first Assign and the first Clear make
  // 6; the repeats change nothing.
  EXPECT_EQ(Changes, 6);
}

TEST(PlatformTypes, MessagesGoToTheHandlerOrAreRecorded) {
  ClearRecordedMessages();
  ShowMessage("first");
  std::vector<std::string> Shown;
  const TMessageHandler Previous = SetMessageHandler([&](const std::string& M) { Shown.push_back(M); });
  EXPECT_FALSE(Previous);
  ShowMessage("second");
  // The handler refers to the local Shown, so it must be gone before the test ends. Without a
  // handler messages are recorded again.
  SetMessageHandler(nullptr);
  ShowMessage("third");
  EXPECT_EQ(Shown, std::vector<std::string>{"second"});
  EXPECT_EQ(RecordedMessages(), (std::vector<std::string>{"first", "third"}));
  ClearRecordedMessages();
}

TEST(PlatformTypes, LabelTellsItsWatchersWhenItGoes) {
  int A = 0, B = 0;
  TLabel* Seen = nullptr;
  auto Label = std::make_unique<TLabel>();
  // Kept because the pointer is empty after reset(); it is compared later but not dereferenced.
  TLabel* const Address = Label.get();
  Label->FreeNotification(&A, [&](TLabel* L) { ++A; Seen = L; });
  Label->FreeNotification(&A, [&](TLabel* L) { A += 10; Seen = L; });  // replaces, does not add
  Label->FreeNotification(&B, [&](TLabel*) { ++B; });
  Label->RemoveFreeNotification(&B);
  Label->SetCaption("value");
  EXPECT_EQ(Label->Caption(), "value");
  Label.reset();
  // 10 shows that the second registration under the same key took the first one's place; both
  // running would give 11.
  EXPECT_EQ(A, 10);
  EXPECT_EQ(B, 0);
  EXPECT_EQ(Seen, Address);
}

TEST(PlatformTypes, ScreenCursorTableHoldsPositiveSlots) {
  TCursorImage Image;
  Image.Pixels.assign(32 * 32, clNone);
  Image.HotX = 5;
  Screen().SetCursor(99, Image);
  // Storing under crCross has no effect: it reads back as null, like slot 7, which this test
  // leaves unset.
  Screen().SetCursor(crCross, Image);
  ASSERT_NE(Screen().Cursor(99), nullptr);
  EXPECT_EQ(Screen().Cursor(99)->HotX, 5);
  EXPECT_EQ(Screen().Cursor(crCross), nullptr);
  EXPECT_EQ(Screen().Cursor(7), nullptr);
  EXPECT_EQ(Screen().PixelsPerInch(), 96);
}

}  // namespace
