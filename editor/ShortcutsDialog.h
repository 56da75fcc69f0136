#pragma once
// Help > Keyboard Shortcuts: every command of the window that has a key, read from its
// actions, so that the list is always what the keys do.

#include <QDialog>
#include <QList>
#include <QString>

struct TShortcut {
  QString Place;    // the menu or toolbar the command is in
  QString Command;  // its words, without mnemonic and dots
  QString Keys;     // its key sequences, in the platform's words
};

// In the order of the menus and toolbars, each command once.
QList<TShortcut> ShortcutsOf(const QWidget& Window);

class TShortcutsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TShortcutsDialog(const QWidget& Window, QWidget* Parent = nullptr);
};
