#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include "cad/MyCAD.h"
#include "cad/qt/MyCADWidget.h"
#include "cad/shapes/Image.h"
#include "editor/EditorWindow.h"
#include "editor/ImageDrop.h"
#include "editor/SelectionEdit.h"
#include "editor/ToolPalette.h"
#include "mouse_driver.h"

namespace {

class EditorTest : public ::testing::Test {
 protected:
  TEditorWindow Window;
  TMyCAD& C = Window.CAD();

  TToolPalette& Palette() { return *Window.findChild<TToolPalette*>(); }
  void Click(int X, int Y) {
    C.MouseDown(TMouseButton::mbLeft, {TShiftStateItem::ssLeft}, X, Y);
    C.MouseUp(TMouseButton::mbLeft, {}, X, Y);
  }
};

TEST_F(EditorTest, PaletteFollowsTheControlBackToSelecting) {
  Palette().ActionOf(TDrawTool::SpRectangle)->trigger();
  EXPECT_EQ(TDrawTool::SpRectangle, C.ShapeTool());
  EXPECT_TRUE(Palette().ActionOf(TDrawTool::SpRectangle)->isChecked());
  EXPECT_FALSE(Window.isWindowModified());

  Click(40, 40);
  Click(140, 100);
  ASSERT_EQ(1, C.ShapeCount());
  EXPECT_EQ(TDrawTool::SpSelecting, C.ShapeTool());
  EXPECT_TRUE(Palette().ActionOf(TDrawTool::SpSelecting)->isChecked());
  EXPECT_FALSE(Palette().ActionOf(TDrawTool::SpRectangle)->isChecked());
  EXPECT_TRUE(Window.isWindowModified()) << "a new shape marks the drawing changed";
  EXPECT_TRUE(Window.windowTitle().startsWith("Untitled")) << Window.windowTitle().toStdString();
  EXPECT_EQ(4, C.ShapeByIndex(0)->LinkPointCount()) << "boxes get side connection points in the editor";
}

TEST_F(EditorTest, EveryToolHasAnIconAndTheLetterKeysAreTheAgreedOnes) {
  const std::pair<TDrawTool, const char*> Keys[] = {
      {TDrawTool::SpSelecting, "V"},  {TDrawTool::SpRotateSelecting, "O"}, {TDrawTool::SpDragWhole, "H"},
      {TDrawTool::SpRectangle, "R"},  {TDrawTool::SpEllipse, "E"},         {TDrawTool::SpText, "T"},
      {TDrawTool::SpImage, "I"},      {TDrawTool::SpLine, "L"},            {TDrawTool::SpRuleLine, "M"},
      {TDrawTool::SpPolyLine, "P"},   {TDrawTool::SpPolygon, "G"},         {TDrawTool::SpPolyBezier, "B"},
      {TDrawTool::SpElliArc, "A"},    {TDrawTool::SpLinkPoint, "K"},       {TDrawTool::SpLineLinkLine, "J"},
      {TDrawTool::SpLinkLine, "C"},   {TDrawTool::SpPolylinePolygonPointAdding, ""},
      {TDrawTool::SpPolylinePolygonPointRemoving, ""}};
  for (const auto& [Tool, Key] : Keys) {
    QAction* A = Palette().ActionOf(Tool);
    EXPECT_EQ(QKeySequence(QString::fromLatin1(Key)), A->shortcut()) << A->text().toStdString();
    EXPECT_FALSE(A->icon().isNull()) << A->text().toStdString();
    EXPECT_FALSE(A->toolTip().isEmpty());
  }
}

TEST_F(EditorTest, SelectionChangesRecordTheShapesAndReachGroupMembers) {
  TMyRectangle* A = AddBox(C, 20, 20, 60, 60);
  TMyRectangle* B = AddBox(C, 100, 20, 140, 60);
  EXPECT_FALSE(ChangeSelection(C, TReach::WithMembers, [](TMyShape&) { ADD_FAILURE() << "nothing selected"; }));
  EXPECT_TRUE(C.History().empty());

  C.SelectShape(A);
  C.SelectShape(B);
  TMyShape* G = C.GroupSelected();
  ASSERT_NE(nullptr, G);
  const size_t Before = C.History().size();
  EXPECT_TRUE(ChangeSelection(C, TReach::WithMembers, [](TMyShape& S) { S.Pen().SetColor(clRed); }));
  EXPECT_EQ(clRed, A->Pen().Color());
  EXPECT_EQ(clRed, B->Pen().Color());
  ASSERT_GT(C.History().size(), Before);
  EXPECT_EQ("ACT_CHANGE", C.History().back().Action);
  EXPECT_EQ(clBlack, C.History().back().Snapshot->Pen().Color()) << "recorded before the change";

  int Changed = 0;
  ChangeSelection(C, TReach::Selected, [&](TMyShape&) { ++Changed; });
  EXPECT_EQ(1, Changed) << "the group alone";
}

TEST_F(EditorTest, ADroppedPictureBecomesASelectedImageWhereItLands) {
  QTemporaryDir Dir;
  const QString Png = Dir.filePath("dot.png"), Junk = Dir.filePath("junk.png");
  QImage Picture(30, 20, QImage::Format_RGB32);
  Picture.fill(Qt::blue);
  ASSERT_TRUE(Picture.save(Png));
  QFile F(Junk);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("not a picture");
  F.close();

  EXPECT_FALSE(AddImageShape(C, Junk, Point(10, 10)));
  EXPECT_FALSE(AddImageShape(C, Dir.filePath("missing.png"), Point(10, 10)));
  EXPECT_EQ(0, C.ShapeCount());

  ASSERT_TRUE(AddImageShape(C, Png, Point(50, 40)));
  ASSERT_EQ(1, C.ShapeCount());
  auto* Image = dynamic_cast<TMyImage*>(C.ShapeByIndex(0));
  ASSERT_NE(nullptr, Image);
  EXPECT_EQ((TMyPoint{50, 40}), Image->GetPoint(0));
  EXPECT_EQ((TMyPoint{80, 60}), Image->GetPoint(2));
  EXPECT_EQ(30, Image->Bitmap().Width());
  EXPECT_EQ((TArrMyShape{Image}), C.Selected());
  EXPECT_EQ("ACT_ADD", C.History().back().Action);
}

}  // namespace
