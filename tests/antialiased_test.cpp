/*
 * Paints shapes with smoothing off and on and judges the pixels. The fixture prepares a small
 * white page with no grid, Painted takes the control's screen image, and the tests then count
 * in-between greys or compare the image with one that QPainter draws of the same figure. That
 * comparison allows one pixel of difference, since two rasterizers need not agree on edge pixels.
 * Other tests cover PNG export, the grid and selection handles that must stay sharp, and the
 * setting's way through a saved document.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>

#include "cad/Line.h"
#include "cad/shapes/Rectangle.h"
#include "cad/document/Export.h"
#include "cad/platform/QtBridge.h"
#include "cad/platform/Streams.h"
#include "mouse_driver.h"

namespace {

int Grey(QRgb P) { return qGray(P); }
// At least a quarter covered: fainter edge pixels depend on how a curve is cut into lines.
bool Inked(QRgb P) { return Grey(P) < 192; }

// Every inked pixel of A has an inked pixel of B at most one pixel away.
::testing::AssertionResult WithinOnePixel(const QImage& A, const QImage& B, const QRect& Area) {
  // B is read one pixel beyond Area on all sides with no bounds check, so Area must stay at least
  // one pixel inside both images.
  for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
    for (int X = Area.left(); X <= Area.right(); ++X) {
      if (!Inked(A.pixel(X, Y))) continue;
      bool Near = false;
      for (int DY = -1; DY <= 1 && !Near; ++DY)
        for (int DX = -1; DX <= 1 && !Near; ++DX) Near = Inked(B.pixel(X + DX, Y + DY));
      if (!Near) return ::testing::AssertionFailure() << "lone pixel at " << X << "," << Y << " grey " << Grey(A.pixel(X, Y));
    }
  return ::testing::AssertionSuccess();
}

QRgb Rgb(TColor Color) { return qtbridge::ToQColor(Color).rgb(); }

class AntialiasedTest : public MouseTest {
 protected:
  // Runs on the fixture's own control C, whose size Reference uses. Tests that build further
  // controls call SetUpPage on them too, so that the images have equal sizes.
  AntialiasedTest() { SetUpPage(C); }
  static void SetUpPage(TMyCAD& CAD) {
    CAD.SetPageWidth(100);
    CAD.SetPageHeight(80);
    CAD.SetColorOfBackGround(clWhite);
    // Shades would count a silver grid line, grey 192, as smoothing, so the grid has to be off.
    TGridObject NoGrid;
    NoGrid.SetGridType(TGridType::gNone);
    CAD.SetGridOperation(NoGrid);
  }
  static QImage Painted(TMyCAD& CAD) {
    CAD.Paint(Rect(0, 0, CAD.Width(), CAD.Height()));
    // The cast holds only while the control sits on a headless site. The conversion gives both
    // sides of a comparison the same pixel format.
    return static_cast<THeadlessSite&>(CAD.Site()).ScreenImage().Image().convertToFormat(QImage::Format_RGB32);
  }
  QImage Painted() { return Painted(C); }
  // The same figure drawn by QPainter, smoothed, with integer coordinates at pixel centres.
  QImage Reference(const std::function<void(QPainter&)>& Draw) {
    QImage Image(C.Width(), C.Height(), QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    // QPainter puts whole coordinates on pixel corners, where a smoothed line one pixel wide would
    // spread over two rows. Half a pixel of shift makes it cover one row fully.
    P.translate(0.5, 0.5);
    P.setPen(QPen(Qt::black, 1));
    Draw(P);
    return Image;
  }
  static int Shades(const QImage& Image, const QRect& Area) {
    int N = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
      for (int X = Area.left(); X <= Area.right(); ++X) N += Grey(Image.pixel(X, Y)) > 20 && Grey(Image.pixel(X, Y)) < 235;
    return N;
  }
};

TEST_F(AntialiasedTest, SmoothedLinesAndOutlinesCoverWhatQPainterCovers) {
  struct Case {
    const char* Name;
    std::function<void(TMyCAD&)> Add;
    std::function<void(QPainter&)> Draw;
  };
  // Set by the arrow case's Add and read by its Draw, so Draw must run after Add and while that
  // round's control still exists.
  TMyLine* Arrow = nullptr;
  const Case Cases[] = {
      // 100 / 173 is tan 30 degrees.
      {"30-degree line", [](TMyCAD& CAD) { AddBox<TMyLine>(CAD, 20, 20, 193, 120); },
       [](QPainter& P) { P.drawLine(20, 20, 193, 120); }},
      {"ellipse", [](TMyCAD& CAD) { AddBox<TMyEllipse>(CAD, 40, 30, 240, 150); },
       [](QPainter& P) { P.drawEllipse(QPointF(140, 90), 100, 60); }},
      // A filled head, outlined in the same colour, at the line's start.
      {"arrow head",
       [&Arrow](TMyCAD& CAD) {
         Arrow = AddBox<TMyLine>(CAD, 40, 40, 220, 130);
         Arrow->SetArrowStyle(TArrowStyle::ARight);
         Arrow->SetArrowLength(40);
       },
       [&Arrow](QPainter& P) {
         P.drawLine(40, 40, 220, 130);
         // The head comes from the line itself, so this case checks how the head is painted, not
         // where its corners belong.
         const auto Head = Arrow->ArrowHead(Arrow->GetScreenPoint(0), Arrow->GetScreenPoint(1));
         QPointF Corners[3];
         for (int I = 0; I < 3; ++I) Corners[I] = QPointF(std::lround(Head[size_t(I)].X), std::lround(Head[size_t(I)].Y));
         P.setBrush(Qt::black);
         P.drawPolygon(Corners, 3);
       }},
      // Filled and outlined by the canvas's own coverage fill and line writer.
      {"turned box",
       [](TMyCAD& CAD) {
         TMyRectangle* Box = AddBox<TMyRectangle>(CAD, 60, 50, 200, 120);
         Box->Brush().SetColor(clBlack);
         CAD.RotateShape(Box, Box->GetCenter(), 0.4);
       },
       [](QPainter& P) {
         // The corners as the control rounds them: turned by 0.4 about the box's centre.
         QPolygonF Corners;
         // For example (60, 50) lies (-70, -35) from the centre and turns to about (79.16, 25.50),
         // which rounds to (79, 26).
         for (const QPointF& C : {QPointF(60, 50), QPointF(200, 50), QPointF(200, 120), QPointF(60, 120)}) {
           const QPointF D = C - QPointF(130, 85);
           Corners << QPointF(std::round(130 + D.x() * std::cos(0.4) - D.y() * std::sin(0.4)),
                              std::round(85 + D.x() * std::sin(0.4) + D.y() * std::cos(0.4)));
         }
         P.setBrush(Qt::black);
         P.drawPolygon(Corners);
       }},
  };
  const QRect Area(10, 10, 250, 160);
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    TMyCAD CAD;
    SetUpPage(CAD);
    K.Add(CAD);
    // The same drawing must show no in-between grey first; otherwise the shades counted below
    // would not prove that the setting made them.
    EXPECT_EQ(0, Shades(Painted(CAD), Area)) << "aliased by default";
    CAD.SetAntialiased(true);
    const QImage Smooth = Painted(CAD);
    const QImage Expected = Reference(K.Draw);
    EXPECT_GT(Shades(Smooth, Area), 100) << "intermediate shades along the edges";
    // The first direction catches ink that does not belong there, the second catches parts of the
    // figure that are missing.
    EXPECT_TRUE(WithinOnePixel(Smooth, Expected, Area));
    EXPECT_TRUE(WithinOnePixel(Expected, Smooth, Area));
  }
}

TEST_F(AntialiasedTest, PngExportsAreSmoothedToo) {
  AddBox<TMyLine>(C, 20, 20, 193, 120);
  // Exports afresh on each call, so the second call sees the changed setting.
  const auto Exported = [this] {
    const std::vector<uint8_t> Bytes = ExportPngBytes(C);
    return QImage::fromData(Bytes.data(), int(Bytes.size()), "PNG").convertToFormat(QImage::Format_RGB32);
  };
  const QRect Area(10, 10, 200, 120);
  EXPECT_EQ(0, Shades(Exported(), Area));
  C.SetAntialiased(true);
  EXPECT_GT(Shades(Exported(), Area), 100);
}

TEST_F(AntialiasedTest, GridAndHandlesStayCrisp) {
  TGridObject Grid;
  Grid.SetGridType(TGridType::gLine);
  Grid.SetGridWidth(20);
  Grid.SetGridHeight(20);
  Grid.SetGridColor(clSilver);
  C.SetGridOperation(Grid);
  TMyEllipse* E = AddBox<TMyEllipse>(C, 45, 45, 135, 115);
  C.SelectShape(E);
  C.SetAntialiased(true);
  const QImage Image = Painted();
  // Row 10 lies between the horizontal grid lines and the ellipse starts at 45, so only the
  // vertical lines at 0 and 20 show. A smoothed line would tint its neighbours and fail the exact
  // match.
  for (int X = 0; X < 40; ++X) EXPECT_EQ(Rgb(X % 20 == 0 ? clSilver : clWhite), Image.pixel(X, 10)) << X;
  // The handle at the frame's top-left corner: a filled square in a black outline.
  EXPECT_EQ(Rgb(HandleColor), Image.pixel(45, 45));
  EXPECT_EQ(Rgb(clBlack), Image.pixel(45 - C.HotSize(), 45));
  EXPECT_EQ(Rgb(clBlack), Image.pixel(45 - C.HotSize(), 45 + 2));
}

TEST_F(AntialiasedTest, DocumentsKeepTheSetting) {
  C.SetAntialiased(true);
  TMemoryStream Saved;
  C.SaveToStream(Saved);
  TMyCAD Loaded;
  Saved.SetPosition(0);
  Loaded.LoadFromStream(Saved);
  EXPECT_TRUE(Loaded.Antialiased());
  // The control is still smoothed from the first load, so this shows that loading also switches
  // the setting off.
  Loaded.LoadFromFile(MYCAD_TEST_DATA "/documents/sample.mycad");
  EXPECT_FALSE(Loaded.Antialiased());
}

}  // namespace
