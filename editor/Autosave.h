#pragma once
// Autosave: while the drawing has changes not saved, a copy goes every few minutes to a
// recovery file under the application's data folder, never over the person's own file. A
// normal end removes it; a recovery file whose editor is gone (it crashed or was killed) is
// offered back at the next start. A lock file beside each recovery file tells a running
// editor's file from a left one.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLockFile;
class QTimer;

class TAutosave : public QObject {
  Q_OBJECT

 public:
  struct TCallbacks {
    std::function<bool()> Modified;                      // changes not saved yet
    std::function<void(const QString& File)> Write;      // the drawing to that file; throws on failure
    std::function<QString()> FileName;                   // the person's file, empty for Untitled
  };
  explicit TAutosave(TCallbacks Callbacks, QObject* Parent = nullptr);
  ~TAutosave() override;

  // The preference in minutes (0: no autosave; 2 unless set); MYCAD_AUTOSAVE_SECONDS, when
  // set, gives the interval in seconds instead (for tests).
  static int Minutes();
  static void SetMinutes(int Value);
  static int IntervalMs();
  void Restart();

  // The timer's work: the drawing to the recovery file while it has changes, else no file.
  void SaveNow();
  // The drawing was saved or replaced: nothing to recover.
  void Discard();
  QString RecoveryFile() const { return FFile; }

  struct TRecovery {
    QString File;      // the recovery file
    QString Original;  // the drawing's own file name, empty for Untitled
    QDateTime Saved;
  };
  static QString Folder();
  // Recovery files no running editor owns.
  static QList<TRecovery> LeftBehind();
  static void Remove(const TRecovery& R);

 private:
  TCallbacks FCallbacks;
  QTimer* FTimer;
  QString FFile;
  std::unique_ptr<QLockFile> FLock;
};
