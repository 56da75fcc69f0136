/*
 * Checks the PNG, SVG and PDF exports of one small drawing. The fixture builds the page once per
 * test, and the tests export it to memory or to a file and then decode the result: PNG back to
 * pixels, SVG through an XML reader, PDF by searching its bytes for the page size. The control's
 * own screen paint serves as the reference picture. Several tests change zoom or selection between
 * taking the reference and exporting, so the order of those calls matters.
 */
#include "cad/document/Export.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/shapes/Image.h"
#include "cad/shapes/Rectangle.h"
#include "cad/shapes/Text.h"
#include "mouse_driver.h"

namespace {

// Naming the PNG format keeps Qt from accepting some other image type. Bytes that don't decode
// give a null image of size 0 x 0, which the size comparisons then report.
QImage Decode(const std::vector<uint8_t>& Bytes) {
  return QImage::fromData(QByteArray(reinterpret_cast<const char*>(Bytes.data()), qsizetype(Bytes.size())), "PNG");
}

// QByteArray copies the bytes here, so the result may outlive the vector, even when that is a
// temporary.
QByteArray AsBytes(const std::vector<uint8_t>& Bytes) {
  return QByteArray(reinterpret_cast<const char*>(Bytes.data()), qsizetype(Bytes.size()));
}

// Same size and every pixel the same colour.
::testing::AssertionResult SamePixels(const QImage& A, const QImage& B) {
  // Comparing sizes first keeps the loops below from reading outside B.
  if (A.size() != B.size())
    return ::testing::AssertionFailure() << A.width() << "x" << A.height() << " against " << B.width() << "x" << B.height();
  for (int Y = 0; Y < A.height(); ++Y)
    for (int X = 0; X < A.width(); ++X)
      if (A.pixel(X, Y) != B.pixel(X, Y))
        return ::testing::AssertionFailure() << "pixel " << X << "," << Y << " differs: " << std::hex << A.pixel(X, Y)
                                             << " against " << B.pixel(X, Y);
  return ::testing::AssertionSuccess();
}

// A page of 83 x 55 mm (314 x 208 pixels at zoom 1) with a red box, a lime ellipse, a text
// box of two lines and a picture, on a grid.
class ExportTest : public ::testing::Test {
 protected:
  // At 96 pixels to the inch, 83 mm is 83 / 25.4 * 96 = 313.7 and 55 mm is 207.9, hence 314 x 208.
  // The brush and pen are set before a shape is added because the new shape takes its colours from
  // them: the box comes out red and the ellipse lime.
  ExportTest() {
    C.SetPageWidth(83);
    C.SetPageHeight(55);
    C.Brush().SetColor(clRed);
    C.Pen().SetColor(clBlue);
    C.Pen().SetWidth(3);
    Box = AddBox(C, 20, 20, 110, 90);
    C.Brush().SetColor(clLime);
    C.Pen().SetWidth(1);
    Ellipse = AddBox<TMyEllipse>(C, 150, 30, 230, 100);
    Text = AddBox<TMyText>(C, 30, 120, 160, 180);
    TStrings Lines;
    Lines.Add("Hello");
    Lines.Add("Export");
    Text->SetLines(Lines);
    Picture = AddBox<TMyImage>(C, 200, 130, 260, 190);
    TBitmap B;
    B.SetPixelFormat(TPixelFormat::pf24bit);
    B.SetSize(40, 30);
    // The left half is yellow and the right half aqua.
    for (int Y = 0; Y < 30; ++Y)
      for (int X = 0; X < 40; ++X) B.SetPixel(X, Y, X < 20 ? clYellow : clAqua);
    Picture->SetBitmap(&B);
  }

  // The cast is unchecked: it relies on the control running on a headless site, as it does in
  // these tests.
  THeadlessSite& Site() { return static_cast<THeadlessSite&>(C.Site()); }
  // The control's screen after a full repaint.
  QImage Screen() {
    C.Repaint();
    // The copy is detached from the screen's bitmap, so a reference picture stays as it was when
    // later repaints draw on the screen.
    return Site().ScreenImage().Image().copy();
  }
  QImage Png(const TExportOptions& Options) { return Decode(ExportPngBytes(C, Options)); }

  TMyCAD C;
  // Plain pointers to shapes that the control C holds. The fixture never deletes them.
  TMyRectangle* Box;
  TMyEllipse* Ellipse;
  TMyText* Text;
  TMyImage* Picture;
};

TEST_F(ExportTest, PngIsTheScreenPaintWithoutHandles) {
  for (double Zoom : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE("zoom " + std::to_string(Zoom));
    C.SetZoom(Zoom);
    C.ClearSelection();
    // The reference is painted with the control really zoomed and nothing selected. Zoom then goes
    // back to 1 and the box is selected, so the export must take its scale from the options and
    // must leave the selection handles out.
    const QImage Expected = Screen();
    C.SetZoom(1);
    C.SelectShape(Box);
    TExportOptions Options;
    Options.Zoom = Zoom;
    Options.Grid = true;
    // Converting to RGB32 makes the alpha of the screen pixels 255, because SamePixels compares
    // alpha as well as colour.
    EXPECT_TRUE(SamePixels(Png(Options), Expected.convertToFormat(QImage::Format_RGB32)));
  }
}

TEST_F(ExportTest, ExportingLeavesTheControlAsItWas) {
  C.SelectShape(Ellipse);
  const QImage Before = Screen();
  // Counted after Screen() has repainted, so a higher number later can only come from the exports.
  const size_t Invalidations = Site().Invalidated.size();
  TExportOptions Options;
  Options.Zoom = 3;
  ExportPngBytes(C, Options);
  ExportSvgBytes(C, Options);
  ExportPdfBytes(C, Options);
  Options.SelectionOnly = true;
  ExportPngBytes(C, Options);

  EXPECT_EQ(1, C.Zoom());
  EXPECT_EQ(314, C.Width());
  EXPECT_EQ(208, C.Height());
  EXPECT_TRUE(C.HotShow());
  EXPECT_EQ(Invalidations, Site().Invalidated.size()) << "the window is not asked to repaint";
  EXPECT_TRUE(SamePixels(Site().ScreenImage().Image(), Before)) << "the screen is untouched";
  // A repaint of a strip finds its shapes at zoom 1 again, not where zoom 3 put them.
  Site().ScreenImage().Canvas().Brush().SetColor(clBlack);
  // Blacking out the screen proves that the pixels compared below come from the strip's repaint
  // and aren't left over. The strip from (140, 20) to (240, 110) is the 100 x 90 area that is
  // compared.
  Site().ScreenImage().Canvas().FillRect(Rect(0, 0, 314, 208));
  C.Paint(Rect(140, 20, 240, 110));
  EXPECT_TRUE(SamePixels(Site().ScreenImage().Image().copy(140, 20, 100, 90), Before.copy(140, 20, 100, 90)));
}

TEST_F(ExportTest, TransparentBackgroundLeavesEmptyPixelsClear) {
  // A background colour other than white makes the two cases distinct: pixel (5, 5) must be clear
  // with transparency on and yellow with it off.
  C.SetColorOfBackGround(clYellow);
  TExportOptions Options;
  Options.TransparentBackground = true;
  Options.Grid = false;
  const QImage Image = Png(Options);
  ASSERT_TRUE(Image.hasAlphaChannel());
  EXPECT_EQ(0, qAlpha(Image.pixel(5, 5))) << "nothing drawn there";
  EXPECT_EQ(0, qAlpha(Image.pixel(300, 200)));
  EXPECT_EQ(qRgba(255, 0, 0, 255), Image.pixel(60, 50)) << "inside the red box";
  EXPECT_EQ(qRgba(0, 255, 0, 255), Image.pixel(190, 65)) << "inside the ellipse";
  Options.TransparentBackground = false;
  EXPECT_EQ(qRgb(255, 255, 0), Png(Options).pixel(5, 5)) << "the background colour otherwise";
}

TEST_F(ExportTest, DpiSetsThePictureSizeAndResolution) {
  TExportOptions Options;
  // 192 dots per inch is twice the 96 that zoom 1 stands for, so the picture must match an export
  // at zoom 2, pixel for pixel.
  Options.Dpi = 192;
  const QImage Image = Png(Options);
  EXPECT_EQ(C.PageRect(2).Width(), Image.width());
  EXPECT_EQ(C.PageRect(2).Height(), Image.height());
  // PNG stores its resolution as whole pixels per metre. 192 dpi becomes 7559, which reads back as
  // 191.9986, so the check needs a tolerance.
  EXPECT_NEAR(192, Image.dotsPerMeterX() * 0.0254, 0.5);
  EXPECT_TRUE(SamePixels(Image, [&] {
    TExportOptions AtZoom;
    AtZoom.Zoom = 2;
    return Png(AtZoom);
  }()));
}

TEST_F(ExportTest, SelectionOnlyCoversTheSelectedShapesAlone) {
  // The box reaches into the ellipse's surroundings; it must not show in the selection.
  Box->OffsetBy(60, 0);
  // The move has put the box at 80 to 170 across, overlapping the ellipse, which starts at 150.
  // Red pixels would therefore show up in the exported part if the box were drawn too.
  C.SelectShape(Ellipse);
  TExportOptions Options;
  const QImage Page = Png(Options);
  Options.SelectionOnly = true;
  const QImage Part = Png(Options);
  // In page pixels at zoom 1. Its top left corner is the offset between a pixel of Part and the
  // same pixel of Page.
  const TRect Area = C.SelectionRect(1);
  ASSERT_EQ(QSize(Area.Width(), Area.Height()), Part.size());
  EXPECT_LE(Area.Left, 150);
  EXPECT_GE(Area.Right, 231);
  // The ellipse is 80 wide, so this leaves less than 40 for both margins together.
  EXPECT_LT(Area.Width(), 120) << "only the ellipse and a small margin";
  int Red = 0;
  for (int Y = 0; Y < Part.height(); ++Y)
    for (int X = 0; X < Part.width(); ++X) {
      Red += Part.pixel(X, Y) == qRgb(255, 0, 0);
      const QRgb Inside = Page.pixel(Area.Left + X, Area.Top + Y);
      // Just the plain lime pixels are compared, since elsewhere the page picture can show things
      // that the selection leaves out.
      if (Inside == qRgb(0, 255, 0)) {
        ASSERT_EQ(Inside, Part.pixel(X, Y)) << "the ellipse as on the page, at " << X << "," << Y;
      }
    }
  EXPECT_EQ(0, Red) << "the unselected box is left out";

  const QString Svg = QString::fromUtf8(AsBytes(ExportSvgBytes(C, Options)));
  EXPECT_TRUE(Svg.contains(QString("viewBox=\"0 0 %1 %2\"").arg(Area.Width()).arg(Area.Height()))) << Svg.left(600).toStdString();
}

// Elements by name, and the text of every <text> element.
struct TSvgContent {
  std::map<QString, int> Count;
  QStringList Texts;
  QString Width;
};

// Reads the document once from front to back, counting start tags by name. A malformed document
// fails the calling test through the check after the loop.
TSvgContent ParseSvg(const std::vector<uint8_t>& Bytes) {
  TSvgContent Content;
  QXmlStreamReader Xml(AsBytes(Bytes));
  while (!Xml.atEnd()) {
    if (Xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString Name = Xml.name().toString();
    ++Content.Count[Name];
    if (Name == "svg") Content.Width = Xml.attributes().value("width").toString();
    // Collecting child elements is needed for text that is split into nested elements; without it
    // the reader would raise an error. This call also consumes everything up to the closing tag,
    // so elements nested in a text aren't counted.
    if (Name == "text") Content.Texts << Xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
  }
  // The loop ends on an error as well as at the end of the document, and this tells the two apart.
  EXPECT_FALSE(Xml.hasError()) << Xml.errorString().toStdString();
  return Content;
}

TEST_F(ExportTest, SvgHoldsVectorsTextAsTextAndTheEmbeddedPicture) {
  TExportOptions Options;
  const TSvgContent Svg = ParseSvg(ExportSvgBytes(C, Options));
  EXPECT_EQ(1, Svg.Count.at("svg"));
  EXPECT_EQ(QStringList({"Hello", "Export"}), Svg.Texts);
  // at() throws for a name that never occurred, so the count is looked up first and a missing
  // picture is reported as 0.
  EXPECT_EQ(1, Svg.Count.count("image") ? Svg.Count.at("image") : 0) << "the picture, embedded";
  EXPECT_LE(Svg.Count.count("rect") ? Svg.Count.at("rect") : 0, 1) << "fills are whole figures, not rows of pixels";
  EXPECT_TRUE(Svg.Width.startsWith("83")) << "the page's width in millimetres: " << Svg.Width.toStdString();

  // Each shape adds its own vector elements; the grid adds nothing when it is off.
  TExportOptions WithGrid;
  WithGrid.Grid = true;
  auto Elements = [](const TSvgContent& S) {
    int N = 0;
    for (const auto& [Name, Count] : S.Count) N += Count;
    return N;
  };
  // The bound of 20 lies below the number of lines, so the test doesn't depend on an exact element
  // count.
  EXPECT_GT(Elements(ParseSvg(ExportSvgBytes(C, WithGrid))), Elements(Svg) + 20) << "26 grid lines";
  const int Drawn = Elements(Svg);
  C.DeleteShape(Ellipse->ShapeId(), false);
  EXPECT_LT(Elements(ParseSvg(ExportSvgBytes(C, Options))), Drawn);
}

// The page size in points that a PDF's first MediaBox states.
QSizeF MediaBox(const std::vector<uint8_t>& Pdf) {
  static const QRegularExpression Box(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
  // Latin-1 maps each byte to one character, so the binary parts of the PDF can't upset the
  // conversion. Without a match the result is QSizeF(), which is -1 x -1 and fails the size checks
  // of the caller.
  const QRegularExpressionMatch M = Box.match(QString::fromLatin1(AsBytes(Pdf)));
  return M.hasMatch() ? QSizeF(M.captured(1).toDouble(), M.captured(2).toDouble()) : QSizeF();
}

TEST_F(ExportTest, PdfPageIsTheDocumentPage) {
  struct TCase {
    TPageStyle Style;
    TPrinterOrientation Orientation;
    double WidthMm, HeightMm;
  };
  for (const TCase& K : {TCase{TPageStyle::A4, TPrinterOrientation::poPortrait, 210, 297},
                         TCase{TPageStyle::A4, TPrinterOrientation::poLandscape, 297, 210},
                         TCase{TPageStyle::CustomerPage, TPrinterOrientation::poPortrait, 83, 55}}) {
    SCOPED_TRACE(std::to_string(K.WidthMm) + " x " + std::to_string(K.HeightMm));
    C.SetPageOrientation(K.Orientation);
    if (K.Style == TPageStyle::CustomerPage) {
      C.SetPageWidth(83);
      C.SetPageHeight(55);
    } else {
      C.SetPageStyle(K.Style);
    }
    // Unlike PNG and SVG, a PDF of the selection keeps the full page size, so both passes expect
    // the same numbers.
    for (bool Selection : {false, true}) {
      TExportOptions Options;
      Options.SelectionOnly = Selection;
      C.SelectShape(Box);
      const std::vector<uint8_t> Pdf = ExportPdfBytes(C, Options);
      ASSERT_TRUE(AsBytes(Pdf).startsWith("%PDF-"));
      const QSizeF Size = MediaBox(Pdf);
      // A point is 1/72 inch: 210 mm gives 210 * 72 / 25.4 = 595.3 points, and 83 mm gives 235.3.
      EXPECT_NEAR(K.WidthMm * 72 / 25.4, Size.width(), 0.5);
      EXPECT_NEAR(K.HeightMm * 72 / 25.4, Size.height(), 0.5);
    }
  }
}

TEST_F(ExportTest, FilesAreWrittenWholeOrNotAtAll) {
  QTemporaryDir Dir;
  // The upper-case ending checks that the file type is found regardless of case.
  const std::string Png = Dir.filePath("page.PNG").toStdString();
  ExportToFile(C, Png);
  EXPECT_EQ(QSize(314, 208), QImage(QString::fromStdString(Png)).size());
  for (const char* Name : {"page.svg", "page.pdf"}) {
    const std::string Path = Dir.filePath(Name).toStdString();
    ExportToFile(C, Path);
    EXPECT_GT(QFile(QString::fromStdString(Path)).size(), 200) << Name;
  }

  struct TCase {
    const char* What;
    std::string File;
    TExportOptions Options;
  };
  TExportOptions NoSelection, ZeroZoom, NaNZoom, NegativeDpi;
  NoSelection.SelectionOnly = true;
  ZeroZoom.Zoom = 0;
  NaNZoom.Zoom = std::numeric_limits<double>::quiet_NaN();
  // Both values are negative, so neither can supply a usable scale.
  NegativeDpi.Dpi = -5;
  NegativeDpi.Zoom = -1;
  C.ClearSelection();
  // A folder that already has the target's name makes the write itself fail although the ending is
  // valid.
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.png"));
  // The first four cases aim at the PNG written above, so a failed export that had already emptied
  // or replaced the file would show in the size check after the loop.
  for (const TCase& K : {TCase{"nothing selected", Png, NoSelection}, TCase{"zoom 0", Png, ZeroZoom},
                         TCase{"zoom NaN", Png, NaNZoom}, TCase{"negative dpi and zoom", Png, NegativeDpi},
                         TCase{"unknown type", Dir.filePath("page.bmp").toStdString(), {}},
                         TCase{"no such folder", Dir.filePath("none/page.png").toStdString(), {}},
                         TCase{"a folder", Dir.filePath("folder.png").toStdString(), {}}}) {
    SCOPED_TRACE(K.What);
    EXPECT_THROW(ExportToFile(C, K.File, K.Options), EExportError);
  }
  EXPECT_EQ(QSize(314, 208), QImage(QString::fromStdString(Png)).size()) << "the earlier file stays whole";
  EXPECT_FALSE(QFile::exists(Dir.filePath("page.bmp")));
}

}  // namespace
