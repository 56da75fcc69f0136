// The records of the line classes: the arrow fields after the base record, the rule line's
// own fields after those, every older layout, and damaged records.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "cad/MyCAD.h"
#include "cad/shapes/PolyLine.h"
#include "cad/shapes/RuleLine.h"
#include "record_bytes.h"

namespace {

using TBytes = std::vector<uint8_t>;

// The classes the looping tests go through. A class added here with fields of its own also needs
// them set in Filled and checked in the round trip, or a loss there goes unnoticed.
const char* const kLineClasses[] = {"TMyLine", "TMyPolyLine", "TMyPolygon", "TMyRuleLine"};

class LineStreamTest : public ::testing::Test {
 protected:
  // Creates the shape by its class name, as a loader would, and returns null if the name gives no
  // shape or one that is not a line.
  std::unique_ptr<TMyLine> Make(const std::string& ClassName) {
    std::unique_ptr<TMyShape> S = CAD.CreateShapeByClassName(ClassName);
    auto* Line = dynamic_cast<TMyLine*>(S.get());
    if (!Line) return nullptr;
    // Ownership moves to the returned pointer only after the cast has succeeded. On the early
    // return S still owns the shape and frees it.
    S.release();
    return std::unique_ptr<TMyLine>(Line);
  }
  // A line of the class with something in its own fields.
  std::unique_ptr<TMyLine> Filled(const std::string& ClassName) {
    auto L = Make(ClassName);
    L->SetName("Line1");
    // Each class gets all four points, the plain line included, as AddCreationPoint does not stop
    // at two. The last repeats the first so that the polygon is closed.
    for (TPoint P : {TPoint{10, 20}, {110, 20}, {60, 90}, {10, 20}}) L->AddCreationPoint(P);
    // A negative value with several bytes in use shows a lost byte or sign. The length of 201 does
    // the same for its single byte, which read as signed would come back as -55.
    L->SetArrowAngle(-1234567);
    L->SetArrowLength(201);
    L->SetArrowOffset(17);
    L->SetArrowStyle(TArrowStyle::ARight);
    L->SetInfo("info");
    if (auto* R = dynamic_cast<TMyRuleLine*>(L.get())) {
      R->SetShowUserInfo(true);
      R->SetTickStyle(TTickStyle::tsNone);
      R->SetUserInfo("span");
    }
    return L;
  }

  TMyCAD CAD;
};

TEST_F(LineStreamTest, ArrowFieldsEndTheLineRecord) {
  TMyLine L(&CAD);
  L.SetArrowAngle(10);
  L.SetArrowLength(30);
  L.SetArrowOffset(0);
  L.SetArrowStyle(TArrowStyle::ADouble);
  const TBytes Bytes = Save(L);
  ASSERT_GE(Bytes.size(), 7u);
  // Four bytes of angle, low byte first (10 is 0A 00 00 00), then one byte each for the length (30
  // is 1E), the offset and the style.
  EXPECT_EQ(TBytes(Bytes.end() - 7, Bytes.end()), (TBytes{0x0A, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x03}));
}

TEST_F(LineStreamTest, RuleLineFieldsFollowTheArrows) {
  TMyRuleLine R(&CAD);
  R.SetShowUserInfo(true);
  R.SetTickStyle(TTickStyle::tsNone);
  R.SetUserInfo("ab");
  const TBytes Bytes = Save(R);
  ASSERT_GE(Bytes.size(), 15u);
  // Seven arrow bytes as the rule line sets them up, with length 20 (0x14), then the show flag,
  // the tick style, a four-byte text length of 2 and the two characters.
  EXPECT_EQ(TBytes(Bytes.end() - 15, Bytes.end()),
            (TBytes{0x0A, 0, 0, 0, 0x14, 0, 0x03, 1, 1, 2, 0, 0, 0, 'a', 'b'}));
}

TEST_F(LineStreamTest, EveryClassRoundTrips) {
  for (const char* Name : kLineClasses) {
    SCOPED_TRACE(Name);
    auto A = Filled(Name);
    ASSERT_NE(nullptr, A);
    const TBytes Bytes = Save(*A);
    auto B = Make(Name);
    ASSERT_EQ(int64_t(Bytes.size()), Load(*B, Bytes));
    // Saving the copy again compares the base fields as well. The getters below are still needed:
    // a field that neither Save nor Load handled would leave the bytes equal.
    EXPECT_EQ(Bytes, Save(*B));
    EXPECT_EQ(-1234567, B->ArrowAngle());
    EXPECT_EQ(201, B->ArrowLength());
    EXPECT_EQ(17, B->ArrowOffset());
    EXPECT_EQ(TArrowStyle::ARight, B->ArrowStyle());
    EXPECT_EQ(4, B->PointCount());
    EXPECT_EQ(MyPoint(60, 90), B->GetPoint(2));
    if (auto* R = dynamic_cast<TMyRuleLine*>(B.get())) {
      EXPECT_TRUE(R->ShowUserInfo());
      EXPECT_EQ(TTickStyle::tsNone, R->TickStyle());
      EXPECT_EQ("span", R->UserInfo());
    }
  }
}

TEST_F(LineStreamTest, LongUserInfoComesBackAsItsLowLengthByte) {
  TMyRuleLine A(&CAD);
  A.SetUserInfo(std::string(300, 'x'));
  TMyRuleLine B(&CAD);
  Load(B, Save(A));
  // 300 is 256 + 44, so its low byte is 44 and that many characters come back.
  EXPECT_EQ(std::string(44, 'x'), B.UserInfo());
}

TEST_F(LineStreamTest, TruncatedRecordOfEveryClassRaisesReadError) {
  for (const char* Name : kLineClasses) {
    SCOPED_TRACE(Name);
    auto A = Filled(Name);
    const TBytes Bytes = Save(*A);
    // Runs through each shorter length, from empty to one byte short. Every length gets a new
    // shape, so nothing read in one round can help the next.
    for (size_t Len = 0; Len < Bytes.size(); ++Len) {
      auto B = Make(Name);
      EXPECT_THROW(Load(*B, TBytes(Bytes.begin(), Bytes.begin() + long(Len))), EReadError) << "length " << Len;
    }
  }
}

// A damaged tail is refused as a whole: the shape keeps its own arrow and rule-line settings.
TEST_F(LineStreamTest, UnknownStylesAreReadErrorsThatLeaveTheOwnFieldsAlone) {
  auto A = Filled("TMyRuleLine");
  const TBytes Good = Save(*A);
  // Offsets from the end of the record: "span" (8), tick style, show flag, arrow style.
  struct TCase {
    const char* Name;
    size_t FromEnd;
    uint8_t Value;
  };
  // The text takes 4 bytes and its length 4, so the tick style is the 9th byte from the end, the
  // show flag the 10th and the arrow style the 11th. The values are one past the highest style of
  // each kind: tsNone is 1 and ADouble is 3.
  for (const TCase& K : {TCase{"tick style", 9, 2}, TCase{"arrow style", 11, 4}}) {
    SCOPED_TRACE(K.Name);
    TBytes Bytes = Good;
    Bytes[Bytes.size() - K.FromEnd] = K.Value;
    TMyRuleLine B(&CAD);
    EXPECT_THROW(Load(B, Bytes), EReadError);
    EXPECT_EQ(TTickStyle::tsLine, B.TickStyle());
    EXPECT_EQ("", B.UserInfo());
    // The record holds ARight and a length of 201, so ADouble and 20 here show that the arrow
    // fields read before the bad style were not kept.
    if (K.FromEnd == 11) {
      EXPECT_EQ(TArrowStyle::ADouble, B.ArrowStyle());
      EXPECT_EQ(20, B.ArrowLength());
    }
  }
}

// Base records of the two oldest kinds of layout, built field by field, with the arrow
// fields after them: the arrows come in every version.
class TOldRecord {
 public:
  void U8(uint8_t V) { B.push_back(V); }
  void I32(int32_t V) { Raw(&V, 4); }
  void I64(int64_t V) { Raw(&V, 8); }
  void F32(float V) { Raw(&V, 4); }
  // Writes the ten bytes of an x87 extended value and leaves out the padding a long double has in
  // memory.
  void F80(long double V) { Raw(&V, 10); }
  void Str(const std::string& S) {
    I32(int32_t(S.size()));
    for (char C : S) U8(uint8_t(C));
  }
  TBytes B;

 private:
  // Copies a value as it lies in memory, so the low byte comes first only on a little-endian
  // machine, which the record format needs.
  void Raw(const void* P, size_t N) {
    const auto* C = static_cast<const uint8_t*>(P);
    B.insert(B.end(), C, C + N);
  }
};

TBytes OldLineRecord(bool Oldest) {
  TOldRecord R;
  R.Str("Old");
  R.I32(5);   // id
  R.I32(1);   // index
  R.I32(0);   // layer
  R.I32(-1);  // parent
  R.I32(0);   // members
  R.I32(0);   // connectors
  // Both layouts give the count of two, but only the newer one goes on with coordinates. That is
  // why the test expects the second point at (0, 0) for the oldest.
  R.I32(2);   // points
  if (!Oldest)
    for (float V : {1.5f, 2.5f, 30.f, 40.f}) R.F32(V);
  R.I32(0);  // connection points
  // The oldest layout has this pair as extended values and goes straight on to the pattern. The
  // newer one has it as floats, followed by the tag and the angle, so only there can the tag load
  // as 42.
  if (Oldest) {
    R.F80(5);
    R.F80(6);
  } else {
    R.F32(5);
    R.F32(6);
    R.I32(42);    // tag
    R.F32(0.5f);  // angle
  }
  R.I64(0);  // no pattern
  R.I32(clRed);
  R.U8(uint8_t(TBrushStyle::bsClear));
  R.Str("cap");
  R.I32(clWhite);
  R.I32(clBlack);
  R.Str("Arial");
  R.U8(1);
  R.I32(clBlack);
  R.I32(-13);
  R.I32(10);
  R.U8(0);
  R.I32(96);
  R.U8(0);
  if (Oldest) {  // the reserved pair is missing only in "XP.7"
    R.I32(0);
    R.I32(0);
  }
  R.U8(uint8_t(TGradientStyle::gsNone));
  if (Oldest) {
    R.U8(0);
    R.U8(0);
  }
  R.Str("info");
  R.I32(clBlue);
  R.U8(uint8_t(TPenMode::pmCopy));
  R.U8(uint8_t(TPenStyle::psSolid));
  R.I32(2);
  R.I32(25);
  R.U8(40);
  R.U8(5);
  R.U8(uint8_t(TArrowStyle::ALeft));
  return R.B;
}

TEST_F(LineStreamTest, OlderLayoutsCarryTheArrowFieldsToo) {
  for (bool Oldest : {true, false}) {
    SCOPED_TRACE(Oldest ? "XP.2" : "XP.7");
    // The record begins with the shape's name and carries no version, so the layout has to be
    // chosen on the control before loading.
    CAD.SetLoadVersion(Oldest ? "XP.2" : "XP.7");
    const TBytes Bytes = OldLineRecord(Oldest);
    TMyPolyLine L(&CAD);
    // Ending exactly on the last byte shows that each field was read at its proper width; one
    // wrong width earlier would shift the arrow fields.
    ASSERT_EQ(int64_t(Bytes.size()), Load(L, Bytes));
    EXPECT_EQ("Old", L.Name());
    ASSERT_EQ(2, L.PointCount());
    EXPECT_EQ(Oldest ? MyPoint(0, 0) : MyPoint(30, 40), L.GetPoint(1));
    EXPECT_EQ(Oldest ? 0 : 42, L.Tag());
    EXPECT_EQ(2, L.Pen().Width());
    EXPECT_EQ(25, L.ArrowAngle());
    EXPECT_EQ(40, L.ArrowLength());
    EXPECT_EQ(5, L.ArrowOffset());
    EXPECT_EQ(TArrowStyle::ALeft, L.ArrowStyle());
  }
}

}  // namespace
