#pragma once
// A label of the control (LabelXY, LabelValue) shown by a QLabel of the host. The QLabel
// may go first: the caption is then only kept here.

#include <QLabel>
#include <QPointer>

#include "cad/platform/Controls.h"

class TQtLabel : public TLabel {
 public:
  explicit TQtLabel(QLabel* Label) : FLabel(Label) {}
  void SetCaption(const std::string& Value) override {
    TLabel::SetCaption(Value);
    if (FLabel) FLabel->setText(QString::fromStdString(Value));
  }

 private:
  QPointer<QLabel> FLabel;
};
