/*
 * Zoom requests set a new zoom on the control, then ScrollTo places a chosen widget pixel at a
 * chosen viewport position. Scrolling and viewport resizing both end in ShowViewRect, which
 * reports the visible part in device pixels. The event filter on the widget feeds PanKey and
 * PanMouse before the widget handles an event, and a true result keeps the event from it. Both
 * handlers and EndPan share the Space flag, the panning flag and the saved cursor, so a change to
 * one must respect the others.
 */
#include "cad/qt/MyCADView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "cad/qt/QtConvert.h"

TMyCADView::TMyCADView(QWidget* Parent) : QScrollArea(Parent), FWidget(new TMyCADWidget) {
  // The control sets its own size from the page and the zoom; the area follows it.
  setWidgetResizable(false);
  setWidget(FWidget);
  FWidget->installEventFilter(this);
  ShowViewRect();
}

void TMyCADView::ShowViewRect() {
  // An empty view rectangle would make the widget paint everything pending, so a viewport without
  // size still reports one pixel.
  const QRect Shown(FWidget->mapFrom(viewport(), QPoint(0, 0)), viewport()->size().expandedTo(QSize(1, 1)));
  CAD().SetViewRect(ToTRect(FWidget->ToDevice(Shown)));
}

void TMyCADView::scrollContentsBy(int DX, int DY) {
  // The base class moves the widget first; ShowViewRect maps through its position and would
  // otherwise report the old area.
  QScrollArea::scrollContentsBy(DX, DY);
  ShowViewRect();
}

bool TMyCADView::viewportEvent(QEvent* Event) {
  if (Event->type() == QEvent::Resize) ShowViewRect();
  return QScrollArea::viewportEvent(Event);
}

QPoint TMyCADView::ViewCentre() const { return viewport()->rect().center(); }

void TMyCADView::ZoomIn() { ZoomAbout(CAD().ZoomStepped(1), ViewCentre()); }

void TMyCADView::ZoomOut() { ZoomAbout(CAD().ZoomStepped(-1), ViewCentre()); }

void TMyCADView::ZoomToFitPage() {
  CAD().ZoomToFitPage(viewport()->width(), viewport()->height());
  emit ZoomChanged();
}

bool TMyCADView::ZoomToFitSelection() {
  TMyCAD& C = CAD();
  const double Zoom = C.FitSelectionZoom(viewport()->width(), viewport()->height());
  // Zero means there is nothing to fit, so no refusal is signalled.
  if (Zoom == 0) return false;
  if (!C.CanSetZoom(Zoom)) {
    emit ZoomRefused(Zoom);
    return false;
  }
  C.SetZoom(Zoom);
  const TMyShapeRect B = C.ShapesScreenBounds(C.Selected(), C.SelectedCount() - 1);
  // The bounds follow the new zoom, so they are read after SetZoom. S averages the two edges and
  // converts device to logical pixels: 200 and 600 at device scale 2 give 800 / 4 = 200.
  const double S = 2 * C.DeviceScale();
  ScrollTo(QPointF((B.MinX + B.MaxX) / S, (B.MinY + B.MaxY) / S), ViewCentre());
  emit ZoomChanged();
  return true;
}

void TMyCADView::ZoomAbout(double Zoom, const QPoint& ViewportPos) {
  TMyCAD& C = CAD();
  if (Zoom != C.Zoom() && !C.CanSetZoom(Zoom)) {
    emit ZoomRefused(Zoom);
    return;
  }
  // Dividing by the old zoom gives a position independent of zoom. With the scroll bar at 50 and
  // the mouse at 100, pixel 150 at zoom 1 becomes 300 at zoom 2, and the bar moves to 200.
  const QPointF Logical = QPointF(FWidget->mapFrom(viewport(), ViewportPos)) / C.Zoom();
  C.SetZoom(Zoom);
  ScrollTo(Logical * C.Zoom(), ViewportPos);
  emit ZoomChanged();
}

void TMyCADView::ScrollTo(const QPointF& Pixel, const QPoint& ViewportPos) {
  // The scroll ranges must know the control's new size before they take the positions.
  FWidget->resize(FWidget->LogicalSize());
  horizontalScrollBar()->setValue(int(std::lround(Pixel.x() - ViewportPos.x())));
  verticalScrollBar()->setValue(int(std::lround(Pixel.y() - ViewportPos.y())));
}

void TMyCADView::wheelEvent(QWheelEvent* Event) {
  if (Event->modifiers() & Qt::ShiftModifier) {
    // A mouse wheel turns in y; a sideways tilt or a touchpad may give x as well.
    const QPoint D = Event->angleDelta();
    const int Delta = D.x() != 0 ? D.x() : D.y();
    QScrollBar* Bar = horizontalScrollBar();
    // One notch is 120 units, so a single step of 20 scrolls 60 pixels; multiplying before
    // dividing lets smaller touchpad deltas count.
    Bar->setValue(Bar->value() - Delta * Bar->singleStep() * 3 / 120);
    Event->accept();
    return;
  }
  if (!(Event->modifiers() & Qt::ControlModifier)) {
    QScrollArea::wheelEvent(Event);
    return;
  }
  const int Delta = Event->angleDelta().y();
  // Only the sign matters: each event zooms one step, however large its delta.
  if (Delta != 0) ZoomAbout(CAD().ZoomStepped(Delta > 0 ? 1 : -1), Event->position().toPoint());
  Event->accept();
}

bool TMyCADView::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FWidget) return QScrollArea::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return PanKey(static_cast<QKeyEvent&>(*Event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: return PanMouse(Event->type(), static_cast<QMouseEvent&>(*Event));
    case QEvent::FocusOut:
      FSpaceHeld = false;
      EndPan();
      return false;
    default: return false;
  }
}

// Space alone arms the pan; with a modifier it stays the control's key.
bool TMyCADView::PanKey(const QKeyEvent& Event) {
  if (Event.key() != Qt::Key_Space || (Event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  // Repeats are swallowed before the cursor is saved, or the open hand would replace the saved
  // cursor.
  if (Event.isAutoRepeat()) return true;
  FSpaceHeld = Event.type() == QEvent::KeyPress;
  if (FSpaceHeld && !FPanning) {
    FCursorBefore = FWidget->cursor();
    FWidget->setCursor(Qt::OpenHandCursor);
  } else if (!FSpaceHeld && !FPanning) {
    FWidget->setCursor(FCursorBefore);
  }
  return true;
}

bool TMyCADView::PanMouse(QEvent::Type Type, const QMouseEvent& Event) {
  if (Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonDblClick) {
    if (FPanning) return true;
    const bool Starts = Event.button() == Qt::MiddleButton || (FSpaceHeld && Event.button() == Qt::LeftButton);
    if (!Starts) return false;
    // With Space held, PanKey has already saved the cursor and the widget now shows the open hand.
    if (!FSpaceHeld) FCursorBefore = FWidget->cursor();
    FPanning = true;
    FPanButton = Event.button();
    // Global coordinates are needed because the widget itself moves under the mouse while panning.
    FPanFrom = Event.globalPosition();
    FScrollFrom = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    FWidget->setCursor(Qt::ClosedHandCursor);
    return true;
  }
  if (!FPanning) return false;
  if (Type == QEvent::MouseMove) {
    // The page follows the mouse: the scroll position moves against it.
    const QPointF D = Event.globalPosition() - FPanFrom;
    // Working from the starting values avoids accumulated rounding: from 300, a drag 40 to the
    // right gives 260.
    horizontalScrollBar()->setValue(FScrollFrom.x() - int(std::lround(D.x())));
    verticalScrollBar()->setValue(FScrollFrom.y() - int(std::lround(D.y())));
  } else if (Event.button() == FPanButton) {
    EndPan();
  }
  return true;
}

void TMyCADView::EndPan() {
  if (!FPanning) return;
  FPanning = false;
  FPanButton = Qt::NoButton;
  // Space may be pressed or released during a pan, so the cursor is chosen by its state now.
  FWidget->setCursor(FSpaceHeld ? QCursor(Qt::OpenHandCursor) : FCursorBefore);
}
