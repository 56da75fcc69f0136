/*
 * Pins down the bytes the streams write and how position, end and errors behave, for streams in
 * memory, over borrowed bytes and in files. The usual path is to write, set the position back,
 * read, and check both the value and where the stream then stands. Each step starts from the
 * position the previous call left, so inserting or moving a call changes what the later ones see.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cad/document/DocumentFormat.h"
#include "cad/platform/Streams.h"

namespace {

// Comparing the bytes as well as the value read back matters, since a writer and a reader sharing
// the same wrong byte order would agree with each other. Extended takes 10 bytes: the 64-bit
// mantissa first, then sign and exponent, so 1.0 ends in FF 3F.
TEST(PlatformStreams, HelpersWriteLittleEndianAndReadBack) {
  struct Case {
    std::string Name;
    std::function<void(TStream&)> Write;
    std::vector<uint8_t> Bytes;
    std::function<bool(TStream&)> ReadsBack;
  };
  const std::vector<Case> Cases = {
      {"Int16", [](TStream& S) { S.WriteInt16(-2); }, {0xFE, 0xFF}, [](TStream& S) { return S.ReadInt16() == -2; }},
      {"Int32", [](TStream& S) { S.WriteInt32(0x01020304); }, {4, 3, 2, 1},
       [](TStream& S) { return S.ReadInt32() == 0x01020304; }},
      {"UInt32", [](TStream& S) { S.WriteUInt32(0xFFFFFFFEu); }, {0xFE, 0xFF, 0xFF, 0xFF},
       [](TStream& S) { return S.ReadUInt32() == 0xFFFFFFFEu; }},
      {"Int64", [](TStream& S) { S.WriteInt64(-1); }, std::vector<uint8_t>(8, 0xFF),
       [](TStream& S) { return S.ReadInt64() == -1; }},
      {"Single", [](TStream& S) { S.WriteSingle(1.0f); }, {0, 0, 0x80, 0x3F},
       [](TStream& S) { return S.ReadSingle() == 1.0f; }},
      {"Double", [](TStream& S) { S.WriteDouble(-2.0); }, {0, 0, 0, 0, 0, 0, 0, 0xC0},
       [](TStream& S) { return S.ReadDouble() == -2.0; }},
      {"Extended", [](TStream& S) { S.WriteExtended(1.0L); }, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F},
       [](TStream& S) { return S.ReadExtended() == 1.0L; }},
      {"Boolean", [](TStream& S) { S.WriteBoolean(true); }, {1}, [](TStream& S) { return S.ReadBoolean(); }},
  };
  for (const Case& C : Cases) {
    TMemoryStream S;
    C.Write(S);
    EXPECT_EQ(S.Bytes(), C.Bytes) << C.Name;
    // Writing leaves the position at the end, so it is set back before reading. Nothing remaining
    // afterwards shows that the reader took as many bytes as were written.
    S.SetPosition(0);
    EXPECT_TRUE(C.ReadsBack(S)) << C.Name;
    EXPECT_EQ(S.Remaining(), 0) << C.Name;
  }
}

TEST(PlatformStreams, ExtendedKeepsAllSixtyFourMantissaBits) {
  // One third has no finite binary form and so fills the whole mantissa. Passing it through a
  // double, with 53 bits, would change it.
  const long double Third = 1.0L / 3.0L;
  TMemoryStream S;
  S.WriteExtended(Third);
  S.WriteExtended(-INFINITY);
  // Two values of 10 bytes each, without the padding a long double may have in memory.
  EXPECT_EQ(S.Size(), 20);
  S.SetPosition(0);
  EXPECT_EQ(S.ReadExtended(), Third);
  EXPECT_EQ(S.ReadExtended(), -INFINITY);
}

TEST(PlatformStreams, ShortReadRaisesAndLeavesWhatWasRead) {
  TMemoryStream S;
  S.WriteBuffer("abc", 3);
  S.SetPosition(1);
  char Buffer[8] = {};
  // Two of the five bytes are there: they are delivered and the position moves to the end before
  // the error is raised. Buffer starts zeroed, which ends the string after "bc". Plain Read
  // reports the end by returning 0 instead.
  EXPECT_THROW(S.ReadBuffer(Buffer, 5), EReadError);
  EXPECT_EQ(std::string(Buffer), "bc");
  EXPECT_EQ(S.Position(), 3);
  EXPECT_THROW(S.ReadInt32(), EReadError);
  EXPECT_EQ(S.Read(Buffer, 4), 0);
}

// A view of bytes lends them to the fixed-size reads, which then bypass its Read: they must
// keep its position, its end and its short-read behaviour exactly as the virtual path does.
TEST(PlatformStreams, AViewOfBytesReadsAndSeeksAsAMemoryStream) {
  const uint8_t Bytes[] = {4, 3, 2, 1, 0, 0, 0x80, 0x3F, 0xFE, 9};
  TMemoryStream Memory;
  Memory.WriteBuffer(Bytes, sizeof Bytes);
  TByteSpanStream View(Bytes, sizeof Bytes);
  for (TStream* S : {static_cast<TStream*>(&Memory), static_cast<TStream*>(&View)}) {
    S->SetPosition(0);
    EXPECT_EQ(0x01020304, S->ReadInt32());
    EXPECT_EQ(1.0f, S->ReadSingle());
    EXPECT_EQ(S->Position(), 8);
    EXPECT_EQ(S->Seek(-1, TSeekOrigin::soCurrent), 7);
    // Stepping back to 7 makes this read straddle two values: bytes 3F FE give 0xFE3F. It leaves
    // one byte, too few for the Int32 that follows.
    EXPECT_EQ(int16_t(0xFE3F), S->ReadInt16());
    EXPECT_EQ(S->Remaining(), 1);
    EXPECT_THROW(S->ReadInt32(), EReadError);
    EXPECT_EQ(S->Position(), 10) << "a short read stands after what it read";
    S->Seek(-2, TSeekOrigin::soEnd);
    char Two[2];
    S->ReadBuffer(Two, 2);
    EXPECT_EQ(uint8_t(Two[1]), 9);
    EXPECT_EQ(S->Read(Two, 1), 0);
  }
}

TEST(PlatformStreams, MemoryStreamGrowsOnWritePastTheEnd) {
  TMemoryStream S;
  // Seeking past the end is allowed; the write that follows fills the gap with zeros.
  S.Seek(4, TSeekOrigin::soBeginning);
  S.WriteByte(9);
  EXPECT_EQ(S.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0, 9}));
  EXPECT_EQ(S.Seek(-2, TSeekOrigin::soEnd), 3);
  // Two back from the end of 5 bytes is offset 3, so 07 08 replaces the last two bytes and the
  // size stays 5.
  S.WriteInt16(0x0807);
  EXPECT_EQ(S.Bytes(), (std::vector<uint8_t>{0, 0, 0, 7, 8}));
  EXPECT_EQ(S.Seek(-10, TSeekOrigin::soCurrent), 0) << "no position before the start";
  S.SetSize(2);
  EXPECT_EQ(S.Size(), 2);
  EXPECT_LE(S.Position(), 2);
  S.Clear();
  EXPECT_EQ(S.Size(), 0);
}

TEST(PlatformStreams, CopyFromAndLoadFromStream) {
  TMemoryStream Source;
  Source.WriteBuffer("0123456789", 10);
  Source.SetPosition(2);
  TMemoryStream Part;
  EXPECT_EQ(Part.CopyFrom(Source, 3), 3);
  EXPECT_EQ(std::string(Part.Bytes().begin(), Part.Bytes().end()), "234");
  TMemoryStream All;
  // Source stood at 5 after the first copy. A count of 0 ignores that, copies all 10 bytes and
  // leaves Source at its end, so asking for one more byte raises an error.
  EXPECT_EQ(All.CopyFrom(Source, 0), 10) << "0 copies everything from the start";
  EXPECT_EQ(All.Size(), 10);
  EXPECT_THROW(Part.CopyFrom(Source, 1), EReadError);

  TMemoryStream Loaded;
  // Source is still at its end, so loading must take the whole stream whatever its position, and
  // leave the new one at its start.
  Loaded.LoadFromStream(Source);
  EXPECT_EQ(Loaded.Bytes(), All.Bytes());
  EXPECT_EQ(Loaded.Position(), 0);
}

TEST(PlatformStreams, FileStreamReadsWritesAndRefusesMissingFiles) {
  const std::string Name = testing::TempDir() + "platform_streams.bin";
  {
    TFileStream F(Name, TFileMode::fmCreate);
    F.WriteInt32(42);
    F.WriteDouble(0.5);
    EXPECT_EQ(F.Size(), 12);
    F.SetPosition(0);
    EXPECT_EQ(F.ReadInt32(), 42);
    // The read left the position at 4, so this replaces the first byte of the double and the file
    // keeps its 12 bytes. Leaving the block closes the file before it is opened again.
    F.WriteByte(7);  // switching from reading to writing in place
  }
  {
    TFileStream F(Name, TFileMode::fmOpenRead);
    EXPECT_EQ(F.ReadInt32(), 42);
    EXPECT_EQ(F.ReadByte(), 7);
    F.SetPosition(12);
    EXPECT_THROW(F.ReadByte(), EReadError);
    EXPECT_THROW(F.WriteByte(1), EWriteError);
  }
  TMemoryStream M;
  M.LoadFromFile(Name);
  EXPECT_EQ(M.Size(), 12);
  std::remove(Name.c_str());
  EXPECT_THROW(TFileStream(Name, TFileMode::fmOpenRead), EFOpenError);
  // Creating a file does not create the directories leading to it, so this fails like opening a
  // missing file.
  EXPECT_THROW(TFileStream(testing::TempDir() + "no/such/dir/x", TFileMode::fmCreate), EFOpenError);
}

}  // namespace
