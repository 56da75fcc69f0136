#pragma once
// Byte streams with little-endian helpers. Every read that needs N bytes and gets fewer
// raises EReadError; the position then stands after the bytes that were read.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cad/platform/Types.h"

enum class TSeekOrigin : uint8_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
 public:
  virtual ~TStream() = default;

  // Reads up to Count bytes; returns how many were read (0 at the end).
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t Value) { Seek(Value, TSeekOrigin::soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t Value) = 0;
  int64_t Remaining() { return Size() - Position(); }

  // Exactly Count bytes or EReadError / EWriteError.
  void ReadBuffer(void* Buffer, int64_t Count) {
    if (Count >= 0 && FReadEnd - FReadAt >= Count) {
      if (Count > 0) std::memcpy(Buffer, FReadAt, size_t(Count));
      FReadAt += Count;
      return;
    }
    ReadBufferSlow(Buffer, Count);
  }
  void WriteBuffer(const void* Buffer, int64_t Count);
  // Copies Count bytes from Source (all of it from its start when Count is 0).
  int64_t CopyFrom(TStream& Source, int64_t Count);

  uint8_t ReadByte() { return ReadFixed<uint8_t>(); }
  int16_t ReadInt16() { return ReadFixed<int16_t>(); }
  int32_t ReadInt32() { return ReadFixed<int32_t>(); }
  uint32_t ReadUInt32() { return ReadFixed<uint32_t>(); }
  int64_t ReadInt64() { return ReadFixed<int64_t>(); }
  float ReadSingle() { return ReadFixed<float>(); }
  double ReadDouble() { return ReadFixed<double>(); }
  // The 10-byte x87 extended format.
  long double ReadExtended();
  bool ReadBoolean() { return ReadByte() != 0; }

  void WriteByte(uint8_t V);
  void WriteInt16(int16_t V);
  void WriteInt32(int32_t V);
  void WriteUInt32(uint32_t V);
  void WriteInt64(int64_t V);
  void WriteSingle(float V);
  void WriteDouble(double V);
  void WriteExtended(long double V);
  void WriteBoolean(bool V);

 protected:
  // A stream whose unread bytes lie in memory lends them here, from FReadAt up to FReadEnd,
  // and keeps its position in FReadAt: reading a field is then a copy, not a virtual call
  // per field. Other streams leave both empty.
  const uint8_t* FReadAt = nullptr;
  const uint8_t* FReadEnd = nullptr;

 private:
  void ReadBufferSlow(void* Buffer, int64_t Count);
  // Fields are stored little-endian, as this target keeps them.
  static_assert(std::endian::native == std::endian::little);
  template <class T>
  T ReadFixed() {
    T V;
    ReadBuffer(&V, sizeof V);
    return V;
  }
};

class TMemoryStream : public TStream {
 public:
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return int64_t(FData.size()); }
  void SetSize(int64_t Value) override;

  void Clear();
  const uint8_t* Memory() const { return FData.data(); }
  uint8_t* Memory() { return FData.data(); }
  const std::vector<uint8_t>& Bytes() const { return FData; }
  void LoadFromStream(TStream& Source);  // the whole of Source from its start
  void SaveToStream(TStream& Dest) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

 private:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

enum class TFileMode : uint8_t { fmCreate, fmOpenRead, fmOpenWrite, fmOpenReadWrite };

// A file opened for the lifetime of the object; EFOpenError when it cannot be opened.
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& FileName, TFileMode Mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t Value) override;

 private:
  // Switches the C stream between reading and writing, which needs a seek in between.
  void Switch(bool Writing);
  std::FILE* FFile = nullptr;
  bool FWriting = false;
};
