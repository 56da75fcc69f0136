/*
 * Produces the bytes of one sample shape record as an older version would store it. OldLayoutOf
 * turns a version string into a set of switches, and OldRecord writes the fields through TRecord
 * in one fixed order, skipping those switched off. The order of the writes is the format itself,
 * so moving a line changes the record for each layout that has the field. The version string is
 * not among the bytes returned.
 */
#pragma once
// Builds base shape records in the older layouts, field by field as the format describes
// them, for the reader's tests and the fuzz seeds.

#include <cstdint>
#include <string>
#include <vector>

#include "cad/gradients.h"
#include "cad/platform/Streams.h"
#include "cad/platform/Types.h"

namespace records {

using TBytes = std::vector<uint8_t>;

// How a real number is stored. None means that the field takes no bytes at all.
enum class TFloat : uint8_t { None, Extended, Single };

struct TOldLayout {
  const char* Version;
  TFloat Points;
  TFloat InfoPos;
  bool TagAndAngle;
  bool ReservedInts;
  bool ReservedBytes;
  bool UserData;
  // These last three default to false, so the rows for older layouts can simply end before them.
  bool FlagsAndVisible = false;
  bool MultiInfo = false;
  bool LogFontAndLocked = false;
};

// The fields each layout has, oldest first; a version not in the list has only the fields
// common to all.
inline TOldLayout OldLayoutOf(const char* Version) {
  using F = TFloat;
  // The rows are filled by position, so a new member of TOldLayout has to go at the end or each
  // row must change. The switches do not only grow: XP.7 lacks the reserved integers that XP.6 and
  // XP.8 have.
  const TOldLayout Layouts[] = {
      {"XP.2", F::None, F::Extended, false, true, true, false},
      {"XP.3", F::Extended, F::Extended, true, true, true, false},
      {"XP.4", F::Extended, F::Extended, true, true, true, false},
      {"XP.5", F::Extended, F::Extended, true, true, true, false},
      {"XP.6", F::Single, F::Single, true, true, false, false},
      {"XP.7", F::Single, F::Single, true, false, false, false},
      {"XP.8", F::Single, F::Single, true, true, false, true},
      {"XP.9", F::Single, F::Single, true, true, false, true, true},
      {"XP.a", F::Single, F::Single, true, true, false, true, true},
      {"XP.e", F::Single, F::Single, true, true, false, true, true, true},
      {"XP.h", F::Single, F::Single, true, true, false, true, true, true, true},
  };
  // Compares the text; comparing the two char pointers would not.
  for (const TOldLayout& L : Layouts)
    if (std::string(Version) == L.Version) return L;
  // The result keeps the caller's pointer, so the version string must outlive it.
  return {Version, F::None, F::None, false, false, false, false};
}

class TRecord {
 public:
  void Int32(int32_t V) { S.WriteInt32(V); }
  void Byte(uint8_t V) { S.WriteByte(V); }
  // The length in bytes comes first and no terminator follows, so an empty string is just a zero
  // count.
  void Str(const std::string& V) {
    S.WriteInt32(int32_t(V.size()));
    S.WriteBuffer(V.data(), int64_t(V.size()));
  }
  void Float(TFloat Kind, float V) {
    if (Kind == TFloat::Extended) S.WriteExtended(V);
    if (Kind == TFloat::Single) S.WriteSingle(V);
  }
  TBytes Bytes() const { return S.Bytes(); }

 private:
  TMemoryStream S;
};

inline TBytes OldRecord(const TOldLayout& L) {
  TRecord R;
  R.Str("Old");
  R.Int32(7);   // shape id
  R.Int32(2);   // index
  R.Int32(1);   // layer
  R.Int32(-1);  // parent
  R.Int32(0);   // members
  R.Int32(0);   // connectors
  // Two points, (1.5, 2.5) and (3.5, -4.5), then a second list with one, (9, 8). These values are
  // exact in binary, so they read back the same from either float size. With None the counts are
  // still written, without coordinates.
  R.Int32(2);
  for (float V : {1.5f, 2.5f, 3.5f, -4.5f}) R.Float(L.Points, V);
  R.Int32(1);
  for (float V : {9.f, 8.f}) R.Float(L.Points, V);
  R.Float(L.InfoPos, 5);
  R.Float(L.InfoPos, 6);
  if (L.TagAndAngle) {
    R.Int32(42);
    // The angle has no float kind of its own and is stored like the points.
    R.Float(L.Points, 0.5f);
  }
  for (int I = 0; I < 8; ++I) R.Byte(0);  // no pattern
  R.Int32(clRed);
  R.Byte(uint8_t(TBrushStyle::bsClear));
  R.Str("cap");
  R.Int32(clRed);
  R.Int32(clBlue);
  R.Str("Arial");
  R.Byte(0);
  R.Int32(clBlack);
  R.Int32(-13);
  R.Int32(10);
  R.Byte(0);
  R.Int32(96);
  R.Byte(2);  // italic
  if (L.ReservedInts) {
    R.Int32(0);
    R.Int32(0);
  }
  R.Byte(uint8_t(TGradientStyle::gsLinearV));
  if (L.ReservedBytes) {
    R.Byte(0);
    R.Byte(0);
  }
  R.Str("info");
  R.Int32(clGreen);
  R.Byte(uint8_t(TPenMode::pmCopy));
  R.Byte(uint8_t(TPenStyle::psDot));
  R.Int32(3);
  if (L.UserData) {
    // A count of one, then its key and value.
    R.Int32(1);
    R.Str("key");
    R.Str("value");
  }
  if (L.FlagsAndVisible) {
    R.Byte(0);
    R.Byte(0);
    R.Byte(1);
  }
  if (L.MultiInfo) {
    R.Int32(1);
    R.Str("label");
    R.Byte(uint8_t(TAlignment::taLeftJustify));
  }
  if (L.LogFontAndLocked) {
    R.Int32(0);
    R.Byte(0);
    R.Int32(0);
    R.Byte(0);
  }
  return R.Bytes();
}

}  // namespace records
