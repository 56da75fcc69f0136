/*
 * Builds the list of keyboard shortcuts from a window's live actions and shows it as a read-only
 * table. ShortcutsOf walks the menu bar first and the toolbars after it, passing one set of
 * visited actions to Collect, which descends into submenus. The dialog reads the list once, in its
 * constructor, so shortcuts changed later show up only in a new dialog.
 */
#include "editor/ShortcutsDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QSet>

namespace {

// Turns "Save &As..." into "Save As". Only three separate dots at the end are cut, not dots
// elsewhere.
QString Plain(QString Text) {
  Text.remove(QLatin1Char('&'));
  if (Text.endsWith(QStringLiteral("..."))) Text.chop(3);
  return Text;
}

QString KeysOf(const QAction& A) {
  QStringList Keys;
  for (const QKeySequence& K : A.shortcuts()) Keys << K.toString(QKeySequence::NativeText);
  return Keys.join(QStringLiteral(", "));
}

// Place grows with each submenu level, as in "File > Export". An action that opens a menu is never
// listed itself, only what is inside it.
void Collect(const QString& Place, const QList<QAction*>& Actions, QSet<const QAction*>& Seen, QList<TShortcut>& List) {
  for (const QAction* A : Actions) {
    if (A->menu()) {
      Collect(Place + QStringLiteral(" > ") + Plain(A->menu()->title()), A->menu()->actions(), Seen, List);
      continue;
    }
    // An action shared by a menu and a toolbar is the same object, so it keeps the place where it
    // was met first.
    if (A->shortcuts().isEmpty() || Seen.contains(A)) continue;
    Seen.insert(A);
    List.push_back({Place, Plain(A->text()), KeysOf(*A)});
  }
}

}  // namespace

QList<TShortcut> ShortcutsOf(const QWidget& Window) {
  QList<TShortcut> List;
  QSet<const QAction*> Seen;
  if (const auto* Bar = Window.findChild<QMenuBar*>())
    for (const QAction* A : Bar->actions())
      if (A->menu()) Collect(Plain(A->menu()->title()), A->menu()->actions(), Seen, List);
  for (const QToolBar* Bar : Window.findChildren<QToolBar*>()) Collect(Bar->windowTitle(), Bar->actions(), Seen, List);
  return List;
}

TShortcutsDialog::TShortcutsDialog(const QWidget& Window, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(tr("Keyboard Shortcuts"));
  const QList<TShortcut> List = ShortcutsOf(Window);
  auto* Table = new QTableWidget(int(List.size()), 3);
  Table->setHorizontalHeaderLabels({tr("Where"), tr("Command"), tr("Keys")});
  for (int Row = 0; Row < List.size(); ++Row) {
    const TShortcut& S = List[Row];
    int Column = 0;
    for (const QString& Text : {S.Place, S.Command, S.Keys}) Table->setItem(Row, Column++, new QTableWidgetItem(Text));
  }
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->verticalHeader()->hide();
  Table->horizontalHeader()->setStretchLastSection(true);
  Table->resizeColumnsToContents();
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // Close has the reject role, so the button box reports it through rejected, not accepted.
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* Column = new QVBoxLayout(this);
  Column->addWidget(Table);
  Column->addWidget(Buttons);
  resize(560, 600);
}
