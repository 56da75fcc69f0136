#pragma once
// Image files dropped on the control's window become image shapes where they land.

#include <QObject>
#include <QString>

#include "cad/platform/Types.h"

class TMyCAD;
class TMyCADWidget;

// Adds an image shape showing the picture in File, its top-left corner at the control
// point At, records it as "ACT_ADD" and selects it. False when File holds no picture.
bool AddImageShape(TMyCAD& CAD, const QString& File, const TPoint& At);

class TImageDropTarget : public QObject {
  Q_OBJECT

 public:
  // Watches Widget's drag and drop events; Widget owns the target.
  explicit TImageDropTarget(TMyCADWidget& Widget);

 signals:
  void ImagesAdded();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TMyCADWidget& FWidget;
};
