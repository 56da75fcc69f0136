#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QStatusBar>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <algorithm>

#include "cad/MyCAD.h"
#include "cad/qt/MyCADView.h"
#include "cad/qt/MyCADWidget.h"
#include "cad/shapes/Image.h"
#include "editor/EditorWindow.h"
#include "editor/PageSetupDialog.h"
#include "editor/ImageDrop.h"
#include "editor/SelectionEdit.h"
#include "editor/ToolPalette.h"
#include "mouse_driver.h"
#include "tests/document_bytes.h"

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

// The zooms the editor reaches lie in the range of the control's steps (its menu's levels,
// the wheel and the fits are clamped to it): every step from 1 to either end, and the
// menu's levels between them.
std::vector<double> ReachableZooms() {
  TMyCAD C;
  C.SetPageSetup({TPageStyle::CustomerPage, 1, 1, TPrinterOrientation::poPortrait, 1});
  std::vector<double> Zooms = {0.1, 0.25, 0.5, 0.75, 1.5, 2, 3, 4, 6, 8};
  for (int Steps = -30; Steps <= 30; ++Steps) Zooms.push_back(C.ZoomStepped(Steps));
  std::sort(Zooms.begin(), Zooms.end());
  Zooms.erase(std::unique(Zooms.begin(), Zooms.end()), Zooms.end());
  return Zooms;
}

// Every paper of Page Setup in both orientations, and custom pages at the corners of the
// sizes its fields take.
std::vector<TPageSetup> ReachablePages() {
  std::vector<TPageSetup> Pages;
  for (auto O : {TPrinterOrientation::poPortrait, TPrinterOrientation::poLandscape})
    for (int S = 0; S < int(TPageStyle::CustomerPage); ++S) Pages.push_back({TPageStyle(S), 0, 0, O, 1});
  const uint32_t Min = TPageSetupDialog::kMinMillimetres, Max = TPageSetupDialog::kMaxMillimetres;
  for (const auto& [W, H] : {std::pair{Min, Min}, {Max, Min}, {Min, Max}, {Max, Max}, {Max / 2, Max / 3}})
    Pages.push_back({TPageStyle::CustomerPage, W, H, TPrinterOrientation::poPortrait, 1});
  return Pages;
}

// Whether a state opens again does not depend on the screen image, which would only make
// the table slow.
class TNoScreenSite : public THeadlessSite {
 public:
  void Resized(int, int) override {}
};

// None is accepted and then refused by the reader: either the control takes it, and the
// file opens to the same page, or the setters refuse it and the control stays as it was.
TEST(DocumentPage, EveryPageAndZoomTheEditorReachesSavesAndOpensOrIsRefused) {
  int Accepted = 0, Refused = 0;
  for (TPageSetup Page : ReachablePages())
    for (double Zoom : ReachableZooms()) {
      Page.Zoom = Zoom;
      SCOPED_TRACE("style " + std::to_string(int(Page.Style)) + " " + std::to_string(Page.Width) + " x " +
                   std::to_string(Page.Height) + " orientation " + std::to_string(int(Page.Orientation)) +
                   " zoom " + std::to_string(Zoom));
      TNoScreenSite Site, OpenedSite;
      TMyCAD C;
      C.SetSite(&Site);
      const docbytes::TBytes Before = docbytes::Save(C);
      if (!C.SetPageSetup(Page)) {
        ++Refused;
        EXPECT_EQ(docbytes::Save(C), Before);
        // The zoom setter alone refuses it as well, from the page at a zoom it can show.
        Page.Zoom = 0.01;
        ASSERT_TRUE(C.SetPageSetup(Page));
        C.SetZoom(Zoom);
        EXPECT_EQ(C.Zoom(), 0.01);
        continue;
      }
      ++Accepted;
      TMyCAD Opened;
      Opened.SetSite(&OpenedSite);
      ASSERT_NO_THROW(docbytes::Load(Opened, docbytes::Save(C)));
      EXPECT_EQ(Opened.Zoom(), Zoom);
      EXPECT_EQ(Opened.PageWidth(), C.PageWidth());
      EXPECT_EQ(Opened.PageHeight(), C.PageHeight());
      EXPECT_EQ(Opened.Width(), C.Width());
      EXPECT_EQ(Opened.Height(), C.Height());
    }
  EXPECT_GT(Accepted, 0);
  EXPECT_GT(Refused, 0);
}

// Zoom menu, Ctrl+wheel, Fit Selection and Page Setup: a page the control cannot show at
// the zoom asked for leaves the view where it was, and the editor says why.
TEST_F(EditorTest, AZoomOrPageTheControlCannotShowIsRefusedWithAMessage) {
  auto* View = Window.findChild<TMyCADView*>();
  ASSERT_NE(View, nullptr);
  View->ZoomAbout(8, QPoint(10, 10));
  ASSERT_EQ(C.Zoom(), 8);
  const auto ExpectRefused = [&](const char* Shown) {
    EXPECT_EQ(C.Zoom(), 8);
    EXPECT_EQ(C.PageStyle(), TPageStyle::A4);
    EXPECT_EQ(C.Width(), 6350);
    const QString Message = Window.statusBar()->currentMessage();
    EXPECT_TRUE(Message.contains(Shown)) << Message.toStdString();
    Window.statusBar()->clearMessage();
  };

  View->ZoomAbout(9, QPoint(10, 10));
  ExpectRefused("cannot be shown at 900%");

  QWheelEvent Wheel(QPointF(20, 20), View->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(View->viewport(), &Wheel);
  ExpectRefused("cannot be shown at 1000%");

  Click(40, 40);  // a small box: fitting it would zoom to 32
  C.SetShapeTool(TDrawTool::SpRectangle);
  Click(40, 40);
  Click(50, 50);
  C.SelectAll();
  ASSERT_EQ(C.SelectedCount(), 1);
  EXPECT_FALSE(View->ZoomToFitSelection());
  ExpectRefused("cannot be shown at 3200%");

  TPageSetupDialog Dialog(C);
  Dialog.findChildren<QComboBox*>().at(0)->setCurrentIndex(int(TPageStyle::A0));
  EXPECT_FALSE(Dialog.ApplyTo(C));
  EXPECT_EQ(Dialog.ChosenPage(), "A0");
  ExpectRefused("");
}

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
