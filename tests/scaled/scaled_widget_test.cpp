// The widget on a screen of scale 1.5: it shows the control's device pixels one to one, so
// that one-pixel lines stay one device pixel and the mouse lands on the pixel under it.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "cad/qt/MyCADView.h"
#include "cad/qt/MyCADWidget.h"
#include "../rich_drawing.h"

namespace {

QRgb PixelOf(TColor C) {
  const TColor V = ColorToRGB(C);
  return qRgb(GetRValue(V), GetGValue(V), GetBValue(V)) & 0xFFFFFF;
}

// The lengths of the runs of Colour along row Y.
std::vector<int> Runs(const QImage& Image, int Y, QRgb Colour) {
  std::vector<int> Found;
  for (int X = 0, Run = 0; X <= Image.width(); ++X) {
    if (X < Image.width() && (Image.pixel(X, Y) & 0xFFFFFF) == Colour) {
      ++Run;
    } else if (Run > 0) {
      Found.push_back(Run);
      Run = 0;
    }
  }
  return Found;
}

void SendMouse(QWidget& W, QEvent::Type Type, const QPointF& At) {
  const Qt::MouseButtons Held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent Event(Type, At, W.mapToGlobal(At), Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Held,
                    Qt::NoModifier);
  QApplication::sendEvent(&W, &Event);
}

// An 83 x 55 mm page: 314 x 208 logical pixels, 471 x 312 device pixels.
class ScaledWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    W.CAD().SetPageStyle(TPageStyle::CustomerPage);
    W.CAD().SetPageWidth(83);
    W.CAD().SetPageHeight(55);
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  }

  TMyCADWidget W;
};

TEST_F(ScaledWidgetTest, ShowsTheControlsDevicePixelsOneToOne) {
  ASSERT_EQ(W.devicePixelRatioF(), 1.5);
  EXPECT_EQ(W.CAD().DeviceScale(), 1.5);
  EXPECT_EQ(W.CAD().Zoom(), 1);
  EXPECT_EQ(W.size(), QSize(314, 208));
  EXPECT_EQ(W.ScreenImage().size(), QSize(471, 312));
  // A box with a one-pixel outline and a filled ellipse, whose curve would show any stretching.
  richdrawing::Draw(W.CAD(), "TMyRectangle", {Point(61, 61), Point(241, 151)});
  TMyShape* Ellipse = richdrawing::Draw(W.CAD(), "TMyEllipse", {Point(300, 60), Point(420, 160)});
  ASSERT_TRUE(Ellipse);
  Ellipse->Brush().SetColor(clRed);
  W.CAD().Invalidate();
  W.repaint();

  const QImage Shown = W.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(Shown.size(), QSize(471, 312));
  EXPECT_EQ(Shown, W.ScreenImage().convertToFormat(QImage::Format_RGB32));
  // Grid lines every 20 logical (30 device) pixels, each one device pixel wide; the same for
  // the outlines of the box and the ellipse.
  const std::vector<int> GridRow = Runs(Shown, 10, PixelOf(clSilver));
  EXPECT_EQ(GridRow, std::vector<int>(16, 1));
  for (int X = 0; X < Shown.width(); ++X)
    EXPECT_EQ((Shown.pixel(X, 10) & 0xFFFFFF) == PixelOf(clSilver), X % 30 == 0) << X;
  EXPECT_EQ(Runs(Shown, 100, PixelOf(clBlack)), std::vector<int>({1, 1, 1, 1}));
}

TEST_F(ScaledWidgetTest, TheMouseArrivesAtTheDevicePixelUnderIt) {
  std::vector<TPoint> Moves;
  W.CAD().OnMouseMove = [&](TMyCAD*, const TShiftState&, int X, int Y) { Moves.push_back(Point(X, Y)); };
  SendMouse(W, QEvent::MouseMove, QPointF(33.4, 20.2));
  SendMouse(W, QEvent::MouseMove, QPointF(33.7, 20.6));
  EXPECT_EQ(Moves, std::vector<TPoint>({Point(50, 30), Point(51, 31)}));

  // A box of device pixels 150 to 165 is where logical pixels 100 to 110 show.
  TMyShape* Box = richdrawing::Draw(W.CAD(), "TMyRectangle", {Point(150, 150), Point(165, 165)});
  ASSERT_TRUE(Box);
  W.CAD().ClearSelection();
  SendMouse(W, QEvent::MouseButtonPress, QPointF(105.3, 105.3));
  SendMouse(W, QEvent::MouseButtonRelease, QPointF(105.3, 105.3));
  EXPECT_TRUE(W.CAD().IsSelected(Box));
}

// F2 opens the label editor over the box where the box shows: device pixels 90 to 330 are
// logical pixels 60 to 220.
TEST_F(ScaledWidgetTest, TheLabelEditorCoversTheBoxWhereItShows) {
  TMyShape* Box = richdrawing::Draw(W.CAD(), "TMyRectangle", {Point(90, 60), Point(330, 210)});
  ASSERT_TRUE(Box);
  W.CAD().SelectShape(Box);
  W.setFocus();
  QTest::keyClick(&W, Qt::Key_F2);
  ASSERT_NE(W.LabelEditor(), nullptr);
  const QRect Shown = W.LabelEditor()->geometry();
  EXPECT_TRUE(QRect(60, 40, 161, 101).contains(Shown)) << Shown.x() << "," << Shown.y() << " " << Shown.width();
  EXPECT_GT(Shown.width(), 100);
}

// The view tells the control what shows in device pixels, and scrolls in logical ones.
TEST(ScaledView, TheViewRectangleIsInDevicePixels) {
  TMyCADView View;
  View.resize(300, 200);
  View.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
  View.ZoomAbout(2, QPoint(0, 0));
  TMyCAD& C = View.CAD();
  EXPECT_EQ(C.Zoom(), 2);
  EXPECT_EQ(View.Widget().size(), View.Widget().LogicalSize());
  View.horizontalScrollBar()->setValue(100);
  const QSize Port = View.viewport()->size();
  EXPECT_EQ(C.ViewRect().Left, 150);
  EXPECT_EQ(C.ViewRect().Width(), Port.width() * 3 / 2 + (Port.width() % 2));
  EXPECT_EQ(C.ViewRect().Height(), Port.height() * 3 / 2 + (Port.height() % 2));
}

}  // namespace
