// The editor's side of autosave: what goes into the recovery file, and restoring the drawings
// an editor left behind when it ended without saving.

#include <QFileInfo>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>

#include "cad/MyCAD.h"
#include "editor/Autosave.h"
#include "editor/EditorWindow.h"

void TEditorWindow::StartAutosave() {
  TAutosave::TCallbacks Callbacks;
  Callbacks.Modified = [this] { return FModified; };
  // Saving resets the control's own flag; the recovery copy is no save of the drawing.
  Callbacks.Write = [this](const QString& File) {
    const bool Was = CAD().Modified();
    CAD().SaveToFile(File.toStdString());
    CAD().SetModified(Was);
  };
  Callbacks.FileName = [this] { return FFileName; };
  FAutosave = new TAutosave(std::move(Callbacks), this);
}

void TEditorWindow::AutosavePreference() {
  bool Ok = false;
  const int Minutes = QInputDialog::getInt(this, tr("Autosave"), tr("Minutes between autosaves (0: never):"),
                                           TAutosave::Minutes(), 0, 120, 1, &Ok);
  if (!Ok) return;
  TAutosave::SetMinutes(Minutes);
  FAutosave->Restart();
}

void TEditorWindow::OfferRecovery() {
  const QList<TAutosave::TRecovery> Left = TAutosave::LeftBehind();
  if (Left.isEmpty()) return;
  // The first drawing restored takes this window when it shows nothing yet.
  TEditorWindow* Target = !FModified && CAD().ShapeCount() == 0 ? this : nullptr;
  for (const TAutosave::TRecovery& R : Left) {
    const QString Name = R.Original.isEmpty() ? tr("an untitled drawing") : QFileInfo(R.Original).fileName();
    const auto Answer = QMessageBox::question(
        this, tr("Restore Drawing"),
        tr("MyCADEditor ended without saving the changes to %1.\nRestore the copy autosaved at %2?")
            .arg(Name, QLocale().toString(R.Saved, QLocale::ShortFormat)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (Answer != QMessageBox::Yes) continue;
    if (!Target) {
      Target = new TEditorWindow;
      Target->setAttribute(Qt::WA_DeleteOnClose);
      Target->show();
    }
    Target->Restore(R.File, R.Original);
    Target = nullptr;
  }
  for (const TAutosave::TRecovery& R : Left) TAutosave::Remove(R);
}

// The restored drawing carries its own file name but counts as not saved there yet; it has
// a recovery copy of its own at once, as the left one is about to go.
void TEditorWindow::Restore(const QString& RecoveryFile, const QString& Original) {
  try {
    CAD().LoadFromFile(RecoveryFile.toStdString());
  } catch (const std::exception& E) {
    QMessageBox::warning(this, tr("Restore Drawing"), tr("The autosaved copy cannot be read:\n%1").arg(QString::fromStdString(E.what())));
    return;
  }
  DrawingReplaced(Original);
  SetModified(true);
  FAutosave->SaveNow();
}
