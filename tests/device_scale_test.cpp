// A control on a scaled screen: its pixels are device pixels, while the drawing, the user's
// zoom, documents and exports stay what they are at scale 1.

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <vector>

#include "cad/ControlSite.h"
#include "cad/MyCAD.h"
#include "cad/document/Export.h"
#include "rich_drawing.h"

namespace {

std::vector<uint8_t> Saved(TMyCAD& C) {
  TMemoryStream Stream;
  C.SaveToStream(Stream);
  return Stream.Bytes();
}

QImage Screen(TMyCAD& C) {
  C.Repaint();
  return static_cast<THeadlessSite&>(C.Site()).ScreenImage().Image().copy();
}

TEST(DeviceScale, MultipliesIntoTheZoomButNotIntoWhatTheUserSets) {
  TMyCAD C;
  C.SetPageStyle(TPageStyle::CustomerPage);
  C.SetPageWidth(100);
  C.SetPageHeight(50);
  C.SetZoom(2);
  C.SetDeviceScale(1.5);
  EXPECT_EQ(C.Zoom(), 2);
  EXPECT_EQ(C.PageSetup().Zoom, 2);
  EXPECT_EQ(C.DeviceZoom(), 3);
  // 100 mm at 96 pixels per inch and zoom 3.
  EXPECT_EQ(C.Width(), 1134);
  EXPECT_EQ(C.Height(), 567);
  EXPECT_EQ(C.PageWidth(), 100u) << "the page keeps its millimetres";
  C.SetZoom(1);
  EXPECT_EQ(C.Width(), 567);

  for (const double Bad : {0.0, -1.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    C.SetDeviceScale(Bad);
    EXPECT_EQ(C.DeviceScale(), 1.5) << Bad;
  }
  // A scale at which the page would not fit the buffers leaves the control as it was.
  C.SetPageWidth(1000);
  C.SetPageHeight(1000);
  C.SetZoom(8);
  C.SetDeviceScale(16);
  EXPECT_EQ(C.DeviceScale(), 1.5);
}

// The drawing is built at scale 1; a screen of another scale changes what the control shows,
// never what it stores or exports, and going back shows the same picture as before.
TEST(DeviceScale, DocumentsExportsAndTheDrawingStayAsAtScaleOne) {
  TMyCAD C;
  C.SetPageStyle(TPageStyle::CustomerPage);
  C.SetPageWidth(200);
  C.SetPageHeight(150);
  C.SetSideLinkPoints(true);
  richdrawing::Build(C);
  C.SelectShape(C.ShapeByIndex(0));
  // The first paint tidies the connectors' routes, which the document then holds.
  const QImage Before = Screen(C);
  const std::vector<uint8_t> Document = Saved(C);
  const std::vector<uint8_t> Png = ExportPngBytes(C);
  TExportOptions Dpi;
  Dpi.Dpi = 300;
  Dpi.Grid = true;
  const std::vector<uint8_t> PngAt300 = ExportPngBytes(C, Dpi);

  C.SetDeviceScale(1.5);
  const QImage Scaled = Screen(C);
  EXPECT_EQ(Scaled.size(), QSize(1134, 850));
  EXPECT_EQ(Saved(C), Document);
  EXPECT_EQ(ExportPngBytes(C), Png);
  EXPECT_EQ(ExportPngBytes(C, Dpi), PngAt300);

  C.SetDeviceScale(1);
  EXPECT_EQ(Screen(C), Before);
}

// With pens that scale, a pen wider than a pixel at the user's zoom grows with the screen's
// scale too; a one-pixel pen stays one device pixel.
TEST(DeviceScale, ScaledPensGrowWithTheScreenExceptHairlines) {
  TMyCAD C;
  C.SetScalePens(true);
  C.SetDeviceScale(1.5);
  struct TCase {
    double Zoom;
    int Width, OnDevice;
  };
  for (const TCase& Case : {TCase{1, 0, 0}, TCase{1, 1, 1}, TCase{1, 2, 3}, TCase{0.5, 2, 1}, TCase{2, 1, 3}}) {
    C.SetZoom(Case.Zoom);
    EXPECT_EQ(C.PenWidthOnDevice(Case.Width), Case.OnDevice) << Case.Zoom << " " << Case.Width;
  }
}

// Reaches are given in logical screen pixels: on a screen of scale 1.5 they cover half as
// many device pixels again, so a handle is as easy to catch and a grid line as easy to snap to.
TEST(DeviceScale, HandlesAndSnappingReachAsFarOnTheScreen) {
  struct TCase {
    double Scale;
    bool CornerCaught;  // 5 device pixels off a handle of reach 4 x scale
    TPoint Snapped;     // (29, 31) on a grid of 20 x scale within 4 x scale
  };
  for (const TCase& Case : {TCase{1, false, {29, 31}}, TCase{1.5, true, {30, 30}}}) {
    TMyCAD C;
    C.SetPageStyle(TPageStyle::CustomerPage);
    C.SetPageWidth(100);
    C.SetPageHeight(80);
    C.SetDeviceScale(Case.Scale);
    const auto Device = [&](int Logical) { return RoundToInt(Logical * Case.Scale); };
    TMyShape* Box = richdrawing::Draw(C, "TMyRectangle", {Point(Device(20), Device(20)), Point(Device(60), Device(50))});
    ASSERT_TRUE(Box);
    C.SelectShape(Box);
    EXPECT_EQ(Box->HotPointAt(Point(Device(20) - 5, Device(20) - 5)) >= 0, Case.CornerCaught) << Case.Scale;
    TPoint P = Point(29, 31);
    C.SnapPoint(P.X, P.Y);
    EXPECT_EQ(P, Case.Snapped) << Case.Scale;
  }
}

}  // namespace
