// Buffers of the part a view shows: scrolling shows what a full paint shows, and zooms far
// beyond what a buffer of the whole page could hold still paint.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "tests/random_edits.h"
#include "tests/rich_drawing.h"

#ifdef MYCAD_HAVE_WIDGETS
#include <QScrollBar>
#include <QTest>

#include "cad/qt/MyCADView.h"
#endif

namespace {

QImage ScreenOf(TMyCAD& C) { return dynamic_cast<THeadlessSite&>(C.Site()).ScreenImage().Image(); }

// Paints what the control asked its headless site to repaint.
void PaintScheduled(TMyCAD& C) {
  auto& Site = dynamic_cast<THeadlessSite&>(C.Site());
  const std::vector<TRect> Due = std::exchange(Site.Invalidated, {});
  C.Paint(Due);
}

// How many pixels of Area (control pixels) differ between Shown, holding the part of the
// control from Origin on, and Full, holding all of it.
int Differences(const QImage& Shown, TPoint Origin, const QImage& Full, const TRect& Area) {
  int Differ = 0;
  for (int Y = Area.Top; Y < Area.Bottom; ++Y)
    for (int X = Area.Left; X < Area.Right; ++X)
      Differ += (Shown.pixel(X - Origin.X, Y - Origin.Y) & 0xFFFFFF) != (Full.pixel(X, Y) & 0xFFFFFF);
  return Differ;
}

void MakeDrawing(TMyCAD& C) {
  C.SetPageStyle(TPageStyle::CustomerPage);
  C.SetPageWidth(200);
  C.SetPageHeight(150);
  C.SetSnap(false);
  // A grid laid out from each painted part's corner, as the editor shows it.
  TGridObject Grid;
  Grid.SetGridWidth(20);
  Grid.SetGridHeight(20);
  Grid.SetGridType(TGridType::gLine);
  C.SetGridOperation(Grid);
  richdrawing::Build(C);
}

TEST(ViewBuffers, ScrollingShowsWhatAFullPaintShows) {
  TMyCAD C;
  MakeDrawing(C);
  TRandomEdits Edits(C, 27);
  for (int K = 0; K < 60; ++K) Edits.Step();
  // A selection shows its handles, which the screen keeps as well.
  C.SelectShape(C.ShapeByIndex(0));
  C.SelectShape(C.ShapeByIndex(C.ShapeCount() / 2));
  for (double Zoom : {1.0, 2.0, 3.5, 4.0}) {
    SCOPED_TRACE("zoom " + std::to_string(Zoom));
    C.SetViewRect(TRect{});
    C.SetZoom(Zoom);
    const TRect Whole = Rect(0, 0, C.Width(), C.Height());
    C.Paint(Whole);
    const QImage Full = ScreenOf(C).copy();
    const int W = 160, H = 120;
    // Small steps inside the margin, steps past it, jumps, and a view reaching past the control.
    std::vector<TPoint> Corners;
    for (int K = 0; K < 12; ++K) Corners.push_back(Point(K * 97 % std::max(1, C.Width() - W), K * 61 % std::max(1, C.Height() - H)));
    Corners.push_back(Point(C.Width() - W / 2, C.Height() - H / 2));
    Corners.push_back(Point(-W / 2, 10));
    for (const TPoint& At : Corners) {
      const TRect View = Rect(At.X, At.Y, At.X + W, At.Y + H);
      C.SetViewRect(View);
      PaintScheduled(C);
      const TRect& Held = C.BufferRect();
      EXPECT_LE(Held.Width(), 2 * W);
      EXPECT_LE(Held.Height(), 2 * H);
      TRect Shown;
      ASSERT_TRUE(IntersectRect(Shown, View, Whole));
      EXPECT_EQ(0, Differences(ScreenOf(C), Point(Held.Left, Held.Top), Full, Shown))
          << "view at " << At.X << ", " << At.Y;
    }
  }
}

// A text shape's text reaching far past its box: a strip of it, as a scroll exposes it,
// paints what the whole paint shows there.
TEST(ViewBuffers, AStripShowsTheTextOfShapesReachingIntoIt) {
  TMyCAD C;
  MakeDrawing(C);
  C.SetZoom(4);
  C.Paint(Rect(0, 0, C.Width(), C.Height()));
  const QImage Full = ScreenOf(C).copy();
  for (TRect Strip : {Rect(40, 224, 344, 254), Rect(304, 30, 344, 254), Rect(0, 0, 344, 254)}) {
    C.Canvas().Brush().SetColor(clRed);
    C.Canvas().FillRect(Strip);
    C.Paint(Strip);
    EXPECT_EQ(0, Differences(ScreenOf(C), Point(0, 0), Full, Strip)) << Strip.Left << ", " << Strip.Top;
  }
}

// A host that stops showing part of the control gets the whole control back, as before.
TEST(ViewBuffers, WithoutAViewTheScreenHoldsTheWholeControl) {
  TMyCAD C;
  MakeDrawing(C);
  C.SetViewRect(Rect(100, 100, 200, 180));
  EXPECT_EQ(Rect(50, 60, 250, 220), C.BufferRect());
  C.SetViewRect(TRect{});
  EXPECT_EQ(Rect(0, 0, C.Width(), C.Height()), C.BufferRect());
  EXPECT_EQ(C.Width(), ScreenOf(C).width());
  EXPECT_EQ(C.Height(), ScreenOf(C).height());
}

#ifdef MYCAD_HAVE_WIDGETS

// What the view shows of the control, as the window paints it.
QImage Showing(TMyCADView& V) {
  TMyCADWidget& W = V.Widget();
  const QRect Visible(W.mapFrom(V.viewport(), QPoint(0, 0)), V.viewport()->size());
  return W.grab(Visible & W.rect()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(ViewBuffers, AViewScrolledByItsBarsShowsWhatAFullPaintShows) {
  TMyCADView V;
  V.resize(320, 240);
  MakeDrawing(V.CAD());
  V.CAD().SetZoom(4);
  V.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&V));
  TMyCAD Reference;
  MakeDrawing(Reference);
  Reference.SetZoom(4);
  Reference.Paint(Rect(0, 0, Reference.Width(), Reference.Height()));
  const QImage Full = ScreenOf(Reference);
  ASSERT_EQ(Full.size(), V.Widget().size());
  for (QPoint Scroll : {QPoint(0, 0), QPoint(40, 30), QPoint(300, 90), QPoint(310, 400), QPoint(1500, 1200),
                        QPoint(100000, 100000), QPoint(1200, 0)}) {
    V.horizontalScrollBar()->setValue(Scroll.x());
    V.verticalScrollBar()->setValue(Scroll.y());
    const QPoint Corner = V.Widget().mapFrom(V.viewport(), QPoint(0, 0));
    const QImage Shown = Showing(V);
    const TRect Area = Rect(Corner.x(), Corner.y(), Corner.x() + Shown.width(), Corner.y() + Shown.height());
    EXPECT_EQ(0, Differences(Shown, Point(Corner.x(), Corner.y()), Full, Area)) << "scrolled to " << Corner.x() << ", " << Corner.y();
    const QSize Screen = V.Widget().ScreenImage().size();
    EXPECT_LE(Screen.width(), 2 * V.viewport()->width());
    EXPECT_LE(Screen.height(), 2 * V.viewport()->height());
  }
}

// An A0 page at 3200% is some 100,000 pixels across: only the view's part is ever painted.
TEST(ViewBuffers, AnA0PageShowsAtZoom32) {
  TMyCADView V;
  V.resize(400, 300);
  TMyCAD& C = V.CAD();
  C.SetPageStyle(TPageStyle::A0);
  C.SetSnap(false);
  TMyShape* Box = richdrawing::Box(C, "TMyRectangle", 2000, 3000);
  ASSERT_NE(nullptr, Box);
  Box->Brush().SetColor(clRed);
  Box->Brush().SetStyle(TBrushStyle::bsSolid);
  V.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&V));
  ASSERT_TRUE(C.CanSetZoom(32));
  V.ZoomAbout(32, QPoint(0, 0));
  ASSERT_EQ(32, C.Zoom());
  EXPECT_GT(int64_t(C.Width()) * C.Height(), int64_t(1) << 33);
  // The box's top-left corner in the middle of the view.
  // The scroll area takes the control's new size with its next layout.
  QCoreApplication::processEvents();
  V.horizontalScrollBar()->setValue(2000 * 32 - 200);
  V.verticalScrollBar()->setValue(3000 * 32 - 150);
  const QImage Shown = Showing(V);
  ASSERT_FALSE(V.Widget().ScreenImage().isNull());
  EXPECT_LE(V.Widget().ScreenImage().width(), 2 * V.viewport()->width());
  const QPoint Corner = QPoint(2000 * 32, 3000 * 32) - V.Widget().mapFrom(V.viewport(), QPoint(0, 0));
  EXPECT_EQ(QColor(Qt::red).rgb(), Shown.pixel(Corner + QPoint(20, 20)));
  EXPECT_NE(QColor(Qt::red).rgb(), Shown.pixel(Corner - QPoint(20, 20)));
  EXPECT_EQ(QColor(Qt::red).rgb(), Shown.pixel(Corner + QPoint(150, 100))) << "the fill reaches past the view";
}

#endif

}  // namespace
