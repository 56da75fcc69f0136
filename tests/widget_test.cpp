#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/RotateCursor.h"
#include "cad/qt/MyCADWidget.h"
#include "cad/qt/QtLabel.h"
#include "cad/qt/StringsEditor.h"

namespace {

QRgb PixelOf(TColor C) {
  const TColor V = ColorToRGB(C);
  return qRgb(GetRValue(V), GetGValue(V), GetBValue(V));
}

// A shown 314 x 208 control (83 x 55 mm at 96 pixels per inch) with its default grid.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    W.CAD().SetPageStyle(TPageStyle::CustomerPage);
    W.CAD().SetPageWidth(83);
    W.CAD().SetPageHeight(55);
    W.CAD().SetZoom(1);
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    W.repaint();
  }
  QRgb Shown(int X, int Y) const { return W.ScreenImage().pixel(X, Y) & 0xFFFFFF; }

  TMyCADWidget W;
};

TEST_F(WidgetTest, FollowsTheControlsSizeAndShowsItsPaint) {
  EXPECT_EQ(W.size(), QSize(314, 208));
  EXPECT_EQ(W.ScreenImage().size(), QSize(314, 208));
  EXPECT_EQ(Shown(10, 10), PixelOf(clWhite) & 0xFFFFFF);
  EXPECT_EQ(Shown(20, 10), PixelOf(clSilver) & 0xFFFFFF);
  EXPECT_EQ(Shown(10, 200), PixelOf(clSilver) & 0xFFFFFF);

  // The widget shows exactly the control's picture.
  const QImage Grabbed = W.grab().toImage();
  EXPECT_EQ(Grabbed.pixel(20, 10) & 0xFFFFFF, PixelOf(clSilver) & 0xFFFFFF);
  EXPECT_EQ(Grabbed.pixel(10, 10) & 0xFFFFFF, PixelOf(clWhite) & 0xFFFFFF);
}

TEST_F(WidgetTest, UpdateShowsTheCanvasWithoutRepaintingTheControl) {
  int Paints = 0;
  W.CAD().OnPaint = [&](TMyCAD*) { ++Paints; };
  TCanvas& C = W.CAD().Canvas();
  C.Brush().SetColor(clRed);
  C.FillRect(Rect(30, 30, 40, 40));
  W.Update(Rect(30, 30, 40, 40));
  W.repaint();
  EXPECT_EQ(Paints, 0);
  EXPECT_EQ(Shown(35, 35), PixelOf(clRed) & 0xFFFFFF);

  W.Invalidate(Rect(30, 30, 40, 40));
  W.repaint();
  EXPECT_EQ(Paints, 1);
  EXPECT_EQ(Shown(35, 35), PixelOf(clWhite) & 0xFFFFFF);
}

TEST_F(WidgetTest, RepaintDropsAScheduledRepaintSoLaterPreviewsSurvive) {
  int Paints = 0;
  W.CAD().OnPaint = [&](TMyCAD*) { ++Paints; };
  W.Invalidate(Rect(0, 0, 314, 208));
  W.CAD().Repaint();  // paints now, as a press on a new shape does
  ASSERT_EQ(Paints, 1);
  TCanvas& C = W.CAD().Canvas();
  C.Brush().SetColor(clRed);
  C.FillRect(Rect(30, 30, 40, 40));  // stands for an XOR preview drawn after the press
  W.Update(Rect(30, 30, 40, 40));
  W.repaint();
  EXPECT_EQ(Paints, 1);
  EXPECT_EQ(Shown(35, 35), PixelOf(clRed) & 0xFFFFFF);
}

TEST_F(WidgetTest, HostResizeSettlesOnWholeMillimetres) {
  // 300 x 200 pixels are 79.4 x 52.9 mm; 79 x 53 mm are 299 x 200 pixels again.
  W.resize(300, 200);
  EXPECT_EQ(W.CAD().PageWidth(), 79u);
  EXPECT_EQ(W.CAD().PageHeight(), 53u);
  EXPECT_EQ(W.size(), QSize(299, 200));
  EXPECT_EQ(W.CAD().Width(), 299);
}

struct MouseLog {
  std::vector<std::string> Events;
  void Watch(TMyCAD& C) {
    auto Text = [](const char* What, const TShiftState& S, int X, int Y) {
      return std::string(What) + (HasShift(S) ? " shift " : " ") + std::to_string(X) + "," + std::to_string(Y);
    };
    C.OnMouseDown = [=, this](TMyCAD*, TMouseButton B, const TShiftState& S, int X, int Y) {
      Events.push_back(Text(B == TMouseButton::mbLeft ? "down" : "down-other", S, X, Y));
    };
    C.OnMouseMove = [=, this](TMyCAD*, const TShiftState& S, int X, int Y) { Events.push_back(Text("move", S, X, Y)); };
    C.OnMouseUp = [=, this](TMyCAD*, TMouseButton, const TShiftState& S, int X, int Y) {
      Events.push_back(Text("up", S, X, Y));
    };
    C.OnMouseEnter = [this](TMyCAD*) { Events.push_back("enter"); };
    C.OnMouseLeave = [this](TMyCAD*) { Events.push_back("leave"); };
  }
};

TEST_F(WidgetTest, MouseReachesTheControlWithShiftAndConfinement) {
  MouseLog Log;
  Log.Watch(W.CAD());
  QTest::mousePress(&W, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
  QTest::mouseMove(&W, QPoint(7, 8));
  QTest::mouseRelease(&W, Qt::LeftButton, Qt::NoModifier, QPoint(9, 10));
  QTest::mouseClick(&W, Qt::RightButton, Qt::NoModifier, QPoint(1, 2));

  // While the mouse is confined the control sees only points inside the rectangle.
  const TPoint O = W.ClientOrigin();
  W.ConfineMouse(Rect(O.X + 10, O.Y + 10, O.X + 50, O.Y + 40));
  QTest::mouseMove(&W, QPoint(100, 5));
  W.ReleaseMouse();
  QTest::mouseMove(&W, QPoint(101, 6));

  const std::vector<std::string> Expected = {"down shift 5,6", "move 7,8", "up 9,10", "down-other 1,2",
                                             "up 1,2",         "move 49,10", "move 101,6"};
  // Qt may add an enter and a move of its own before the first click; only the events
  // the test made count.
  std::vector<std::string> Got;
  for (const std::string& E : Log.Events)
    if (E != "enter" && E != "move 5,6") Got.push_back(E);
  EXPECT_EQ(Got, Expected);

  Log.Events.clear();
  QEnterEvent Enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&W, &Enter);
  QEvent Leave(QEvent::Leave);
  QApplication::sendEvent(&W, &Leave);
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(WidgetTest, CursorsComeFromTheStockAndTheScreenTable) {
  W.CAD().SetCursor(crSizeNS);
  EXPECT_EQ(W.cursor().shape(), Qt::SizeVerCursor);
  ::Screen().SetCursor(crRotate, RotateCursorImage());
  W.CAD().SetCursor(crRotate);
  EXPECT_EQ(W.cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(W.cursor().hotSpot(), QPoint(15, 15));
  W.CAD().SetCursor(crDefault);
  EXPECT_EQ(W.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WidgetTest, LabelAdapterShowsCaptionsAndOutlivesItsQLabel) {
  auto Shown = std::make_unique<QLabel>();
  auto Adapter = std::make_unique<TQtLabel>(Shown.get());
  W.CAD().SetLabelXY(Adapter.get());
  W.CAD().ShowXY(10, 8);
  EXPECT_EQ(Shown->text().toStdString(), "(10,8)");
  Shown.reset();
  W.CAD().ShowXY(11, 9);
  EXPECT_EQ(Adapter->Caption(), "(11,9)");
  Adapter.reset();
  EXPECT_EQ(W.CAD().LabelXY(), nullptr);
}

// Answers the string list editor as soon as it is shown.
void AnswerEditor(bool Accept) {
  QTimer::singleShot(0, [Accept] {
    auto* Dlg = qobject_cast<TfrmStrings*>(QApplication::activeModalWidget());
    ASSERT_NE(Dlg, nullptr);
    Dlg->redStrings->setPlainText(QStringLiteral("alpha\nbeta"));
    QTest::mouseClick(Accept ? Dlg->btnOK : Dlg->btnCancel, Qt::LeftButton);
  });
}

TEST_F(WidgetTest, EditStringsRunsTheEditorModally) {
  TStrings Lines;
  Lines.Add("old");
  AnswerEditor(false);
  EXPECT_FALSE(W.EditStrings(Lines));
  EXPECT_EQ(Lines.Items(), std::vector<std::string>{"old"});
  AnswerEditor(true);
  EXPECT_TRUE(W.EditStrings(Lines));
  EXPECT_EQ(Lines.Items(), (std::vector<std::string>{"alpha", "beta"}));
}

// The second press of a double click comes as a double click: the control hears of it and
// takes the press, which ends a polyline on its last vertex.
TEST_F(WidgetTest, DoubleClickReachesTheControlAndEndsAPolyline) {
  std::vector<std::string> Events;
  W.CAD().OnDblClick = [&](TMyCAD*) { Events.push_back("dblclick"); };
  W.CAD().OnMouseDown = [&](TMyCAD*, TMouseButton, const TShiftState& S, int, int) {
    Events.push_back(S.count(TShiftStateItem::ssDouble) ? "down double" : "down");
  };
  W.CAD().SetSnap(false);
  W.CAD().SetShapeTool(TDrawTool::SpPolyLine);
  QTest::mouseClick(&W, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  QTest::mouseClick(&W, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
  // A widget hears a double click as press, release, double click, release (QTest's
  // double click is the third of these alone).
  QTest::mouseClick(&W, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
  QTest::mouseDClick(&W, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
  QTest::mouseRelease(&W, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
  ASSERT_EQ(1, W.CAD().ShapeCount());
  const TMyShape* S = W.CAD().ShapeByIndex(0);
  EXPECT_EQ("TMyPolyLine", S->ClassName());
  ASSERT_EQ(3, S->PointCount());
  EXPECT_EQ(MyPoint(100, 80), S->GetPoint(2));
  EXPECT_EQ(Events, (std::vector<std::string>{"down", "down", "down", "dblclick", "down double"}));
}

// After a drag only the parts the move changed are repainted; they must show exactly what a
// full repaint shows, humps of crossing connectors included.
TEST_F(WidgetTest, DragRepaintsOnlyWhatMovedAndMatchesAFullRepaint) {
  TMyCAD& C = W.CAD();
  C.SetSnap(false);
  C.SetSideLinkPoints(true);
  const auto Drag = [&](std::vector<QPoint> Path) {
    QTest::mousePress(&W, Qt::LeftButton, Qt::NoModifier, Path.front());
    for (const QPoint& P : Path) QTest::mouseMove(&W, P);
    QTest::mouseRelease(&W, Qt::LeftButton, Qt::NoModifier, Path.back());
  };
  for (QRect R : {QRect(20, 20, 40, 40), QRect(120, 80, 40, 40), QRect(240, 140, 40, 40)}) {
    C.SetShapeTool(TDrawTool::SpRectangle);
    QTest::mouseClick(&W, Qt::LeftButton, Qt::NoModifier, R.topLeft());
    QTest::mouseClick(&W, Qt::LeftButton, Qt::NoModifier, R.bottomRight() + QPoint(1, 1));
  }
  ASSERT_EQ(3, C.ShapeCount());
  // Two connectors from the middle box, and two loose ones crossing them.
  for (std::vector<QPoint> Path : {std::vector<QPoint>{{60, 40}, {90, 70}, {120, 100}},
                                   std::vector<QPoint>{{140, 120}, {190, 140}, {240, 160}},
                                   std::vector<QPoint>{{90, 5}, {90, 100}, {90, 200}},
                                   std::vector<QPoint>{{10, 150}, {150, 150}, {300, 150}}}) {
    C.SetShapeTool(TDrawTool::SpLinkLine);
    Drag(Path);
  }
  ASSERT_EQ(7, C.ShapeCount());
  W.repaint();

  QTest::mousePress(&W, Qt::LeftButton, Qt::NoModifier, QPoint(140, 100));
  W.repaint();
  // Stands for anything on the screen away from the move: a repaint of the part that
  // moved leaves it alone.
  const QRect Away(296, 4, 10, 10);
  C.Canvas().Brush().SetColor(clRed);
  C.Canvas().FillRect(Rect(Away.left(), Away.top(), Away.right() + 1, Away.bottom() + 1));
  QTest::mouseMove(&W, QPoint(145, 80));
  QTest::mouseMove(&W, QPoint(150, 60));
  QTest::mouseRelease(&W, Qt::LeftButton, Qt::NoModifier, QPoint(150, 60));
  W.repaint();
  ASSERT_EQ(MyPoint(130, 40), C.ShapeByIndex(1)->GetPoint(0));
  EXPECT_EQ(Shown(300, 8), PixelOf(clRed) & 0xFFFFFF);
  QImage Partial = W.ScreenImage().copy();

  W.Invalidate(Rect(0, 0, C.Width(), C.Height()));
  W.repaint();
  QImage Full = W.ScreenImage().copy();
  QPainter(&Partial).fillRect(Away, Qt::black);
  QPainter(&Full).fillRect(Away, Qt::black);
  int Differ = 0;
  for (int Y = 0; Y < Full.height(); ++Y)
    for (int X = 0; X < Full.width(); ++X) Differ += (Partial.pixel(X, Y) & 0xFFFFFF) != (Full.pixel(X, Y) & 0xFFFFFF);
  EXPECT_EQ(0, Differ);
}

}  // namespace
