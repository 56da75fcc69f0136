#pragma once
// A shape record fuzz input: byte 0 picks the class (its position in the factory's list),
// byte 1 the layout the record is read in (one past the newest: a version no layout knows),
// and the rest is the record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/History.h"
#include "cad/Shape.h"

inline const char* const UnknownRecordVersion = "XP.?";

struct TRecordInput {
  std::string ClassName;
  std::string Version;
  const uint8_t* Record = nullptr;
  size_t Size = 0;
};

inline std::vector<std::string> FuzzedRecordVersions() {
  std::vector<std::string> Versions = ShapeRecordVersions();
  Versions.push_back(UnknownRecordVersion);
  return Versions;
}

// False when the input is too short to choose a class and a layout.
inline bool ParseRecordInput(const uint8_t* Data, size_t Size, TRecordInput& Input) {
  static const std::vector<std::string> Classes = RegisteredShapeClasses();
  static const std::vector<std::string> Versions = FuzzedRecordVersions();
  if (Size < 2 || Classes.empty()) return false;
  Input.ClassName = Classes[Data[0] % Classes.size()];
  Input.Version = Versions[Data[1] % Versions.size()];
  Input.Record = Data + 2;
  Input.Size = Size - 2;
  return true;
}

inline std::vector<uint8_t> MakeRecordInput(size_t ClassIndex, size_t VersionIndex, const std::vector<uint8_t>& Record) {
  std::vector<uint8_t> Input = {uint8_t(ClassIndex), uint8_t(VersionIndex)};
  Input.insert(Input.end(), Record.begin(), Record.end());
  return Input;
}
