#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "cad/qt/MyCADWidget.h"
#include "cad/shapes/Text.h"
#include "tests/rich_drawing.h"

namespace {

// A shown control with one rectangle (60, 40) - (220, 140), undo on, the selecting tool.
class LabelEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    C().SetPageStyle(TPageStyle::CustomerPage);
    C().SetPageWidth(83);
    C().SetPageHeight(55);
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    Box = richdrawing::Draw(C(), "TMyRectangle", {Point(60, 40), Point(220, 140)});
    ASSERT_NE(Box, nullptr);
    C().SetUndoRedoSize(20);
    C().ClearUndo();
    C().SetShapeTool(TDrawTool::SpSelecting);
    W.setFocus();
  }
  TMyCAD& C() { return W.CAD(); }
  QPlainTextEdit* Editor() { return W.LabelEditor(); }
  void Type(const QString& Text) { QTest::keyClicks(Editor(), Text); }

  TMyCADWidget W;
  TMyShape* Box = nullptr;
};

// A double click opens the editor over the box; Enter commits one "ACT_CHANGE" step that
// undo takes back whole.
TEST_F(LabelEditorTest, DoubleClickTypeEnterIsOneUndoStep) {
  QTest::mouseClick(&W, Qt::LeftButton, Qt::NoModifier, QPoint(140, 90));
  QTest::mouseDClick(&W, Qt::LeftButton, Qt::NoModifier, QPoint(140, 90));
  ASSERT_NE(Editor(), nullptr);
  EXPECT_TRUE(W.geometry().contains(Editor()->geometry().translated(W.pos())));
  EXPECT_TRUE(QRect(60, 40, 161, 101).contains(Editor()->geometry()));
  Type("two words");
  QTest::keyClick(Editor(), Qt::Key_Return);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Box->Label(), "two words");
  EXPECT_EQ(C().UndoActionName(), "ACT_CHANGE");
  ASSERT_TRUE(C().Undo());
  EXPECT_EQ(Box->Label(), "");
  EXPECT_FALSE(C().CanUndo());
}

// F2 opens the editor with the label selected; Shift+Enter makes a new line, Escape leaves
// the label as it was, and a click elsewhere commits.
TEST_F(LabelEditorTest, F2ShiftEnterEscapeAndClickElsewhere) {
  Box->SetLabel("old");
  C().ClearUndo();
  C().SelectShape(Box);
  QTest::keyClick(&W, Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->textCursor().selectedText(), "old");
  Type("first");
  QTest::keyClick(Editor(), Qt::Key_Return, Qt::ShiftModifier);
  Type("second");
  QTest::keyClick(Editor(), Qt::Key_Escape);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Box->Label(), "old");
  EXPECT_FALSE(C().CanUndo());

  QTest::keyClick(&W, Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  Type("first");
  QTest::keyClick(Editor(), Qt::Key_Return, Qt::ShiftModifier);
  Type("second");
  // The click lands on the control, away from the editor.
  QTest::mouseClick(&W, Qt::LeftButton, Qt::NoModifier, QPoint(290, 190));
  QApplication::processEvents();
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Box->Label(), "first\nsecond");
}

// A printable key with one shape selected starts its label with that character; with no
// shape selected, or on a group, it opens nothing.
TEST_F(LabelEditorTest, TypingAPrintableCharacterStartsTheLabel) {
  QTest::keyClick(&W, Qt::Key_Y);
  EXPECT_EQ(Editor(), nullptr);
  C().SelectShape(Box);
  QTest::keyClicks(&W, "y");
  ASSERT_NE(Editor(), nullptr);
  Type("es");
  QTest::keyClick(Editor(), Qt::Key_Enter);
  EXPECT_EQ(Box->Label(), "yes");
}

// With NewTextInPlace the text tool opens the editor over the new box at once, and the
// typed words become its label; without it the box takes its lines from the string list
// editor (the headless site answers that one).
TEST_F(LabelEditorTest, TheTextToolOpensTheEditorOverTheNewBox) {
  const auto DrawText = [&](int Y) {
    C().SetShapeTool(TDrawTool::SpText);
    QTest::mousePress(&W, Qt::LeftButton, Qt::NoModifier, QPoint(240, Y));
    QTest::mouseMove(&W, QPoint(280, Y + 20));
    QTest::mouseMove(&W, QPoint(320, Y + 40));
    QTest::mouseRelease(&W, Qt::LeftButton, Qt::NoModifier, QPoint(320, Y + 40));
    return dynamic_cast<TMyText*>(C().ShapeByIndex(C().ShapeCount() - 1));
  };
  C().SetNewTextInPlace(true);
  TMyText* T = DrawText(40);
  ASSERT_NE(T, nullptr);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_TRUE(QRect(240, 40, 81, 41).contains(Editor()->geometry()));
  Type("Start here");
  QTest::keyClick(Editor(), Qt::Key_Return);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(T->Label(), "Start here");
  EXPECT_EQ(T->Lines().Count(), 0);
  EXPECT_EQ(C().UndoActionName(), "ACT_CHANGE");
  ASSERT_TRUE(C().Undo());
  EXPECT_EQ(T->Label(), "");
  EXPECT_EQ(C().UndoActionName(), "ACT_ADD");

  C().SetNewTextInPlace(false);
  C().SetShapeTool(TDrawTool::SpSelecting);
  W.setFocus();
  // The string list dialog is modal; close it as soon as it shows, leaving the box empty.
  QTimer::singleShot(0, [] {
    if (QWidget* Dialog = QApplication::activeModalWidget()) Dialog->close();
  });
  ASSERT_NE(DrawText(100), nullptr);
  EXPECT_EQ(Editor(), nullptr);
}

}  // namespace
