/*
 * Checks the string list dialog through its public widgets: layout, line count label, Clear
 * button, tab order and the result of closing it. Text goes in by setPlainText or simulated keys
 * and is read back from the label and from GetStrings. Each test builds its own dialog, and only
 * the closing test runs one modally, which needs its input queued before exec blocks.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "cad/qt/StringsEditor.h"

namespace {

std::string Caption(const QLabel* Label) { return Label->text().toStdString(); }

TEST(StringsEditor, LaysOutTheDialogAsDesigned) {
  TfrmStrings Dlg;
  EXPECT_EQ(Dlg.windowTitle().toStdString(), "String List Editor");
  EXPECT_EQ(Dlg.size(), QSize(413, 261));
  // Equal limits mean the dialog cannot be resized.
  EXPECT_EQ(Dlg.minimumSize(), Dlg.maximumSize());
  struct Row {
    QWidget* Control;
    QRect Geometry;
  };
  const Row Rows[] = {{Dlg.redStrings, QRect(8, 24, 393, 193)},
                      {Dlg.btnClear, QRect(160, 228, 77, 25)},
                      {Dlg.btnOK, QRect(244, 228, 77, 25)},
                      {Dlg.btnCancel, QRect(328, 228, 77, 25)}};
  for (const Row& R : Rows) EXPECT_EQ(R.Control->geometry(), R.Geometry) << R.Control->metaObject()->className();
  // Only the label's position is fixed here, as its width follows the caption.
  EXPECT_EQ(Dlg.lblCount->pos(), QPoint(8, 4));
  EXPECT_EQ(Dlg.btnClear->text().toStdString(), "&Clear");
  EXPECT_EQ(Dlg.btnOK->text().toStdString(), "OK");
  EXPECT_EQ(Dlg.btnCancel->text().toStdString(), "Cancel");
  EXPECT_TRUE(Dlg.btnOK->isDefault());
  EXPECT_TRUE(Dlg.redStrings->toPlainText().isEmpty());
  EXPECT_EQ(Caption(Dlg.lblCount), "0 lines");
}

TEST(StringsEditor, CountLabelFollowsTheText) {
  struct Row {
    const char* Text;
    const char* Label;
  };
  // A newline at the end closes a line without starting another, so "one\n" is still 1 line, while
  // an empty line in the middle counts. Only the count of one takes the singular.
  const Row Rows[] = {{"", "0 lines"},          {"one", "1 line"},
                      {"one\n", "1 line"},      {"one\ntwo", "2 lines"},
                      {"one\n\nthree", "3 lines"}, {"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk", "11 lines"}};
  TfrmStrings Dlg;
  // One dialog serves all rows, so the label must also follow text that replaces earlier text.
  for (const Row& R : Rows) {
    Dlg.redStrings->setPlainText(QString::fromUtf8(R.Text));
    EXPECT_EQ(Caption(Dlg.lblCount), R.Label) << "text: " << R.Text;
    // The label grows with its caption instead of cutting it off.
    EXPECT_GE(Dlg.lblCount->width(), Dlg.lblCount->sizeHint().width());
  }
}

TEST(StringsEditor, TypingCountsLinesAndClearEmptiesTheMemo) {
  TfrmStrings Dlg;
  QTest::keyClicks(Dlg.redStrings, "first");
  EXPECT_EQ(Caption(Dlg.lblCount), "1 line");
  QTest::keyClick(Dlg.redStrings, Qt::Key_Return);
  QTest::keyClicks(Dlg.redStrings, "second");
  EXPECT_EQ(Caption(Dlg.lblCount), "2 lines");
  // Return separates the two entries and is part of neither.
  EXPECT_EQ(Dlg.GetStrings().Items(), (std::vector<std::string>{"first", "second"}));

  QTest::mouseClick(Dlg.btnClear, Qt::LeftButton);
  EXPECT_TRUE(Dlg.redStrings->toPlainText().isEmpty());
  EXPECT_EQ(Caption(Dlg.lblCount), "0 lines");
  EXPECT_EQ(Dlg.GetStrings().Count(), 0);
}

TEST(StringsEditor, ClearHasTheFirstFocusAndTheMemoComesLast) {
  TfrmStrings Dlg;
  Dlg.show();
  // Focus is only reported for an active window. Going on without it would send the keys below to
  // a null widget.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Dlg));
  EXPECT_EQ(QApplication::focusWidget(), Dlg.btnClear);
  QWidget* Expected[] = {Dlg.btnOK, Dlg.btnCancel, Dlg.redStrings};
  for (QWidget* W : Expected) {
    // Tab goes to whichever widget has the focus now, so each step continues from the one before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), W) << W->metaObject()->className();
  }
}

// Runs the dialog modally while Close (run from inside the nested loop) ends it.
int RunModal(TfrmStrings& Dlg, const std::function<void()>& Close) {
  // A timer of 0 ms fires only once exec runs its event loop, so the typing and closing happen
  // while the dialog is modal. The captured references stay valid because exec returns only after
  // Close has ended the dialog.
  QTimer::singleShot(0, &Dlg, [&] {
    QTest::keyClicks(Dlg.redStrings, "typed");
    Close();
  });
  return Dlg.exec();
}

TEST(StringsEditor, OkAcceptsAndCancelOrEscapeRejects) {
  struct Row {
    const char* Name;
    std::function<void(TfrmStrings&)> Close;
    int Result;
  };
  const Row Rows[] = {
      {"OK button", [](TfrmStrings& D) { QTest::mouseClick(D.btnOK, Qt::LeftButton); }, QDialog::Accepted},
      {"Cancel button", [](TfrmStrings& D) { QTest::mouseClick(D.btnCancel, Qt::LeftButton); }, QDialog::Rejected},
      {"Escape", [](TfrmStrings& D) { QTest::keyClick(&D, Qt::Key_Escape); }, QDialog::Rejected},
  };
  for (const Row& R : Rows) {
    TfrmStrings Dlg;
    EXPECT_EQ(RunModal(Dlg, [&] { R.Close(Dlg); }), R.Result) << R.Name;
    // The typed text can be read after a rejection too, so a caller must go by the result code to
    // know whether to use it.
    EXPECT_EQ(Dlg.GetStrings().Items(), std::vector<std::string>{"typed"}) << R.Name;
  }
}

}  // namespace
