#pragma once
// The building blocks of .mycad documents and fragments (docs/document-format.md): the
// header, tagged chunks, strings carried whole, and a reader that checks every field
// against the bytes left and names the byte offset of whatever is wrong.

#include <cstdint>
#include <string>
#include <memory>

#include "cad/platform/Streams.h"

inline constexpr char kDocumentMagic[9] = "MyCADDoc";
inline constexpr char kFragmentMagic[9] = "MyCADFrg";
inline constexpr uint32_t kDocumentFormatVersion = 1;

// Chunk tags, four ASCII bytes each.
inline constexpr char kSettingsChunk[5] = "SETT";
inline constexpr char kLayersChunk[5] = "LAYR";
inline constexpr char kShapesChunk[5] = "SHPS";
inline constexpr char kEndChunk[5] = "END ";

// Raises EReadError "Damaged document at byte Offset: What".
[[noreturn]] void DamagedDocument(const std::string& What, int64_t Offset);

// Reads little-endian fields from bytes in memory. Offsets in messages count from the start
// of the document, so a reader of a chunk still reports where the chunk lies in the file.
class TDocReader {
 public:
  TDocReader(const uint8_t* Data, int64_t Size, int64_t Base = 0) : FData(Data), FSize(Size), FBase(Base) {}

  int64_t Offset() const { return FBase + FPos; }
  int64_t Left() const { return FSize - FPos; }
  bool AtEnd() const { return FPos == FSize; }
  const uint8_t* Here() const { return FData + FPos; }
  [[noreturn]] void Fail(const std::string& What) const { DamagedDocument(What, Offset()); }

  void Need(int64_t Bytes, const char* What) const;
  uint8_t Byte(const char* What);
  bool Boolean(const char* What);
  int32_t Int32(const char* What);
  uint32_t UInt32(const char* What);
  int64_t Int64(const char* What);
  double Double(const char* What);  // finite only
  // UInt32 length, then that many bytes.
  std::string Text(const char* What);
  // A count of items that take at least BytesEach bytes each, checked against the bytes left.
  int32_t Count(int64_t BytesEach, const char* What);
  template <typename E>
  E Enum(E Last, const char* What) {
    const int64_t At = Offset();
    const uint8_t V = Byte(What);
    if (V > uint8_t(Last)) DamagedDocument(std::string("unknown ") + What, At);
    return E(V);
  }
  // A reader over the next Length bytes, which this reader then steps over.
  TDocReader Sub(int64_t Length, const char* What);
  void Skip(int64_t Length, const char* What) { Sub(Length, What); }

 private:
  void Take(void* Out, int64_t Bytes, const char* What);
  const uint8_t* FData;
  int64_t FSize;
  int64_t FBase;
  int64_t FPos = 0;
};

// The bytes of a stream from its position to its end, which the stream then stands at. A
// memory stream's bytes are read where they lie (the stream must outlive this and stay
// unchanged); any other stream is copied in one read into a buffer nobody clears first.
class TStreamBytes {
 public:
  explicit TStreamBytes(TStream& Stream);
  TStreamBytes(const TStreamBytes&) = delete;
  TStreamBytes& operator=(const TStreamBytes&) = delete;
  TDocReader Reader() const { return TDocReader(FData, FSize); }

 private:
  std::unique_ptr<uint8_t[]> FCopy;
  const uint8_t* FData = nullptr;
  int64_t FSize = 0;
};

// A read-only stream over bytes in memory, for the shape records' own readers.
class TByteSpanStream : public TStream {
 public:
  TByteSpanStream(const uint8_t* Data, int64_t Size) : FData(Data), FSize(Size) {
    FReadAt = Data;
    FReadEnd = Data + Size;
  }
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return FSize; }
  void SetSize(int64_t Value) override;

 private:
  const uint8_t* FData;
  int64_t FSize;
};

void WriteText(TStream& Stream, const std::string& S);
void WriteHeader(TStream& Stream, const char (&Magic)[9]);
// Checks the magic and the format version.
void ReadHeader(TDocReader& Reader, const char (&Magic)[9], const char* Kind);

// A chunk: tag, Int64 length, payload. The writer buffers the payload to learn its length.
void WriteChunk(TStream& Stream, const char (&Tag)[5], const TMemoryStream& Payload);
struct TChunk {
  std::string Tag;
  TDocReader Payload;
};
TChunk ReadChunk(TDocReader& Reader);
