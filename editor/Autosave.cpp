#include "editor/Autosave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <atomic>
#include <exception>

namespace {

const QString kMinutesKey = QStringLiteral("autosave/minutes");
constexpr int kDefaultMinutes = 2;

QString LockOf(const QString& File) { return File + QStringLiteral(".lock"); }
// The name of the person's file, beside the recovery file.
QString NoteOf(const QString& File) { return File + QStringLiteral(".name"); }

// Each window of each editor has its own file.
QString NewRecoveryName() {
  static std::atomic<int> Next{0};
  return QStringLiteral("recovery-%1-%2.mycad").arg(QCoreApplication::applicationPid()).arg(Next++);
}

}  // namespace

TAutosave::TAutosave(TCallbacks Callbacks, QObject* Parent)
    : QObject(Parent), FCallbacks(std::move(Callbacks)), FTimer(new QTimer(this)) {
  connect(FTimer, &QTimer::timeout, this, &TAutosave::SaveNow);
  Restart();
}

// A normal end: the person has saved or given up the changes.
TAutosave::~TAutosave() { Discard(); }

int TAutosave::Minutes() { return QSettings().value(kMinutesKey, kDefaultMinutes).toInt(); }

void TAutosave::SetMinutes(int Value) { QSettings().setValue(kMinutesKey, std::max(0, Value)); }

int TAutosave::IntervalMs() {
  bool Ok = false;
  const int Seconds = qEnvironmentVariableIntValue("MYCAD_AUTOSAVE_SECONDS", &Ok);
  if (Ok && Seconds > 0) return Seconds * 1000;
  return Minutes() * 60 * 1000;
}

void TAutosave::Restart() {
  const int Ms = IntervalMs();
  if (Ms > 0)
    FTimer->start(Ms);
  else
    FTimer->stop();
}

QString TAutosave::Folder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
}

void TAutosave::SaveNow() {
  if (!FCallbacks.Modified()) {
    Discard();
    return;
  }
  if (!FLock) {
    if (!QDir().mkpath(Folder())) return;
    FFile = Folder() + QLatin1Char('/') + NewRecoveryName();
    FLock = std::make_unique<QLockFile>(LockOf(FFile));
    // Only a live owner keeps a lock: an editor that was killed leaves one that is stale.
    FLock->setStaleLockTime(0);
    if (!FLock->tryLock(0)) {
      FLock.reset();
      return;
    }
  }
  try {
    FCallbacks.Write(FFile);
  } catch (const std::exception&) {
    return;  // the next round tries again; the person's own file is untouched either way
  }
  QFile Note(NoteOf(FFile));
  if (Note.open(QIODevice::WriteOnly | QIODevice::Truncate)) Note.write(FCallbacks.FileName().toUtf8());
}

void TAutosave::Discard() {
  if (!FLock) return;
  QFile::remove(FFile);
  QFile::remove(NoteOf(FFile));
  FLock.reset();  // unlocks, which removes the lock file
  FFile.clear();
}

QList<TAutosave::TRecovery> TAutosave::LeftBehind() {
  QList<TRecovery> Found;
  const QDir Dir(Folder());
  for (const QFileInfo& Info : Dir.entryInfoList({QStringLiteral("recovery-*.mycad")}, QDir::Files, QDir::Time)) {
    QLockFile Lock(LockOf(Info.absoluteFilePath()));
    Lock.setStaleLockTime(0);
    // Taken only when no running editor holds it; released again at once.
    if (!Lock.tryLock(0)) continue;
    QFile Note(NoteOf(Info.absoluteFilePath()));
    const QString Original = Note.open(QIODevice::ReadOnly) ? QString::fromUtf8(Note.readAll()) : QString();
    Found.push_back({Info.absoluteFilePath(), Original, Info.lastModified()});
  }
  return Found;
}

void TAutosave::Remove(const TRecovery& R) {
  QFile::remove(R.File);
  QFile::remove(NoteOf(R.File));
  QFile::remove(LockOf(R.File));
}
