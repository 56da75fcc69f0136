#pragma once
// TMyCADView: a scroll area around a TMyCADWidget, so that a zoomed page scrolls. The plain
// wheel scrolls; Ctrl+wheel zooms about the mouse, keeping the page point under it in place.

#include <QPoint>
#include <QScrollArea>

#include "cad/qt/MyCADWidget.h"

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

 signals:
  // After every zoom the view makes (wheel or call).
  void ZoomChanged();
  // A zoom the control refused (TMyCAD::CanSetZoom): the page would not fit its buffers.
  // Nothing changed.
  void ZoomRefused(double Zoom);

 protected:
  void wheelEvent(QWheelEvent* Event) override;

 private:
  QPoint ViewCentre() const;
  // Scrolls so that the control pixel Pixel shows at ViewportPos.
  void ScrollTo(const QPointF& Pixel, const QPoint& ViewportPos);

  TMyCADWidget* FWidget;  // owned by the scroll area
};
