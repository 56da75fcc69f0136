/*
 * Builds a fixed-size dialog for typing a list of lines. Each text change recounts through
 * GetStrings, so the label and the result follow the same rule for splitting lines. OK and Cancel
 * only set the dialog's outcome and leave the text in place, so a caller has to check that outcome
 * before using GetStrings.
 */
#include "cad/qt/StringsEditor.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "cad/qt/QtConvert.h"

namespace {

QPushButton* MakeButton(QWidget* Parent, const char* Caption, int Left) {
  // The parent owns the button and deletes it.
  auto* Button = new QPushButton(QString::fromUtf8(Caption), Parent);
  Button->setGeometry(Left, 228, 77, 25);
  return Button;
}

// "0 lines", "1 line", "2 lines", ...
std::string LineCountCaption(int Count) { return std::to_string(Count) + (Count == 1 ? " line" : " lines"); }

}  // namespace

TfrmStrings::TfrmStrings(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("String List Editor"));
  // A dialog frame: a title with a close box, no resizing, no minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(413, 261);
  setFont(DialogFont());
  SetBackground(*this, clBtnFace);

  lblCount = new QLabel(this);
  lblCount->setGeometry(8, 4, 30, 13);
  redStrings = new QPlainTextEdit(this);
  redStrings->setGeometry(8, 24, 393, 193);
  btnClear = MakeButton(this, "&Clear", 160);
  btnOK = MakeButton(this, "OK", 244);
  btnCancel = MakeButton(this, "Cancel", 328);
  btnOK->setDefault(true);

  // Each call links one pair, so together they form the chain Clear, OK, Cancel, memo.
  setTabOrder(btnClear, btnOK);
  setTabOrder(btnOK, btnCancel);
  setTabOrder(btnCancel, redStrings);
  btnClear->setFocus();

  connect(redStrings, &QPlainTextEdit::textChanged, this, &TfrmStrings::redStringsChange);
  connect(btnClear, &QPushButton::clicked, this, &TfrmStrings::btnClearClick);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  // Escape rejects the dialog by itself; the Cancel button does the same.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // No textChanged has come yet, so the first caption is set by hand.
  redStringsChange();

  // Subtracting the dialog's own centre gives its top-left corner: a screen centre of (960, 540)
  // less (206, 130) is (754, 410).
  if (QScreen* S = screen()) move(S->availableGeometry().center() - rect().center());
}

TStrings TfrmStrings::GetStrings() const {
  TStrings Lines;
  Lines.SetText(redStrings->toPlainText().toStdString());
  return Lines;
}

void TfrmStrings::redStringsChange() {
  lblCount->setText(QString::fromStdString(LineCountCaption(GetStrings().Count())));
  // The label starts 30 pixels wide and has to grow with longer captions.
  lblCount->adjustSize();
}

// Clearing text emits textChanged, which updates the count.
void TfrmStrings::btnClearClick() { redStrings->clear(); }
