#pragma once
// The pieces of the shape record that the classes' own fields are made of too.

#include <cstdint>
#include <string>

#include "cad/platform/Streams.h"

// Raises EReadError naming what was wrong with the record.
[[noreturn]] void MalformedRecord(const std::string& What);

// Int32 length, then the first (length mod 256) characters.
std::string ReadString(TStream& Stream);
void WriteString(TStream& Stream, const std::string& S);

// One byte holding an ordinal of E, at most Last.
template <typename E>
E ReadEnum(TStream& Stream, E Last, const char* What) {
  const uint8_t V = Stream.ReadByte();
  if (V > uint8_t(Last)) MalformedRecord(std::string("unknown ") + What);
  return E(V);
}
