/*
 * Drives copy, cut, paste and duplicate on a small drawing through the real Qt clipboard. A
 * fixture holds two boxes joined by a connector; the tests select some shapes, run an operation,
 * then check indices, connector ends, positions, selection and history. Copies are appended after
 * the existing shapes, so a test finds them by the shape count taken before the paste.
 * Whole-drawing comparisons go through the saved bytes, which shows changes that single checks
 * would miss. BrokenRule is run after operations that rewrite the links between shapes.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <string>
#include <vector>

#include "cad/platform/Clipboard.h"
#include "cad/shapes/Image.h"
#include "cad/shapes/LinkLine.h"
#include "mouse_driver.h"
#include "test_shapes.h"
#include "tests/drawing_check.h"

namespace {

// Flattens each record to "step action name", for example "0 ACT_DELETE Shape0", so whole
// histories compare as lists of strings.
std::vector<std::string> HistoryOf(const TMyCAD& C) {
  std::vector<std::string> H;
  for (const TSavedShape& R : C.History()) H.push_back(std::to_string(R.Step) + " " + R.Action + " " + R.ShapeName);
  return H;
}

std::vector<std::string> SelectedNames(const TMyCAD& C) {
  std::vector<std::string> N;
  for (const TMyShape* S : C.Selected()) N.push_back(S->Name());
  return N;
}

std::vector<uint8_t> DocumentBytes(TMyCAD& C) {
  TMemoryStream Stream;
  C.SaveToStream(Stream);
  return Stream.Bytes();
}

// A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop from
// reading points that Original lacks.
void ExpectMovedBy(const TMyShape& Copy, const TMyShape& Original, float DX, float DY) {
  ASSERT_EQ(Original.PointCount(), Copy.PointCount());
  for (int I = 0; I < Copy.PointCount(); ++I) {
    EXPECT_FLOAT_EQ(Original.GetPoint(I).X + DX, Copy.GetPoint(I).X) << "point " << I;
    EXPECT_FLOAT_EQ(Original.GetPoint(I).Y + DY, Copy.GetPoint(I).Y) << "point " << I;
  }
}

// The clipboard takes ownership of Data, so a caller must neither delete it nor put the same
// object on twice.
void PutOnClipboard(QMimeData* Data) { QGuiApplication::clipboard()->setMimeData(Data); }

// Two boxes with side connection points and a connector from A's right side to B's left.
class ClipboardTest : public MouseTest {
 protected:
  ClipboardTest() {
    C.SetSideLinkPoints(true);
    C.SetUndoRedoSize(20);
    // Width and height differ so that a paste offset with X and Y swapped shows.
    C.GridOperation().SetGridWidth(10);
    C.GridOperation().SetGridHeight(15);
    A = AddBox(C, 10, 10, 50, 40);
    B = AddBox(C, 100, 10, 140, 40);
    L = AddTestShape<TMyLinkLine>(C);
    L->SetVertices({{50, 25}, {100, 25}});
    // The link is kept on both sides: the connector stores shape indices and link points, and each
    // box lists the connector's index. Both have to be set for the drawing to be consistent.
    L->SetConnectorEnds(A->Index(), 1, B->Index(), 3);
    A->AddLinkedLine(L->Index());
    B->AddLinkedLine(L->Index());
    // The clipboard outlives the fixture, so what an earlier test put there has to go.
    QGuiApplication::clipboard()->clear();
  }
  void SelectOnly(std::initializer_list<TMyShape*> Shapes) {
    C.ClearSelection();
    for (TMyShape* S : Shapes) C.SelectShape(S);
  }

  TMyShape* A = nullptr;
  TMyShape* B = nullptr;
  TMyLinkLine* L = nullptr;
};

TEST_F(ClipboardTest, AGroupWithItsInnerConnectorPastesAsAnIndependentCopy) {
  // The connector is not selected; it is copied because both of its ends lie inside the group.
  SelectOnly({A, B});
  TMyShape* G = C.GroupSelected();
  ASSERT_NE(nullptr, G);
  SelectOnly({G});
  ASSERT_TRUE(C.CopySelection());
  EXPECT_TRUE(C.CanPaste());
  // Counted after grouping, so it is 4 and the copies take indices 4 to 7, each at Before plus its
  // original's index.
  const int Before = C.ShapeCount();
  const size_t HistoryBefore = C.History().size();

  ASSERT_TRUE(C.PasteClipboard());
  ASSERT_EQ(2 * Before, C.ShapeCount());
  EXPECT_EQ("", BrokenRule(C));
  // The copies come in the originals' order: A, B, L, G.
  TMyShape* A2 = C.ShapeByIndex(Before + A->Index());
  TMyShape* B2 = C.ShapeByIndex(Before + B->Index());
  auto* L2 = dynamic_cast<TMyLinkLine*>(C.ShapeByIndex(Before + L->Index()));
  TMyShape* G2 = C.ShapeByIndex(Before + G->Index());
  ASSERT_NE(nullptr, L2);
  // The copied group must point at the copied boxes; indices carried over unchanged would still
  // name A and B.
  EXPECT_EQ((TMyShapeNo{A2->Index(), B2->Index()}), G2->Children());
  int StartShape, StartLink, EndShape, EndLink;
  L2->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  EXPECT_EQ((std::vector<int>{A2->Index(), 1, B2->Index(), 3}), (std::vector<int>{StartShape, StartLink, EndShape, EndLink}));
  EXPECT_EQ(TMyShapeNo{L->Index()}, A->LinkedLines()) << "the originals keep only their own connector";
  for (TMyShape* Copy : {A2, B2, static_cast<TMyShape*>(L2), G2}) {
    EXPECT_EQ("Shape" + std::to_string(Copy->ShapeId()), Copy->Name());
    EXPECT_EQ(Copy->Index(), C.IndexOfShapeId(Copy->ShapeId())) << "ids are new and unique";
  }
  ExpectMovedBy(*A2, *A, 10, 15);
  ExpectMovedBy(*L2, *L, 10, 15);
  ExpectMovedBy(*G2, *G, 10, 15);
  // The copied boxes are not selected themselves, as they belong to the group; the connector is
  // outside it and is.
  EXPECT_EQ((std::vector<std::string>{L2->Name(), G2->Name()}), SelectedNames(C));
  // One step adds all four copies.
  ASSERT_EQ(HistoryBefore + 4, C.History().size());
  const int Step = C.History().back().Step;
  for (size_t I = HistoryBefore; I < C.History().size(); ++I) {
    EXPECT_EQ("ACT_ADD", C.History()[I].Action);
    EXPECT_EQ(Step, C.History()[I].Step);
  }
}

TEST_F(ClipboardTest, AConnectorToAShapeLeftBehindPastesWithThatEndFree) {
  SelectOnly({A, L});
  ASSERT_TRUE(C.CopySelection());
  // The block's top-left is A's corner (10, 10), so landing on (200, 100) means a shift of (190,
  // 90) for both copies.
  ASSERT_TRUE(C.PasteClipboardAt(Point(200, 100)));
  ASSERT_EQ(5, C.ShapeCount());
  EXPECT_EQ("", BrokenRule(C));
  TMyShape* A2 = C.ShapeByIndex(3);
  TMyShape* L2 = C.ShapeByIndex(4);
  int StartShape, StartLink, EndShape, EndLink;
  L2->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  // The start follows A to its copy at index 3 and keeps link point 1. B was not copied, so the
  // other end becomes -1, -1 instead of holding on to the original B.
  EXPECT_EQ((std::vector<int>{3, 1, -1, -1}), (std::vector<int>{StartShape, StartLink, EndShape, EndLink}));
  EXPECT_EQ(TMyShapeNo{4}, A2->LinkedLines());
  EXPECT_EQ(TMyShapeNo{L->Index()}, B->LinkedLines()) << "the shape left behind gains no connector";
  // The top-left of the pasted block lands on the given point.
  ExpectMovedBy(*A2, *A, 190, 90);
  ExpectMovedBy(*L2, *L, 190, 90);
}

TEST_F(ClipboardTest, CutRemovesTheUnlockedSelectionInOneRecordedStepAndPastesBack) {
  C.LockShape(B, true);
  SelectOnly({A, B});
  // Drops the records made so far, so that the cut is the only entry and its step number starts at
  // 0.
  C.ClearHistory();
  ASSERT_TRUE(C.CutSelection());
  // Removing A moves the others down one place: B goes from index 1 to 0 and the connector from 2
  // to 1, and the links between them have to follow.
  EXPECT_EQ((std::vector<std::string>{"Shape1", "Shape2"}), (std::vector<std::string>{C.ShapeByIndex(0)->Name(), C.ShapeByIndex(1)->Name()}))
      << "the locked box and the connector stay";
  ASSERT_EQ(2, C.ShapeCount());
  EXPECT_EQ((std::vector<std::string>{"0 ACT_DELETE Shape0"}), HistoryOf(C));
  EXPECT_EQ("", BrokenRule(C));
  int StartShape, StartLink, EndShape, EndLink;
  L->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  EXPECT_EQ(-1, StartShape) << "the connector lets go of the cut box";

  // The copy was taken before the cut, so the connector between the two boxes came along.
  ASSERT_TRUE(C.PasteClipboard());
  // Two shapes stayed and three come back, although B was never removed: being locked keeps it
  // from the cut but not from the copy.
  ASSERT_EQ(5, C.ShapeCount());
  EXPECT_EQ("", BrokenRule(C));
  EXPECT_EQ((std::vector<std::string>{"TMyRectangle", "TMyRectangle", "TMyLinkLine"}),
            (std::vector<std::string>{C.ShapeByIndex(2)->ClassName(), C.ShapeByIndex(3)->ClassName(),
                                      C.ShapeByIndex(4)->ClassName()}));
  EXPECT_TRUE(C.ShapeByIndex(3)->Locked()) << "a locked copy is pasted locked";
  C.ShapeByIndex(4)->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  EXPECT_EQ((std::vector<int>{2, 3}), (std::vector<int>{StartShape, EndShape}));
}

TEST_F(ClipboardTest, ACopyOffersPicturesAndCutAndPasteUndoExactly) {
  // Each snapshot is taken after a repaint, so both sides of a comparison have been drawn and
  // differ only by the operation.
  const auto Shown = [this] {
    C.Repaint();
    return DocumentBytes(C);
  };
  SelectOnly({A, L});
  // Taken before the copy, so the comparison after Undo also shows that copying leaves the
  // document unchanged.
  const std::vector<uint8_t> Before = Shown();
  ASSERT_TRUE(C.CopySelection());
  // The pointer belongs to the clipboard and is good only while these contents stay there, so it
  // is read before the cut.
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(nullptr, Data);
  EXPECT_FALSE(QImage::fromData(Data->data(kPngMimeType), "PNG").isNull());
  EXPECT_TRUE(Data->data(kSvgMimeType).contains("<svg"));

  ASSERT_TRUE(C.CutSelection());
  const std::vector<uint8_t> Cut = Shown();
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ(Before, Shown());
  ASSERT_TRUE(C.Redo());
  EXPECT_EQ(Cut, Shown());
  ASSERT_TRUE(C.PasteClipboard());
  EXPECT_EQ("ACT_ADD", C.UndoActionName());
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ(Cut, Shown());
}

TEST_F(ClipboardTest, DuplicateOffsetsByOneGridStepSelectsTheCopiesAndLeavesTheClipboardAlone) {
  QGuiApplication::clipboard()->setText("from another program");
  SelectOnly({A});
  ASSERT_TRUE(C.DuplicateSelection());
  // The first call leaves its copy selected, so the second duplicates that copy: offsets add up
  // from (10, 15) to (20, 30).
  ASSERT_TRUE(C.DuplicateSelection());
  ASSERT_EQ(5, C.ShapeCount());
  ExpectMovedBy(*C.ShapeByIndex(3), *A, 10, 15);
  ExpectMovedBy(*C.ShapeByIndex(4), *A, 20, 30);
  EXPECT_EQ(std::vector<std::string>{C.ShapeByIndex(4)->Name()}, SelectedNames(C));
  EXPECT_EQ("from another program", QGuiApplication::clipboard()->text().toStdString());
  C.ClearSelection();
  // With nothing selected both calls report false.
  EXPECT_FALSE(C.DuplicateSelection());
  EXPECT_FALSE(C.CopySelection());
}

// A picture from another program arrives as image data or as an image file.
TEST_F(ClipboardTest, APictureOnTheClipboardPastesAsAnImageShape) {
  QImage Picture(6, 4, QImage::Format_ARGB32);
  Picture.fill(QColor(200, 30, 60));
  // A single see-through pixel among opaque ones tests the blending, while the unequal channels of
  // the fill would reveal swapped red and blue.
  Picture.setPixelColor(0, 0, QColor(0, 0, 0, 0));
  QTemporaryDir Dir;
  const QString File = QDir(Dir.path()).filePath("picture.png");
  ASSERT_TRUE(Picture.save(File));
  struct TCase {
    const char* Name;
    QMimeData* Data;
  };
  auto AsImage = new QMimeData;
  AsImage->setImageData(Picture);
  auto AsFile = new QMimeData;
  // The first URL names a text file that is not there, so the paste has to go on to the next one
  // to find the picture.
  AsFile->setUrls({QUrl::fromLocalFile(QDir(Dir.path()).filePath("notes.txt")), QUrl::fromLocalFile(File)});
  for (const TCase& Case : {TCase{"image data", AsImage}, TCase{"file URL", AsFile}}) {
    SCOPED_TRACE(Case.Name);
    // Ownership passes to the clipboard here, so each case's data serves for one round only.
    PutOnClipboard(Case.Data);
    EXPECT_TRUE(C.CanPaste());
    const int Before = C.ShapeCount();
    ASSERT_TRUE(C.PasteClipboardAt(Point(30, 40)));
    ASSERT_EQ(Before + 1, C.ShapeCount());
    auto* Image = dynamic_cast<TMyImage*>(C.ShapeByIndex(Before));
    ASSERT_NE(nullptr, Image);
    EXPECT_EQ(6, Image->Bitmap().Width());
    EXPECT_EQ(4, Image->Bitmap().Height());
    EXPECT_EQ(RGB(200, 30, 60), Image->Bitmap().Pixel(5, 3));
    EXPECT_EQ(clWhite, Image->Bitmap().Pixel(0, 0)) << "transparent pixels are laid on white";
    // One pixel becomes one drawing unit: 6 x 4 pixels placed at (30, 40) end at (36, 44).
    EXPECT_EQ((std::vector<TPoint>{Point(30, 40), Point(36, 40), Point(36, 44), Point(30, 44)}), Corners(*Image));
    EXPECT_EQ(std::vector<std::string>{Image->Name()}, SelectedNames(C));
    EXPECT_EQ("ACT_ADD " + Image->Name(), C.History().back().Action + " " + C.History().back().ShapeName);
  }
}

// Nothing on the clipboard that we can paste: the drawing stays byte for byte as it was.
// Only a damaged fragment of our own is worth telling the user about.
TEST_F(ClipboardTest, UnpasteableClipboardLeavesTheDrawingUnchanged) {
  SelectOnly({A, L});
  ASSERT_TRUE(C.CopySelection());
  // A separate copy of the bytes, still usable once the clipboard holds something else. The size
  // check below keeps the halving and the index five from the end meaningful.
  const std::vector<uint8_t> Good = ClipboardFragment();
  ASSERT_GT(Good.size(), 20u);
  struct TCase {
    const char* Name;
    QByteArray Fragment;  // empty: plain text instead
    bool Reported;
  };
  const TCase Cases[] = {
      {"garbage in our format", QByteArray("not a fragment at all"), true},
      {"a fragment cut short", QByteArray(reinterpret_cast<const char*>(Good.data()), qsizetype(Good.size() / 2)), true},
      {"a fragment whose end claims more bytes than follow",
       [&] {
         QByteArray Bytes(reinterpret_cast<const char*>(Good.data()), qsizetype(Good.size()));
         // The exclusive or flips seven bits, so the byte changes whatever it held, while the
         // length stays the same.
         Bytes[Bytes.size() - 5] = char(Bytes[Bytes.size() - 5] ^ 0x7F);
         return Bytes;
       }(),
       true},
      {"plain text", QByteArray(), false},
  };
  // Document, history and selection are recorded once, before the loop, so a change left by one
  // case would also fail the later ones.
  const std::vector<uint8_t> Document = DocumentBytes(C);
  const std::vector<std::string> History = HistoryOf(C);
  const std::vector<std::string> Selection = SelectedNames(C);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    auto Data = new QMimeData;
    if (Case.Fragment.isEmpty())
      Data->setText("hello");
    else
      Data->setData(kFragmentMimeType, Case.Fragment);
    PutOnClipboard(Data);
    Site().Messages.clear();
    EXPECT_FALSE(C.PasteClipboard());
    EXPECT_EQ(Document, DocumentBytes(C));
    EXPECT_EQ(History, HistoryOf(C));
    EXPECT_EQ(Selection, SelectedNames(C));
    // An ASSERT because Messages[0] is read next and must exist. Plain text has to pass without a
    // message.
    ASSERT_EQ(Case.Reported ? 1u : 0u, Site().Messages.size());
    if (Case.Reported) {
      // Searching backwards from position 0 can match only at the start, so a result of 0 means
      // that the message begins with this prefix.
      EXPECT_EQ(0u, Site().Messages[0].rfind("Cannot paste: ", 0)) << Site().Messages[0];
    }
  }
  // Relies on plain text being the last case, as it is still on the clipboard here.
  EXPECT_FALSE(C.CanPaste()) << "plain text is nothing to paste";
}

}  // namespace
