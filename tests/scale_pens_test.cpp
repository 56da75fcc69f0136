// Pens that scale: widths in drawing units, zoomed on the screen and in exports, or device
// pixels as before.

#include <gtest/gtest.h>

#include <QImage>

#include "cad/Line.h"
#include "cad/document/Export.h"
#include "cad/platform/Streams.h"
#include "mouse_driver.h"

namespace {

class ScalePensTest : public MouseTest {
 protected:
  ScalePensTest() {
    C.SetColorOfBackGround(clWhite);
    TGridObject NoGrid;
    NoGrid.SetGridType(TGridType::gNone);
    C.SetGridOperation(NoGrid);
    Line = AddBox<TMyLine>(C, 20, 40, 180, 40);
    Ring = AddBox<TMyEllipse>(C, 20, 60, 180, 140);
    for (TMyShape* S : {static_cast<TMyShape*>(Line), static_cast<TMyShape*>(Ring)}) S->Pen().SetWidth(2);
    Ring->Brush().SetStyle(TBrushStyle::bsClear);
  }
  QImage Painted() {
    C.Repaint();
    return Screen().convertToFormat(QImage::Format_RGB32);
  }
  QImage Exported(int Dpi) {
    TExportOptions Options;
    Options.Dpi = Dpi;
    const std::vector<uint8_t> Bytes = ExportPngBytes(C, Options);
    return QImage::fromData(Bytes.data(), int(Bytes.size()), "PNG").convertToFormat(QImage::Format_RGB32);
  }
  // Dark pixels in the column through X from Top down Rows rows: an outline's width there.
  static int Thickness(const QImage& Image, int X, int Top, int Rows) {
    int N = 0;
    for (int Y = Top; Y < Top + Rows; ++Y) N += qGray(Image.pixel(X, Y)) < 128;
    return N;
  }

  TMyLine* Line = nullptr;
  TMyEllipse* Ring = nullptr;
};

// A 2-unit pen at zoom 2 is 4 pixels wide; a 300 dpi export of the 96 ppi drawing is at
// scale 300 / 96, so the pen there is 2 * 3.125 = 6.25, drawn 6 pixels wide.
TEST_F(ScalePensTest, WidthsFollowTheZoomAndTheExportResolutionOnlyWhenPensScale) {
  const struct {
    const char* Name;
    bool Scale;
    double Zoom;
    int Dpi;
    int Width;
  } Cases[] = {
      {"device pixels at zoom 2", false, 2, 0, 2},
      {"scaled at zoom 1", true, 1, 0, 2},
      {"scaled at zoom 2", true, 2, 0, 4},
      {"device pixels in a 300 dpi export", false, 1, 300, 2},
      {"scaled in a 300 dpi export", true, 1, 300, 6},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    C.SetScalePens(Case.Scale);
    C.SetZoom(Case.Zoom);
    const double S = Case.Dpi ? Case.Dpi / 96.0 : Case.Zoom;
    const QImage Image = Case.Dpi ? Exported(Case.Dpi) : Painted();
    // The page's drawing starts at its origin in both: the column through x = 100 units.
    const int X = int(100 * S);
    EXPECT_EQ(Case.Width, Thickness(Image, X, int(30 * S), int(20 * S))) << "line";
    EXPECT_EQ(Case.Width, Thickness(Image, X, int(50 * S), int(20 * S))) << "ellipse";
  }
}

TEST_F(ScalePensTest, DocumentsKeepTheSetting) {
  C.SetScalePens(true);
  TMemoryStream Saved;
  C.SaveToStream(Saved);
  TMyCAD Loaded;
  Saved.SetPosition(0);
  Loaded.LoadFromStream(Saved);
  EXPECT_TRUE(Loaded.ScalePens());
  EXPECT_FALSE(Loaded.Antialiased());
  Loaded.LoadFromFile(MYCAD_TEST_DATA "/documents/sample.mycad");
  EXPECT_FALSE(Loaded.ScalePens());
}

}  // namespace
