// Documents: lossless round trips, damaged input refused with the drawing kept, atomic
// saving, and the shape fragments the clipboard is built on.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>

#include "cad/MyCAD.h"
#include "cad/document/Fragment.h"
#include "tests/document_bytes.h"
#include "tests/document_drawing.h"
#include "tests/record_bytes.h"

using docbytes::TBytes;

namespace {

// The class check comes first because an ASSERT leaves this helper at once, so the casts to
// references below meet a B of the same class as A. It leaves only the helper, though: the calling
// test runs on.
void ExpectSameShape(TMyShape& A, TMyShape& B) {
  ASSERT_EQ(A.ClassName(), B.ClassName());
  // The loop in ExpectSameDrawing reaches these same lines for each shape, so the trace is what
  // tells a failure which class and position it belongs to.
  SCOPED_TRACE(A.ClassName() + " at " + std::to_string(A.Index()));
  EXPECT_EQ(Save(A), Save(B));
  EXPECT_EQ(A.Name(), B.Name());
  EXPECT_EQ(A.Caption(), B.Caption());
  EXPECT_EQ(A.Info(), B.Info());
  EXPECT_EQ(A.Font().Name(), B.Font().Name());
  EXPECT_EQ(A.MultiInfo().Items(), B.MultiInfo().Items());
  EXPECT_EQ(A.UserData().Items(), B.UserData().Items());
  EXPECT_EQ(A.Label(), B.Label());
  EXPECT_EQ(A.LabelHAlign(), B.LabelHAlign());
  EXPECT_EQ(A.LabelVAlign(), B.LabelVAlign());
  EXPECT_EQ(A.LabelPosition(), B.LabelPosition());
  if (auto* T = dynamic_cast<TMyText*>(&A)) {
    EXPECT_EQ(T->Lines().Items(), dynamic_cast<TMyText&>(B).Lines().Items());
  }
  if (auto* R = dynamic_cast<TMyRuleLine*>(&A)) {
    EXPECT_EQ(R->UserInfo(), dynamic_cast<TMyRuleLine&>(B).UserInfo());
  }
}

// An unequal shape count ends the comparison before the loop, which would otherwise ask B for
// shapes it may not have. Shapes are paired by position, so a reordered list fails even when it
// holds the same shapes.
void ExpectSameDrawing(TMyCAD& A, TMyCAD& B) {
  ASSERT_EQ(A.ShapeCount(), B.ShapeCount());
  for (int I = 0; I < A.ShapeCount(); ++I) ExpectSameShape(*A.ShapeByIndex(I), *B.ShapeByIndex(I));
  EXPECT_EQ(A.Layers(), B.Layers());
  EXPECT_EQ(A.CurLayer(), B.CurLayer());
  EXPECT_EQ(A.NextLayerId(), B.NextLayerId());
  // Equal counters mean that a shape or layer added after loading gets the id it would have got in
  // the original drawing.
  EXPECT_EQ(A.NextShapeId(), B.NextShapeId());
  EXPECT_EQ(A.PageStyle(), B.PageStyle());
  EXPECT_EQ(A.PageWidth(), B.PageWidth());
  EXPECT_EQ(A.ColorOfBackGround(), B.ColorOfBackGround());
  EXPECT_EQ(A.PageHead(), B.PageHead());
  EXPECT_EQ(A.UserData().Items(), B.UserData().Items());
}

TEST(Document, EveryClassAndEveryStringLengthSurvivesARoundTripByteForByte) {
  TMyCAD Original;
  docsample::BuildDrawing(Original);
  // Set by hand so that the check after saving shows the save itself cleared the flag; the same is
  // done to Loaded before its load.
  Original.SetModified(true);
  const TBytes First = docbytes::Save(Original);
  EXPECT_FALSE(Original.Modified());

  TMyCAD Loaded;
  Loaded.SetModified(true);
  docbytes::Load(Loaded, First);
  EXPECT_TRUE(Loaded.LoadWarnings().empty());
  EXPECT_FALSE(Loaded.Modified());
  ExpectSameDrawing(Original, Loaded);
  // Saving again catches what the field by field comparison leaves out, such as the page height or
  // the background bitmap's mode: a stored value lost or altered by loading would change these
  // bytes.
  EXPECT_EQ(docbytes::Save(Loaded), First);
}

TEST(Document, FilesRoundTripAndLoadingResetsHistoryAndSelection) {
  QTemporaryDir Dir;
  const std::string Path = Dir.filePath("drawing.mycad").toStdString();
  TMyCAD Original;
  docsample::BuildDrawing(Original);
  Original.SaveToFile(Path);

  TMyCAD Loaded;
  // Gives Loaded a shape, a history record and a selection of its own, so that the empty history
  // and selection after the load are the load's doing.
  docsample::AddBox(Loaded, "TMyRectangle", 0, 0);
  Loaded.RecordHistory({Loaded.ShapeByIndex(0)}, "ACT_ADD");
  Loaded.SelectShape(Loaded.ShapeByIndex(0));
  Loaded.LoadFromFile(Path);
  EXPECT_TRUE(Loaded.History().empty());
  EXPECT_EQ(Loaded.SelectedCount(), 0);
  ExpectSameDrawing(Original, Loaded);
  // The loaded drawing is the control's own: its shapes can be found and painted.
  Loaded.Repaint();
  EXPECT_EQ(Loaded.ShapeByIndex(3)->CAD(), &Loaded);
}

// Documents written by earlier builds keep loading: the file in the repository holds the
// small sample drawing.
TEST(Document, TheSampleFileInTheRepositoryStillLoads) {
  // MYCAD_TEST_DATA must be a string literal, as it is joined to the rest of the path by the
  // preprocessor's neighbour, plain literal concatenation. The file and BuildSmallDrawing have to
  // stay in step: changing the drawing that function builds makes this test fail although loading
  // still works.
  const std::string Path = MYCAD_TEST_DATA "/documents/sample.mycad";
  TMyCAD Expected;
  docsample::BuildSmallDrawing(Expected);
  TMyCAD Loaded;
  Loaded.LoadFromFile(Path);
  ExpectSameDrawing(Expected, Loaded);
}

// A small drawing whose fields the damage cases below can find: a group G holding a group H
// holding a rectangle R, an ellipse E and a connector C from R to E.
class DamagedDocument : public ::testing::Test {
 protected:
  // The order of creation fixes the frame numbers used by the cases: G is 0, H is 1, R is 2, E is
  // 3 and C is 4. Inserting a shape among them would shift the frames and the indices written into
  // the damaged copies.
  void SetUp() override {
    TMyCAD Source;
    TMyShape* G = docsample::AddBox(Source, "TMyGroup", 0, 0);
    TMyShape* H = docsample::AddBox(Source, "TMyGroup", 0, 0);
    TMyShape* R = docsample::AddBox(Source, "TMyRectangle", 10, 10);
    TMyShape* E = docsample::AddBox(Source, "TMyEllipse", 100, 10);
    TMyShape* C = docsample::Connect(Source, R, E);
    docsample::Group(*G, {H});
    docsample::Group(*H, {R});
    const char* Names[] = {"G", "H", "R", "E", "C"};
    // One-letter names let the offset helpers below pass a name length of 1. The parent field then
    // lies 4 + 1 + 12 = 17 bytes into a record and the first member 8 bytes further, at 25.
    for (int I = 0; I < 5; ++I) Source.ShapeByIndex(I)->SetName(Names[I]);
    (void)C;
    Good = docbytes::Save(Source);
    docsample::BuildDrawing(CAD);
    Before = docbytes::Save(CAD);
  }

  // Loading Bytes fails with a message holding Expected, and the drawing stays.
  void ExpectRefused(const TBytes& Bytes, const std::string& Expected) {
    // An exception of another type is not caught here and fails the test, so a refusal has to
    // arrive as EReadError and say at which byte it happened.
    try {
      docbytes::Load(CAD, Bytes);
      ADD_FAILURE() << "loaded a damaged document; expected: " << Expected;
    } catch (const EReadError& E) {
      EXPECT_NE(std::string(E.what()).find(Expected), std::string::npos) << E.what();
      EXPECT_NE(std::string(E.what()).find("at byte"), std::string::npos) << E.what();
    }
    // Comparing saved bytes shows that nothing of the damaged document reached the drawing. It
    // also means that the next case, which uses the same CAD, starts from the same state.
    EXPECT_EQ(docbytes::Save(CAD), Before);
  }

  size_t Parent(int Frame) const { return docbytes::ParentField(docbytes::FindFrame(Good, Frame).Record, 1); }
  size_t FirstChild(int Frame) const { return docbytes::FirstChildField(docbytes::FindFrame(Good, Frame).Record, 1); }
  // Found by counting back from the end of the record: the index of the start shape begins 17
  // bytes before it. Fields added to the end of a connector's record would move it, and this
  // number would have to follow.
  size_t ConnectorStart() const {
    const auto F = docbytes::FindFrame(Good, 4);
    return F.Record + docbytes::Get32(Good, F.RecordLength) - 17;
  }

  // Good is the small document that cases copy and damage. CAD holds the large sample drawing
  // instead, so a load that replaced even part of it shows up against Before.
  TBytes Good;
  TMyCAD CAD;
  TBytes Before;
};

// The baseline for the damage cases: since Good itself loads and saves back unchanged, a refusal
// elsewhere comes from the bytes that were altered.
TEST_F(DamagedDocument, TheUndamagedDocumentLoads) {
  docbytes::Load(CAD, Good);
  ASSERT_EQ(CAD.ShapeCount(), 5);
  EXPECT_EQ(CAD.ShapeByIndex(1)->ParentIndex(), 0);
  EXPECT_EQ(docbytes::Save(CAD), Good);
}

TEST_F(DamagedDocument, EveryTruncationIsRefused) {
  // Runs through each proper prefix, from no bytes at all to one byte short of the whole. The
  // drawing is compared once after the loop, which is enough to show a change left by one of the
  // attempts.
  for (size_t Length = 0; Length < Good.size(); ++Length) {
    TBytes Cut(Good.begin(), Good.begin() + long(Length));
    EXPECT_THROW(docbytes::Load(CAD, Cut), EReadError) << "cut at " << Length;
  }
  EXPECT_EQ(docbytes::Save(CAD), Before);
}

TEST_F(DamagedDocument, BadCountsIndicesAndNumbersAreRefused) {
  const size_t Shapes = docbytes::ChunkPayload(Good, "SHPS");
  const size_t Layers = docbytes::ChunkPayload(Good, "LAYR");
  const auto Ellipse = docbytes::FindFrame(Good, 3);
  // A record's first member follows its member count. E's count is 0, so the same offset is
  // already where its list of linked lines begins.
  const size_t EllipseLinks = docbytes::FirstChildField(Ellipse.Record, 1);  // E has no members
  // Steps over the number of linked lines, the single entry E has for connector C, and the four
  // bytes before the first point. A second connector on E would push the point back by four more
  // bytes.
  const size_t EllipseFirstX = EllipseLinks + 4 + 4 + 4;
  // Each row overwrites four bytes at one offset and names the message that must result, so a
  // refusal for another reason fails too. For "group contains itself", H's first member changes
  // from 2 (R) to 1, its own index. The row just beyond the range takes the next float above
  // kMaxCoordinate and so tests the limit itself, not merely some distant value.
  struct TCase {
    const char* Name;
    size_t At;
    uint32_t Value;
    const char* Expected;
  } Cases[] = {
      {"shape count -1", Shapes, uint32_t(-1), "negative shape count"},
      {"shape count INT32_MAX", Shapes, uint32_t(INT32_MAX), "shape count beyond the end"},
      {"shape count 0", Shapes, 0, "data after the last shape"},
      {"layer count -1", Layers + 8, uint32_t(-1), "negative layer count"},
      {"layer count INT32_MAX", Layers + 8, uint32_t(INT32_MAX), "layer count beyond the end"},
      {"layer count 0", Layers + 8, 0, "current layer is no layer"},
      {"parent out of range", Parent(2), 99, "group 99 out of range"},
      {"member out of range", FirstChild(0), 99, "member 99 out of range"},
      {"negative member", FirstChild(0), uint32_t(-7), "member -7 out of range"},
      {"connector end out of range", ConnectorStart(), 77, "connector start 77 out of range"},
      {"group contains itself", FirstChild(1), 1, "contains itself"},
      {"record length past the end", Ellipse.RecordLength, 0xFFFFFFF0u, "shape record beyond the end"},
      {"point is NaN", EllipseFirstX, 0x7FC00000u, "not a finite number"},
      {"point is infinite", EllipseFirstX, 0x7F800000u, "not a finite number"},
      {"point is -2e38", EllipseFirstX, std::bit_cast<uint32_t>(-2e38f), "outside the coordinate range"},
      {"point is just beyond the range", EllipseFirstX, std::bit_cast<uint32_t>(std::nextafter(kMaxCoordinate, 2e6f)),
       "outside the coordinate range"},
      {"format version from the future", 8, 2, "format version 2 is not supported"},
      {"not a document", 0, 0x4B03'0405u, "not a MyCAD document"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A fresh copy for each case keeps the damage from adding up; the offsets were measured in
    // Good and hold for the copy because Put32 changes no lengths.
    TBytes Bad = Good;
    docbytes::Put32(Bad, C.At, C.Value);
    ExpectRefused(Bad, C.Expected);
  }
}

TEST_F(DamagedDocument, ALoopOfGroupsIsRefused) {
  // G in H and H in G, both sides consistent; R leaves its group.
  TBytes Bad = Good;
  // G already lists H as its member and H already names G as its parent. These two writes add the
  // opposite direction: G's parent becomes 1, and H's member changes from 2 to 0.
  docbytes::Put32(Bad, Parent(0), 1);
  docbytes::Put32(Bad, FirstChild(1), 0);
  docbytes::Put32(Bad, Parent(2), uint32_t(-1));
  ExpectRefused(Bad, "group contains itself");
}

TEST_F(DamagedDocument, AnUnknownClassIsSkippedAndTheLinksToItDropped) {
  TBytes Bytes = Good;
  const auto Rect = docbytes::FindFrame(Bytes, 2);
  // The replacement has the same length as the old name, so the length in front of it, which the +
  // 4 steps over, and all later offsets stay valid.
  std::memcpy(Bytes.data() + Rect.ClassName + 4, "TMyCloudsXXX", 12);  // "TMyRectangle" is 12 bytes
  docbytes::Load(CAD, Bytes);
  ASSERT_EQ(CAD.LoadWarnings().size(), 1u);
  EXPECT_NE(CAD.LoadWarnings()[0].find("unknown class \"TMyCloudsXXX\" skipped"), std::string::npos);
  ASSERT_EQ(CAD.ShapeCount(), 4);
  EXPECT_TRUE(CAD.ShapeByIndex(1)->Children().empty());
  const TMyShape* C = CAD.ShapeByIndex(3);
  int StartShape, StartLink, EndShape, EndLink;
  C->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  EXPECT_EQ(StartShape, -1);
  EXPECT_EQ(StartLink, -1);
  EXPECT_EQ(EndShape, 2);
  EXPECT_EQ(CAD.ShapeByIndex(2)->LinkedLines(), TMyShapeNo{3});
}

// A stream that takes Capacity bytes and then refuses, like a disk that runs full.
class TFullStream : public TMemoryStream {
 public:
  explicit TFullStream(int64_t Capacity) : FCapacity(Capacity) {}
  int64_t Write(const void* Buffer, int64_t Count) override {
    // A block that would not fit is refused whole, with a count of 0 and nothing stored. The
    // writer has to notice the short count, as this stream throws nothing itself.
    return Size() + Count > FCapacity ? 0 : TMemoryStream::Write(Buffer, Count);
  }

 private:
  int64_t FCapacity;
};

// A shape that fails halfway through writing its record while Failing is set.
class TFailingShape : public TMyShape {
 public:
  using TMyShape::TMyShape;
  std::string ClassName() const override { return "TFailingShape"; }
  void SaveToStream(TStream& Stream) override {
    // The base part is written before the throw, so the failure comes when some of this shape's
    // record has already gone to the stream.
    TMyShape::SaveToStream(Stream);
    if (Failing) throw EWriteError("disk full");
  }
  // Static, so a test can switch it without holding the shape. It outlives the test, which
  // therefore has to set it back to false.
  static inline bool Failing = false;
};
// Constructed during program start-up, before the tests run. The name given here has to equal what
// ClassName() returns.
const TShapeRegistration FailingShapeClass{"TFailingShape", ShapeConstructor<TFailingShape>};

TEST(DocumentSave, AFailureHalfwayLeavesTheOldFileAndNoTemporaryFile) {
  QTemporaryDir Dir;
  const std::string Path = Dir.filePath("drawing.mycad").toStdString();
  TMyCAD CAD;
  docsample::BuildDrawing(CAD);
  CAD.SaveToFile(Path);
  TMemoryStream Old;
  Old.LoadFromFile(Path);

  docsample::Add(CAD, std::make_unique<TFailingShape>(&CAD));
  // Marks the drawing as changed so that the later check means something: a failed save must not
  // clear the flag, or the user could close the drawing and lose the work.
  CAD.SetModified(true);
  TFailingShape::Failing = true;
  EXPECT_THROW(CAD.SaveToFile(Path), EWriteError);
  TFailingShape::Failing = false;
  TMemoryStream Now;
  Now.LoadFromFile(Path);
  EXPECT_EQ(Now.Bytes(), Old.Bytes());
  // Counts the entries in the folder. The drawing is the one that belongs there; a temporary file
  // left behind would make it 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.path().toStdString()), {}), 1);
  EXPECT_TRUE(CAD.Modified());

  // Half the size of the earlier document, so the stream fills up partway. The failing shape is
  // removed next, which leaves the full stream as the cause of the second error.
  TFullStream Full(Old.Size() / 2);
  CAD.DeleteShape(CAD.ShapeByIndex(CAD.ShapeCount() - 1)->ShapeId(), false);
  EXPECT_THROW(CAD.SaveToStream(Full), EWriteError);
  EXPECT_TRUE(CAD.Modified());
}

// The reader would refuse it, so the writer says so instead of writing it.
TEST(DocumentSave, AShapeBeyondTheCoordinateRangeIsNotWritten) {
  TMyCAD C;
  TMyShape* R = docsample::AddBox(C, "TMyRectangle", 10, 10);
  // Moves the rectangle, whose first point has X = 10, to twice the limit, so the message must
  // name shape 0 and its point 0.
  C.MoveShape(R, 2 * kMaxCoordinate, 0);
  try {
    docbytes::Save(C);
    ADD_FAILURE() << "saved a drawing no reader takes";
  } catch (const EWriteError& E) {
    EXPECT_NE(std::string(E.what()).find("shape 0: point 0 lies outside the coordinate range"), std::string::npos)
        << E.what();
  }
}

// A view lets the editor zoom far into a large page; a control shown whole cannot hold that
// page at that zoom, so it opens the drawing at a zoom it can show and says so.
TEST(DocumentLoad, AZoomOnlyAViewCanShowOpensLowerInAControlWithoutOne) {
  const std::string Name = testing::TempDir() + "zoomed_through_a_view.mycad";
  {
    TMyCAD Viewed;
    // The view has to be set before the zoom, because an A0 page at zoom 32 is more than a control
    // without a view can hold.
    Viewed.SetViewRect(Rect(0, 0, 1600, 1000));
    Viewed.SetPageStyle(TPageStyle::A0);
    Viewed.SetZoom(32);
    // Stops here if the zoom was not accepted, since the file would then not contain the case the
    // rest of the test is about.
    ASSERT_EQ(Viewed.Zoom(), 32);
    std::unique_ptr<TMyShape> Box = Viewed.CreateShapeByClassName("TMyRectangle");
    // Creation points are given in pixels at the current zoom: 3200 / 32 = 100, which is the
    // coordinate expected after loading at the lower zoom. The drawing keeps its size when the
    // zoom is reduced.
    Box->AddCreationPoint(Point(3200, 3200));
    Box->AddCreationPoint(Point(6400, 4800));
    ASSERT_TRUE(Viewed.AddShape(Box));
    Viewed.SaveToFile(Name);
  }
  TMyCAD Whole;
  Whole.LoadFromFile(Name);
  EXPECT_LT(Whole.Zoom(), 32);
  EXPECT_TRUE(Whole.CanSetPageSetup(Whole.PageSetup()));
  EXPECT_EQ(Whole.PageStyle(), TPageStyle::A0);
  ASSERT_EQ(Whole.ShapeCount(), 1);
  EXPECT_EQ(Whole.ShapeByIndex(0)->GetPoint(0).X, 100);
  ASSERT_EQ(Whole.LoadWarnings().size(), 1u);
  EXPECT_NE(Whole.LoadWarnings()[0].find("zoom 32 is more than this control can show"), std::string::npos)
      << Whole.LoadWarnings()[0];
  // The counterpart: with a view of the same size as the writer's, the file opens at its stored
  // zoom and without a warning.
  TMyCAD Viewed;
  Viewed.SetViewRect(Rect(0, 0, 1600, 1000));
  Viewed.LoadFromFile(Name);
  EXPECT_EQ(Viewed.Zoom(), 32);
  EXPECT_TRUE(Viewed.LoadWarnings().empty());
  std::remove(Name.c_str());
}

TEST(DocumentSave, AMissingFolderOrAFolderIsAnOpenError) {
  TMyCAD CAD;
  EXPECT_THROW(CAD.SaveToFile("/nonexistent-folder/x.mycad"), EFOpenError);
  EXPECT_THROW(CAD.LoadFromFile("/nonexistent-folder/x.mycad"), EFOpenError);
  try {
    // On Linux a folder can be opened for reading and fails only when it is read, so this checks
    // that the case is still reported as an open error. The text is the system's own message for
    // it.
    CAD.LoadFromFile(testing::TempDir());
    ADD_FAILURE() << "a folder opened as a document";
  } catch (const EFOpenError& E) {
    EXPECT_NE(std::string(E.what()).find("Is a directory"), std::string::npos) << E.what();
  }
}

TBytes Fragment(const TMyCAD& CAD, const std::vector<int>& Indices) {
  TMemoryStream S;
  WriteShapesFragment(CAD, Indices, S);
  return S.Bytes();
}

// Writing leaves the stream's position at the end, so it is put back to 0 before reading. The
// result holds the positions of the pasted shapes that lie in no pasted group.
std::vector<int> Paste(TMyCAD& CAD, const TBytes& Bytes) {
  TMemoryStream S;
  S.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
  S.SetPosition(0);
  return AppendShapesFragment(CAD, S);
}

// Pass -1 for a free end; its link number must then be -1 as well. For an attached end the link
// number is not compared.
void ExpectEnds(const TMyShape* Line, int Start, int End) {
  int StartShape, StartLink, EndShape, EndLink;
  Line->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  EXPECT_EQ(StartShape, Start);
  EXPECT_EQ(EndShape, End);
  if (Start < 0) {
    EXPECT_EQ(StartLink, -1);
  }
  if (End < 0) {
    EXPECT_EQ(EndLink, -1);
  }
}

TEST(DocumentFragment, AGroupComesWithItsMembersAndTheConnectorInside) {
  TMyCAD CAD;
  TMyShape* Other = docsample::AddBox(CAD, "TMyRectangle", 0, 0);
  TMyShape* A = docsample::AddBox(CAD, "TMyRectangle", 10, 10);
  TMyShape* B = docsample::AddBox(CAD, "TMyEllipse", 90, 10);
  TMyShape* Inner = docsample::Connect(CAD, A, B);
  TMyShape* G = docsample::AddBox(CAD, "TMyGroup", 0, 0);
  docsample::Group(*G, {A, B, Inner});
  // This line makes A list two connectors, 3 and 5. The copy of A must list just the copied one,
  // which is why its linked lines are expected to be {8}.
  docsample::Connect(CAD, Other, A);  // leaves A for a shape that is not copied
  A->SetCaption(docsample::Bytes(1000, true));

  const TBytes Bytes = Fragment(CAD, {B->Index()});  // a member stands for its group
  // Read before pasting, because the pasted shapes take their ids from this counter.
  const uint32_t FirstId = CAD.NextShapeId();
  const std::vector<int> Top = Paste(CAD, Bytes);
  // Six shapes were there and four are added in their old order: A at 6, B at 7, the connector at
  // 8 and the group at 9. Ids follow the same order, so the group has FirstId + 3. The top-level
  // result is the group alone.
  ASSERT_EQ(CAD.ShapeCount(), 10);
  ASSERT_EQ(Top, std::vector<int>{9});
  const TMyShape* NewA = CAD.ShapeByIndex(6);
  EXPECT_EQ(NewA->Caption(), A->Caption());
  EXPECT_EQ(CAD.ShapeByIndex(9)->Children(), (TMyShapeNo{6, 7, 8}));
  EXPECT_EQ(NewA->ParentIndex(), 9);
  ExpectEnds(CAD.ShapeByIndex(8), 6, 7);
  EXPECT_EQ(NewA->LinkedLines(), TMyShapeNo{8});
  EXPECT_EQ(NewA->ShapeId(), FirstId);
  EXPECT_EQ(NewA->Name(), "Shape" + std::to_string(FirstId));
  EXPECT_EQ(CAD.ShapeByIndex(9)->ShapeId(), FirstId + 3);
  EXPECT_TRUE(CAD.Modified());
}

TEST(DocumentFragment, ConnectorsFollowOnlyBetweenCopiedShapes) {
  TMyCAD CAD;
  TMyShape* X = docsample::AddBox(CAD, "TMyRectangle", 0, 0);
  TMyShape* Y = docsample::AddBox(CAD, "TMyRectangle", 100, 0);
  TMyShape* C = docsample::Connect(CAD, X, Y);

  // Both ends copied: the connector comes along unasked.
  std::vector<int> Top = Paste(CAD, Fragment(CAD, {X->Index(), Y->Index()}));
  EXPECT_EQ(Top, (std::vector<int>{3, 4, 5}));
  ExpectEnds(CAD.ShapeByIndex(5), 3, 4);

  // The connector with one of its shapes: the other end comes back free.
  Top = Paste(CAD, Fragment(CAD, {X->Index(), C->Index()}));
  // The drawing has six shapes by now, so X comes in at 6 and the connector at 7. Y was not
  // chosen, so the end that was attached to it becomes -1 instead of pointing at the original Y.
  EXPECT_EQ(Top, (std::vector<int>{6, 7}));
  ExpectEnds(CAD.ShapeByIndex(7), 6, -1);
  EXPECT_EQ(CAD.ShapeByIndex(6)->LinkedLines(), TMyShapeNo{7});
}

TEST(DocumentFragment, ADamagedFragmentChangesNothing) {
  TMyCAD CAD;
  TMyShape* X = docsample::AddBox(CAD, "TMyRectangle", 0, 0);
  TBytes Bytes = Fragment(CAD, {X->Index()});
  // Compared again after the failed pastes: a refused fragment must not use up ids, even if it was
  // cut near its end.
  const uint32_t Id = CAD.NextShapeId();
  for (size_t Length = 0; Length < Bytes.size(); ++Length)
    EXPECT_THROW(Paste(CAD, TBytes(Bytes.begin(), Bytes.begin() + long(Length))), EReadError) << Length;
  EXPECT_EQ(CAD.ShapeCount(), 1);
  EXPECT_EQ(CAD.NextShapeId(), Id);
  // The drawing holds a single shape, so index 5 is a caller's mistake when copying and is
  // reported as std::out_of_range rather than as a read error.
  EXPECT_THROW(Fragment(CAD, {5}), std::out_of_range);
}

}  // namespace
