/*
 * Writes shapes as frames and reads them back into a list whose links are positions in that same
 * list. A frame holds a position, class name and record version, then the record and the string
 * entries as sized blocks, so a shape of an unknown class or version can be stepped over. Reading
 * parses all frames first, because a link may point to a later one; then it builds the renumbering
 * table, maps the links of the kept shapes and checks the finished list as a whole. The control's
 * load version changes on the way and is put back at the end.
 */
#include "cad/document/ShapeFrames.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "cad/MyCAD.h"
#include "cad/document/LongStrings.h"
#include "cad/document/ShapeLinks.h"

namespace {

// Position, class name, version, record and string lengths: the least a frame can take.
constexpr int64_t kMinFrameBytes = 20;

// An empty block is just the length 0, which is what a shape without string entries gets.
void WriteSized(TStream& Stream, const TMemoryStream& Block) {
  if (Block.Bytes().size() > UINT32_MAX) throw EWriteError("Shape record too long for a document");
  Stream.WriteUInt32(uint32_t(Block.Bytes().size()));
  if (!Block.Bytes().empty()) Stream.WriteBuffer(Block.Memory(), int64_t(Block.Bytes().size()));
}

// The record readers take their layout from the control; the loader's choice must not stay.
class TLoadVersionScope {
 public:
  explicit TLoadVersionScope(TMyCAD& CAD) : FCAD(CAD), FSaved(CAD.LoadVersion()) {}
  // Runs on a thrown error too, so a damaged document cannot leave its version set in the control.
  ~TLoadVersionScope() { FCAD.SetLoadVersion(FSaved); }
  TLoadVersionScope(const TLoadVersionScope&) = delete;
  TLoadVersionScope& operator=(const TLoadVersionScope&) = delete;

 private:
  TMyCAD& FCAD;
  std::string FSaved;
};

bool KnownRecordVersion(const std::string& Version) {
  // Fetched once. The search starts at the back because the writer uses the last version.
  static const std::vector<std::string> Versions = ShapeRecordVersions();
  return std::find(Versions.rbegin(), Versions.rend(), Version) != Versions.rend();
}

// A skipped frame stays in the list: links to its position must still be told apart from links to
// nowhere.
struct TFrame {
  int Position = 0;
  int64_t Offset = 0;
  std::unique_ptr<TMyShape> Shape;  // empty when skipped
};

std::unique_ptr<TMyShape> ReadRecord(TDocReader& Record, TMyCAD& CAD, TShapeConstructor Create,
                                     const std::string& ClassName, const std::string& Version, int Frame) {
  auto Shape = Create(&CAD);
  CAD.SetLoadVersion(Version);
  TByteSpanStream Stream(Record.Here(), Record.Left());
  const auto Where = [&] { return "shape " + std::to_string(Frame) + " (" + ClassName + "): "; };
  try {
    Shape->LoadFromStream(Stream);
  } catch (const std::exception& E) {
    // Record itself has not moved, so its offset plus the stream's position is where loading
    // stopped: 100 + 12 gives byte 112.
    DamagedDocument(Where() + E.what(), Record.Offset() + Stream.Position());
  }
  if (Stream.Remaining() != 0)
    DamagedDocument(Where() + std::to_string(Stream.Remaining()) + " bytes left over after the record",
                    Record.Offset() + Stream.Position());
  return Shape;
}

TFrame ReadFrame(TDocReader& Reader, TMyCAD& CAD, int Frame, std::vector<std::string>& Warnings) {
  TFrame F;
  F.Offset = Reader.Offset();
  F.Position = Reader.Int32("shape position");
  const std::string ClassName = Reader.Text("class name");
  const std::string Version = Reader.Text("record version");
  // Both blocks are taken before the class is looked up, so Reader stands at the next frame even
  // when this one is skipped.
  TDocReader Record = Reader.Sub(Reader.UInt32("record length"), "shape record");
  TDocReader Strings = Reader.Sub(Reader.UInt32("string entries length"), "string entries");
  const auto Where = [&] { return "shape " + std::to_string(Frame) + " at byte " + std::to_string(F.Offset) + ": "; };
  const TShapeConstructor Create = FindShapeClass(ClassName);
  if (!Create) {
    Warnings.push_back(Where() + "unknown class \"" + ClassName + "\" skipped");
    return F;
  }
  if (!KnownRecordVersion(Version)) {
    Warnings.push_back(Where() + "record version \"" + Version + "\" of " + ClassName + " not understood, shape skipped");
    return F;
  }
  F.Shape = ReadRecord(Record, CAD, Create, ClassName, Version, Frame);
  ApplyLongStrings(Strings, *F.Shape, Warnings);
  return F;
}

// Written positions to frames, and frames to positions in the list that is left. A sorted
// table rather than a hash map: a document's positions come in order, and one allocation
// serves a hundred thousand shapes.
class TRenumbering {
 public:
  TRenumbering(const std::vector<TFrame>& Frames, TFrameNumbering Numbering) : FNumbering(Numbering) {
    FNewIndex.reserve(Frames.size());
    int Next = 0;
    for (const TFrame& F : Frames) {
      // Frames written at 3, 7 and 9, with 7 skipped, give 3 to 0, 7 to -1 and 9 to 1.
      FNewIndex.push_back({F.Position, F.Shape ? Next : -1, &F});
      if (F.Shape) ++Next;
    }
    const auto ByPosition = [](const TEntry& A, const TEntry& B) { return A.Position < B.Position; };
    if (!std::is_sorted(FNewIndex.begin(), FNewIndex.end(), ByPosition))
      std::stable_sort(FNewIndex.begin(), FNewIndex.end(), ByPosition);
    // The first frame, in file order, whose position an earlier frame already took.
    const TFrame* Twice = nullptr;
    // Sorting has made equal positions neighbours, and pointers into the one vector compare in
    // file order.
    for (size_t I = 1; I < FNewIndex.size(); ++I)
      if (FNewIndex[I].Position == FNewIndex[I - 1].Position && (!Twice || FNewIndex[I].Frame < Twice))
        Twice = FNewIndex[I].Frame;
    if (Twice) DamagedDocument("shape position " + std::to_string(Twice->Position) + " used twice", Twice->Offset);
    // Holds when no frame was skipped and the positions run 0, 1, 2 and so on; Map can then return
    // a number as it is, without a search.
    FIdentity = true;
    for (size_t I = 0; I < FNewIndex.size() && FIdentity; ++I)
      FIdentity = FNewIndex[I].Position == int(I) && FNewIndex[I].NewIndex == int(I);
  }
  // In the example of 3, 7 and 9, a link to 9 becomes 1 and one to 7 becomes -1. A link to 4,
  // which no frame carries, becomes -1 in a fragment, whose shapes may point to ones left behind,
  // but is damage in a document. A negative number that no frame carries is damage in both.
  int Map(int Written, const char* What, int64_t Offset) const {
    if (FIdentity && Written >= 0 && size_t(Written) < FNewIndex.size()) return Written;
    const auto It = std::lower_bound(FNewIndex.begin(), FNewIndex.end(), Written,
                                     [](const TEntry& E, int Position) { return E.Position < Position; });
    if (It != FNewIndex.end() && It->Position == Written) return It->NewIndex;
    if (FNumbering == TFrameNumbering::Fragment && Written >= 0) return -1;
    DamagedDocument(std::string(What) + " " + std::to_string(Written) + " out of range", Offset);
  }

 private:
  struct TEntry {
    int Position;
    int NewIndex;
    const TFrame* Frame;
  };
  TFrameNumbering FNumbering;
  std::vector<TEntry> FNewIndex;
  // Every frame kept, at the position it was written for: most documents.
  bool FIdentity = false;
};

}  // namespace

void WriteShapeFrames(TStream& Stream, const std::vector<TFramedShape>& Shapes) {
  if (Shapes.size() > size_t(INT32_MAX)) throw EWriteError("Too many shapes for a document");
  Stream.WriteInt32(int32_t(Shapes.size()));
  const std::string Version = ShapeRecordVersions().back();
  TMemoryStream Record, Strings;
  for (const TFramedShape& F : Shapes) {
    // The caller's position goes out unchanged, gaps included; the links in the record count by
    // it.
    Stream.WriteInt32(F.Position);
    WriteText(Stream, F.Shape->ClassName());
    WriteText(Stream, Version);
    Record.Clear();
    F.Shape->SaveToStream(Record);
    WriteSized(Stream, Record);
    Strings.Clear();
    WriteLongStrings(Strings, *F.Shape);
    WriteSized(Stream, Strings);
  }
}

TReadShapes ReadShapeFrames(TDocReader& Reader, TMyCAD& CAD, TFrameNumbering Numbering) {
  TReadShapes Result;
  TLoadVersionScope Scope(CAD);
  const int32_t Count = Reader.Count(kMinFrameBytes, "shape count");
  std::vector<TFrame> Frames;
  Frames.reserve(size_t(Count));
  for (int32_t I = 0; I < Count; ++I) {
    Frames.push_back(ReadFrame(Reader, CAD, I, Result.Warnings));
    // Skipped frames count here too, so a document's positions have no gaps; a fragment's may.
    if (Numbering == TFrameNumbering::Document && Frames.back().Position != I)
      DamagedDocument("shape " + std::to_string(I) + " claims position " + std::to_string(Frames.back().Position),
                      Frames.back().Offset);
  }
  const TRenumbering Renumbering(Frames, Numbering);
  // Sized once: each large block asked for anew makes the allocator tidy every small block
  // freed so far.
  std::vector<int64_t> Offsets;
  Offsets.reserve(Frames.size());
  Result.Shapes.reserve(Frames.size());
  for (TFrame& F : Frames) {
    if (!F.Shape) continue;
    RenumberLinks(*F.Shape, [&](int Written, const char* What) { return Renumbering.Map(Written, What, F.Offset); });
    // Runs parallel to Result.Shapes, since Culprit counts kept shapes while the error needs the
    // byte of the frame.
    Offsets.push_back(F.Offset);
    Result.Shapes.push_back(std::move(F.Shape));
  }
  std::vector<TMyShape*> List;
  List.reserve(Result.Shapes.size());
  for (const auto& S : Result.Shapes) List.push_back(S.get());
  int Culprit = -1;
  if (const std::string Problem = ShapeListProblem(List, Culprit); !Problem.empty())
    DamagedDocument("shape " + std::to_string(Culprit) + ": " + Problem, Offsets[size_t(Culprit)]);
  return Result;
}
