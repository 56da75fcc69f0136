#pragma once
// A file written in full or not at all: the bytes go to a temporary file beside the target,
// and only Commit flushes it and renames it over the target. A stream destroyed without a
// commit (an exception on the way, a full disk) removes the temporary file and leaves the
// old file exactly as it was.

#include <cstdint>
#include <memory>
#include <string>

#include "cad/platform/Streams.h"

class TAtomicFileStream : public TStream {
 public:
  // EFOpenError when the temporary file cannot be created.
  explicit TAtomicFileStream(const std::string& FileName);
  ~TAtomicFileStream() override;
  TAtomicFileStream(const TAtomicFileStream&) = delete;
  TAtomicFileStream& operator=(const TAtomicFileStream&) = delete;

  // Write-only: Read returns nothing.
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t Value) override;

  // Replaces the target with what was written; EWriteError when any write or the rename
  // failed (the old file then stays).
  void Commit();

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
  std::string FFileName;
};
