// The editor's menus and the commands behind them.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <iterator>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/qt/MyCADWidget.h"
#include "editor/EditorWindow.h"
#include "editor/PageSetupDialog.h"

namespace {

// Zooming in and out steps through these; fitting the page may land between them.
constexpr double kZoomLevels[] = {0.1, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4, 6, 8};
constexpr double kMinZoom = kZoomLevels[0], kMaxZoom = kZoomLevels[std::size(kZoomLevels) - 1];

double NextZoom(double Zoom, bool In) {
  constexpr double Slack = 1e-6;
  if (In) {
    for (double Z : kZoomLevels)
      if (Z > Zoom + Slack) return Z;
    return kMaxZoom;
  }
  for (auto It = std::rbegin(kZoomLevels); It != std::rend(kZoomLevels); ++It)
    if (*It < Zoom - Slack) return *It;
  return kMinZoom;
}

// In the ordinal order of TUnits.
const char* const kUnitNames[] = {"Pixels", "Millimetres", "Centimetres", "Decimetres", "Metres", "Inches"};

QAction* AddCommand(QMenu* Menu, const QString& Text, const QKeySequence& Key, std::function<void()> Run) {
  QAction* A = Menu->addAction(Text);
  if (!Key.isEmpty()) A->setShortcut(Key);
  QObject::connect(A, &QAction::triggered, Menu, std::move(Run));
  return A;
}

QAction* AddToggle(QMenu* Menu, const QString& Text, bool On, std::function<void(bool)> Set) {
  QAction* A = Menu->addAction(Text);
  A->setCheckable(true);
  A->setChecked(On);
  QObject::connect(A, &QAction::toggled, Menu, std::move(Set));
  return A;
}

}  // namespace

void TEditorWindow::BuildMenus() {
  BuildFileMenu();
  BuildEditMenu();
  BuildViewMenu();
}

void TEditorWindow::BuildFileMenu() {
  QMenu* M = menuBar()->addMenu(tr("&File"));
  AddCommand(M, tr("Page &Setup..."), {}, [this] { PageSetup(); });
  M->addSeparator();
  AddCommand(M, tr("&Quit"), QKeySequence(tr("Ctrl+Q")), [this] { close(); });
}

void TEditorWindow::BuildEditMenu() {
  QMenu* M = menuBar()->addMenu(tr("&Edit"));
  const auto Changing = [this](auto Run) {
    return [this, Run] {
      if (!Run()) return;
      CAD().Invalidate();
      DrawingChanged();
      RefreshNow();
    };
  };
  FSelectionActions << AddCommand(M, tr("&Delete"), QKeySequence::Delete, [this] { DeleteSelection(); });
  AddCommand(M, tr("Select &All"), QKeySequence::SelectAll, [this] { SelectAll(); });
  M->addSeparator();
  FSelectionActions << AddCommand(M, tr("&Group"), QKeySequence(tr("Ctrl+G")),
                                  Changing([this] { return CAD().GroupSelected() != nullptr; }));
  FSelectionActions << AddCommand(M, tr("&Ungroup"), QKeySequence(tr("Ctrl+Shift+G")),
                                  Changing([this] { return CAD().UngroupSelected(); }));
  FSelectionActions << AddCommand(M, tr("&Combine"), QKeySequence(tr("Ctrl+K")),
                                  Changing([this] { return CAD().CombineSelected() != nullptr; }));
}

void TEditorWindow::BuildViewMenu() {
  QMenu* M = menuBar()->addMenu(tr("&View"));
  AddCommand(M, tr("Zoom &In"), QKeySequence(tr("Ctrl+=")), [this] { SetZoom(NextZoom(CAD().Zoom(), true)); });
  AddCommand(M, tr("Zoom &Out"), QKeySequence(tr("Ctrl+-")), [this] { SetZoom(NextZoom(CAD().Zoom(), false)); });
  AddCommand(M, tr("&Actual Size"), QKeySequence(tr("Ctrl+0")), [this] { SetZoom(1); });
  AddCommand(M, tr("&Fit Page"), {}, [this] { FitPage(); });
  M->addSeparator();
  TMyCAD& C = CAD();
  AddToggle(M, tr("&Grid"), C.GridOperation().GridShow(), [this](bool On) {
    CAD().GridOperation().SetGridShow(On);
    CAD().Invalidate();
  });
  AddToggle(M, tr("&Snap to Grid"), C.Snap(), [this](bool On) { CAD().SetSnap(On); });
  AddToggle(M, tr("Line &Jumps"), C.CrossLine(), [this](bool On) {
    CAD().SetCrossLine(On);
    CAD().Invalidate();
  });
  QMenu* Units = M->addMenu(tr("&Units"));
  auto* UnitGroup = new QActionGroup(Units);
  for (int I = 0; I < int(std::size(kUnitNames)); ++I) {
    QAction* A = AddToggle(Units, tr(kUnitNames[I]), TUnits(I) == C.TheUNIT(), [this, I](bool On) {
      if (On) CAD().SetTheUNIT(TUnits(I));
    });
    UnitGroup->addAction(A);
  }
}

// The ids first: every deletion clears the selection.
void TEditorWindow::DeleteSelection() {
  std::vector<uint32_t> Ids;
  for (const TMyShape* S : CAD().Selected()) Ids.push_back(S->ShapeId());
  bool Deleted = false;
  for (uint32_t Id : Ids) Deleted = CAD().DeleteShape(Id, true) || Deleted;
  CAD().ClearSelection();
  CAD().Invalidate();
  if (Deleted) DrawingChanged();
  RefreshNow();
}

// Every top-level shape of the visible layers (of the current layer only when the control
// works on one layer at a time).
void TEditorWindow::SelectAll() {
  TMyCAD& C = CAD();
  C.ClearSelection();
  for (int I = 0; I < C.ShapeCount(); ++I) {
    TMyShape* S = C.ShapeByIndex(I);
    if (S->HasParent() || !C.IsLayerVisible(S->LayerId())) continue;
    if (!C.OperateAllLayer() && S->LayerId() != C.CurLayer()) continue;
    C.SelectShape(S);
  }
  C.Invalidate();
  RefreshNow();
}

// The point of the page in the middle of the view stays there.
void TEditorWindow::SetZoom(double Value) {
  TMyCAD& C = CAD();
  Value = std::clamp(Value, kMinZoom, kMaxZoom);
  QScrollBar* H = FView->horizontalScrollBar();
  QScrollBar* V = FView->verticalScrollBar();
  const double Ratio = Value / C.Zoom();
  const double CX = (H->value() + FView->viewport()->width() / 2.0) * Ratio;
  const double CY = (V->value() + FView->viewport()->height() / 2.0) * Ratio;
  C.SetZoom(Value);
  H->setValue(int(CX - FView->viewport()->width() / 2.0));
  V->setValue(int(CY - FView->viewport()->height() / 2.0));
  ShowZoom();
}

void TEditorWindow::FitPage() {
  TMyCAD& C = CAD();
  const double PageW = C.Width() / C.Zoom(), PageH = C.Height() / C.Zoom();
  if (PageW <= 0 || PageH <= 0) return;
  // A little margin keeps the page edge clear of the scroll area's frame.
  const QSize Room = FView->maximumViewportSize() - QSize(8, 8);
  SetZoom(std::min(Room.width() / PageW, Room.height() / PageH));
}

void TEditorWindow::PageSetup() {
  TPageSetupDialog Dialog(CAD(), this);
  if (Dialog.exec() != QDialog::Accepted) return;
  Dialog.ApplyTo(CAD());
  DrawingChanged();
}
