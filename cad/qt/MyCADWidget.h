#pragma once
// TMyCADWidget: the QWidget that shows one drawing control and carries its input to it.
// The control draws into the widget's screen image through its canvas; painting the
// widget only blits that image, after the control has repainted what it invalidated.
// On a scaled screen the control works in device pixels (TMyCAD::SetDeviceScale, kept at
// the widget's device pixel ratio): its image holds device pixels and is shown one to one,
// and the widget converts sizes, positions and areas between its logical pixels and them.

#include <QImage>
#include <QPlainTextEdit>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <memory>

#include "cad/ControlSite.h"
#include "cad/MyCAD.h"

class TMyCADWidget : public QWidget, public TControlSite {
  Q_OBJECT

 public:
  explicit TMyCADWidget(QWidget* Parent = nullptr);
  ~TMyCADWidget() override;

  TMyCAD& CAD() { return *FCAD; }
  // The picture on screen as the control left it, of the part of the control the screen
  // holds (HeldArea).
  const QImage& ScreenImage() const { return FScreen; }
  const QRect& HeldArea() const { return FHeld; }
  // Conversions between the widget's logical pixels and the control's device pixels: a point
  // to the pixel under it, an area to the pixels it covers and back to the logical pixels
  // that cover it.
  TPoint ControlPointAt(const QPointF& WidgetPos) const;
  QRect ToDevice(const QRect& Logical) const;
  QRect ToLogical(const QRect& Device) const;
  // The widget's size that shows the whole control.
  QSize LogicalSize() const;

  TCanvas& Canvas() override;
  void Resized(int Width, int Height, const TRect& Held) override;
  void HoldArea(const TRect& Area) override;
  void Invalidate(const TRect& R) override;
  void Update(const TRect& R) override;
  void Validate(const TRect& R) override;
  void SetCursor(TCursor Cursor) override;
  void ShowHint(const std::string& Hint) override;
  TPoint ClientOrigin() override;
  void ConfineMouse(const TRect& ScreenRect) override;
  void ReleaseMouse() override;
  void MessageBox(const std::string& Text) override;
  bool EditStrings(TStrings& Lines) override;
  // A frameless text editor over Box in the shape's font at the control's zoom: Enter or a
  // click elsewhere commits the text as one undo step, Shift+Enter starts a new line and
  // Escape leaves the label as it was.
  void EditLabel(TMyShape& Shape, const TRect& Box, const std::string& Typed) override;
  // The open label editor, nullptr when none is open.
  QPlainTextEdit* LabelEditor() const { return FLabelEditor; }
  void Terminate() override;
  int PixelsPerInch() override;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  // Keys the control does not use go on to the parent widgets.
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  bool event(QEvent* Event) override;

 private:
  // The event's position in control pixels, held inside the confinement while it lasts.
  TPoint ControlPoint(const QMouseEvent& Event) const;
  // Schedules the blit of a part of the control.
  void UpdateDevice(const QRect& Device);
  // Gives the control the device pixel ratio of the screen the widget is on.
  void FollowDeviceScale();
  // Closes the label editor, giving its text to the shape when Commit is set.
  void CloseLabelEditor(bool Commit);

  // A screen image of the part FHeld of the control, and a canvas on it whose drawing
  // coordinates are the control's.
  void MakeScreen(const QRect& Held);

  QImage FScreen;
  QRect FHeld;
  std::unique_ptr<TCanvas> FCanvas;
  QRegion FPending;
  bool FConfined = false;
  QRect FConfineRect;  // control coordinates
  std::unique_ptr<TMyCAD> FCAD;
  QPlainTextEdit* FLabelEditor = nullptr;
  uint32_t FLabelShapeId = 0;
};
