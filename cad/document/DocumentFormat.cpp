/*
 * Encodes and decodes the parts documents are built from: header, tagged chunks, counted strings
 * and plain fields. TStreamBytes puts the rest of a stream into memory and gives out a TDocReader
 * over it; ReadHeader and ReadChunk then advance that reader, and each chunk's payload becomes a
 * reader of its own. Bounds are checked before bytes are touched, and damage ends in
 * DamagedDocument, which throws. The writers mirror this layout, and TByteSpanStream lets code
 * that expects a stream read a slice of the same memory.
 */
#include "cad/document/DocumentFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void DamagedDocument(const std::string& What, int64_t Offset) {
  throw EReadError("Damaged document at byte " + std::to_string(Offset) + ": " + What);
}

// Negative lengths are refused as well, so a damaged length cannot move a reader backwards.
void TDocReader::Need(int64_t Bytes, const char* What) const {
  if (Bytes < 0 || Bytes > Left()) Fail(std::string(What) + " beyond the end of the data");
}

// Checks before it copies, so on failure FPos still stands at the start of the field and the
// message names that byte.
void TDocReader::Take(void* Out, int64_t Bytes, const char* What) {
  Need(Bytes, What);
  std::memcpy(Out, FData + FPos, size_t(Bytes));
  FPos += Bytes;
}

uint8_t TDocReader::Byte(const char* What) {
  uint8_t V;
  Take(&V, 1, What);
  return V;
}

bool TDocReader::Boolean(const char* What) {
  const int64_t At = Offset();
  const uint8_t V = Byte(What);
  if (V > 1) DamagedDocument(std::string(What) + " is neither 0 nor 1", At);
  return V == 1;
}

// The host is little-endian (the stream helpers rely on it too).
int32_t TDocReader::Int32(const char* What) {
  int32_t V;
  // Take copies byte by byte, so a field may lie at an address that is not aligned for its type.
  Take(&V, 4, What);
  return V;
}

uint32_t TDocReader::UInt32(const char* What) {
  uint32_t V;
  Take(&V, 4, What);
  return V;
}

int64_t TDocReader::Int64(const char* What) {
  int64_t V;
  Take(&V, 8, What);
  return V;
}

double TDocReader::Double(const char* What) {
  const int64_t At = Offset();
  double V;
  Take(&V, 8, What);
  // Stops NaN and infinities here, before callers compare ranges.
  if (!std::isfinite(V)) DamagedDocument(std::string(What) + " is not a finite number", At);
  return V;
}

std::string TDocReader::Text(const char* What) {
  const int64_t At = Offset();
  const uint32_t Len = UInt32(What);
  // Compared as 64-bit values: a length of 4294967295 stays a large positive number and is refused
  // before the string is allocated.
  if (Len > Left()) DamagedDocument(std::string(What) + " longer than the data left", At);
  std::string S(reinterpret_cast<const char*>(Here()), Len);
  FPos += Len;
  return S;
}

int32_t TDocReader::Count(int64_t BytesEach, const char* What) {
  const int64_t At = Offset();
  const int32_t N = Int32(What);
  if (N < 0) DamagedDocument(std::string("negative ") + What, At);
  // Divides instead of multiplying, so a huge count cannot overflow. With 100 bytes left and 9
  // bytes each, 11 passes and 12 is refused. The max keeps the divisor from being 0.
  if (N > Left() / std::max<int64_t>(BytesEach, 1)) DamagedDocument(std::string(What) + " beyond the end of the data", At);
  return N;
}

TDocReader TDocReader::Sub(int64_t Length, const char* What) {
  Need(Length, What);
  // Offset() becomes the new reader's base before FPos moves on. A field 8 bytes into a payload
  // that starts at byte 24 is thus reported at byte 32.
  TDocReader R(FData + FPos, Length, Offset());
  FPos += Length;
  return R;
}

TStreamBytes::TStreamBytes(TStream& Stream) {
  const int64_t Left = Stream.Remaining();
  // Nothing left gives a null FData with size 0, over which a reader is at its end at once.
  if (Left <= 0) return;
  // A whole document in memory is tens of megabytes: copying it again costs more than
  // reading every shape in it.
  if (auto* Memory = dynamic_cast<TMemoryStream*>(&Stream)) {
    FData = Memory->Memory() + Memory->Position();
    Memory->Seek(0, TSeekOrigin::soEnd);
  } else {
    FCopy.reset(new uint8_t[size_t(Left)]);
    Stream.ReadBuffer(FCopy.get(), Left);
    FData = FCopy.get();
  }
  FSize = Left;
}

int64_t TByteSpanStream::Read(void* Buffer, int64_t Count) {
  // Gives fewer bytes than asked near the end, and none for a negative Count.
  const int64_t N = std::clamp<int64_t>(FReadEnd - FReadAt, 0, std::max<int64_t>(Count, 0));
  if (N > 0) std::memcpy(Buffer, FReadAt, size_t(N));
  FReadAt += N;
  return N;
}

int64_t TByteSpanStream::Write(const void*, int64_t) { return 0; }

int64_t TByteSpanStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int64_t Here = FReadAt - FData;
  const int64_t From = Origin == TSeekOrigin::soBeginning ? 0 : Origin == TSeekOrigin::soCurrent ? Here : FSize;
  // Targets outside the data stop at its edges: in 10 bytes, moving 20 on from 4 lands on 10, and
  // moving 9 back lands on 0.
  FReadAt = FData + std::clamp<int64_t>(From + Offset, 0, FSize);
  return FReadAt - FData;
}

void TByteSpanStream::SetSize(int64_t) { throw EWriteError("A record view cannot change its size"); }

void WriteText(TStream& Stream, const std::string& S) {
  if (S.size() > UINT32_MAX) throw EWriteError("String too long for a document");
  Stream.WriteUInt32(uint32_t(S.size()));
  Stream.WriteBuffer(S.data(), int64_t(S.size()));
}

void WriteHeader(TStream& Stream, const char (&Magic)[9]) {
  // The array's ninth char is the terminating zero, which is not stored.
  Stream.WriteBuffer(Magic, 8);
  Stream.WriteUInt32(kDocumentFormatVersion);
}

void ReadHeader(TDocReader& Reader, const char (&Magic)[9], const char* Kind) {
  // The length is tested first, since memcmp would otherwise read past the end of short data.
  if (Reader.Left() < 8 || std::memcmp(Reader.Here(), Magic, 8) != 0) Reader.Fail(std::string("not a MyCAD ") + Kind);
  Reader.Skip(8, "magic");
  const int64_t At = Reader.Offset();
  const uint32_t Version = Reader.UInt32("format version");
  if (Version == 0 || Version > kDocumentFormatVersion)
    DamagedDocument("format version " + std::to_string(Version) + " is not supported (newest known: " +
                        std::to_string(kDocumentFormatVersion) + ")",
                    At);
}

void WriteChunk(TStream& Stream, const char (&Tag)[5], const TMemoryStream& Payload) {
  Stream.WriteBuffer(Tag, 4);
  Stream.WriteInt64(int64_t(Payload.Bytes().size()));
  if (!Payload.Bytes().empty()) Stream.WriteBuffer(Payload.Memory(), int64_t(Payload.Bytes().size()));
}

TChunk ReadChunk(TDocReader& Reader) {
  Reader.Need(4, "chunk tag");
  std::string Tag(reinterpret_cast<const char*>(Reader.Here()), 4);
  Reader.Skip(4, "chunk tag");
  const int64_t At = Reader.Offset();
  const int64_t Length = Reader.Int64("chunk length");
  // Sub would refuse such a length too, but this message names the tag and the byte of the length
  // field.
  if (Length < 0 || Length > Reader.Left()) DamagedDocument("chunk \"" + Tag + "\" longer than the data left", At);
  return {Tag, Reader.Sub(Length, "chunk")};
}
