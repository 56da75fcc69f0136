#pragma once
// Finding the fields of a saved document, for tests that damage them on purpose.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cad/MyCAD.h"

namespace docbytes {

using TBytes = std::vector<uint8_t>;

inline TBytes Save(TMyCAD& CAD) {
  TMemoryStream S;
  CAD.SaveToStream(S);
  return S.Bytes();
}

inline void Load(TMyCAD& CAD, const TBytes& Bytes) {
  TMemoryStream S;
  if (!Bytes.empty()) S.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
  S.SetPosition(0);
  CAD.LoadFromStream(S);
}

inline uint32_t Get32(const TBytes& B, size_t At) {
  uint32_t V;
  std::memcpy(&V, B.data() + At, 4);
  return V;
}

inline void Put32(TBytes& B, size_t At, uint32_t V) { std::memcpy(B.data() + At, &V, 4); }

// Offset of the payload of the chunk with this tag.
inline size_t ChunkPayload(const TBytes& B, const char* Tag) {
  size_t At = 12;
  while (At + 12 <= B.size()) {
    int64_t Length;
    std::memcpy(&Length, B.data() + At + 4, 8);
    if (std::memcmp(B.data() + At, Tag, 4) == 0) return At + 12;
    At += 12 + size_t(Length);
  }
  return 0;
}

struct TFrameAt {
  size_t Frame, ClassName, RecordLength, Record;
};

// Where frame K of the shape chunk and its parts begin.
inline TFrameAt FindFrame(const TBytes& B, int K) {
  size_t At = ChunkPayload(B, "SHPS") + 4;
  for (int I = 0;; ++I) {
    TFrameAt F{At, At + 4, 0, 0};
    At = F.ClassName + 4 + Get32(B, F.ClassName);
    At += 4 + Get32(B, At);
    F.RecordLength = At;
    F.Record = At + 4;
    if (I == K) return F;
    At = F.Record + Get32(B, F.RecordLength);
    At += 4 + Get32(B, At);
  }
}

// Offsets inside a base record whose name is NameLength bytes (below 256).
inline size_t ParentField(size_t Record, size_t NameLength) { return Record + 4 + NameLength + 12; }
inline size_t FirstChildField(size_t Record, size_t NameLength) { return ParentField(Record, NameLength) + 8; }

}  // namespace docbytes
