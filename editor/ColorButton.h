#pragma once
// A button that shows a colour and lets the user pick another one.

#include <QToolButton>

#include "cad/platform/Types.h"

class TColorButton : public QToolButton {
  Q_OBJECT

 public:
  explicit TColorButton(QWidget* Parent = nullptr);

  TColor Color() const { return FColor; }
  // Shows Value without emitting ColorPicked.
  void SetColor(TColor Value);

 signals:
  void ColorPicked(TColor Value);

 private:
  void Pick();

  TColor FColor = clBlack;
};
