#pragma once
// The modal "String List Editor": the lines of a new text box are typed here.

#include <QDialog>

#include "cad/platform/Strings.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmStrings : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmStrings(QWidget* Parent = nullptr);

  // The memo's lines; a line break after the last line does not start another line.
  TStrings GetStrings() const;

  QLabel* lblCount;
  QPlainTextEdit* redStrings;
  QPushButton* btnClear;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 private:
  void redStringsChange();
  void btnClearClick();
};
