/*
 * Runs the editor's shortcut list, the export dialog and the autosaver against real windows,
 * settings and files. Each part is driven through its public calls and then looked at from
 * outside: a second dialog reads what the first one stored, and the disk shows what the autosaver
 * kept. Settings, files and environment variables outlive the objects under test, so the fixtures
 * wipe their own part before and after a test, and the interval test does so in its body.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QRadioButton>
#include <QSettings>

#include "cad/MyCAD.h"
#include "editor/Autosave.h"
#include "editor/EditorWindow.h"
#include "editor/ExportDialog.h"
#include "editor/ShortcutsDialog.h"

namespace {

// An empty result stands both for a command that is not listed and for one listed without keys. A
// command listed twice is reported, and the later entry is returned.
QString KeysFor(const QList<TShortcut>& List, const QString& Command) {
  QString Keys;
  for (const TShortcut& S : List)
    if (S.Command == Command) {
      EXPECT_TRUE(Keys.isEmpty()) << Command.toStdString() << " listed twice";
      Keys = S.Keys;
    }
  return Keys;
}

TEST(EditorShortcuts, TheListIsReadFromTheActionsThemselves) {
  TEditorWindow Window;
  const QList<TShortcut> List = ShortcutsOf(Window);
  EXPECT_EQ(QStringLiteral("Ctrl+Z"), KeysFor(List, QStringLiteral("Undo")));
  EXPECT_EQ(QStringLiteral("Ctrl+Y, Ctrl+Shift+Z"), KeysFor(List, QStringLiteral("Redo")));
  EXPECT_EQ(QStringLiteral("R"), KeysFor(List, QStringLiteral("Rectangle")));
  EXPECT_EQ(QStringLiteral("Ctrl+E"), KeysFor(List, QStringLiteral("Export")));
  EXPECT_EQ(QString(), KeysFor(List, QStringLiteral("Fit Page"))) << "no key, not listed";

  // The action's text keeps the mnemonic mark, "&Fit Page", while the list gives the command
  // without it. The list is asked for again after the new shortcut is set, so a table fixed
  // beforehand would fail here.
  QAction* Fit = nullptr;
  for (QAction* A : Window.findChildren<QAction*>())
    if (A->text() == QStringLiteral("&Fit Page")) Fit = A;
  ASSERT_NE(nullptr, Fit);
  Fit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F")));
  EXPECT_EQ(QStringLiteral("Ctrl+Shift+F"), KeysFor(ShortcutsOf(Window), QStringLiteral("Fit Page")));
}

class ExportDialogTest : public ::testing::Test {
 protected:
  ExportDialogTest() { QSettings().remove(QStringLiteral("export")); }
  ~ExportDialogTest() override { QSettings().remove(QStringLiteral("export")); }
  // The child must match both the object name and the widget type T.
  template <typename T>
  static T& Find(TExportDialog& D, const char* Name) {
    T* W = D.findChild<T*>(QLatin1String(Name));
    EXPECT_NE(nullptr, W) << Name;
    return *W;
  }
};

TEST_F(ExportDialogTest, TheChoicesComeBackTheNextTime) {
  {
    TExportDialog First(true);
    // The constructor has removed the "export" settings, so these are the defaults: PNG at 96 dpi
    // with the three boxes off.
    const TExportOptions Plain = First.Options();
    EXPECT_EQ(QStringLiteral("png"), First.Format());
    EXPECT_EQ(96, Plain.Dpi);
    EXPECT_FALSE(Plain.TransparentBackground || Plain.SelectionOnly || Plain.Grid);
    // Index 1 is the SVG entry, as the format read back below shows.
    Find<QComboBox>(First, "ExportFormat").setCurrentIndex(1);
    // The radio buttons are picked by their order in the dialog, so reordering them breaks this
    // step. With the zoom chosen, Dpi comes back as 0 and Zoom carries the size.
    First.findChildren<QRadioButton*>().at(1)->setChecked(true);  // by zoom
    Find<QDoubleSpinBox>(First, "ExportZoom").setValue(2.5);
    Find<QCheckBox>(First, "ExportTransparent").setChecked(true);
    Find<QCheckBox>(First, "ExportSelectionOnly").setChecked(true);
    Find<QCheckBox>(First, "ExportGrid").setChecked(true);
    // The block ends right after accepting, so the next dialog can only know these choices from
    // what was stored.
    First.accept();
  }
  TExportDialog Again(true);
  const TExportOptions O = Again.Options();
  EXPECT_EQ(QStringLiteral("svg"), Again.Format());
  EXPECT_EQ(0, O.Dpi);
  EXPECT_DOUBLE_EQ(2.5, O.Zoom);
  EXPECT_TRUE(O.TransparentBackground);
  EXPECT_TRUE(O.SelectionOnly);
  EXPECT_TRUE(O.Grid);

  // Without a selection the picture cannot be limited to it; the choice waits for next time.
  TExportDialog Unselected(false);
  EXPECT_FALSE(Unselected.Options().SelectionOnly);
  // Accepting must not store the false it has just reported, or the next dialog with a selection
  // would have lost the choice.
  Unselected.accept();
  EXPECT_TRUE(TExportDialog(true).Options().SelectionOnly);
}

class AutosaveTest : public ::testing::Test {
 protected:
  AutosaveTest() { QDir(TAutosave::Folder()).removeRecursively(); }
  ~AutosaveTest() override { QDir(TAutosave::Folder()).removeRecursively(); }
  bool Modified = false;
  QStringList Written;
  // The callbacks tell whether the drawing has changed, write the copy and name the drawing's own
  // file. Two of them hold this fixture, so a saver must not outlive it.
  TAutosave::TCallbacks Callbacks() {
    return {[this] { return Modified; },
            [this](const QString& File) {
              Written << File;
              QFile F(File);
              ASSERT_TRUE(F.open(QIODevice::WriteOnly));
              F.write("drawing");
            },
            [] { return QStringLiteral("/home/someone/plan.mycad"); }};
  }
};

TEST_F(AutosaveTest, OnlyChangesAreKeptAndANormalEndLeavesNothingToRestore) {
  {
    TAutosave Saver(Callbacks());
    Saver.SaveNow();
    EXPECT_TRUE(Written.isEmpty()) << "nothing changed, nothing written";
    Modified = true;
    Saver.SaveNow();
    ASSERT_EQ(1, Written.size());
    EXPECT_TRUE(Written[0].startsWith(TAutosave::Folder() + '/')) << Written[0].toStdString();
    EXPECT_TRUE(QFile::exists(Written[0]));
    EXPECT_TRUE(TAutosave::LeftBehind().isEmpty()) << "a running editor's copy is not offered";
    Modified = false;  // saved by the person
    // Saving with nothing modified takes away the copy made earlier, since the drawing's own file
    // is now up to date.
    Saver.SaveNow();
    EXPECT_FALSE(QFile::exists(Written[0]));
    // A second copy is made so that one exists when the block ends. The saver's destructor has to
    // remove it.
    Modified = true;
    Saver.SaveNow();
    ASSERT_EQ(2, Written.size());
  }
  EXPECT_FALSE(QFile::exists(Written[1]));
  EXPECT_TRUE(QDir(TAutosave::Folder()).entryList(QDir::Files).isEmpty());
}

TEST_F(AutosaveTest, TheIntervalIsAPreferenceAndTheEnvironmentOverridesIt) {
  // With neither setting nor variable the interval is 2 minutes, 120000 ms. The variable counts in
  // seconds, so "3" gives 3000 ms although 5 minutes are stored.
  QSettings().remove(QStringLiteral("autosave"));
  qunsetenv("MYCAD_AUTOSAVE_SECONDS");
  EXPECT_EQ(2 * 60 * 1000, TAutosave::IntervalMs());
  TAutosave::SetMinutes(5);
  EXPECT_EQ(5 * 60 * 1000, TAutosave::IntervalMs());
  qputenv("MYCAD_AUTOSAVE_SECONDS", "3");
  EXPECT_EQ(3000, TAutosave::IntervalMs());
  qunsetenv("MYCAD_AUTOSAVE_SECONDS");
  QSettings().remove(QStringLiteral("autosave"));
}

}  // namespace
