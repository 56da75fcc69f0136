#include "editor/EditorWindow.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <utility>

#include "app/RotateCursor.h"
#include "cad/MyCAD.h"
#include "cad/platform/Streams.h"
#include "cad/qt/MyCADView.h"
#include "cad/qt/MyCADWidget.h"
#include "cad/qt/QtLabel.h"
#include "editor/ImageDrop.h"
#include "editor/LayersPanel.h"
#include "editor/PropertyPanel.h"
#include "editor/ToolPalette.h"

TEditorWindow::TEditorWindow(QWidget* Parent)
    : QMainWindow(Parent), FView(new TMyCADView), FWidget(&FView->Widget()) {
  Screen().SetCursor(crRotate, RotateCursorImage());
  SetUpControl();
  setCentralWidget(BuildView());
  FPalette = new TToolPalette(CAD(), this);
  addToolBar(Qt::LeftToolBarArea, FPalette);
  addToolBarBreak(Qt::LeftToolBarArea);
  addToolBar(Qt::LeftToolBarArea, FPalette->FlowchartBar());
  BuildDocks();
  BuildStatusBar();
  BuildMenus();
  WireControlEvents();
  connect(new TImageDropTarget(*FWidget), &TImageDropTarget::ImagesAdded, this, &TEditorWindow::DrawingChanged);
  resize(1180, 860);
  KeepBlankDrawing();
  StartAutosave();
  UpdateTitle();
  ShowHistory();
  RefreshNow();
}

// The labels go first: the control forgets them as they are destroyed. The control deletes
// its layers as it goes, after this window is gone: no refresh may be scheduled then.
TEditorWindow::~TEditorWindow() {
  CAD().OnNewLayer = nullptr;
  CAD().OnDeleteLayer = nullptr;
}

TMyCAD& TEditorWindow::CAD() { return FWidget->CAD(); }

namespace {
constexpr uint8_t kUndoSteps = 100;
}  // namespace

// An A4 page at full size with a light grid that shapes snap to, and connection points on
// the sides of new boxes, so that connectors attach without any set-up, and connectors
// that route around shapes.
void TEditorWindow::SetUpControl() {
  TMyCAD& C = CAD();
  C.SetColorOfBackGround(clWhite);
  TGridObject Grid;
  Grid.SetGridColor(RGB(226, 230, 236));
  Grid.SetGridWidth(20);
  Grid.SetGridHeight(20);
  Grid.SetGridPenSize(1);
  Grid.SetGridType(TGridType::gLine);
  C.SetGridOperation(Grid);
  C.Font().SetName("DejaVu Sans");
  C.Font().SetSize(10);
  C.SetSideLinkPoints(true);
  C.SetAvoidShapes(true);
  C.SetCrossLine(true);
  C.SetReturnToSelecting(true);
  C.SetNewTextInPlace(true);
  C.SetPageOrientation(TPrinterOrientation::poPortrait);
  C.SetPageStyle(TPageStyle::A4);
  C.SetZoom(1);
  C.SetShapeTool(TDrawTool::SpSelecting);
  C.SetUndoRedoSize(kUndoSteps);
  C.SetAntialiased(true);
  C.SetScalePens(true);
  C.SetSnapToShapes(true);
  ApplyQuietHandles();
}

// The editor's own look whatever drawing it shows: connection points only where the mouse
// is, small white handles.
void TEditorWindow::ApplyQuietHandles() {
  CAD().SetLinkPointsShow(TLinkPointsShow::lpsOnHover);
  CAD().SetHandleStyle(THandleStyle::hsModern);
}

// The one place that knows how the control sits in the window.
QWidget* TEditorWindow::BuildView() {
  FView->setBackgroundRole(QPalette::Dark);
  FView->setAlignment(Qt::AlignCenter);
  connect(FView, &TMyCADView::ZoomChanged, this, &TEditorWindow::ShowZoom);
  connect(FView, &TMyCADView::ZoomRefused, this, &TEditorWindow::ShowZoomRefused);
  return FView;
}

void TEditorWindow::BuildDocks() {
  FProperties = new TPropertyPanel(CAD());
  auto* PropertyScroll = new QScrollArea;
  PropertyScroll->setWidget(FProperties);
  PropertyScroll->setWidgetResizable(true);
  PropertyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  PropertyScroll->setMinimumWidth(FProperties->sizeHint().width() + PropertyScroll->verticalScrollBar()->sizeHint().width() + 4);
  auto* PropertyDock = new QDockWidget(tr("Properties"), this);
  PropertyDock->setObjectName(QStringLiteral("Properties"));
  PropertyDock->setWidget(PropertyScroll);
  addDockWidget(Qt::RightDockWidgetArea, PropertyDock);

  FLayers = new TLayersPanel(CAD());
  auto* LayerDock = new QDockWidget(tr("Layers"), this);
  LayerDock->setObjectName(QStringLiteral("Layers"));
  LayerDock->setWidget(FLayers);
  addDockWidget(Qt::RightDockWidgetArea, LayerDock);
  resizeDocks({PropertyDock, LayerDock}, {620, 180}, Qt::Vertical);

  connect(FProperties, &TPropertyPanel::Edited, this, &TEditorWindow::DrawingChanged);
  connect(FLayers, &TLayersPanel::Edited, this, &TEditorWindow::DrawingChanged);
}

void TEditorWindow::BuildStatusBar() {
  FPositionText = new QLabel;
  FPositionText->setMinimumWidth(110);
  FValueText = new QLabel;
  statusBar()->addWidget(FPositionText);
  statusBar()->addWidget(FValueText, 1);
  FZoomText = new QLabel;
  statusBar()->addPermanentWidget(FZoomText);
  ShowZoom();
  FLabelXY = std::make_unique<TQtLabel>(FPositionText);
  FLabelValue = std::make_unique<TQtLabel>(FValueText);
  CAD().SetLabelXY(FLabelXY.get());
  CAD().SetLabelValue(FLabelValue.get());
}

void TEditorWindow::WireControlEvents() {
  TMyCAD& C = CAD();
  C.OnActionToolToSelecting = [this] { FPalette->ShowTool(TDrawTool::SpSelecting); };
  C.OnSelectionChanged = [this](TMyCAD*) { ScheduleRefresh(); };
  const auto Changed = [this] {
    DrawingChanged();
    ScheduleRefresh();
  };
  C.OnShapeAdded = [Changed](TMyShape*&, int) { Changed(); };
  C.OnShapeDeleted = [Changed](TMyShape*) { Changed(); };
  C.OnShapeMouseDragged = [Changed](TMyShape*, const TPoint&, TPoint&) { Changed(); };
  C.OnShapeMouseResized = [Changed](TMyShape*, const TPoint&, TPoint&) { Changed(); };
  C.OnShapeMouseRotated = [Changed](TMyShape*, const TPoint&, TPoint&) { Changed(); };
  C.OnNodeAdded = [Changed](TMyShape*&, int) { Changed(); };
  C.OnNodeDeleted = [Changed](TMyShape*&, int) { Changed(); };
  C.OnWholeDragged = Changed;
  // An undo or redo may bring back or take away layers and change what the panels show.
  C.OnHistoryChanged = [this](TMyCAD*) {
    ShowHistory();
    ScheduleRefresh();
  };
  C.OnNewLayer = [this](int, const std::string&, bool) { ScheduleRefresh(); };
  C.OnDeleteLayer = [this](int, const std::string&, bool) { ScheduleRefresh(); };
}

void TEditorWindow::ScheduleRefresh() {
  if (std::exchange(FRefreshPending, true)) return;
  QTimer::singleShot(0, this, &TEditorWindow::RefreshNow);
}

void TEditorWindow::RefreshNow() {
  FRefreshPending = false;
  FProperties->Refresh();
  FLayers->Refresh();
  const bool Any = CAD().SelectedCount() > 0;
  for (QAction* A : FSelectionActions) A->setEnabled(Any);
}

void TEditorWindow::ShowZoom() { FZoomText->setText(tr("%1%").arg(qRound(CAD().Zoom() * 100))); }

// The wheel may ask many times over, so the status bar says it rather than a dialog.
void TEditorWindow::ShowZoomRefused(double Zoom) {
  const TMyCAD& C = CAD();
  statusBar()->showMessage(PageRefusal(tr("%1 x %2 mm").arg(C.PageWidth()).arg(C.PageHeight()), Zoom), kRefusalShownMs);
}

QString TEditorWindow::PageRefusal(const QString& Page, double Zoom) {
  // The control is shown through a view, so only the length of a side bounds it.
  return tr("The %1 page cannot be shown at %2%: it would be more than %3 pixels across. Nothing was changed.")
      .arg(Page)
      .arg(qRound(Zoom * 100))
      .arg(kMaxViewSidePixels);
}

void TEditorWindow::DrawingChanged() { SetModified(true); }

void TEditorWindow::SetFileName(const QString& Value) {
  FFileName = Value;
  UpdateTitle();
}

void TEditorWindow::SetModified(bool Value) {
  FModified = Value;
  setWindowModified(Value);
}

void TEditorWindow::UpdateTitle() {
  const QString Name = FFileName.isEmpty() ? tr("Untitled") : QFileInfo(FFileName).fileName();
  setWindowTitle(tr("%1[*] - MyCADEditor").arg(Name));
  setWindowModified(FModified);
}
