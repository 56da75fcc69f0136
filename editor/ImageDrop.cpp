/*
 * Turns image files dropped on the drawing widget into picture shapes. The target sits on the
 * widget as an event filter: it answers drag events by whether they carry local files, and on a
 * drop loads each such file through AddImageShape. ImagesAdded follows once per drop, after the
 * last file, if at least one was added.
 */
#include "editor/ImageDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <exception>

#include "cad/MyCAD.h"
#include "cad/qt/MyCADWidget.h"

namespace {

bool HasLocalFiles(const QMimeData& Data) {
  for (const QUrl& Url : Data.urls())
    if (Url.isLocalFile()) return true;
  return false;
}

}  // namespace

bool AddImageShape(TMyCAD& CAD, const QString& File, const TPoint& At) {
  TBitmap Picture;
  try {
    Picture.LoadFromFile(File.toStdString());
  } catch (const std::exception&) {
    return false;
  }
  return CAD.AddPicture(Picture, At);
}

TImageDropTarget::TImageDropTarget(TMyCADWidget& Widget) : QObject(&Widget), FWidget(Widget) {
  Widget.setAcceptDrops(true);
  Widget.installEventFilter(this);
}

bool TImageDropTarget::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != &FWidget) return false;
  if (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove) {
    // Drag enter and drag move events derive from QDropEvent, so one cast serves both.
    auto* Drag = static_cast<QDropEvent*>(Event);
    if (Drag->mimeData() && HasLocalFiles(*Drag->mimeData())) Drag->acceptProposedAction();
    return true;
  }
  if (Event->type() != QEvent::Drop) return false;
  auto* Drop = static_cast<QDropEvent*>(Event);
  const TPoint P = FWidget.ControlPointAt(Drop->position());
  // Several files are laid out down and to the right, so that none hides another.
  int Offset = 0;
  bool Added = false;
  for (const QUrl& Url : Drop->mimeData()->urls()) {
    if (!Url.isLocalFile()) continue;
    if (AddImageShape(FWidget.CAD(), Url.toLocalFile(), Point(P.X + Offset, P.Y + Offset))) {
      Added = true;
      // The offset grows after a success alone, so an unreadable file leaves no gap: with a step
      // of 20, two pictures around a bad file land at 0 and 20.
      Offset += FWidget.CAD().DevicePixels(20);
    }
  }
  if (Added) {
    Drop->acceptProposedAction();
    emit ImagesAdded();
  }
  return true;
}
