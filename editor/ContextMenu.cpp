// The menu a right click over the drawing opens.

#include <QAction>
#include <QMenu>

#include "cad/MyCAD.h"
#include "cad/qt/MyCADWidget.h"
#include "editor/EditorWindow.h"

namespace {

// The top-level shape drawn topmost at Pt (control pixels), nullptr over empty page.
TMyShape* ShapeAt(TMyCAD& C, const TPoint& Pt) {
  TMyShapeNo Found;
  // A one-pixel rectangle only gathers candidates; HitShape then decides for each. The walk runs
  // from the back because later entries are drawn over earlier ones, and a hit inside a group
  // answers with the group's outermost shape.
  C.ShapesMeeting(Rect(Pt.X, Pt.Y, Pt.X + 1, Pt.Y + 1), Found);
  for (auto It = Found.rbegin(); It != Found.rend(); ++It) {
    TMyShape* S = C.ShapeByIndex(*It);
    if (S && C.HitShape(C.Canvas(), S, Pt)) return C.RootShape(S);
  }
  return nullptr;
}

}  // namespace

void TEditorWindow::BuildContextMenu() {
  FWidget->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FWidget, &QWidget::customContextMenuRequested, this, &TEditorWindow::ShowContextMenu);
}

void TEditorWindow::ShowContextMenu(const QPoint& WidgetPos) {
  TMyCAD& C = CAD();
  // A drawing tool takes the right button for itself (a polyline ends with it).
  if (C.Action() != TCADAction::caSelecting && C.Action() != TCADAction::caRotateSelecting) return;
  // Looks up the actions AddCommand made, so a name here must equal the object name built there:
  // "Bring to &Front" is "BringtoFront", with a small t.
  const auto Named = [this](const char* Name) { return findChild<QAction*>(QString::fromLatin1(Name)); };
  QMenu Menu(this);
  TMyShape* Shape = ShapeAt(C, FWidget->ControlPointAt(WidgetPos));
  if (Shape) {
    // A click on a shape already selected keeps the whole selection for the commands. Otherwise
    // the refresh runs at once, as the shared actions must be enabled before they are shown.
    if (!C.IsSelected(Shape)) {
      C.ClearSelection();
      C.SelectShape(Shape);
      C.Invalidate();
      RefreshNow();
    }
    for (const char* Name : {"Cut", "Copy", "Paste", "Duplicate", "Delete"}) Menu.addAction(Named(Name));
    QAction* Label = Menu.addAction(tr("Edit &Label"));
    Label->setEnabled(C.SelectedCount() == 1 && !Shape->Locked());
    connect(Label, &QAction::triggered, this, [this, Shape] { CAD().EditLabel(Shape); });
    Menu.addSeparator();
    for (const char* Name : {"BringtoFront", "SendtoBack"}) Menu.addAction(Named(Name));
    Menu.addSeparator();
    for (const char* Name : {"Group", "Ungroup"}) Menu.addAction(Named(Name));
    Menu.addMenu(FAlignMenu);
  } else {
    Menu.addAction(Named("Paste"));
    Menu.addAction(Named("SelectAll"));
    Menu.addSeparator();
    Menu.addAction(Named("PageSetup"));
  }
  // The Edit menu updates this shared action only when it opens itself, so it is checked here too.
  Named("Paste")->setEnabled(C.CanPaste());
  Menu.exec(FWidget->mapToGlobal(WidgetPos));
}
