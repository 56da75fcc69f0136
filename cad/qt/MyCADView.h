#pragma once
// TMyCADView: a scroll area around a TMyCADWidget, so that a zoomed page scrolls; the control
// is told what shows, and keeps buffers of that part only. The plain
// wheel scrolls, Shift+wheel scrolls sideways; Ctrl+wheel zooms about the mouse, keeping the
// page point under it in place. A drag with the middle button, or with the left one while
// Space is held, pans the view: the control sees neither the drag nor the Space key.

#include <QCursor>
#include <QEvent>
#include <QPoint>
#include <QScrollArea>

#include "cad/qt/MyCADWidget.h"

class QKeyEvent;
class QMouseEvent;

class TMyCADView : public QScrollArea {
  Q_OBJECT

 public:
  explicit TMyCADView(QWidget* Parent = nullptr);

  TMyCADWidget& Widget() { return *FWidget; }
  TMyCAD& CAD() { return FWidget->CAD(); }

  // Zoom about the middle of the view.
  void ZoomIn();
  void ZoomOut();
  void ZoomToFitPage();
  // Zooms the selection to fill the view and scrolls it into the middle; False without one
  // or when the page cannot be shown at that zoom.
  bool ZoomToFitSelection();
  // Sets the zoom so that the page point under ViewportPos stays under it.
  void ZoomAbout(double Zoom, const QPoint& ViewportPos);
  bool Panning() const { return FPanning; }

 signals:
  // After every zoom the view makes (wheel or call).
  void ZoomChanged();
  // A zoom the control refused (TMyCAD::CanSetZoom): the page would not fit its buffers.
  // Nothing changed.
  void ZoomRefused(double Zoom);

 protected:
  void wheelEvent(QWheelEvent* Event) override;
  void scrollContentsBy(int DX, int DY) override;
  bool viewportEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QPoint ViewCentre() const;
  // Tells the control which part of it the viewport shows.
  void ShowViewRect();
  // Scrolls so that the widget's (logical) pixel Pixel shows at ViewportPos.
  void ScrollTo(const QPointF& Pixel, const QPoint& ViewportPos);

  // The panning gestures, seen before the control sees the events.
  bool PanKey(const QKeyEvent& Event);
  bool PanMouse(QEvent::Type Type, const QMouseEvent& Event);
  void EndPan();

  TMyCADWidget* FWidget;  // owned by the scroll area
  bool FSpaceHeld = false;
  bool FPanning = false;
  Qt::MouseButton FPanButton = Qt::NoButton;
  QPointF FPanFrom;  // global position where the pan started
  QPoint FScrollFrom;  // the scroll bars' values then
  QCursor FCursorBefore;
};
