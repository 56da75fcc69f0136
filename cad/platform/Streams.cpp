/*
 * Implements exact-count reads and writes, little-endian fields and copying on top of the virtual
 * Read, Write and Seek, then supplies those three for a memory buffer and for a C file. Field
 * writers go through WriteBuffer, which turns a short write into an exception, while Read and
 * Write themselves only report how much was moved. Both concrete streams have one position shared
 * by reading and writing, so callers must seek back before reading what they wrote.
 */
#include "cad/platform/Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

// The extended helpers copy the 10 significant bytes of the x87 format.
static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10,
              "long double must be the x87 80-bit extended format");

namespace {

constexpr int ExtendedSize = 10;

template <class T>
void WriteLE(TStream& S, T Value) {
  // On a little-endian target the copy fills the low bytes of V, and the shifts then emit the
  // lowest first: the 16-bit value 0x0102 goes out as 02 01.
  uint64_t V = 0;
  std::memcpy(&V, &Value, sizeof(T));
  uint8_t Bytes[sizeof(T)];
  for (size_t I = 0; I < sizeof(T); ++I) Bytes[I] = uint8_t(V >> (8 * I));
  S.WriteBuffer(Bytes, sizeof(T));
}

}  // namespace

// Finds the end by seeking there, so the old position has to be saved first and restored
// afterwards.
int64_t TStream::Size() {
  const int64_t Here = Seek(0, TSeekOrigin::soCurrent);
  const int64_t End = Seek(0, TSeekOrigin::soEnd);
  Seek(Here, TSeekOrigin::soBeginning);
  return End;
}

void TStream::ReadBufferSlow(void* Buffer, int64_t Count) {
  if (Count > 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count > 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  // A Count of 0 means the whole source, so an empty source copies nothing and returns 0.
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  uint8_t Chunk[64 * 1024];
  for (int64_t Left = Count; Left > 0;) {
    // 150000 bytes go as 65536, 65536 and 18928. If the source runs short, ReadBuffer throws with
    // the earlier chunks already written.
    const int64_t N = std::min<int64_t>(Left, sizeof(Chunk));
    Source.ReadBuffer(Chunk, N);
    WriteBuffer(Chunk, N);
    Left -= N;
  }
  return Count;
}


long double TStream::ReadExtended() {
  long double V = 0;
  // A long double takes more room than its ten stored bytes; the padding is zeroed so that no
  // indeterminate bytes are copied.
  uint8_t Bytes[sizeof(long double)] = {};
  ReadBuffer(Bytes, ExtendedSize);
  std::memcpy(&V, Bytes, sizeof(long double));
  return V;
}

void TStream::WriteByte(uint8_t V) { WriteLE(*this, V); }
void TStream::WriteInt16(int16_t V) { WriteLE(*this, V); }
void TStream::WriteInt32(int32_t V) { WriteLE(*this, V); }
void TStream::WriteUInt32(uint32_t V) { WriteLE(*this, V); }
void TStream::WriteInt64(int64_t V) { WriteLE(*this, V); }
void TStream::WriteSingle(float V) { WriteLE(*this, V); }
void TStream::WriteDouble(double V) { WriteLE(*this, V); }
void TStream::WriteBoolean(bool V) { WriteByte(V ? 1 : 0); }

void TStream::WriteExtended(long double V) {
  uint8_t Bytes[sizeof(long double)] = {};
  std::memcpy(Bytes, &V, sizeof(long double));
  WriteBuffer(Bytes, ExtendedSize);
}

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  // With 10 bytes and position 8, asking for 5 gives 2; at position 12 the difference is negative
  // and clamps to 0. The inner max keeps the upper bound valid for a negative Count.
  const int64_t N = std::clamp<int64_t>(Size() - FPosition, 0, std::max<int64_t>(Count, 0));
  if (N > 0) std::memcpy(Buffer, FData.data() + FPosition, size_t(N));
  FPosition += N;
  return N;
}

// Writing past the end grows the stream; a gap left by seeking beyond the end reads as zeros.
int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  if (FPosition + Count > Size()) FData.resize(size_t(FPosition + Count));
  std::memcpy(FData.data() + FPosition, Buffer, size_t(Count));
  FPosition += Count;
  return Count;
}

// Positions before the start are clamped to it.
int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int64_t Base = Origin == TSeekOrigin::soBeginning ? 0 : Origin == TSeekOrigin::soCurrent ? FPosition : Size();
  FPosition = std::max<int64_t>(Base + Offset, 0);
  return FPosition;
}

void TMemoryStream::SetSize(int64_t Value) {
  FData.resize(size_t(std::max<int64_t>(Value, 0)));
  // Shrinking pulls the position back to the new end; growing leaves it in place.
  FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Source) {
  Source.SetPosition(0);
  const int64_t N = Source.Size();
  // Reads into a separate buffer, so a failed read leaves the old contents and position as they
  // were.
  std::vector<uint8_t> Data(size_t(std::max<int64_t>(N, 0)));
  Source.ReadBuffer(Data.data(), N);
  FData = std::move(Data);
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& Dest) const { Dest.WriteBuffer(FData.data(), int64_t(FData.size())); }

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream File(FileName, TFileMode::fmOpenRead);
  LoadFromStream(File);
}

void TMemoryStream::SaveToFile(const std::string& FileName) const {
  TFileStream File(FileName, TFileMode::fmCreate);
  SaveToStream(File);
}

TFileStream::TFileStream(const std::string& FileName, TFileMode Mode) {
  // Indexed by TFileMode, so the order must match the enum. Only fmCreate makes or empties a file;
  // the others need it to exist.
  static constexpr const char* Modes[] = {"w+b", "rb", "r+b", "r+b"};
  FFile = std::fopen(FileName.c_str(), Modes[size_t(Mode)]);
  // A folder opens for reading too, and then reports a size no read can give.
  struct stat Info;
  if (FFile && fstat(fileno(FFile), &Info) == 0 && S_ISDIR(Info.st_mode)) {
    std::fclose(FFile);
    FFile = nullptr;
    // Set after fclose, which may change errno, so that the message below names the real reason.
    errno = EISDIR;
  }
  if (!FFile) {
    const char* Verb = Mode == TFileMode::fmCreate ? "Cannot create file \"" : "Cannot open file \"";
    throw EFOpenError(Verb + FileName + "\". " + std::strerror(errno));
  }
}

// FFile cannot be null here: a constructor that throws never gets its destructor run.
TFileStream::~TFileStream() { std::fclose(FFile); }

void TFileStream::Switch(bool Writing) {
  // C requires a positioning call between reads and writes on one FILE; a seek by zero satisfies
  // it without moving.
  if (Writing != FWriting) std::fseek(FFile, 0, SEEK_CUR);
  FWriting = Writing;
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  Switch(false);
  return int64_t(std::fread(Buffer, 1, size_t(Count), FFile));
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  Switch(true);
  return int64_t(std::fwrite(Buffer, 1, size_t(Count), FFile));
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  static constexpr int Whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // Merely asking for the position skips fseek, which could discard the read buffer.
  if (Offset != 0 || Origin != TSeekOrigin::soCurrent) std::fseek(FFile, long(Offset), Whence[size_t(Origin)]);
  return int64_t(std::ftell(FFile));
}

void TFileStream::SetSize(int64_t Value) {
  // Buffered bytes must reach the file before it is cut, or a later flush could write them beyond
  // the new end.
  std::fflush(FFile);
  if (ftruncate(fileno(FFile), off_t(std::max<int64_t>(Value, 0))) != 0)
    throw EWriteError("Cannot set the file size");
  if (Position() > Value) SetPosition(Value);
}
