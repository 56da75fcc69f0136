// Reads arbitrary bytes as the record of every registered shape class in every layout.
// A record is either read or refused with EReadError; anything else escapes and is a
// finding. A record that was read must write and read back to the same bytes.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "cad/MyCAD.h"
#include "cad/platform/Streams.h"
#include "fuzz/RecordInput.h"

namespace {

std::vector<uint8_t> Save(TMyShape& Shape) {
  TMemoryStream S;
  Shape.SaveToStream(S);
  return S.Bytes();
}

void ReadBack(TMyCAD& CAD, const std::string& ClassName, const std::vector<uint8_t>& Record) {
  CAD.SetLoadVersion(ShapeRecordVersions().back());
  const auto Copy = CAD.CreateShapeByClassName(ClassName);
  TMemoryStream S;
  S.WriteBuffer(Record.data(), int64_t(Record.size()));
  S.SetPosition(0);
  Copy->LoadFromStream(S);
  if (S.Remaining() != 0 || Save(*Copy) != Record) {
    std::fprintf(stderr, "%s: a record read back does not write the same bytes\n", ClassName.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TRecordInput Input;
  if (!ParseRecordInput(Data, Size, Input)) return 0;
  static TMyCAD CAD;
  CAD.SetLoadVersion(Input.Version);
  const auto Shape = CAD.CreateShapeByClassName(Input.ClassName);
  TMemoryStream S;
  S.WriteBuffer(Input.Record, int64_t(Input.Size));
  S.SetPosition(0);
  try {
    Shape->LoadFromStream(S);
  } catch (const EReadError&) {
    return 0;
  }
  ReadBack(CAD, Input.ClassName, Save(*Shape));
  return 0;
}
