#pragma once
// Shape records as bytes, for tests that write, read back and damage them.

#include <cstdint>
#include <vector>

#include "cad/Shape.h"
#include "cad/platform/Streams.h"

inline std::vector<uint8_t> Save(TMyShape& Shape) {
  TMemoryStream S;
  Shape.SaveToStream(S);
  return S.Bytes();
}

// Loads Bytes into Shape and returns how many bytes the record took.
inline int64_t Load(TMyShape& Shape, const std::vector<uint8_t>& Bytes) {
  TMemoryStream S;
  if (!Bytes.empty()) S.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
  S.SetPosition(0);
  Shape.LoadFromStream(S);
  return S.Position();
}
