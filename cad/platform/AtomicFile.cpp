/*
 * Adapts Qt's QSaveFile to the stream interface: the constructor opens the temporary file, writes
 * and seeks act on it, and Commit comes last because it closes the file.
 */
#include "cad/platform/AtomicFile.h"

#include <QSaveFile>
#include <QString>
#include <algorithm>

struct TAtomicFileStream::Impl {
  QSaveFile File;
};

TAtomicFileStream::TAtomicFileStream(const std::string& FileName)
    : FImpl(std::make_unique<Impl>()), FFileName(FileName) {
  FImpl->File.setFileName(QString::fromStdString(FileName));
  if (!FImpl->File.open(QIODevice::WriteOnly))
    throw EFOpenError("Cannot create file \"" + FileName + "\". " + FImpl->File.errorString().toStdString());
}

// QSaveFile discards the temporary file when it is destroyed uncommitted.
TAtomicFileStream::~TAtomicFileStream() = default;

int64_t TAtomicFileStream::Read(void*, int64_t) { return 0; }

int64_t TAtomicFileStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  // QSaveFile reports a failed write as -1, which turns into 0 bytes here; it also remembers the
  // error, so a later commit fails.
  return std::max<int64_t>(0, FImpl->File.write(static_cast<const char*>(Buffer), Count));
}

int64_t TAtomicFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  // Offset counts from the start unless Origin says otherwise: with soEnd and a size of 100, an
  // Offset of -10 gives 90.
  int64_t Target = Offset;
  if (Origin == TSeekOrigin::soCurrent) Target += FImpl->File.pos();
  if (Origin == TSeekOrigin::soEnd) Target += FImpl->File.size();
  if (Target != FImpl->File.pos() && !FImpl->File.seek(Target)) throw EWriteError("Cannot seek in \"" + FFileName + "\"");
  return FImpl->File.pos();
}

void TAtomicFileStream::SetSize(int64_t Value) {
  if (!FImpl->File.resize(Value)) throw EWriteError("Cannot resize \"" + FFileName + "\"");
}

void TAtomicFileStream::Commit() {
  if (!FImpl->File.commit())
    throw EWriteError("Cannot save \"" + FFileName + "\". " + FImpl->File.errorString().toStdString());
}
