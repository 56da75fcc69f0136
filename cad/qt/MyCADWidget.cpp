#include "cad/qt/MyCADWidget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cad/platform/Keys.h"
#include "cad/platform/QtBridge.h"
#include "cad/qt/QtConvert.h"
#include "cad/qt/StringsEditor.h"

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers M) {
  TShiftState Shift;
  if (M & Qt::ShiftModifier) Shift.insert(TShiftStateItem::ssShift);
  if (M & Qt::AltModifier) Shift.insert(TShiftStateItem::ssAlt);
  if (M & Qt::ControlModifier) Shift.insert(TShiftStateItem::ssCtrl);
  return Shift;
}

TShiftState ShiftOf(const QMouseEvent& Event, bool Double) {
  TShiftState Shift = ShiftOf(Event.modifiers());
  const Qt::MouseButtons B = Event.buttons();
  if (B & Qt::LeftButton) Shift.insert(TShiftStateItem::ssLeft);
  if (B & Qt::RightButton) Shift.insert(TShiftStateItem::ssRight);
  if (B & Qt::MiddleButton) Shift.insert(TShiftStateItem::ssMiddle);
  if (Double) Shift.insert(TShiftStateItem::ssDouble);
  return Shift;
}

bool ButtonOf(Qt::MouseButton Button, TMouseButton& Result) {
  switch (Button) {
    case Qt::LeftButton: Result = TMouseButton::mbLeft; return true;
    case Qt::RightButton: Result = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: Result = TMouseButton::mbMiddle; return true;
    default: return false;
  }
}

// The control's key code for a Qt key; 0 for keys it has no use for.
uint16_t KeyCodeOf(int Key) {
  switch (Key) {
    case Qt::Key_Backspace: return vkBack;
    case Qt::Key_Escape: return vkEscape;
    case Qt::Key_Left: return vkLeft;
    case Qt::Key_Up: return vkUp;
    case Qt::Key_Right: return vkRight;
    case Qt::Key_Down: return vkDown;
    case Qt::Key_Delete: return vkDelete;
    case Qt::Key_F2: return vkF2;
    default: return Key >= Qt::Key_A && Key <= Qt::Key_Z ? uint16_t('A' + (Key - Qt::Key_A)) : 0;
  }
}

// The pixels at the scale Times / By that cover the pixels R. The scale is applied as given,
// so that a product or quotient that is whole stays whole.
QRect Covering(const QRect& R, double Times, double By) {
  if (Times == By) return R;
  const auto Low = [&](int V) { return int(std::floor(V * Times / By)); };
  const auto High = [&](int V) { return int(std::ceil(V * Times / By)); };
  const int L = Low(R.left()), T = Low(R.top());
  return QRect(L, T, High(R.left() + R.width()) - L, High(R.top() + R.height()) - T);
}

}  // namespace

TMyCADWidget::TMyCADWidget(QWidget* Parent) : QWidget(Parent), FCAD(std::make_unique<TMyCAD>()) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // The control paints every pixel of its area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  FCAD->SetSite(this);
  FollowDeviceScale();
}

void TMyCADWidget::FollowDeviceScale() { FCAD->SetDeviceScale(devicePixelRatioF()); }

void TMyCADWidget::showEvent(QShowEvent* Event) {
  FollowDeviceScale();
  QWidget::showEvent(Event);
}

// A window moved to a screen of another scale hears of it here.
bool TMyCADWidget::event(QEvent* Event) {
  if (Event->type() == QEvent::ScreenChangeInternal) FollowDeviceScale();
  return QWidget::event(Event);
}

TPoint TMyCADWidget::ControlPointAt(const QPointF& WidgetPos) const {
  const double S = FCAD->DeviceScale();
  return Point(int(std::lround(WidgetPos.x() * S)), int(std::lround(WidgetPos.y() * S)));
}

QRect TMyCADWidget::ToDevice(const QRect& Logical) const { return Covering(Logical, FCAD->DeviceScale(), 1); }

QRect TMyCADWidget::ToLogical(const QRect& Device) const { return Covering(Device, 1, FCAD->DeviceScale()); }

// One logical pixel more all round on a fractional scale: the window system rounds the area
// to device pixels its own way, and an edge it left out would keep stale pixels.
void TMyCADWidget::UpdateDevice(const QRect& Device) {
  const double S = FCAD->DeviceScale();
  const int Margin = S == std::floor(S) ? 0 : 1;
  update(ToLogical(Device).adjusted(-Margin, -Margin, Margin, Margin));
}

QSize TMyCADWidget::LogicalSize() const {
  const double S = FCAD->DeviceScale();
  return QSize(int(std::ceil(FCAD->Width() / S)), int(std::ceil(FCAD->Height() / S)));
}

// The control lets go of this window first, so nothing it does while it goes away
// reaches a widget that is half destroyed.
TMyCADWidget::~TMyCADWidget() {
  FCAD->SetSite(nullptr);
  FCAD.reset();
}

TCanvas& TMyCADWidget::Canvas() { return *FCanvas; }

// A control without a size still gets a one-pixel image, so that its canvas always has
// something to paint on.
void TMyCADWidget::MakeScreen(const QRect& Held) {
  FCanvas.reset();
  FHeld = QRect(Held.topLeft(), Held.size().expandedTo(QSize(1, 1)));
  FScreen = QImage(FHeld.size(), QImage::Format_RGB32);
  FScreen.fill(Qt::white);
  FCanvas = std::make_unique<TCanvas>(&FScreen);
  FCanvas->SetOrigin(ToTPoint(FHeld.topLeft()));
}

// The control has taken the size it reports, in its own (device) pixels; LogicalSize reads it.
void TMyCADWidget::Resized(int, int, const TRect& Held) {
  MakeScreen(ToQRect(Held));
  FPending = QRegion(FHeld);
  resize(LogicalSize());
  update();
}

// What was on the screen and still is keeps its pixels, previews included.
void TMyCADWidget::HoldArea(const TRect& Area) {
  FCanvas->Flush();
  const QImage Was = FScreen;
  const QRect WasHeld = FHeld;
  MakeScreen(ToQRect(Area));
  const QRect Kept = WasHeld & FHeld;
  if (!Kept.isEmpty()) {
    QPainter Painter(&FScreen);
    Painter.drawImage(Kept.topLeft() - FHeld.topLeft(), Was, Kept.translated(-WasHeld.topLeft()));
  }
  FPending &= FHeld;
}

void TMyCADWidget::Invalidate(const TRect& R) {
  const QRect Area = ToQRect(R) & FHeld;
  if (Area.isEmpty()) return;
  FPending += Area;
  UpdateDevice(Area);
}

void TMyCADWidget::Update(const TRect& R) { UpdateDevice(ToQRect(R)); }

void TMyCADWidget::Validate(const TRect& R) { FPending -= ToQRect(R); }

void TMyCADWidget::SetCursor(TCursor Cursor) {
  if (Cursor == crDefault) unsetCursor();
  else setCursor(CursorFor(Cursor));
}

void TMyCADWidget::ShowHint(const std::string& Hint) {
  if (Hint.empty()) QToolTip::hideText();
  else QToolTip::showText(QCursor::pos(), QString::fromStdString(Hint), this);
}

// In device pixels, like the control's own coordinates that it adds to it.
TPoint TMyCADWidget::ClientOrigin() { return ControlPointAt(mapToGlobal(QPointF(0, 0))); }

// The system cursor cannot be held portably; clamping what the control receives keeps
// every drag inside the rectangle just the same.
void TMyCADWidget::ConfineMouse(const TRect& ScreenRect) {
  const TPoint Origin = ClientOrigin();
  FConfineRect = ToQRect(ScreenRect).translated(-Origin.X, -Origin.Y);
  FConfined = !FConfineRect.isEmpty();
}

void TMyCADWidget::ReleaseMouse() { FConfined = false; }

void TMyCADWidget::MessageBox(const std::string& Text) {
  QMessageBox::information(this, QCoreApplication::applicationName(), QString::fromStdString(Text));
}

bool TMyCADWidget::EditStrings(TStrings& Lines) {
  TfrmStrings Dialog;
  if (Dialog.exec() != QDialog::Accepted) return false;
  Lines.Assign(Dialog.GetStrings());
  return true;
}

void TMyCADWidget::EditLabel(TMyShape& Shape, const TRect& Box, const std::string& Typed) {
  CloseLabelEditor(true);
  auto* Editor = new QPlainTextEdit(this);
  Editor->setFrameShape(QFrame::NoFrame);
  Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TLogFont Log = Shape.Font().LogFont();
  Log.Height = RoundToInt((long double)Log.Height * FCAD->Zoom());
  Editor->setFont(qtbridge::ToQFont(Log, this));
  QTextOption Option = Editor->document()->defaultTextOption();
  const TAlignment A = Shape.LabelHAlign();
  Option.setAlignment(A == TAlignment::taLeftJustify    ? Qt::AlignLeft
                      : A == TAlignment::taRightJustify ? Qt::AlignRight
                                                        : Qt::AlignHCenter);
  Editor->document()->setDefaultTextOption(Option);
  Editor->setPlainText(QString::fromStdString(Typed.empty() ? Shape.Label() : Typed));
  if (Typed.empty()) Editor->selectAll();
  else Editor->moveCursor(QTextCursor::End);
  Editor->setGeometry(ToLogical(ToQRect(Box).adjusted(0, 0, 1, 1)));
  Editor->installEventFilter(this);
  FLabelEditor = Editor;
  FLabelShapeId = Shape.ShapeId();
  Editor->show();
  Editor->setFocus();
}

void TMyCADWidget::CloseLabelEditor(bool Commit) {
  QPlainTextEdit* Editor = std::exchange(FLabelEditor, nullptr);
  if (!Editor) return;
  Editor->removeEventFilter(this);
  const std::string Text = Editor->toPlainText().toStdString();
  Editor->hide();
  Editor->deleteLater();
  setFocus();
  if (!Commit) return;
  // The shape may have gone while the editor was open.
  for (int I = 0; I < FCAD->ShapeCount(); ++I)
    if (TMyShape* S = FCAD->ShapeByIndex(I); S->ShapeId() == FLabelShapeId) {
      TMyCAD::TEditScope Step(*FCAD);
      S->SetLabel(Text);
      return;
    }
}

bool TMyCADWidget::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FLabelEditor) return QWidget::eventFilter(Watched, Event);
  if (Event->type() == QEvent::FocusOut) {
    CloseLabelEditor(true);
    return false;
  }
  if (Event->type() != QEvent::KeyPress) return false;
  auto* Key = static_cast<QKeyEvent*>(Event);
  if (Key->key() == Qt::Key_Escape) {
    CloseLabelEditor(false);
    return true;
  }
  if (Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter) return false;
  if (Key->modifiers() & Qt::ShiftModifier)
    FLabelEditor->insertPlainText("\n");
  else
    CloseLabelEditor(true);
  return true;
}

void TMyCADWidget::Terminate() { QCoreApplication::quit(); }

int TMyCADWidget::PixelsPerInch() { return Screen().PixelsPerInch(); }

// Through a view only what shows now is painted: the margin the screen holds for scrolling
// stays pending until it shows, so the first paint after a zoom costs one view.
void TMyCADWidget::paintEvent(QPaintEvent* Event) {
  QRegion Asked;
  for (const QRect& R : Event->region()) Asked += ToDevice(R);
  const bool Whole = IsRectEmpty(FCAD->ViewRect());
  const QRegion Pending = Whole ? std::exchange(FPending, QRegion()) : FPending & Asked;
  if (!Whole) FPending -= Pending;
  std::vector<TRect> Rects;
  Rects.reserve(size_t(Pending.rectCount()));
  for (const QRect& R : Pending) Rects.push_back(ToTRect(R));
  FCAD->Paint(Rects);
  FCanvas->Flush();
  QPainter Painter(this);
  // Undoing the window's scale leaves the painter in device pixels, where the image is
  // copied pixel for pixel rather than stretched.
  const double S = FCAD->DeviceScale();
  Painter.setWorldTransform(QTransform::fromScale(1 / S, 1 / S));
  for (const QRect& R : Asked) {
    const QRect Shown = R & FHeld;
    if (Shown != R) Painter.fillRect(R, Qt::white);
    if (!Shown.isEmpty()) Painter.drawImage(Shown, FScreen, Shown.translated(-FHeld.topLeft()));
  }
}

// A host that resizes the widget resizes the control, which may settle on a slightly
// different size (whole millimetres of page) and resize the widget once more.
void TMyCADWidget::resizeEvent(QResizeEvent*) {
  if (size() == LogicalSize()) return;
  const double S = FCAD->DeviceScale();
  FCAD->SetSize(int(std::lround(width() * S)), int(std::lround(height() * S)));
}

TPoint TMyCADWidget::ControlPoint(const QMouseEvent& Event) const {
  TPoint P = ControlPointAt(Event.position());
  if (FConfined) {
    P.X = std::clamp(P.X, FConfineRect.left(), FConfineRect.right());
    P.Y = std::clamp(P.Y, FConfineRect.top(), FConfineRect.bottom());
  }
  return P;
}

void TMyCADWidget::mousePressEvent(QMouseEvent* Event) {
  TMouseButton Button;
  if (!ButtonOf(Event->button(), Button)) return;
  const TPoint P = ControlPoint(*Event);
  FCAD->MouseDown(Button, ShiftOf(*Event, false), P.X, P.Y);
}

void TMyCADWidget::mouseDoubleClickEvent(QMouseEvent* Event) {
  TMouseButton Button;
  if (!ButtonOf(Event->button(), Button)) return;
  const TPoint P = ControlPoint(*Event);
  // Only the left button double-clicks; the others' second press is a plain press.
  if (Button == TMouseButton::mbLeft) FCAD->DblClick();
  FCAD->MouseDown(Button, ShiftOf(*Event, true), P.X, P.Y);
}

void TMyCADWidget::mouseMoveEvent(QMouseEvent* Event) {
  const TPoint P = ControlPoint(*Event);
  FCAD->MouseMove(ShiftOf(*Event, false), P.X, P.Y);
}

void TMyCADWidget::mouseReleaseEvent(QMouseEvent* Event) {
  TMouseButton Button;
  if (!ButtonOf(Event->button(), Button)) return;
  const TPoint P = ControlPoint(*Event);
  FCAD->MouseUp(Button, ShiftOf(*Event, false), P.X, P.Y);
}

void TMyCADWidget::enterEvent(QEnterEvent*) { FCAD->MouseEnter(); }

void TMyCADWidget::leaveEvent(QEvent*) { FCAD->MouseLeave(); }

void TMyCADWidget::keyPressEvent(QKeyEvent* Event) {
  const uint16_t Key = KeyCodeOf(Event->key());
  if (Key != 0 && FCAD->KeyDown(Key, ShiftOf(Event->modifiers()))) return;
  const bool Command = Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!Command && FCAD->KeyPress(Event->text().toStdString())) return;
  QWidget::keyPressEvent(Event);
}
