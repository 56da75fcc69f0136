// Deleting many shapes marks them and renumbers once at the end. What it leaves must be what
// deleting them one shape at a time leaves: the same document, records and events.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/platform/Clipboard.h"
#include "cad/platform/Streams.h"
#include "document_drawing.h"

namespace {

using docsample::AddBox;
using docsample::Connect;

std::vector<uint8_t> DocumentBytes(TMyCAD& CAD) {
  TMemoryStream Stream;
  CAD.SaveToStream(Stream);
  return Stream.Bytes();
}

// Plain shapes, groups (one inside another, one with a locked member), connectors attached at
// both ends to shapes that go and shapes that stay, members with connectors of their own, a
// connector with a free end, a locked shape, and a connector a host attached without telling
// the shapes (they do not list it), last in the chosen order.
std::vector<uint32_t> MixedDrawing(TMyCAD& CAD) {
  CAD.SetUndoRedoSize(255);
  std::vector<TMyShape*> Boxes;
  for (int I = 0; I < 40; ++I)
    Boxes.push_back(AddBox(CAD, I % 3 ? "TMyRectangle" : "TMyEllipse", 20 + (I % 8) * 60, 20 + (I / 8) * 60));
  std::vector<TMyShape*> Groups;
  for (int G = 0; G < 6; ++G) {
    Groups.push_back(AddBox(CAD, "TMyGroup", 10, 10));
    docsample::Group(*Groups.back(), {Boxes[size_t(3 * G)], Boxes[size_t(3 * G + 1)]});
  }
  TMyShape* Outer = AddBox(CAD, "TMyGroup", 10, 10);
  docsample::Group(*Outer, {Groups[0], Boxes[20]});
  Boxes[4]->SetLocked(true);
  Boxes[30]->SetLocked(true);
  for (int J = 0; J < 36; J += 2) Connect(CAD, Boxes[size_t(J)], Boxes[size_t((J * 7 + 3) % 40)]);
  Connect(CAD, Groups[1], Boxes[33]);
  Connect(CAD, Outer, Groups[2]);
  Connect(CAD, Boxes[25], nullptr);
  TMyShape* Between = Connect(CAD, Boxes[6], Boxes[7]);
  TMyShape* Inner = AddBox(CAD, "TMyGroup", 10, 10);
  docsample::Group(*Inner, {Boxes[36], Boxes[37], Between});
  TMyShape* Loose = AddBox(CAD, "TMyLinkLine", 5, 5);
  Loose->SetConnectorEnds(Boxes[38]->Index(), 0, Boxes[39]->Index(), 0);
  // Top-level shapes in a scrambled order, two of every three, the locked one among them.
  std::vector<uint32_t> Ids;
  const int N = CAD.ShapeCount() - 1;
  for (int K = 0; K < N; ++K) {
    const TMyShape* S = CAD.ShapeByIndex((K * 17) % N);
    if (!S->HasParent() && (K % 3 != 1 || S == Boxes[38])) Ids.push_back(S->ShapeId());
  }
  Ids.push_back(Loose->ShapeId());
  return Ids;
}

void Select(TMyCAD& CAD, const std::vector<uint32_t>& Ids) {
  for (uint32_t Id : Ids) CAD.SelectShape(CAD.ShapeByIndex(CAD.IndexOfShapeId(Id)));
}

// The order one deletion of Shape removes shapes in: unlocked members first, depth first.
void DeletionOrder(TMyCAD& CAD, const TMyShape& Shape, std::vector<uint32_t>& Ids) {
  for (int I : Shape.Children())
    if (const TMyShape* Member = CAD.ShapeByIndex(I)) DeletionOrder(CAD, *Member, Ids);
  if (!Shape.Locked()) Ids.push_back(Shape.ShapeId());
}

// Deletes the chosen shapes one shape per call, every call renumbering the list.
void DeleteOneShapeAtATime(TMyCAD& CAD, const std::vector<uint32_t>& Chosen) {
  for (uint32_t Id : Chosen) {
    const TMyShape* S = CAD.ShapeByIndex(CAD.IndexOfShapeId(Id));
    if (!S || S->Locked()) continue;
    std::vector<uint32_t> Order;
    DeletionOrder(CAD, *S, Order);
    for (uint32_t One : Order) CAD.DeleteShape(One, false);
  }
}

std::string Describe(const TMyShapeNo& List) {
  std::string S;
  for (int I : List) S += std::to_string(I) + ",";
  return S;
}

// Each record with the positions it holds.
std::vector<std::string> Records(const TMyCAD& CAD) {
  std::vector<std::string> Lines;
  for (const TSavedShape& R : CAD.History()) {
    const TMyShape& S = *R.Snapshot;
    int StartShape = -1, StartLink = -1, EndShape = -1, EndLink = -1;
    if (S.IsConnector()) S.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
    Lines.push_back(std::to_string(R.Step) + " " + R.Action + " " + R.ShapeName + " id " + std::to_string(S.ShapeId()) +
                    " at " + std::to_string(S.Index()) + " parent " + std::to_string(S.ParentIndex()) + " members " +
                    Describe(S.Children()) + " lines " + Describe(S.LinkedLines()) + " ends " +
                    std::to_string(StartShape) + "/" + std::to_string(StartLink) + " " + std::to_string(EndShape) +
                    "/" + std::to_string(EndLink));
  }
  return Lines;
}

std::function<void(TMyShape*)> LogDeleted(std::vector<std::string>& Log) {
  return [&Log](TMyShape* S) { Log.push_back("deleted " + std::to_string(S->ShapeId())); };
}

std::function<void(TMyCAD*)> LogSelection(std::vector<std::string>& Log) {
  return [&Log](TMyCAD* C) { Log.push_back("selected " + std::to_string(C->SelectedCount())); };
}

TEST(Deletion, ManyAtOnceLeaveTheDocumentOneAtATimeLeaves) {
  TMyCAD Reference, Deleted, Cut;
  std::vector<uint32_t> Ids;
  for (TMyCAD* C : {&Reference, &Deleted, &Cut}) Ids = MixedDrawing(*C);
  const std::vector<uint8_t> Original = DocumentBytes(Deleted);
  ASSERT_GT(Ids.size(), 20u);
  DeleteOneShapeAtATime(Reference, Ids);
  Select(Deleted, Ids);
  ASSERT_TRUE(Deleted.DeleteSelected());
  Select(Cut, Ids);
  ASSERT_TRUE(Cut.CutSelection());
  // The fragment holds the connector whose shapes do not list it; later pastes must not see it.
  SetClipboardContent({});
  const std::vector<uint8_t> Expected = DocumentBytes(Reference);
  EXPECT_LT(Reference.ShapeCount(), 50);
  EXPECT_TRUE(Expected == DocumentBytes(Deleted)) << "delete";
  EXPECT_TRUE(Expected == DocumentBytes(Cut)) << "cut";
  for (int I = 0; I < Deleted.ShapeCount(); ++I) EXPECT_EQ(I, Deleted.ShapeByIndex(I)->Index());

  ASSERT_TRUE(Deleted.Undo());
  EXPECT_TRUE(Original == DocumentBytes(Deleted)) << "undone";
  ASSERT_TRUE(Deleted.Redo());
  EXPECT_TRUE(Expected == DocumentBytes(Deleted)) << "redone";
}

// Shapes that share an id (a host may give them one) go last first, as a search of the list
// from its end finds them, also when one deletion names the id again after removing one.
TEST(Deletion, ARepeatedIdDeletesTheLastShapeHoldingItFirst) {
  TMyCAD CAD;
  std::vector<TMyShape*> S;
  for (int I = 0; I < 5; ++I) S.push_back(AddBox(CAD, "TMyRectangle", 20 + 60 * I, 20));
  const uint32_t Shared = S[1]->ShapeId();
  S[3]->SetShapeId(Shared);
  S[4]->SetShapeId(Shared);
  const std::vector<uint32_t> Others = {S[0]->ShapeId(), S[2]->ShapeId()};
  ASSERT_TRUE(CAD.DeleteShape(Shared, false));
  ASSERT_EQ(4, CAD.ShapeCount());
  EXPECT_EQ(3, CAD.IndexOfShapeId(Shared));
  // The selection names the shared id twice: the second time an earlier shape answers.
  for (int I : {1, 2, 3}) CAD.SelectShape(S[size_t(I)]);
  ASSERT_TRUE(CAD.DeleteSelected());
  ASSERT_EQ(1, CAD.ShapeCount());
  EXPECT_EQ(-1, CAD.IndexOfShapeId(Shared));
  EXPECT_EQ(Others[0], CAD.ShapeByIndex(0)->ShapeId());
  EXPECT_FALSE(CAD.DeleteShape(Shared, false));
}

// The records of one deletion step hold the positions of their own time; the events come as
// deleting the chosen shapes in turn fired them.
TEST(Deletion, ManyAtOnceRecordAndAnnounceAsOneAfterAnother) {
  TMyCAD InTurn, AtOnce;
  std::vector<std::string> InTurnEvents, AtOnceEvents;
  std::vector<uint32_t> Ids;
  for (auto [C, Log] : {std::pair{&InTurn, &InTurnEvents}, std::pair{&AtOnce, &AtOnceEvents}}) {
    Ids = MixedDrawing(*C);
    C->ClearHistory();
    Select(*C, Ids);
    C->OnShapeDeleted = LogDeleted(*Log);
    C->OnSelectionChanged = LogSelection(*Log);
  }
  for (uint32_t Id : Ids) InTurn.DeleteShape(Id, true);
  AtOnce.DeleteSelected();
  EXPECT_EQ(Records(InTurn), Records(AtOnce));
  EXPECT_EQ(InTurnEvents, AtOnceEvents);
  EXPECT_GT(InTurnEvents.size(), 40u);
  EXPECT_TRUE(DocumentBytes(InTurn) == DocumentBytes(AtOnce));
}

// A host's handler may delete shapes of its own, or save, while a deletion runs: each sees the
// drawing as deleting one shape after another leaves it.
TEST(Deletion, HandlersThatDeleteOrSaveDuringADeletion) {
  TMyCAD Reference, AtOnce;
  std::vector<uint32_t> Ids;
  for (TMyCAD* C : {&Reference, &AtOnce}) Ids = MixedDrawing(*C);
  // The third chosen shape takes an unchosen one with it; the fifth saves the drawing.
  uint32_t Other = 0;
  for (int I = 0; I < Reference.ShapeCount(); ++I)
    if (const TMyShape* S = Reference.ShapeByIndex(I);
        !S->HasParent() && !S->Locked() && std::find(Ids.begin(), Ids.end(), S->ShapeId()) == Ids.end())
      Other = S->ShapeId();
  std::vector<std::vector<uint8_t>> Saved[2];
  for (int K = 0; K < 2; ++K) {
    TMyCAD& C = K == 0 ? Reference : AtOnce;
    C.OnShapeDeleted = [&C, &Ids, Other, &Saved, K](TMyShape* S) {
      if (S->ShapeId() == Ids[2]) C.DeleteShape(Other, true);
      if (S->ShapeId() == Ids[4]) Saved[K].push_back(DocumentBytes(C));
    };
  }
  DeleteOneShapeAtATime(Reference, Ids);
  Select(AtOnce, Ids);
  AtOnce.DeleteSelected();
  EXPECT_TRUE(DocumentBytes(Reference) == DocumentBytes(AtOnce));
  ASSERT_EQ(1u, Saved[0].size());
  ASSERT_EQ(1u, Saved[1].size());
  EXPECT_TRUE(Saved[0][0] == Saved[1][0]);
}

}  // namespace
