/*
 * Paints the current colour into the button's icon and names it in the tooltip; a click opens the
 * colour dialog, whose valid result is shown first and then announced.
 */
#include "editor/ColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include "cad/qt/QtConvert.h"

TColorButton::TColorButton(QWidget* Parent) : QToolButton(Parent) {
  setIconSize(QSize(36, 14));
  connect(this, &QToolButton::clicked, this, &TColorButton::Pick);
  SetColor(clBlack);
}

void TColorButton::SetColor(TColor Value) {
  FColor = Value;
  QPixmap Swatch(iconSize());
  Swatch.fill(ToQColor(Value));
  QPainter P(&Swatch);
  P.setPen(Qt::darkGray);
  // The outline covers one pixel more than its width, so 35 by 13 fits the 36 by 14 swatch.
  P.drawRect(Swatch.rect().adjusted(0, 0, -1, -1));
  setIcon(QIcon(Swatch));
  setToolTip(ToQColor(Value).name());
}

void TColorButton::Pick() {
  const QColor Picked = QColorDialog::getColor(ToQColor(FColor), this);
  if (!Picked.isValid()) return;
  SetColor(RGB(uint8_t(Picked.red()), uint8_t(Picked.green()), uint8_t(Picked.blue())));
  emit ColorPicked(FColor);
}
