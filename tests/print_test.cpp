/*
 * Checks the printed page in two ways. Most tests set up the shared drawing C, let Layout() paint
 * the sheet on a bitmap at 96 pixels per inch, and then measure the frame, texts and drawing by
 * scanning pixels. The last two send C through a QPrinter to a PDF file and look at the file's
 * bytes or at the error raised. Layout() has to be called again after each change to C, since Page
 * keeps the previous picture until then.
 */
#include "cad/qt/Print.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>

#include "cad/MyCAD.h"
#include "cad/platform/Graphics.h"
#include "mouse_driver.h"

namespace {

// The literals 314 and 208 in the tests are this sheet in pixels, so they must change along with
// it and the page height.
constexpr int Sheet = 83;  // by 55 mm: 314 x 208 pixels at 96 pixels per inch

// Millimetres in pixels at 96 pixels per inch.
int Px(int Mm) { return int(std::lround(Mm * 96 / 25.4)); }

// The smallest box around the pixels in Area that are not white.
TRect Ink(const TBitmap& Page, const TRect& Area) {
  // The box starts inside out, so the first inked pixel sets all four sides. Without ink Right
  // stays below Left, which callers can test for. Right and Bottom are exclusive: a lone pixel at
  // (5, 7) gives 5, 7, 6, 8.
  TRect Box = Rect(Area.Right, Area.Bottom, Area.Left, Area.Top);
  for (int Y = Area.Top; Y < Area.Bottom; ++Y)
    for (int X = Area.Left; X < Area.Right; ++X)
      if (Page.Pixel(X, Y) != clWhite) {
        Box.Left = std::min(Box.Left, X);
        Box.Top = std::min(Box.Top, Y);
        Box.Right = std::max(Box.Right, X + 1);
        Box.Bottom = std::max(Box.Bottom, Y + 1);
      }
  return Box;
}

class PrintTest : public ::testing::Test {
 protected:
  PrintTest() {
    C.SetPageWidth(Sheet);
    C.SetPageHeight(55);
    // The four distances differ, so a mixed-up side shows in the tests.
    C.SetPrintABordertoLeft(10);
    C.SetPrintABordertoRight(12);
    C.SetPrintABordertoTop(14);
    C.SetPrintABordertoBottom(16);
    C.SetPageHeadToTop(5);
    C.SetPageFootToBottom(6);
    C.Brush().SetColor(clRed);
    AddBox(C, 100, 80, 200, 140);
  }
  // The sheet as PaintPrintPage lays it out, on an image of the page's size.
  TBitmap& Layout() {
    Page.SetPixelFormat(TPixelFormat::pf32bit);
    Page.SetSize(314, 208);
    Page.Canvas().Brush().SetColor(clWhite);
    Page.Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    // Page is reused between calls, and Ink counts whatever is not white, so the old picture has
    // to be wiped first.
    Page.Canvas().FillRect(Rect(0, 0, 314, 208));
    PaintPrintPage(C, Page.Canvas());
    Page.Canvas().Flush();
    return Page;
  }

  TMyCAD C;
  TBitmap Page;
};

TEST_F(PrintTest, BorderLiesAtItsDistancesFromTheEdges) {
  const TBitmap& P = Layout();
  // In pixels this is 38, 53, 269, 148. Right and Bottom are exclusive, so the frame's last column
  // is 268 and its last row 147.
  const TRect Border = Rect(Px(10), Px(14), 314 - Px(12), 208 - Px(16));
  for (int Y = Border.Top; Y < Border.Bottom; ++Y) {
    ASSERT_EQ(clBlack, P.Pixel(Border.Left, Y)) << Y;
    ASSERT_EQ(clBlack, P.Pixel(Border.Right - 1, Y)) << Y;
  }
  for (int X = Border.Left; X < Border.Right; ++X) {
    ASSERT_EQ(clBlack, P.Pixel(X, Border.Top)) << X;
    ASSERT_EQ(clBlack, P.Pixel(X, Border.Bottom - 1)) << X;
  }
  // White on both sides of column 38 shows that the line is one pixel wide.
  EXPECT_EQ(clWhite, P.Pixel(Border.Left - 1, 100));
  EXPECT_EQ(clWhite, P.Pixel(Border.Left + 1, 100));

  C.SetPrintABorder(false);
  // Layout() repaints the bitmap that P also refers to; the next check reads this new picture.
  EXPECT_EQ(clWhite, Layout().Pixel(Border.Left, 100));
  EXPECT_EQ(clRed, Page.Pixel(150, 110)) << "without a border the drawing keeps its page position";
}

// The red pixels of the sheet, the smallest box around them.
TRect RedInk(const TBitmap& Page) {
  TRect Box = Rect(314, 208, 0, 0);
  for (int Y = 0; Y < 208; ++Y)
    for (int X = 0; X < 314; ++X)
      if (Page.Pixel(X, Y) == clRed) Box = Rect(std::min(Box.Left, X), std::min(Box.Top, Y),
                                                std::max(Box.Right, X + 1), std::max(Box.Bottom, Y + 1));
  return Box;
}

TEST_F(PrintTest, TheWholePageIsScaledIntoTheBorderAndCentredThere) {
  // Without an outline the red fill reaches the edges of the box, so RedInk measures the whole
  // scaled page once the fixture's own box is deleted.
  C.Pen().SetStyle(TPenStyle::psClear);
  C.DeleteShape(C.ShapeByIndex(0)->ShapeId(), false);
  AddBox(C, 0, 0, 314, 208);
  const TRect Border = Rect(Px(10), Px(14), 314 - Px(12), 208 - Px(16));
  const TRect Ink = RedInk(Layout());
  EXPECT_EQ(clBlack, Page.Pixel(Border.Left, 100)) << "the frame is drawn over nothing";
  // The page is 314 x 208, the room inside the frame's line 229 x 93: the height decides.
  const double Scale = 93.0 / 208;
  // The width would allow 229 / 314 = 0.73, the height only 0.447. That makes the page about 140
  // pixels wide, centred on 153.5.
  EXPECT_NEAR(314 * Scale, Ink.Width(), 1.5);
  EXPECT_NEAR(93, Ink.Height(), 1);
  EXPECT_NEAR(Border.Top + 1, Ink.Top, 1);
  EXPECT_NEAR((Border.Left + Border.Right) / 2.0, (Ink.Left + Ink.Right) / 2.0, 1);
}

TEST_F(PrintTest, HeadAndFootFollowTheirAlignmentDistancesAndFonts) {
  C.SetPrintABorder(false);
  // Head and foot keep to the border's left and right distances even though the border is off.
  const int Left = Px(10), Right = 314 - Px(12);
  struct TCase {
    TAlignment Alignment;
    const char* Name;
  };
  for (const TCase& K : {TCase{TAlignment::taLeftJustify, "left"}, TCase{TAlignment::taCenter, "centre"},
                         TCase{TAlignment::taRightJustify, "right"}}) {
    SCOPED_TRACE(K.Name);
    C.SetPageHead("HEAD");
    C.SetPageFoot("");
    C.SetPageHeadAlignment(K.Alignment);
    // The fixture's box covers rows 80 to 140, so neither this strip nor the foot's from row 150
    // picks it up.
    const TRect Head = Ink(Layout(), Rect(0, 0, 314, 60));
    C.SetPageHead("");
    C.SetPageFoot("FOOT");
    C.SetPageFootAlignment(K.Alignment);
    const TRect Foot = Ink(Layout(), Rect(0, 150, 314, 208));
    for (const TRect& Text : {Head, Foot}) {
      ASSERT_GT(Text.Right, Text.Left) << "ink found";
      switch (K.Alignment) {
        case TAlignment::taLeftJustify: EXPECT_NEAR(Left, Text.Left, 2); break;
        case TAlignment::taRightJustify: EXPECT_NEAR(Right, Text.Right, 2); break;
        case TAlignment::taCenter: EXPECT_NEAR((Left + Right) / 2, (Text.Left + Text.Right) / 2, 2); break;
      }
    }
    // The text's cell starts at the head distance; capitals leave a little room above.
    EXPECT_GE(Head.Top, Px(5));
    // Px(5) is 19, so the capitals must start in rows 19 to 23. For the foot Px(6) is 23, and the
    // ink must end between 181 and 185.
    EXPECT_LE(Head.Top, Px(5) + 4);
    EXPECT_LE(Foot.Bottom, 208 - Px(6));
    EXPECT_GE(Foot.Bottom, 208 - Px(6) - 4);
  }
  C.SetPageFoot("");
  C.SetPageHead("HEAD");
  TFont Large;
  Large.SetSize(20);
  C.SetPageHeadFont(Large);
  const TRect Bigger = Ink(Layout(), Rect(0, 0, 314, 60));
  EXPECT_GE(Bigger.Height(), 18) << "20 points are 26 pixels, capitals about 19 of them";
}

TEST_F(PrintTest, BackgroundIsPrintedOnlyWhenAskedAndTheGridNever) {
  C.SetColorOfBackGround(clYellow);
  C.SetPrintABorder(false);
  EXPECT_EQ(clWhite, Layout().Pixel(40, 40));
  EXPECT_EQ(clWhite, Page.Pixel(40, 20)) << "no grid line";
  C.SetPrintBackground(true);
  EXPECT_EQ(clYellow, Layout().Pixel(40, 40));
  EXPECT_EQ(clYellow, Page.Pixel(40, 20)) << "no grid line on the background either";
}

// The page size in points that a PDF's first MediaBox states.
QSizeF MediaBox(const QByteArray& Pdf) {
  // Latin-1 maps each byte to one character, so binary parts of the file do no harm. Without a
  // match the QSizeF is invalid, with sides of -1, and the size checks fail.
  static const QRegularExpression Box(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
  const QRegularExpressionMatch M = Box.match(QString::fromLatin1(Pdf));
  return M.hasMatch() ? QSizeF(M.captured(1).toDouble(), M.captured(2).toDouble()) : QSizeF();
}

TEST_F(PrintTest, PrintsOneSheetOfTheDocumentPageToAPdfPrinter) {
  QTemporaryDir Dir;
  C.SetPageHead("Head");
  C.SetPageFoot("Foot");
  for (TPrinterOrientation O : {TPrinterOrientation::poPortrait, TPrinterOrientation::poLandscape}) {
    C.SetPageOrientation(O);
    C.SetPageStyle(TPageStyle::A5);
    QPrinter Printer;
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(Dir.filePath("sheet.pdf"));
    PrintDrawing(C, Printer);
    // Printer still exists here, so PrintDrawing must have finished the file by the time it
    // returns.
    QFile File(Dir.filePath("sheet.pdf"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Pdf = File.readAll();
    EXPECT_TRUE(Pdf.startsWith("%PDF-"));
    // The character after "Page" is part of each pattern so that the page tree's "/Type /Pages" is
    // not counted.
    EXPECT_EQ(1, Pdf.count("/Type /Page\n") + Pdf.count("/Type /Page ") + Pdf.count("/Type /Page/")) << "one sheet";
    const QSizeF Size = MediaBox(Pdf);
    const bool Portrait = O == TPrinterOrientation::poPortrait;
    // A5 is 148 x 210 mm, about 419.5 x 595.3 points; landscape swaps the two.
    EXPECT_NEAR((Portrait ? 148 : 210) * 72 / 25.4, Size.width(), 0.5);
    EXPECT_NEAR((Portrait ? 210 : 148) * 72 / 25.4, Size.height(), 0.5);
  }
}

TEST_F(PrintTest, AnUnwritableOutputIsAnError) {
  QTemporaryDir Dir;
  QPrinter Printer;
  Printer.setOutputFormat(QPrinter::PdfFormat);
  // The folders are missing from a fresh temporary directory, so the file cannot be created.
  Printer.setOutputFileName(Dir.filePath("no/such/folder/sheet.pdf"));
  EXPECT_THROW(PrintDrawing(C, Printer), EPrintError);
}

}  // namespace
