#include "cad/document/Export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>
#include <cstdint>

#include "cad/MyCAD.h"
#include "cad/document/PageLayout.h"
#include "cad/geometry.h"
#include "cad/platform/Graphics.h"

namespace {

// Far beyond any print resolution; it keeps every page size in device units within int.
constexpr double MaxZoom = 1000;
// 1 GiB of 32-bit pixels: a picture beyond that is refused rather than left to exhaust memory.
constexpr int64_t MaxPixels = int64_t(1) << 28;

double ExportZoom(const TMyCAD& CAD, const TExportOptions& Options) {
  const double Zoom = Options.Dpi > 0 ? double(Options.Dpi) / CAD.PixelsPerInch() : Options.Zoom;
  if (!(Zoom > 0) || !(Zoom <= MaxZoom))
    throw EExportError("export: the zoom must be a number above 0 and at most 1000");
  return Zoom;
}

// What is drawn at Zoom, and the control's device rectangle that it covers: the page, or
// where the selected shapes paint unless the whole page is asked for.
TPageRender Layout(TMyCAD& CAD, const TExportOptions& Options, double Zoom, bool WholePage) {
  TPageRender What;
  What.Zoom = Zoom;
  What.Background = !Options.TransparentBackground;
  What.Grid = Options.Grid;
  What.SelectionOnly = Options.SelectionOnly;
  if (Options.SelectionOnly && CAD.SelectedCount() == 0) throw EExportError("export: nothing is selected");
  What.Area = Options.SelectionOnly && !WholePage ? CAD.SelectionRect(Zoom) : CAD.PageRect(Zoom);
  if (IsRectEmpty(What.Area))
    throw EExportError(Options.SelectionOnly ? "export: the selected shapes are hidden"
                                             : "export: the page has no area");
  return What;
}

int DotsPerInch(const TMyCAD& CAD, double Zoom) { return std::max(1, RoundToInt((long double)CAD.PixelsPerInch() * Zoom)); }

std::vector<uint8_t> Bytes(const QByteArray& Data) { return std::vector<uint8_t>(Data.begin(), Data.end()); }

// Renders onto Device, which must be able to take a painter: a document device writes
// nothing at all otherwise.
void Render(TMyCAD& CAD, QPaintDevice& Device, const TPageRender& What) {
  TCanvas Canvas(&Device);
  if (!Canvas.BeginPaint()) throw EExportError("export: the output device cannot be painted");
  CAD.RenderPage(Canvas, What);
}

}  // namespace

std::vector<uint8_t> ExportPngBytes(TMyCAD& CAD, const TExportOptions& Options) {
  const double Zoom = ExportZoom(CAD, Options);
  const TPageRender What = Layout(CAD, Options, Zoom, false);
  const int W = What.Area.Width(), H = What.Area.Height();
  if (int64_t(W) * H > MaxPixels)
    throw EExportError("export: a picture of " + std::to_string(W) + " x " + std::to_string(H) +
                       " pixels is too large");
  // The control's own buffer is RGB32: the same format gives the same pixels.
  QImage Image(W, H, Options.TransparentBackground ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (Image.isNull()) throw EExportError("export: no memory for the picture");
  Image.fill(Options.TransparentBackground ? Qt::transparent : Qt::white);
  Render(CAD, Image, What);
  const int DotsPerMetre = RoundToInt(DotsPerInch(CAD, Zoom) * 1000 / 25.4L);
  Image.setDotsPerMeterX(DotsPerMetre);
  Image.setDotsPerMeterY(DotsPerMetre);
  QByteArray Data;
  QBuffer Out(&Data);
  Out.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Out, "png");
  if (!Writer.write(Image)) throw EExportError("export: PNG: " + Writer.errorString().toStdString());
  return Bytes(Data);
}

std::vector<uint8_t> ExportSvgBytes(TMyCAD& CAD, const TExportOptions& Options) {
  const double Zoom = ExportZoom(CAD, Options);
  const TPageRender What = Layout(CAD, Options, Zoom, false);
  const QSize Size(What.Area.Width(), What.Area.Height());
  QByteArray Data;
  QBuffer Out(&Data);
  Out.open(QIODevice::WriteOnly);
  {
    QSvgGenerator Svg;
    Svg.setOutputDevice(&Out);
    Svg.setSize(Size);
    Svg.setViewBox(QRect(QPoint(0, 0), Size));
    // The physical size the generator states follows from it: the page's own millimetres.
    Svg.setResolution(DotsPerInch(CAD, Zoom));
    Render(CAD, Svg, What);
  }
  return Bytes(Data);
}

std::vector<uint8_t> ExportPdfBytes(TMyCAD& CAD, const TExportOptions& Options) {
  // The page is laid out in whole dots per inch, so the zoom is rounded to match them: the
  // picture then fills the sheet exactly.
  const int Dpi = DotsPerInch(CAD, ExportZoom(CAD, Options));
  const double Zoom = double(Dpi) / CAD.PixelsPerInch();
  const TPageRender What = Layout(CAD, Options, Zoom, true);
  QByteArray Data;
  QBuffer Out(&Data);
  Out.open(QIODevice::WriteOnly);
  {
    QPdfWriter Pdf(&Out);
    Pdf.setCreator("MyCAD");
    Pdf.setResolution(Dpi);
    if (!Pdf.setPageLayout(DocumentPageLayout(CAD))) throw EExportError("export: PDF: the page size is not valid");
    Render(CAD, Pdf, What);
  }
  return Bytes(Data);
}

void ExportToFile(TMyCAD& CAD, const std::string& FileName, const TExportOptions& Options) {
  const QString Name = QString::fromStdString(FileName);
  const QString Suffix = QFileInfo(Name).suffix().toLower();
  std::vector<uint8_t> Data;
  if (Suffix == "png")
    Data = ExportPngBytes(CAD, Options);
  else if (Suffix == "svg")
    Data = ExportSvgBytes(CAD, Options);
  else if (Suffix == "pdf")
    Data = ExportPdfBytes(CAD, Options);
  else
    throw EExportError("export: \"" + FileName + "\": unknown file type (use .png, .svg or .pdf)");
  // The old file is replaced only by a complete new one.
  QSaveFile File(Name);
  if (!File.open(QIODevice::WriteOnly) ||
      File.write(reinterpret_cast<const char*>(Data.data()), qint64(Data.size())) != qint64(Data.size()) ||
      !File.commit())
    throw EExportError("export: cannot write \"" + FileName + "\": " + File.errorString().toStdString());
}
