// Field-by-field shape copies against the record-and-Assign copy they stand in for.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "cad/MyCAD.h"
#include "cad/ShapeCopy.h"
#include "cad/document/ShapeFrames.h"
#include "cad/shapes/LinkPoint.h"
#include "cad/shapes/Rectangle.h"
#include "cad/shapes/RuleLine.h"
#include "tests/rich_drawing.h"
#include "tests/test_shapes.h"

namespace {

std::string Frame(TMyShape& S) {
  TMemoryStream Out;
  WriteShapeFrames(Out, {{0, &S}});
  return std::string(reinterpret_cast<const char*>(Out.Memory()), size_t(Out.Size()));
}

// The copy the field-by-field one must equal: the record written and read back, then Assign.
void RecordCopy(TMyShape& Target, TMyShape& Source) {
  TMemoryStream Record;
  Source.SaveToStream(Record);
  Record.SetPosition(0);
  Target.LoadFromStream(Record);
  Target.Assign(Source);
  Target.SetName(Source.Name());
}

TEST(ShapeCopy, EveryClassCopiesAsItsRecordAndAssignDo) {
  TMyCAD C;
  C.SetPageWidth(200);
  C.SetPageHeight(150);
  C.SetSideLinkPoints(true);
  richdrawing::Build(C);
  // The fields records hold beyond Assign, away from their defaults.
  for (int I = 0; I < C.ShapeCount(); ++I) {
    TMyShape& S = *C.ShapeByIndex(I);
    S.SetVisible(I % 2 == 0);
    S.SetLogHeight(30 + I);
    S.SetLogUse(true);
    S.SetLogWidth(50 + I);
    if (I % 3 == 0) S.Font().SetPixelsPerInch(144);
    if (auto* P = dynamic_cast<TMyLinkPoint*>(&S)) P->SetSize(13);
    if (auto* R = dynamic_cast<TMyRuleLine*>(&S)) R->SetTickStyle(TTickStyle::tsNone);
  }
  std::set<std::string> Classes;
  for (int I = 0; I < C.ShapeCount(); ++I) {
    TMyShape& Source = *C.ShapeByIndex(I);
    Classes.insert(Source.ClassName());
    // Into a fresh shape, and into one that holds another shape's values.
    std::unique_ptr<TMyShape> Fresh = C.CreateShapeByClassName(Source.ClassName());
    std::unique_ptr<TMyShape> Reference = C.CreateShapeByClassName(Source.ClassName());
    std::unique_ptr<TMyShape> Reused = C.CreateShapeByClassName(Source.ClassName());
    const int Other = (I + 1) % C.ShapeCount();
    if (C.ShapeByIndex(Other)->ClassName() == Source.ClassName()) RecordCopy(*Reused, *C.ShapeByIndex(Other));
    richdrawing::Fill(*Reused, 77);
    Reused->SetVisible(!Source.Visible());
    RecordCopy(*Reference, Source);
    ASSERT_TRUE(CopyKnownShape(*Fresh, Source)) << Source.ClassName();
    ASSERT_TRUE(CopyKnownShape(*Reused, Source)) << Source.ClassName();
    Fresh->SetName(Source.Name());
    Reused->SetName(Source.Name());
    const std::string Expected = Frame(*Reference);
    EXPECT_EQ(Frame(Source), Expected) << Source.ClassName();
    EXPECT_TRUE(Frame(*Fresh) == Expected) << Source.ClassName() << " into a fresh shape";
    EXPECT_TRUE(Frame(*Reused) == Expected) << Source.ClassName() << " over another one";
    EXPECT_EQ(Fresh->GetCenter().X, Reference->GetCenter().X);
    EXPECT_EQ(Fresh->GetCenter().Y, Reference->GetCenter().Y);
  }
  EXPECT_GE(Classes.size(), 13u);
}

// A class the library does not know may store fields its Assign leaves out.
class THostBox : public TMyRectangle {
 public:
  using TMyRectangle::TMyRectangle;
  std::string ClassName() const override { return "THostBox"; }
};

// The undo mirror copies a host's shape through its record, which holds only the low byte of
// a string's length; the copy and an undo from it must still give back the whole name.
TEST(ShapeCopy, AHostShapeKeepsANameLongerThanItsRecordThroughUndo) {
  TMyCAD C;
  C.SetUndoRedoSize(10);
  const std::string Long(300, 'n');
  auto* Shape = new TTestShape(&C);
  std::unique_ptr<TMyShape> Owned(Shape);
  Shape->SetBox(10, 10, 40, 30);
  Shape->SetName(Long);
  ASSERT_TRUE(C.AddShape(Owned));
  C.ClearUndo();
  C.SelectShape(Shape);
  ASSERT_TRUE(C.NudgeSelection(5, 0));
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ(Long, C.ShapeByIndex(0)->Name());
  EXPECT_EQ(Long, C.ShapeByIndex(0)->Caption());
}

TEST(ShapeCopy, AClassOfTheHostIsLeftToItsRecord) {
  TMyCAD C;
  THostBox A(&C), B(&C);
  TMyRectangle R(&C);
  EXPECT_FALSE(CopyKnownShape(A, B));
  EXPECT_FALSE(CopyKnownShape(R, A));
  EXPECT_FALSE(CopyKnownShape(A, R));
}

}  // namespace
