// The widget's keys and the scroll view's wheel, driven with real Qt events.

#ifdef MYCAD_HAVE_WIDGETS

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <QTest>
#include <QWheelEvent>

#include "cad/qt/MyCADView.h"
#include "tests/mouse_driver.h"

namespace {

// Puts a box on a page larger than the 300 x 200 view, then sends Qt events to the shown window
// and reads the outcome back from the control. Key presses and clicks go to the inner widget, in
// the control's own pixels, while wheel events go to the viewport, in view pixels. Each test gets
// a fresh view, so undo history, zoom and scroll position start anew.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    V.resize(300, 200);
    CAD().SetPageStyle(TPageStyle::CustomerPage);
    CAD().SetPageWidth(150);
    CAD().SetPageHeight(100);
    CAD().SetSnap(false);
    V.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&V));
    ASSERT_NE(nullptr, AddBox(CAD(), 40, 40, 100, 100));
  }
  TMyCAD& CAD() { return V.CAD(); }
  void Wheel(QPoint At, int Delta, Qt::KeyboardModifiers Keys) {
    // Only the angle delta is filled in, as from a notched mouse wheel; 120 is one notch.
    QWheelEvent E(At, V.viewport()->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton, Keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(V.viewport(), &E);
  }

  TMyCADView V;
};

TEST_F(ViewTest, KeysReachTheControlThroughTheWidget) {
  TMyCADWidget& W = V.Widget();
  QTest::mouseClick(&W, Qt::LeftButton, Qt::NoModifier, QPoint(70, 70));
  ASSERT_EQ(1, CAD().SelectedCount());
  QTest::keyClick(&W, Qt::Key_Right);
  EXPECT_EQ((TMyPoint{60, 40}), CAD().ShapeByIndex(0)->GetPoint(0));
  // Shift makes the step 1 instead of the 20 of the plain arrow key above.
  QTest::keyClick(&W, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ((TMyPoint{60, 41}), CAD().ShapeByIndex(0)->GetPoint(0));
  QTest::keyClick(&W, Qt::Key_Delete);
  EXPECT_EQ(0, CAD().ShapeCount());
  QTest::keyClick(&W, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(1, CAD().ShapeCount());
  QTest::keyClick(&W, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(0, CAD().ShapeCount());
  QTest::keyClick(&W, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(0, CAD().ShapeCount()) << "nothing left to redo";
  // The first undo brings the deleted box back at (60, 41), the second takes back the Shift step.
  QTest::keyClick(&W, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&W, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ((TMyPoint{60, 40}), CAD().ShapeByIndex(0)->GetPoint(0));
  CAD().SetBuiltInKeys(false);
  // With the built-in keys still on, this undo would move the box back to (40, 40).
  QTest::keyClick(&W, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ((TMyPoint{60, 40}), CAD().ShapeByIndex(0)->GetPoint(0));
}

TEST_F(ViewTest, CtrlWheelZoomsAboutTheMouseAndThePlainWheelScrolls) {
  const QPoint At(120, 90);
  for (int K = 0; K < 4; ++K) Wheel(At, 120, Qt::ControlModifier);
  // Four notches of 1.25 each give about 2.44, which puts page point (120, 90) near control pixel
  // (293, 220).
  EXPECT_NEAR(1.25 * 1.25 * 1.25 * 1.25, CAD().Zoom(), 1e-9);
  // The page point (120, 90) is still under the mouse.
  const QPoint Pixel = V.Widget().mapFrom(V.viewport(), At);
  // Within the rounding of the control's size to whole millimetres of page.
  EXPECT_NEAR(120 * CAD().Zoom(), Pixel.x(), 2);
  EXPECT_NEAR(90 * CAD().Zoom(), Pixel.y(), 2);
  const int Scrolled = V.verticalScrollBar()->value();
  Wheel(At, -120, Qt::NoModifier);
  EXPECT_GT(V.verticalScrollBar()->value(), Scrolled);
  EXPECT_NEAR(1.25 * 1.25 * 1.25 * 1.25, CAD().Zoom(), 1e-9);
  V.ZoomToFitPage();
  EXPECT_LE(CAD().Width(), V.viewport()->width());
  EXPECT_LE(CAD().Height(), V.viewport()->height());
  CAD().SelectShape(CAD().ShapeByIndex(0));
  // Taken before the zoom, since scroll bars that appear with it would shrink the viewport. A
  // viewport 200 pixels high and wider than that gives (200 - 20) / 60 = 3.
  const QSize View = V.viewport()->size();
  EXPECT_TRUE(V.ZoomToFitSelection());
  EXPECT_NEAR((std::min(View.width(), View.height()) - 20) / 60.0, CAD().Zoom(), 1e-9) << "a 60 x 60 box, 10 pixels free around it";
}

}  // namespace

#endif
