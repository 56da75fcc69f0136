/*
 * Tests the undo history's recording side and the factory that makes shapes from class names.
 * RecordHistory stores snapshots of the shapes an action concerns, and all records of one call
 * share a step number. The history is limited in steps, not records, and the remaining steps are
 * renumbered from 0 when old ones go. Tests change a shape's Tag between recordings, so each
 * snapshot shows which state it caught.
 */
#include "cad/History.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_shapes.h"

namespace {

// "step:tag" of every record, in order; shapes are told apart by their Tag.
std::vector<std::string> Records(const TMyCAD& CAD) {
  // The tag is read from the snapshot, not the live shape, so a later SetTag on the shape doesn't
  // alter the text.
  std::vector<std::string> Out;
  for (const TSavedShape& R : CAD.History())
    Out.push_back(std::to_string(R.Step) + ":" + std::to_string(R.Snapshot->Tag()));
  return Out;
}

TTestShape* Tagged(TMyCAD& CAD, int Tag) {
  TTestShape* S = AddTestShape(CAD);
  S->SetTag(Tag);
  return S;
}

using Strings = std::vector<std::string>;

TEST(History, KeepsTheLastStepsAndDropsTheOldestWhole) {
  TMyCAD CAD;
  CAD.SetUndoRedoSize(3);
  TTestShape* M1 = Tagged(CAD, 11);
  TTestShape* M2 = Tagged(CAD, 12);
  TTestShape* M3 = Tagged(CAD, 13);
  TTestShape* G = Tagged(CAD, 10);
  MakeGroup(*G, {M1, M2, M3});
  TTestShape* S = Tagged(CAD, 1);

  // One step with four records: the group, then its members. The limit of 3 leaves room for two
  // more steps, so the third change below pushes this one out whole, and the changes become steps
  // 0 to 2.
  CAD.RecordHistory({G}, "ACT_DELETE");
  EXPECT_EQ((Strings{"0:10", "0:11", "0:12", "0:13"}), Records(CAD));
  for (int Tag : {2, 3, 4}) {
    S->SetTag(Tag);
    CAD.RecordHistory({S}, "ACT_CHANGE");
  }
  EXPECT_EQ((Strings{"0:2", "1:3", "2:4"}), Records(CAD)) << "the group's four records went at once";
  EXPECT_EQ("ACT_CHANGE", CAD.History()[0].Action);
}

// Group 1 holds 11, which holds 12, and shape 3 stands alone. Deleting and changing record each
// shape with its whole subtree, and adding records only the shapes passed. Shape 3 comes out first
// although it is passed last. The grouping and reordering actions leave it out. Action names are
// case-sensitive, so "act_add" records nothing.
TEST(History, RecordsTheShapesEachActionNames) {
  struct Case {
    const char* Action;
    Strings Expected;
  } Cases[] = {
      {"ACT_DELETE", {"0:3", "0:1", "0:11", "0:12"}},
      {"ACT_CHANGE", {"0:3", "0:1", "0:11", "0:12"}},
      {"ACT_ADD", {"0:3", "0:1"}},
      {"ACT_GROUP", {"0:1"}},
      {"ACT_UNGROUP", {"0:11"}},  // direct members only
      {"ACT_BRINGTOFRONT", {"0:1"}},
      {"ACT_BRINGTOFRONTBYSTEP", {"0:1"}},
      {"ACT_SENDTOBACK", {"0:1"}},
      {"ACT_SENDTOBACKBYSTEP", {"0:1"}},
      {"act_add", {}},
  };
  for (const Case& C : Cases) {
    // A new drawing for each action, so that steps start at 0 and no earlier records mix in.
    TMyCAD CAD;
    TTestShape* Inner = Tagged(CAD, 12);
    TTestShape* Sub = Tagged(CAD, 11);
    TTestShape* Group = Tagged(CAD, 1);
    TTestShape* Other = Tagged(CAD, 3);
    MakeGroup(*Sub, {Inner});
    MakeGroup(*Group, {Sub});
    CAD.RecordHistory({Group, Other}, C.Action);
    EXPECT_EQ(C.Expected, Records(CAD)) << C.Action;
  }
}

TEST(History, AnUnknownActionStillMakesRoom) {
  TMyCAD CAD;
  CAD.SetUndoRedoSize(2);
  TTestShape* S = Tagged(CAD, 1);
  CAD.RecordHistory({S}, "ACT_CHANGE");
  S->SetTag(2);
  CAD.RecordHistory({S}, "ACT_CHANGE");
  // With two steps kept and a limit of two, the oldest is dropped before the name turns out to
  // match nothing. Tag 2 is left alone as step 0.
  CAD.RecordHistory({S}, "ACT_NOTHING");
  EXPECT_EQ((Strings{"0:2"}), Records(CAD));
  S->SetTag(3);
  CAD.RecordHistory({S}, "ACT_CHANGE");
  EXPECT_EQ((Strings{"0:2", "1:3"}), Records(CAD));
  // An empty list doesn't make room either: both steps survive, unlike after the unknown action.
  CAD.RecordHistory({}, "ACT_CHANGE");
  EXPECT_EQ(2u, CAD.History().size()) << "an empty list records nothing";
}

TEST(History, SizeZeroDiscardsAndStopsRecordingAndASmallerSizeKeepsTheNewest) {
  TMyCAD CAD;
  TTestShape* S = Tagged(CAD, 0);
  for (int Tag : {1, 2, 3, 4}) {
    S->SetTag(Tag);
    CAD.RecordHistory({S}, "ACT_CHANGE");
  }
  // Shrinking takes effect at once: of tags 1 to 4 the newest two stay, renumbered 0 and 1.
  CAD.SetUndoRedoSize(2);
  EXPECT_EQ((Strings{"0:3", "1:4"}), Records(CAD));

  CAD.SetUndoRedoSize(0);
  EXPECT_TRUE(CAD.History().empty());
  CAD.RecordHistory({S}, "ACT_CHANGE");
  EXPECT_TRUE(CAD.History().empty());
  // Raising the limit again doesn't bring old records back. Numbering restarts at 0, and the shape
  // still carries tag 4.
  CAD.SetUndoRedoSize(5);
  CAD.RecordHistory({S}, "ACT_CHANGE");
  EXPECT_EQ((Strings{"0:4"}), Records(CAD));
}

TEST(History, SnapshotsAreFullCopiesWithoutConnectorsAndWithTheNameCut) {
  TMyCAD CAD;
  TTestShape* Member = AddTestShape(CAD);
  TTestShape* S = AddTestShape(CAD);
  TTestConnector* Line = AddTestShape<TTestConnector>(CAD);
  MakeGroup(*S, {Member});
  // No shape has index 7. The snapshot must copy the number as it stands, without looking the
  // parent up.
  S->SetParentIndex(7);
  S->SetBox(1, 2, 3, 4);
  Connect(*Line, S, nullptr);
  const std::string Long(300, 'N');
  S->SetName(Long);

  // "ACT_ADD" doesn't record members, so there is exactly one record even though S is a group.
  CAD.RecordHistory({S}, "ACT_ADD");
  ASSERT_EQ(1u, CAD.History().size());
  const TSavedShape& R = CAD.History()[0];
  // The record holds the name, cut from 300 to 255 characters, and the snapshot's own name stays
  // empty. Code that needs the name has to read ShapeName.
  EXPECT_EQ(Long.substr(0, 255), R.ShapeName);
  EXPECT_EQ("TTestShape", R.Snapshot->ClassName());
  EXPECT_EQ(&CAD, R.Snapshot->CAD());
  EXPECT_TRUE(R.Snapshot->Name().empty());
  EXPECT_EQ(S->ShapeId(), R.Snapshot->ShapeId());
  EXPECT_EQ(S->Index(), R.Snapshot->Index());
  EXPECT_EQ(S->Children(), R.Snapshot->Children());
  EXPECT_EQ(7, R.Snapshot->ParentIndex());
  EXPECT_EQ(TMyPoint(3, 4), R.Snapshot->GetPoint(2));
  EXPECT_TRUE(S->HasLinkedLines());
  EXPECT_TRUE(R.Snapshot->LinkedLines().empty());
}

TEST(History, SnapshotsKeepThePositionsTheyRecorded) {
  TMyCAD CAD;
  // This extra shape takes index 0, so the group's members sit at 1 and 2 and the group at 3.
  // Stored indexes then can't be mistaken for positions in the history.
  AddTestShape(CAD);
  TTestShape* First = AddTestShape(CAD);
  TTestShape* Second = AddTestShape(CAD);
  TTestShape* Group = AddTestShape(CAD);
  MakeGroup(*Group, {First, Second});
  ASSERT_TRUE(CAD.DeleteShape(Group->ShapeId(), true));
  // The deletion's own records still describe the group as it was, though the shapes are gone.
  ASSERT_EQ(3u, CAD.History().size());
  EXPECT_EQ(3, CAD.History()[0].Snapshot->Index());
  EXPECT_EQ((TMyShapeNo{1, 2}), CAD.History()[0].Snapshot->Children());
  EXPECT_EQ(3, CAD.History()[1].Snapshot->ParentIndex());
  EXPECT_EQ(3, CAD.History()[2].Snapshot->ParentIndex());
}

TEST(ShapeFactory, CreatesRegisteredClassesByExactName) {
  TMyCAD CAD;
  TMyCAD Other;
  // A null owner means the drawing that was asked. Passing another drawing makes that one the
  // owner, as the second call shows.
  auto Own = CAD.CreateShapeByClassName("TTestShape", nullptr);
  ASSERT_NE(nullptr, Own);
  EXPECT_EQ(&CAD, Own->CAD());
  EXPECT_EQ(0, CAD.ShapeCount()) << "the new shape is not added";
  auto Foreign = CAD.CreateShapeByClassName("TTestConnector", &Other);
  ASSERT_NE(nullptr, Foreign);
  EXPECT_EQ(&Other, Foreign->CAD());
  EXPECT_TRUE(Foreign->IsConnector());
  for (const char* Unknown : {"ttestshape", "TMyShape", ""})
    EXPECT_EQ(nullptr, CAD.CreateShapeByClassName(Unknown)) << Unknown;
}

// The list is what tools walk to reach every class: each name in it makes a shape that
// calls itself by that name.
TEST(ShapeFactory, ListsEveryRegisteredClassOnceInOrder) {
  TMyCAD CAD;
  const std::vector<std::string> Names = RegisteredShapeClasses();
  for (const char* Known : {"TMyRectangle", "TTestConnector", "TTestShape"})
    EXPECT_EQ(1, std::count(Names.begin(), Names.end(), Known)) << Known;
  EXPECT_TRUE(std::is_sorted(Names.begin(), Names.end()));
  for (const std::string& Name : Names) {
    const auto Shape = CAD.CreateShapeByClassName(Name);
    // Fatal, because the next line dereferences the shape.
    ASSERT_NE(nullptr, Shape) << Name;
    EXPECT_EQ(Name, Shape->ClassName());
  }
}

}  // namespace
