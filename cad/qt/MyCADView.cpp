#include "cad/qt/MyCADView.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

TMyCADView::TMyCADView(QWidget* Parent) : QScrollArea(Parent), FWidget(new TMyCADWidget) {
  // The control sets its own size from the page and the zoom; the area follows it.
  setWidgetResizable(false);
  setWidget(FWidget);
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
  if (Zoom == 0) return false;
  if (!C.CanSetZoom(Zoom)) {
    emit ZoomRefused(Zoom);
    return false;
  }
  C.SetZoom(Zoom);
  const TMyShapeRect B = C.ShapesScreenBounds(C.Selected(), C.SelectedCount() - 1);
  ScrollTo(QPointF((B.MinX + B.MaxX) / 2.0, (B.MinY + B.MaxY) / 2.0), ViewCentre());
  emit ZoomChanged();
  return true;
}

void TMyCADView::ZoomAbout(double Zoom, const QPoint& ViewportPos) {
  TMyCAD& C = CAD();
  if (Zoom != C.Zoom() && !C.CanSetZoom(Zoom)) {
    emit ZoomRefused(Zoom);
    return;
  }
  const QPointF Logical = QPointF(FWidget->mapFrom(viewport(), ViewportPos)) / C.Zoom();
  C.SetZoom(Zoom);
  ScrollTo(Logical * C.Zoom(), ViewportPos);
  emit ZoomChanged();
}

void TMyCADView::ScrollTo(const QPointF& Pixel, const QPoint& ViewportPos) {
  // The scroll ranges must know the control's new size before they take the positions.
  FWidget->resize(CAD().Width(), CAD().Height());
  horizontalScrollBar()->setValue(int(std::lround(Pixel.x() - ViewportPos.x())));
  verticalScrollBar()->setValue(int(std::lround(Pixel.y() - ViewportPos.y())));
}

void TMyCADView::wheelEvent(QWheelEvent* Event) {
  if (!(Event->modifiers() & Qt::ControlModifier)) {
    QScrollArea::wheelEvent(Event);
    return;
  }
  const int Delta = Event->angleDelta().y();
  if (Delta != 0) ZoomAbout(CAD().ZoomStepped(Delta > 0 ? 1 : -1), Event->position().toPoint());
  Event->accept();
}
