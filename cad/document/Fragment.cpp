/*
 * Packs chosen shapes into a self-contained run of bytes and adds such bytes to a drawing as new
 * shapes. Writing flags list positions, widens the flags to group members and connectors, then
 * frames the flagged shapes under their old positions. Reading parses and checks the whole
 * fragment before the drawing's list changes; its links come back counted from 0 within the
 * fragment, so adding the old shape count turns them into list positions.
 */
#include "cad/document/Fragment.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "cad/document/DocumentFormat.h"
#include "cad/document/ShapeFrames.h"

namespace {

void MarkWithMembers(const TMyCAD& CAD, int Index, std::vector<bool>& Marked) {
  // Stops at a shape already flagged, such as a member chosen along with its group.
  if (Marked[size_t(Index)]) return;
  Marked[size_t(Index)] = true;
  for (int Member : CAD.ShapeByIndex(Index)->Children())
    if (CAD.ShapeByIndex(Member)) MarkWithMembers(CAD, Member, Marked);
}

// A connector inside a group is turned down here because it travels with its group.
bool ConnectsMarked(const TMyShape& S, const std::vector<bool>& Marked) {
  if (!S.IsConnector() || S.HasParent()) return false;
  int StartShape, StartLink, EndShape, EndLink;
  S.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  auto IsMarked = [&](int I) { return I >= 0 && size_t(I) < Marked.size() && Marked[size_t(I)]; };
  return IsMarked(StartShape) && IsMarked(EndShape);
}

}  // namespace

void WriteShapesFragment(const TMyCAD& CAD, const std::vector<int>& Indices, TStream& Stream) {
  std::vector<bool> Marked(size_t(CAD.ShapeCount()), false);
  for (int I : Indices) {
    TMyShape* S = CAD.ShapeByIndex(I);
    if (!S) throw std::out_of_range("No shape at position " + std::to_string(I));
    MarkWithMembers(CAD, CAD.RootShape(S)->Index(), Marked);
  }
  for (int I = 0; I < CAD.ShapeCount(); ++I)
    if (!Marked[size_t(I)] && ConnectsMarked(*CAD.ShapeByIndex(I), Marked)) Marked[size_t(I)] = true;
  std::vector<TFramedShape> Shapes;
  // Going by list position keeps the drawing's order, whatever the order of Indices.
  for (int I = 0; I < CAD.ShapeCount(); ++I)
    if (Marked[size_t(I)]) Shapes.push_back({I, CAD.ShapeByIndex(I)});

  WriteHeader(Stream, kFragmentMagic);
  TMemoryStream Payload;
  WriteShapeFrames(Payload, Shapes);
  WriteChunk(Stream, kShapesChunk, Payload);
  WriteChunk(Stream, kEndChunk, TMemoryStream());
}

std::vector<int> AppendShapesFragment(TMyCAD& CAD, TStream& Stream) {
  const TStreamBytes Data(Stream);
  TDocReader Reader = Data.Reader();
  ReadHeader(Reader, kFragmentMagic, "fragment");
  TChunk Chunk = ReadChunk(Reader);
  if (Chunk.Tag != kShapesChunk) DamagedDocument("a fragment starts with its shapes", Reader.Offset());
  TReadShapes Read = ReadShapeFrames(Chunk.Payload, CAD, TFrameNumbering::Fragment);
  if (!Chunk.Payload.AtEnd()) Chunk.Payload.Fail("data after the last shape");
  if (ReadChunk(Reader).Tag != kEndChunk) Reader.Fail("a fragment ends after its shapes");
  if (CAD.LayerCount() == 0) throw EReadError("Cannot paste: the drawing has no layer");

  // Offsets are safe to apply now: the renumbered links point inside the fragment only.
  const int Base = CAD.ShapeCount();
  std::vector<int> TopLevel;
  for (auto& Shape : Read.Shapes) {
    TMyShapeNo Children = Shape->Children(), Lines = Shape->LinkedLines();
    // With 5 shapes in the drawing, a member at 2 in the fragment moves to 7.
    for (int& C : Children) C += Base;
    for (int& L : Lines) L += Base;
    Shape->SetChildren(Children);
    Shape->SetLinkedLines(Lines);
    if (Shape->HasParent()) Shape->SetParentIndex(Shape->ParentIndex() + Base);
    if (Shape->IsConnector()) {
      int StartShape, StartLink, EndShape, EndLink;
      Shape->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
      // A free end stays -1; adding Base to it would attach it to the last old shape.
      Shape->SetConnectorEnds(StartShape < 0 ? -1 : StartShape + Base, StartLink, EndShape < 0 ? -1 : EndShape + Base,
                              EndLink);
    }
  }
  for (auto& Shape : Read.Shapes) {
    const uint32_t Id = CAD.NextShapeId();
    Shape->SetShapeId(Id);
    Shape->SetName("Shape" + std::to_string(Id));
    // Before AddShape the count is the position the shape is about to take.
    if (!Shape->HasParent()) TopLevel.push_back(CAD.ShapeCount());
    CAD.AddShape(Shape, false, false);
  }
  CAD.SetModified(true);
  CAD.Invalidate();
  return TopLevel;
}
