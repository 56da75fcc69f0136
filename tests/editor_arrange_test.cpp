/*
 * Drives a real editor window with synthetic mouse, key, wheel and context-menu events and checks
 * the effect on shapes, scroll bars, selection and undo. The fixture builds the window at zoom 2
 * and sends input to the drawing surface, or to the viewport for the wheel. Tests add boxes in
 * control coordinates, clear the undo history where they count undo steps, act through a menu
 * command or gesture, then read the drawing or the scroll position back.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "cad/MyCAD.h"
#include "cad/qt/MyCADView.h"
#include "cad/qt/MyCADWidget.h"
#include "editor/EditorWindow.h"
#include "mouse_driver.h"
#include "tests/drawing_check.h"

namespace {

class EditorArrangeTest : public ::testing::Test {
 protected:
  // The surface is resized after the zoom because its size is taken from the control. Pending
  // events then run so the scroll ranges settle: setValue clamps to the range, and tests start
  // from scroll positions of 100 and 200.
  EditorArrangeTest() {
    Window.show();
    C.SetZoom(2);
    View().Widget().resize(C.Width(), C.Height());
    QApplication::processEvents();
  }
  TEditorWindow Window;
  // Bound to the drawing inside Window, so Window has to stay declared first.
  TMyCAD& C = Window.CAD();

  TMyCADView& View() { return *Window.findChild<TMyCADView*>(); }
  QWidget& Surface() { return Window.DrawingWidget(); }
  QPoint Scroll() { return {View().horizontalScrollBar()->value(), View().verticalScrollBar()->value()}; }
  // Matches the whole text, ampersand included. A missing command records a failure but does not
  // stop the test, so callers assert on the null result before using it.
  QAction* Command(const QString& Text) {
    for (QAction* A : Window.findChildren<QAction*>())
      if (A->text() == Text) return A;
    ADD_FAILURE() << "no command " << Text.toStdString();
    return nullptr;
  }
  // The screen does not move while the view scrolls under the mouse: global positions are
  // taken from where the widget was when the gesture began.
  QPoint Origin;
  // The local position is worked out afresh for each event: once a move has scrolled the surface,
  // the same global point maps to a different local one. Origin must be set first, as DragWith
  // does.
  void Mouse(QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held) {
    QMouseEvent E(Type, Surface().mapFromGlobal(Origin + At), Origin + At, Button, Held, Qt::NoModifier);
    QApplication::sendEvent(&Surface(), &E);
  }
  void Key(QEvent::Type Type, Qt::Key K) {
    QKeyEvent E(Type, K, Qt::NoModifier, K == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QApplication::sendEvent(&Surface(), &E);
  }
  void DragWith(Qt::MouseButton Button, QPoint From, QPoint To) {
    Origin = Surface().mapToGlobal(QPoint(0, 0));
    Mouse(QEvent::MouseButtonPress, From, Button, Button);
    Mouse(QEvent::MouseMove, (From + To) / 2, Qt::NoButton, Button);
    Mouse(QEvent::MouseMove, To, Qt::NoButton, Button);
    Mouse(QEvent::MouseButtonRelease, To, Button, Qt::NoButton);
  }
  // The texts of the context menu a right click at At opens; Pick, when given, is triggered.
  QStringList ContextMenuAt(QPoint At, const QString& Pick = {}) {
    QStringList Texts;
    // Queued before the signal is emitted, so that it runs in the event loop of the open menu. It
    // holds references to the locals here and must therefore finish before this method returns.
    // With no popup open the list stays empty.
    QTimer::singleShot(0, [&] {
      auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!Menu) return;
      QAction* Chosen = nullptr;
      for (QAction* A : Menu->actions()) {
        if (A->isSeparator()) continue;
        Texts << A->text();
        if (A->text() == Pick) Chosen = A;
      }
      Menu->close();
      if (Chosen) Chosen->trigger();
    });
    emit Surface().customContextMenuRequested(At);
    return Texts;
  }
};

TEST_F(EditorArrangeTest, AlignTopFromTheArrangeMenuIsOneUndoStep) {
  TMyShape* A = AddBox(C, 40, 100, 100, 140);
  TMyShape* B = AddBox(C, 140, 60, 200, 90);
  TMyShape* D = AddBox(C, 240, 180, 300, 260);
  // Drops the steps left by adding the boxes, so that after one Undo an empty history proves the
  // alignment was a single step.
  C.ClearUndo();
  C.SelectAll();
  QApplication::processEvents();
  QAction* Align = Command(QObject::tr("Align &Top"));
  ASSERT_NE(nullptr, Align);
  EXPECT_FALSE(Align->icon().isNull());
  Align->trigger();
  // At zoom 2 the highest top, 60 in control coordinates, is 30 in the drawing; A's own top of 100
  // is 50, which Undo must bring back.
  for (TMyShape* S : {A, B, D}) EXPECT_EQ(30, S->GetTopLeft().Y) << S->Name();
  EXPECT_TRUE(Window.IsModified());
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ(50, A->GetTopLeft().Y);
  EXPECT_FALSE(C.CanUndo());
}

TEST_F(EditorArrangeTest, EveryArrangeCommandIsOnTheToolbarWithAnIcon) {
  for (const char* Text : {"Align &Left", "Align &Center", "Align &Right", "Align &Top", "Align &Middle",
                           "Align &Bottom", "Distribute &Horizontally", "Distribute &Vertically", "Same &Width",
                           "Same H&eight", "Same &Size"}) {
    QAction* A = Command(QObject::tr(Text));
    ASSERT_NE(nullptr, A);
    EXPECT_FALSE(A->icon().isNull()) << Text;
    EXPECT_FALSE(A->associatedObjects().size() < 2) << Text << " is in a menu and on the toolbar";
  }
}

TEST_F(EditorArrangeTest, MiddleDragAndSpaceDragScrollTheViewAndMoveNoShape) {
  AddBox(C, 100, 100, 160, 140);  // under the drags
  C.ClearUndo();
  const std::string Before = DrawingBytes(C);
  View().horizontalScrollBar()->setValue(200);
  View().verticalScrollBar()->setValue(200);
  const QPoint Box(130, 120);  // inside the box
  // The page follows the pointer, so the scroll values move the opposite way: 200 + 40 = 240 and
  // 200 + 30 = 230.
  DragWith(Qt::MiddleButton, Box, Box + QPoint(-40, -30));
  EXPECT_EQ(QPoint(240, 230), Scroll());

  Key(QEvent::KeyPress, Qt::Key_Space);
  // Box is relative to the surface, not the viewport, so it still lies inside the shape after the
  // first scroll. From (240, 230) this drag gives 240 - 50 = 190 and 230 - 20 = 210.
  DragWith(Qt::LeftButton, Box, Box + QPoint(50, 20));
  Key(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(QPoint(190, 210), Scroll());
  EXPECT_FALSE(View().Panning());
  EXPECT_EQ(Before, DrawingBytes(C)) << "the drags moved the page, not the box";
  EXPECT_EQ(0, C.SelectedCount());
  EXPECT_FALSE(C.CanUndo());

  // Without Space the left button is the control's again.
  DragWith(Qt::LeftButton, Box + QPoint(-20, -20), Box + QPoint(40, 40));
  EXPECT_EQ(QPoint(190, 210), Scroll());
}

TEST_F(EditorArrangeTest, TheWheelScrollsDownAndWithShiftSideways) {
  View().horizontalScrollBar()->setValue(100);
  View().verticalScrollBar()->setValue(100);
  const auto Wheel = [this](Qt::KeyboardModifiers Keys) {
    QWheelEvent E(QPointF(200, 200), View().viewport()->mapToGlobal(QPointF(200, 200)), {}, QPoint(0, -120),
                  Qt::NoButton, Keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View().viewport(), &E);
  };
  const double Zoom = C.Zoom();
  Wheel(Qt::NoModifier);
  EXPECT_EQ(100, Scroll().x());
  // Only the direction is checked, since the distance per wheel notch depends on settings.
  EXPECT_GT(Scroll().y(), 100);
  const int Down = Scroll().y();
  Wheel(Qt::ShiftModifier);
  EXPECT_GT(Scroll().x(), 100);
  EXPECT_EQ(Down, Scroll().y());
  EXPECT_EQ(Zoom, C.Zoom());
}

TEST_F(EditorArrangeTest, ARightClickOverAShapeOffersItsCommandsAndDeleteRemovesIt) {
  AddBox(C, 10, 10, 40, 40);
  TMyShape* Target = AddBox(C, 100, 100, 160, 140);
  C.SelectShape(C.ShapeByIndex(0));
  const QStringList Texts = ContextMenuAt(QPoint(130, 120), QObject::tr("&Delete"));
  for (const char* Expected : {"Cu&t", "&Copy", "&Paste", "D&uplicate", "&Delete", "Edit &Label", "Bring to &Front",
                               "Send to Bac&k", "&Group", "U&ngroup", "&Align"})
    EXPECT_TRUE(Texts.contains(QObject::tr(Expected))) << Expected;
  ASSERT_EQ(1, C.ShapeCount()) << "the shape clicked on was deleted, not the one selected before";
  // Target may already be destroyed, so its pointer is only compared, never followed.
  EXPECT_NE(Target, C.ShapeByIndex(0));
}

TEST_F(EditorArrangeTest, ARightClickOverEmptyPageOffersThePageCommands) {
  AddBox(C, 10, 10, 40, 40);
  const QStringList Texts = ContextMenuAt(QPoint(400, 400), QObject::tr("Select &All"));
  // Compares the complete list, so an extra entry or a changed order fails too; separators were
  // skipped.
  EXPECT_EQ((QStringList{QObject::tr("&Paste"), QObject::tr("Select &All"), QObject::tr("Page Set&up...")}), Texts);
  EXPECT_EQ(1, C.SelectedCount());
}

}  // namespace
