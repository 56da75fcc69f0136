#pragma once
// MyCADEditor's main window: one drawing control in a scrolling view, the tool palette,
// the menus, the property and layer panels and a status bar with the control's labels.

#include <QMainWindow>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class TAutosave;
class TLayersPanel;
class TMemoryStream;
class TMyCAD;
class TMyCADView;
class TMyCADWidget;
class TPropertyPanel;
class TQtLabel;
class TToolPalette;

class TEditorWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit TEditorWindow(QWidget* Parent = nullptr);
  // How long the status bar shows why a zoom was refused.
  static constexpr int kRefusalShownMs = 8000;
  // The message for a page ("A3", "210 x 297 mm") the control cannot show at Zoom.
  static QString PageRefusal(const QString& Page, double Zoom);
  ~TEditorWindow() override;

  TMyCAD& CAD();
  TMyCADWidget& DrawingWidget() { return *FWidget; }
  // The name the title shows; empty for a drawing never saved.
  void SetFileName(const QString& Value);
  // Marks the drawing as changed (or not) and shows it in the title.
  void SetModified(bool Value);
  bool IsModified() const { return FModified; }
  // Opens FileName when it exists; otherwise the new drawing is saved there by Save.
  void StartWith(const QString& FileName);
  bool OpenFile(const QString& FileName);
  bool SaveTo(const QString& FileName);
  // Offers the drawings autosaved by editors that ended without saving, one by one, and
  // removes their recovery files once each has been answered.
  void OfferRecovery();
  // Shows the autosaved drawing as the unsaved changes to Original (empty: Untitled).
  void Restore(const QString& RecoveryFile, const QString& Original);

 protected:
  void closeEvent(QCloseEvent* Event) override;

 private:
  void SetUpControl();
  QWidget* BuildView();
  void BuildDocks();
  void BuildStatusBar();
  void WireControlEvents();
  void BuildMenus();
  void BuildFileMenu();
  void BuildEditMenu();
  void BuildViewMenu();
  void BuildArrangeMenu();
  void BuildHelpMenu();
  // A right click with the selecting tools: the shape commands over a shape (which becomes
  // the selection unless it is in it), the page commands over empty page.
  void BuildContextMenu();
  void ShowContextMenu(const QPoint& WidgetPos);
  void ShowViewSettings();
  void ApplyQuietHandles();
  void UpdateTitle();
  void ShowZoom();
  // Why the control refused a zoom: the page would not fit its buffers at it.
  void ShowZoomRefused(double Zoom);
  // The panels follow the selection once the control has finished the step under way.
  void ScheduleRefresh();
  void RefreshNow();
  void DrawingChanged();

  void KeepBlankDrawing();
  void NewDrawing();
  void OpenDialog();
  bool Save();
  bool SaveAs();
  void DrawingReplaced(const QString& FileName);
  bool MaybeSave();
  void AddRecentFile(const QString& FileName);
  void RebuildRecentMenu();
  void ExportDialog();
  void PrintPreview();
  void PrintDialog();
  void StartAutosave();
  void AutosavePreference();

  void ShowHistory();
  // The point of the page in the middle of the view stays there.
  void SetZoom(double Value);
  void PageSetup();

  TMyCADView* FView;
  TMyCADWidget* FWidget;
  TToolPalette* FPalette = nullptr;
  TPropertyPanel* FProperties = nullptr;
  TLayersPanel* FLayers = nullptr;
  QLabel* FPositionText = nullptr;
  QLabel* FValueText = nullptr;
  QLabel* FZoomText = nullptr;
  std::unique_ptr<TQtLabel> FLabelXY;
  std::unique_ptr<TQtLabel> FLabelValue;
  QList<QAction*> FSelectionActions;
  QAction* FUndoAction = nullptr;
  QAction* FRedoAction = nullptr;
  QAction* FPasteAction = nullptr;
  QMenu* FRecentMenu = nullptr;
  QMenu* FAlignMenu = nullptr;
  QAction* FGridAction = nullptr;
  QAction* FSmoothAction = nullptr;
  QAction* FScalePensAction = nullptr;
  QAction* FSnapAction = nullptr;
  QAction* FGuidesAction = nullptr;
  QAction* FJumpsAction = nullptr;
  QAction* FRouteAction = nullptr;
  QList<QAction*> FUnitActions;
  std::unique_ptr<TMemoryStream> FBlankDrawing;
  TAutosave* FAutosave = nullptr;
  QString FFileName;
  bool FModified = false;
  bool FRefreshPending = false;
};
