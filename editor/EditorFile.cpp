// The editor's File commands: new, open, save, recent files, export and print, and the
// question about unsaved changes before a drawing is replaced or the window closes.

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <algorithm>
#include <exception>

#include "cad/MyCAD.h"
#include "cad/document/Export.h"
#include "cad/platform/Streams.h"
#include "cad/qt/Print.h"
#include "editor/Autosave.h"
#include "editor/EditorWindow.h"
#include "editor/ExportDialog.h"

namespace {

const QString kDocumentFilter = QStringLiteral("MyCAD drawings (*.mycad);;All files (*)");
const QString kRecentKey = QStringLiteral("recentFiles");
constexpr int kRecentCount = 8;

}  // namespace

// The drawing a new window starts with, kept to start every New from the same state.
void TEditorWindow::KeepBlankDrawing() {
  // Runs late in the constructor, after SetUpControl, so the stream holds the page, grid and other
  // settings the drawing format stores.
  FBlankDrawing = std::make_unique<TMemoryStream>();
  CAD().SaveToStream(*FBlankDrawing);
}

// A name that does not exist yet is only taken as the file name: the window stays blank, and the
// first Save writes there without asking.
void TEditorWindow::StartWith(const QString& FileName) {
  if (QFileInfo::exists(FileName))
    OpenFile(FileName);
  else
    SetFileName(QFileInfo(FileName).absoluteFilePath());
}

void TEditorWindow::NewDrawing() {
  if (!MaybeSave()) return;
  // The position stands at the end after the stream was written or last read, so each New has to
  // rewind it.
  FBlankDrawing->SetPosition(0);
  CAD().LoadFromStream(*FBlankDrawing);
  DrawingReplaced(QString());
}

void TEditorWindow::OpenDialog() {
  // The question comes before the file dialog, so a cancelled or failed save ends the command
  // while the old drawing is still there.
  if (!MaybeSave()) return;
  const QString Name = QFileDialog::getOpenFileName(this, tr("Open Drawing"), QString(), kDocumentFilter);
  if (!Name.isEmpty()) OpenFile(Name);
}

// Does not ask about unsaved changes: a caller that may have some calls MaybeSave first. When
// loading throws, the file name, modified flag and recovery file keep their state.
bool TEditorWindow::OpenFile(const QString& FileName) {
  try {
    CAD().LoadFromFile(FileName.toStdString());
  } catch (const std::exception& E) {
    QMessageBox::warning(this, tr("Open Drawing"), tr("%1 cannot be opened:\n%2").arg(FileName, QString::fromStdString(E.what())));
    return false;
  }
  // The window is brought up to date before the warnings, so a partly skipped drawing is already
  // in place behind the message.
  DrawingReplaced(QFileInfo(FileName).absoluteFilePath());
  const auto& Warnings = CAD().LoadWarnings();
  if (!Warnings.empty()) {
    QStringList Lines;
    for (const std::string& W : Warnings) Lines << QString::fromStdString(W);
    QMessageBox::information(this, tr("Open Drawing"), tr("Parts of %1 were skipped:\n%2").arg(FileName, Lines.join('\n')));
  }
  return true;
}

// False means nothing was written, by a cancelled dialog or an error; MaybeSave relies on this to
// keep the drawing.
bool TEditorWindow::Save() { return FFileName.isEmpty() ? SaveAs() : SaveTo(FFileName); }

bool TEditorWindow::SaveAs() {
  QString Name = QFileDialog::getSaveFileName(this, tr("Save Drawing"), FFileName, kDocumentFilter);
  if (Name.isEmpty()) return false;
  // The suffix is what follows the last dot: "plan" becomes "plan.mycad", while "plan.v2" stays as
  // typed.
  if (QFileInfo(Name).suffix().isEmpty()) Name += QStringLiteral(".mycad");
  return SaveTo(Name);
}

bool TEditorWindow::SaveTo(const QString& FileName) {
  try {
    CAD().SaveToFile(FileName.toStdString());
  } catch (const std::exception& E) {
    QMessageBox::warning(this, tr("Save Drawing"), tr("%1 cannot be saved:\n%2").arg(FileName, QString::fromStdString(E.what())));
    return false;
  }
  // Reached only when the write succeeded, so a failed save keeps the old name, the modified mark
  // and the recovery file. The absolute path keeps later saves independent of the working
  // directory.
  SetFileName(QFileInfo(FileName).absoluteFilePath());
  SetModified(false);
  FAutosave->Discard();
  AddRecentFile(FFileName);
  return true;
}

// After New or Open: the window shows the new drawing as unchanged.
void TEditorWindow::DrawingReplaced(const QString& FileName) {
  SetFileName(FileName);
  SetModified(false);
  FAutosave->Discard();
  if (!FileName.isEmpty()) AddRecentFile(FileName);
  TMyCAD& C = CAD();
  // A file can carry a zoom outside the range BuildViewMenu set: 40 asks for 32. Within the range
  // SetZoom is not called, so ShowZoom below brings the status bar up to date.
  if (C.Zoom() < C.MinZoom() || C.Zoom() > C.MaxZoom()) SetZoom(std::clamp(C.Zoom(), C.MinZoom(), C.MaxZoom()));
  ShowZoom();
  ApplyQuietHandles();
  ShowViewSettings();
  RefreshNow();
}

// True when the drawing may be replaced: it is unchanged, saved now, or the person gives it up.
bool TEditorWindow::MaybeSave() {
  if (!FModified) return true;
  const QString Name = FFileName.isEmpty() ? tr("Untitled") : QFileInfo(FFileName).fileName();
  const auto Answer = QMessageBox::question(this, tr("MyCADEditor"), tr("Save the changes to %1?").arg(Name),
                                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  // Choosing Save is not enough by itself: if the file dialog is cancelled or writing fails, the
  // answer is still no.
  if (Answer == QMessageBox::Save) return Save();
  return Answer == QMessageBox::Discard;
}

// Quit comes here too, through close(), so both ways out ask the same question.
void TEditorWindow::closeEvent(QCloseEvent* Event) {
  if (MaybeSave())
    Event->accept();
  else
    Event->ignore();
}

void TEditorWindow::AddRecentFile(const QString& FileName) {
  QSettings Settings;
  QStringList Files = Settings.value(kRecentKey).toStringList();
  // Taking the name out first moves a file opened again to the top instead of listing it twice.
  // With eight others listed, the ninth and oldest then drops off.
  Files.removeAll(FileName);
  Files.prepend(FileName);
  while (Files.size() > kRecentCount) Files.removeLast();
  // Stored before the rebuild, which reads the list back through a QSettings of its own.
  Settings.setValue(kRecentKey, Files);
  RebuildRecentMenu();
}

void TEditorWindow::RebuildRecentMenu() {
  FRecentMenu->clear();
  const QStringList Files = QSettings().value(kRecentKey).toStringList();
  // The entry shows only the file's name, but the action keeps a copy of the full path, since the
  // list is gone by the time it is chosen.
  for (const QString& F : Files)
    connect(FRecentMenu->addAction(QFileInfo(F).fileName()), &QAction::triggered, this, [this, F] {
      if (MaybeSave()) OpenFile(F);
    });
  FRecentMenu->setEnabled(!Files.isEmpty());
}

// Format is "png", "svg" or "pdf"; the picture covers the selection when there is one.
void TEditorWindow::ExportDialog() {
  TExportDialog Dialog(CAD().SelectedCount() > 0, this);
  if (Dialog.exec() != QDialog::Accepted) return;
  const QString Format = Dialog.Format();
  // Only the last suffix is replaced: "plan.v2.mycad" suggests "plan.v2.png".
  const QString Suggested = QFileInfo(FFileName.isEmpty() ? tr("Untitled") : FFileName).completeBaseName() + '.' + Format;
  QString Name = QFileDialog::getSaveFileName(this, tr("Export %1").arg(Format.toUpper()), Suggested,
                                              tr("%1 files (*.%2)").arg(Format.toUpper(), Format));
  if (Name.isEmpty()) return;
  // The case of the suffix does not matter: for png, "plan.PNG" stays, while "plan.v2" becomes
  // "plan.v2.png".
  if (QFileInfo(Name).suffix().compare(Format, Qt::CaseInsensitive) != 0) Name += '.' + Format;
  try {
    ExportToFile(CAD(), Name.toStdString(), Dialog.Options());
  } catch (const std::exception& E) {
    QMessageBox::warning(this, tr("Export"), tr("%1 cannot be written:\n%2").arg(Name, QString::fromStdString(E.what())));
  }
}

// The preview lays the sheet out as printing does: the same call paints its pages.
void TEditorWindow::PrintPreview() {
  QPrinter Printer(QPrinter::HighResolution);
  QPrintPreviewDialog Dialog(&Printer, this);
  Dialog.resize(size() * 4 / 5);
  // The dialog emits this whenever it needs the pages again, such as after a change of its layout
  // settings. Errors are caught inside, because an exception must not pass through Qt's signal
  // delivery.
  connect(&Dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* P) {
    try {
      PrintDrawing(CAD(), *P);
    } catch (const std::exception& E) {
      QMessageBox::warning(this, tr("Print Preview"), tr("The drawing cannot be printed:\n%1").arg(QString::fromStdString(E.what())));
    }
  });
  Dialog.exec();
}

void TEditorWindow::PrintDialog() {
  QPrinter Printer(QPrinter::HighResolution);
  // The dialog writes the chosen printer and settings into Printer, which is then painted on; it
  // must outlive the dialog.
  QPrintDialog Dialog(&Printer, this);
  if (Dialog.exec() != QDialog::Accepted) return;
  try {
    PrintDrawing(CAD(), Printer);
  } catch (const std::exception& E) {
    QMessageBox::warning(this, tr("Print"), tr("The drawing cannot be printed:\n%1").arg(QString::fromStdString(E.what())));
  }
}
