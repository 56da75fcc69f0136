// The editor's menus and the commands behind them.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalBlocker>
#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/qt/MyCADView.h"
#include "editor/EditorWindow.h"
#include "editor/PageSetupDialog.h"
#include "editor/ShortcutsDialog.h"

namespace {

// Zooming in and out steps through these; fitting the page may land between them.
constexpr double kZoomLevels[] = {0.1, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32};
// The range is read from both ends of the list, so the levels must stay in rising order; NextZoom
// relies on that too.
constexpr double kMinZoom = kZoomLevels[0], kMaxZoom = kZoomLevels[std::size(kZoomLevels) - 1];

// The next level in or out; the zoom itself when there is none that way (it may lie beyond
// the levels, opened so from a file), so that zooming in never zooms out.
double NextZoom(double Zoom, bool In) {
  // A zoom that differs from a level only by rounding counts as that level, or a step could land
  // on the value already shown. From 1.1 the next levels are 1.25 in and 1 out; from 40 zooming in
  // stays at 40 and zooming out gives 32.
  constexpr double Slack = 1e-6;
  if (In) {
    for (double Z : kZoomLevels)
      if (Z > Zoom + Slack) return Z;
    return Zoom;
  }
  for (auto It = std::rbegin(kZoomLevels); It != std::rend(kZoomLevels); ++It)
    if (*It < Zoom - Slack) return *It;
  return Zoom;
}

// "ACT_BRINGTOFRONT" -> "Bring To Front": the words a menu shows for a recorded action.
QString ActionWord(const std::string& Action) {
  // Holds the untranslated words, which are translated on each call below. An action missing here
  // is shown as "Edit", so a new one works without an entry but gets no name of its own.
  static const std::map<std::string, const char*> kWords = {
      {"ACT_ADD", "Add"},           {"ACT_DELETE", "Delete"},         {"ACT_CHANGE", "Change"},
      {"ACT_GROUP", "Group"},       {"ACT_UNGROUP", "Ungroup"},       {"ACT_BRINGTOFRONT", "Bring to Front"},
      {"ACT_SENDTOBACK", "Send to Back"}, {"ACT_BRINGTOFRONTBYSTEP", "Bring Forward"},
      {"ACT_SENDTOBACKBYSTEP", "Send Backward"}};
  const auto It = kWords.find(Action);
  return QCoreApplication::translate("TEditorWindow", It != kWords.end() ? It->second : "Edit");
}

// In the ordinal order of TUnits.
const char* const kUnitNames[] = {"Pixels", "Millimetres", "Centimetres", "Decimetres", "Metres", "Inches"};

// A command is found by its words without mnemonic and dots ("Page Set&up..." is "PageSetup"),
// so that the context menu offers the menus' own actions.
QAction* AddCommand(QMenu* Menu, const QString& Text, const QKeySequence& Key, std::function<void()> Run) {
  QAction* A = Menu->addAction(Text);
  // The object name is set once from the first text. ShowHistory later changes the words of Undo
  // and Redo, but not the names they are found by. Capitals are kept: "Zoom &In" is "ZoomIn".
  A->setObjectName(QString(Text).remove(QLatin1Char('&')).remove(QLatin1Char('.')).remove(QLatin1Char(' ')));
  if (!Key.isEmpty()) A->setShortcut(Key);
  // The menu is the connection's context, so Run is no longer called once the menu is destroyed.
  QObject::connect(A, &QAction::triggered, Menu, std::move(Run));
  return A;
}

QAction* AddToggle(QMenu* Menu, const QString& Text, bool On, std::function<void(bool)> Set) {
  QAction* A = Menu->addAction(Text);
  A->setCheckable(true);
  // The state is set before the connection is made, so building the menu does not call Set. After
  // that every change of the check calls it, by the person or by code, unless signals are blocked.
  A->setChecked(On);
  QObject::connect(A, &QAction::toggled, Menu, std::move(Set));
  return A;
}

}  // namespace

void TEditorWindow::BuildMenus() {
  BuildFileMenu();
  BuildEditMenu();
  BuildViewMenu();
  BuildArrangeMenu();
  BuildHelpMenu();
  BuildContextMenu();
}

void TEditorWindow::BuildHelpMenu() {
  QMenu* M = menuBar()->addMenu(tr("&Help"));
  AddCommand(M, tr("&Keyboard Shortcuts..."), {}, [this] { TShortcutsDialog(*this, this).exec(); });
}

void TEditorWindow::BuildFileMenu() {
  QMenu* M = menuBar()->addMenu(tr("&File"));
  AddCommand(M, tr("&New"), QKeySequence::New, [this] { NewDrawing(); });
  AddCommand(M, tr("&Open..."), QKeySequence::Open, [this] { OpenDialog(); });
  FRecentMenu = M->addMenu(tr("Open &Recent"));
  // Needs FRecentMenu, assigned just above, and fills it from the stored list; AddRecentFile calls
  // it again after each change.
  RebuildRecentMenu();
  AddCommand(M, tr("&Save"), QKeySequence::Save, [this] { Save(); });
  AddCommand(M, tr("Save &As..."), QKeySequence(tr("Ctrl+Shift+S")), [this] { SaveAs(); });
  M->addSeparator();
  AddCommand(M, tr("&Export..."), QKeySequence(tr("Ctrl+E")), [this] { ExportDialog(); });
  AddCommand(M, tr("Print Pre&view..."), {}, [this] { PrintPreview(); });
  AddCommand(M, tr("&Print..."), QKeySequence::Print, [this] { PrintDialog(); });
  AddCommand(M, tr("Page Set&up..."), {}, [this] { PageSetup(); });
  AddCommand(M, tr("Auto&save Interval..."), {}, [this] { AutosavePreference(); });
  M->addSeparator();
  // Closes the window rather than ending the application directly, so that closeEvent can ask
  // about unsaved changes.
  AddCommand(M, tr("&Quit"), QKeySequence(tr("Ctrl+Q")), [this] { close(); });
}

void TEditorWindow::BuildEditMenu() {
  QMenu* M = menuBar()->addMenu(tr("&Edit"));
  // A command that reports whether it changed the drawing.
  const auto Changing = [this](auto Run) {
    // Wraps Run so that only a true result redraws, marks the drawing modified and refreshes the
    // panels: an Undo with nothing to undo leaves the modified flag alone. Run is copied into the
    // result, which outlives this method.
    return [this, Run] {
      if (!Run()) return;
      CAD().Invalidate();
      DrawingChanged();
      RefreshNow();
    };
  };
  FUndoAction = AddCommand(M, tr("&Undo"), QKeySequence::Undo, Changing([this] { return CAD().Undo(); }));
  FRedoAction = AddCommand(M, tr("&Redo"), QKeySequence(tr("Ctrl+Y")), Changing([this] { return CAD().Redo(); }));
  // Replaces the single shortcut given above, so both keys redo; the first in the list is the one
  // the menu shows.
  FRedoAction->setShortcuts({QKeySequence(tr("Ctrl+Y")), QKeySequence(tr("Ctrl+Shift+Z"))});
  M->addSeparator();
  // RefreshNow enables this whole list when at least one shape is selected and disables it
  // otherwise. Commands that work without a selection, such as Paste and Select All, must stay out
  // of it.
  FSelectionActions << AddCommand(M, tr("Cu&t"), QKeySequence::Cut, Changing([this] { return CAD().CutSelection(); }));
  // Not wrapped in Changing, because copying leaves the drawing as it is and must not mark it
  // modified.
  FSelectionActions << AddCommand(M, tr("&Copy"), QKeySequence::Copy, [this] { CAD().CopySelection(); });
  FPasteAction = AddCommand(M, tr("&Paste"), QKeySequence::Paste, Changing([this] { return CAD().PasteClipboard(); }));
  FSelectionActions << AddCommand(M, tr("D&uplicate"), QKeySequence(tr("Ctrl+D")),
                                  Changing([this] { return CAD().DuplicateSelection(); }));
  FSelectionActions << AddCommand(M, tr("&Delete"), QKeySequence::Delete, Changing([this] { return CAD().DeleteSelected(); }));
  // A selection is no change to the drawing, so this refreshes the panels and commands without
  // setting the modified flag.
  AddCommand(M, tr("Select &All"), QKeySequence::SelectAll, [this] {
    CAD().SelectAll();
    RefreshNow();
  });
  M->addSeparator();
  // Grouping returns the new shape, or nullptr when none was made; the comparison turns that into
  // the result Changing expects.
  FSelectionActions << AddCommand(M, tr("&Group"), QKeySequence(tr("Ctrl+G")),
                                  Changing([this] { return CAD().GroupSelected() != nullptr; }));
  FSelectionActions << AddCommand(M, tr("U&ngroup"), QKeySequence(tr("Ctrl+Shift+G")),
                                  Changing([this] { return CAD().UngroupSelected(); }));
  FSelectionActions << AddCommand(M, tr("Com&bine"), QKeySequence(tr("Ctrl+K")),
                                  Changing([this] { return CAD().CombineSelected() != nullptr; }));
  M->addSeparator();
  FSelectionActions << AddCommand(M, tr("Bring to &Front"), QKeySequence(tr("Ctrl+Shift+]")),
                                  Changing([this] { return CAD().BringToFront(); }));
  FSelectionActions << AddCommand(M, tr("Send to Bac&k"), QKeySequence(tr("Ctrl+Shift+[")),
                                  Changing([this] { return CAD().SendToBack(); }));
  FSelectionActions << AddCommand(M, tr("Bring For&ward"), QKeySequence(tr("Ctrl+]")),
                                  Changing([this] { return CAD().BringForward(); }));
  FSelectionActions << AddCommand(M, tr("Send Back&ward"), QKeySequence(tr("Ctrl+[")),
                                  Changing([this] { return CAD().SendBackward(); }));
  // Whether something can be pasted may change without the editor being told, so it is asked each
  // time the menu opens.
  connect(M, &QMenu::aboutToShow, this, [this] { FPasteAction->setEnabled(CAD().CanPaste()); });
}

// The undo and redo commands name the step they would apply.
void TEditorWindow::ShowHistory() {
  TMyCAD& C = CAD();
  FUndoAction->setEnabled(C.CanUndo());
  FRedoAction->setEnabled(C.CanRedo());
  // With "ACT_DELETE" as the next step the text is "Undo Delete"; with no step it goes back to the
  // plain word, so no old name remains.
  FUndoAction->setText(C.CanUndo() ? tr("&Undo %1").arg(ActionWord(C.UndoActionName())) : tr("&Undo"));
  FRedoAction->setText(C.CanRedo() ? tr("&Redo %1").arg(ActionWord(C.RedoActionName())) : tr("&Redo"));
}

void TEditorWindow::BuildViewMenu() {
  QMenu* M = menuBar()->addMenu(tr("&View"));
  // The wheel and the fits keep to the levels' range too.
  CAD().SetZoomRange(kMinZoom, kMaxZoom);
  AddCommand(M, tr("Zoom &In"), QKeySequence(tr("Ctrl+=")), [this] { SetZoom(NextZoom(CAD().Zoom(), true)); });
  AddCommand(M, tr("Zoom &Out"), QKeySequence(tr("Ctrl+-")), [this] { SetZoom(NextZoom(CAD().Zoom(), false)); });
  AddCommand(M, tr("&Actual Size"), QKeySequence(tr("Ctrl+0")), [this] { SetZoom(1); });
  AddCommand(M, tr("&Fit Page"), {}, [this] { FView->ZoomToFitPage(); });
  AddCommand(M, tr("Fit &Selection"), {}, [this] { FView->ZoomToFitSelection(); });
  M->addSeparator();
  // The toggles in this menu start unchecked whatever the control has; ShowViewSettings at the end
  // of this method sets their real states.
  FGridAction = AddToggle(M, tr("&Grid"), false, [this](bool On) {
    CAD().GridOperation().SetGridShow(On);
    CAD().Invalidate();
  });
  FSnapAction = AddToggle(M, tr("&Snap to Grid"), false, [this](bool On) { CAD().SetSnap(On); });
  FGuidesAction = AddToggle(M, tr("Snap to Sha&pes"), false, [this](bool On) { CAD().SetSnapToShapes(On); });
  FJumpsAction = AddToggle(M, tr("Line &Jumps"), false, [this](bool On) {
    CAD().SetCrossLine(On);
    CAD().Invalidate();
  });
  FRouteAction = AddToggle(M, tr("&Route Around Shapes"), false, [this](bool On) {
    CAD().SetAvoidShapes(On);
    // Connectors already drawn are routed anew only when this is switched on; switching it off
    // asks for no new routes.
    if (On) CAD().RerouteConnectors();
  });
  FSmoothAction = AddToggle(M, tr("S&mooth Drawing"), false, [this](bool On) { CAD().SetAntialiased(On); });
  FScalePensAction = AddToggle(M, tr("&Pens Scale with Zoom"), false, [this](bool On) { CAD().SetScalePens(On); });
  QMenu* Units = M->addMenu(tr("&Units"));
  auto* UnitGroup = new QActionGroup(Units);
  for (int I = 0; I < int(std::size(kUnitNames)); ++I) {
    QAction* A = AddToggle(Units, tr(kUnitNames[I]), false, [this, I](bool On) {
      if (On) CAD().SetTheUNIT(TUnits(I));
    });
    UnitGroup->addAction(A);
    FUnitActions << A;
  }
  // Must come last, as it uses every toggle and unit action made above.
  ShowViewSettings();
}

// A drawing brings its own grid, snap, jumps, routing and unit: the checks show what it has.
void TEditorWindow::ShowViewSettings() {
  TMyCAD& C = CAD();
  const auto Show = [](QAction* A, bool On) {
    // Without the blocker, showing a state would run the toggle's own command: a drawing opened
    // with routing on could have its connectors rerouted just by setting the check.
    const QSignalBlocker Quiet(A);
    A->setChecked(On);
  };
  Show(FGridAction, C.GridOperation().GridShow());
  Show(FSnapAction, C.Snap());
  Show(FGuidesAction, C.SnapToShapes());
  Show(FJumpsAction, C.CrossLine());
  Show(FRouteAction, C.AvoidShapes());
  Show(FSmoothAction, C.Antialiased());
  Show(FScalePensAction, C.ScalePens());
  // Goes over every unit action, clearing the old unit's check as well as setting the new one.
  for (int I = 0; I < FUnitActions.size(); ++I) Show(FUnitActions[I], TUnits(I) == C.TheUNIT());
}

void TEditorWindow::SetZoom(double Value) {
  // An equal value does nothing, which covers NextZoom when no level is left that way. Otherwise
  // the zoom is taken about the middle of the visible area, not a corner of the page.
  if (Value != CAD().Zoom()) FView->ZoomAbout(Value, FView->viewport()->rect().center());
}

void TEditorWindow::PageSetup() {
  TPageSetupDialog Dialog(CAD(), this);
  if (Dialog.exec() != QDialog::Accepted) return;
  // When the page is refused at the current zoom, the message names both and the method ends
  // before DrawingChanged, so the drawing is not marked modified.
  if (!Dialog.ApplyTo(CAD())) {
    QMessageBox::warning(this, tr("Page Setup"), PageRefusal(Dialog.ChosenPage(), CAD().Zoom()));
    return;
  }
  DrawingChanged();
}
