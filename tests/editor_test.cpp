/*
 * Drives a whole editor window through its menus, palette, panel and simulated mouse, then checks
 * the drawing held by the control. Commands and choices are found by the text they show, so
 * renaming one in the editor means changing it here. The page tests work below the window: they
 * pair pages with zooms and require that a state is either refused unchanged or saved and opened
 * again alike. The others follow one action each from the widget to the shapes, the history or the
 * painted pixels.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "cad/Line.h"
#include "cad/MyCAD.h"
#include "cad/qt/MyCADView.h"
#include "cad/qt/MyCADWidget.h"
#include "cad/shapes/FlowShape.h"
#include "cad/shapes/Image.h"
#include "cad/shapes/LinkLine.h"
#include "cad/shapes/Text.h"
#include "editor/EditorWindow.h"
#include "editor/PageSetupDialog.h"
#include "editor/ImageDrop.h"
#include "editor/PropertyPanel.h"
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
  // Press and release at one place with no move between, which is how shapes set by separate
  // clicks are drawn.
  void Click(int X, int Y) {
    C.MouseDown(TMouseButton::mbLeft, {TShiftStateItem::ssLeft}, X, Y);
    C.MouseUp(TMouseButton::mbLeft, {}, X, Y);
  }
  // Goes by way of the midpoint, so the tool sees a move under way before the last one: from (100,
  // 100) to (300, 100) it passes (200, 100).
  void Drag(TPoint From, TPoint To) {
    C.MouseDown(TMouseButton::mbLeft, {TShiftStateItem::ssLeft}, From.X, From.Y);
    C.MouseMove({TShiftStateItem::ssLeft}, (From.X + To.X) / 2, (From.Y + To.Y) / 2);
    C.MouseMove({TShiftStateItem::ssLeft}, To.X, To.Y);
    C.MouseUp(TMouseButton::mbLeft, {}, To.X, To.Y);
  }
  // The text must match in full, with the "&" of the mnemonic, as in "&Grid".
  QAction* Command(const QString& Text) {
    for (QAction* A : Window.findChildren<QAction*>())
      if (A->text() == Text) return A;
    ADD_FAILURE() << "no command " << Text.toStdString();
    return nullptr;
  }
  // The panel's combo box that offers Choice; chosen as a person would, it applies at once.
  void Choose(const QString& Choice) {
    for (QComboBox* Box : Window.findChildren<TPropertyPanel*>().front()->findChildren<QComboBox*>()) {
      const int I = Box->findText(Choice);
      if (I < 0) continue;
      Box->setCurrentIndex(I);
      // Qt sends activated only when a person picks an entry, not when setCurrentIndex is called,
      // so it is sent by hand for the panel to apply the choice.
      emit Box->activated(I);
      return;
    }
    ADD_FAILURE() << "no choice " << Choice.toStdString();
  }
  // Choice only serves to find the box, as one of its entries. What comes back is the entry the
  // box shows now, or an empty string if no box offers Choice.
  QString Shown(const QString& Choice) {
    for (QComboBox* Box : Window.findChildren<TPropertyPanel*>().front()->findChildren<QComboBox*>())
      if (Box->findText(Choice) >= 0) return Box->currentText();
    return {};
  }
  // Repaints the whole control first, so the pixel shows the present state of the drawing. The
  // mask drops the alpha byte. The colour channels stay in the image's order, which does not
  // matter for the greys read here.
  TColor PixelAt(int X, int Y) {
    C.Paint(Rect(0, 0, C.Width(), C.Height()));
    return TColor(Window.DrawingWidget().ScreenImage().pixel(X, Y) & 0xFFFFFF);
  }
};

// The zooms the editor reaches lie in the range of the control's steps (its menu's levels,
// the wheel and the fits are clamped to it): every step from 1 to either end, and the
// menu's levels between them.
std::vector<double> ReachableZooms() {
  TMyCAD C;
  C.SetPageSetup({TPageStyle::CustomerPage, 1, 1, TPrinterOrientation::poPortrait, 1});
  std::vector<double> Zooms = {0.1, 0.25, 0.5, 0.75, 1.5, 2, 3, 4, 6, 8};
  // Steps are counted from zoom 1. Steps beyond either end give the end value again, and some may
  // equal a level listed above.
  for (int Steps = -30; Steps <= 30; ++Steps) Zooms.push_back(C.ZoomStepped(Steps));
  std::sort(Zooms.begin(), Zooms.end());
  // std::unique drops only equal neighbours, so the list has to be sorted first.
  Zooms.erase(std::unique(Zooms.begin(), Zooms.end()), Zooms.end());
  return Zooms;
}

// Every paper of Page Setup in both orientations, and custom pages at the corners of the
// sizes its fields take.
std::vector<TPageSetup> ReachablePages() {
  std::vector<TPageSetup> Pages;
  // The inner loop relies on the papers being numbered from 0 up to CustomerPage, which itself is
  // left out. Their width and height are passed as 0, since the style names the paper.
  for (auto O : {TPrinterOrientation::poPortrait, TPrinterOrientation::poLandscape})
    for (int S = 0; S < int(TPageStyle::CustomerPage); ++S) Pages.push_back({TPageStyle(S), 0, 0, O, 1});
  const uint32_t Min = TPageSetupDialog::kMinMillimetres, Max = TPageSetupDialog::kMaxMillimetres;
  // The four corners of the allowed range, and one page inside it.
  for (const auto& [W, H] : {std::pair{Min, Min}, {Max, Min}, {Min, Max}, {Max, Max}, {Max / 2, Max / 3}})
    Pages.push_back({TPageStyle::CustomerPage, W, H, TPrinterOrientation::poPortrait, 1});
  return Pages;
}

// Whether a state opens again does not depend on the screen image, which would only make
// the table slow.
class TNoScreenSite : public THeadlessSite {
 public:
  void Resized(int, int, const TRect&) override {}
  void HoldArea(const TRect&) override {}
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
      // The sites are declared before the controls that use them, so they are destroyed after
      // them.
      TNoScreenSite Site, OpenedSite;
      TMyCAD C;
      C.SetSite(&Site);
      // The saved bytes stand for the whole document state, so a refused page that changed even
      // one stored field would show.
      const docbytes::TBytes Before = docbytes::Save(C);
      if (!C.SetPageSetup(Page)) {
        ++Refused;
        EXPECT_EQ(docbytes::Save(C), Before);
        // The zoom setter alone refuses it as well, from the page at a zoom it can show.
        Page.Zoom = 0.01;
        ASSERT_TRUE(C.SetPageSetup(Page));
        // The setter returns nothing to check here, so the refusal shows in the zoom staying at
        // 0.01. The page's own zoom is set again at the top of the next pass, so changing it here
        // does no harm to the table.
        C.SetZoom(Zoom);
        EXPECT_EQ(C.Zoom(), 0.01);
        continue;
      }
      ++Accepted;
      TMyCAD Opened;
      Opened.SetSite(&OpenedSite);
      ASSERT_NO_THROW(docbytes::Load(Opened, docbytes::Save(C)));
      // The zoom is compared exactly: a value rounded on its way through the file would fail.
      EXPECT_EQ(Opened.Zoom(), Zoom);
      EXPECT_EQ(Opened.PageWidth(), C.PageWidth());
      EXPECT_EQ(Opened.PageHeight(), C.PageHeight());
      EXPECT_EQ(Opened.Width(), C.Width());
      EXPECT_EQ(Opened.Height(), C.Height());
    }
  // Both outcomes must occur, or one half of the checks above would never have run.
  EXPECT_GT(Accepted, 0);
  EXPECT_GT(Refused, 0);
}

// Zoom menu, Ctrl+wheel, Fit Selection and Page Setup: a page the control cannot show at
// the zoom asked for leaves the view where it was, and the editor says why. Within the
// menu's range that is an A3 page above 600%.
// The view keeps buffers of what shows, so every page the editor offers takes its largest
// zoom; only a side longer than a widget can be is refused.
TEST_F(EditorTest, AZoomOrPageTheControlCannotShowIsRefusedWithAMessage) {
  auto* View = Window.findChild<TMyCADView*>();
  ASSERT_NE(View, nullptr);
  C.SetPageStyle(TPageStyle::A0);
  // An A0 page still takes the menu's largest zoom of 32.
  View->ZoomAbout(32, QPoint(10, 10));
  ASSERT_EQ(C.Zoom(), 32);
  C.SetPageStyle(TPageStyle::CustomerPage);
  C.SetPageWidth(kMaxPageMillimetres);
  ASSERT_EQ(C.PageWidth(), kMaxPageMillimetres);
  const int Width = C.Width();

  // 48 lies above the menu's range, so it is given to the view directly. Zoom and width must both
  // stay, as a half-done change could keep one and alter the other.
  View->ZoomAbout(48, QPoint(10, 10));
  EXPECT_EQ(C.Zoom(), 32);
  EXPECT_EQ(C.Width(), Width);
  const QString Message = Window.statusBar()->currentMessage();
  // The message gives the zoom that was asked for, 48 x 100%, and not the one still in use.
  EXPECT_TRUE(Message.contains("cannot be shown at 4800%")) << Message.toStdString();
}

TEST_F(EditorTest, PaletteFollowsTheControlBackToSelecting) {
  Palette().ActionOf(TDrawTool::SpRectangle)->trigger();
  EXPECT_EQ(TDrawTool::SpRectangle, C.ShapeTool());
  EXPECT_TRUE(Palette().ActionOf(TDrawTool::SpRectangle)->isChecked());
  // Choosing a tool is no change to the drawing; only the shape made with it is.
  EXPECT_FALSE(Window.isWindowModified());

  // Two separate clicks set opposite corners. The second one finishes the rectangle, and the
  // control goes back to selecting by itself, so the palette has to follow without being clicked.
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
  // Only the tools named here are checked, so a new tool needs a row of its own.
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

// Each flowchart button draws its picture by a drag; the button stays shown while its tool
// is on, and the palette goes back to selecting afterwards.
TEST_F(EditorTest, EachFlowchartButtonDrawsItsPicture) {
  // Relies on the kinds being numbered from 0 with fkOffPage as the last. A kind added after it
  // would not be tried.
  for (int K = 0; K <= int(TFlowKind::fkOffPage); ++K) {
    const TFlowKind Kind = TFlowKind(K);
    QAction* A = Palette().FlowActionOf(Kind);
    SCOPED_TRACE(A->text().toStdString());
    EXPECT_FALSE(A->icon().isNull());
    EXPECT_TRUE(A->toolTip().startsWith("Flowchart: "));
    A->trigger();
    EXPECT_EQ(TDrawTool::SpFlow, C.ShapeTool());
    EXPECT_TRUE(A->isChecked());
    // Lays the pictures out in rows of five so that none overlaps another. Kind 7 falls in column
    // 2, row 1, and is dragged from (150, 110) to (200, 170).
    Drag(Point(30 + 60 * (K % 5), 30 + 80 * (K / 5)), Point(80 + 60 * (K % 5), 90 + 80 * (K / 5)));
    ASSERT_EQ(K + 1, C.ShapeCount());
    // A new shape goes to the end of the list, so the picture just drawn has index K.
    const auto* Flow = dynamic_cast<const TMyFlowShape*>(C.ShapeByIndex(K));
    ASSERT_NE(nullptr, Flow);
    EXPECT_EQ(Kind, Flow->Kind());
    EXPECT_GE(Flow->LinkPointCount(), 4) << "connection points on its sides";
    EXPECT_TRUE(Palette().ActionOf(TDrawTool::SpSelecting)->isChecked());
  }
  // The flowchart bar belongs to the window itself and is not nested in the palette.
  EXPECT_EQ(Palette().FlowchartBar()->parentWidget(), &Window);
}

TEST_F(EditorTest, SelectionChangesRecordTheShapesAndReachGroupMembers) {
  TMyRectangle* A = AddBox(C, 20, 20, 60, 60);
  TMyRectangle* B = AddBox(C, 100, 20, 140, 60);
  // With nothing selected the callback must not run, the result is false and no history entry
  // appears.
  EXPECT_FALSE(ChangeSelection(C, TReach::WithMembers, [](TMyShape&) { ADD_FAILURE() << "nothing selected"; }));
  EXPECT_TRUE(C.History().empty());

  C.SelectShape(A);
  C.SelectShape(B);
  TMyShape* G = C.GroupSelected();
  ASSERT_NE(nullptr, G);
  // Counted after grouping, so only entries made by the colour change can raise the number.
  const size_t Before = C.History().size();
  EXPECT_TRUE(ChangeSelection(C, TReach::WithMembers, [](TMyShape& S) { S.Pen().SetColor(clRed); }));
  EXPECT_EQ(clRed, A->Pen().Color());
  EXPECT_EQ(clRed, B->Pen().Color());
  ASSERT_GT(C.History().size(), Before);
  EXPECT_EQ("ACT_CHANGE", C.History().back().Action);
  // The newest entry holds a copy of the shape as it was, still black, while both boxes are
  // already red. Undo depends on the copy being taken before the callback runs.
  EXPECT_EQ(clBlack, C.History().back().Snapshot->Pen().Color()) << "recorded before the change";

  int Changed = 0;
  // The same selection seen without its members: the callback runs for the group and for neither
  // box inside it.
  ChangeSelection(C, TReach::Selected, [&](TMyShape&) { ++Changed; });
  EXPECT_EQ(1, Changed) << "the group alone";
}

TEST_F(EditorTest, ArrowChoicesPutTheHeadWhereTheyNameIt) {
  C.SetShapeTool(TDrawTool::SpLine);
  Drag({100, 100}, {300, 100});
  auto* Line = dynamic_cast<TMyLine*>(C.ShapeByIndex(0));
  ASSERT_NE(nullptr, Line);
  // The panel acts on the selection, so the choices below work only because a newly drawn line
  // stays selected.
  ASSERT_EQ((TArrMyShape{Line}), C.Selected());
  // ALeft draws the head on the last point, ARight on the first.
  Choose("At the start");
  EXPECT_EQ(TArrowStyle::ARight, Line->ArrowStyle());
  Choose("At the end");
  EXPECT_EQ(TArrowStyle::ALeft, Line->ArrowStyle());
  // The style is set on the shape itself, behind the panel's back, so the panel has to read it
  // again on Refresh.
  Line->SetArrowStyle(TArrowStyle::ARight);
  Window.findChildren<TPropertyPanel*>().front()->Refresh();
  // "At the end" only picks out the arrow box; the entry it shows must be the other one.
  EXPECT_EQ("At the start", Shown("At the end"));
}

TEST_F(EditorTest, AChosenGradientShowsAndRunsAsItsNameSays) {
  // Grid lines could fall on the sampled pixels and upset the comparison.
  C.GridOperation().SetGridShow(false);
  C.SetShapeTool(TDrawTool::SpRectangle);
  Drag({100, 100}, {300, 300});
  TMyShape* Box = C.ShapeByIndex(0);
  ASSERT_EQ(TBrushStyle::bsSolid, Box->Brush().Style());
  // In a grey the three channels are equal, so the lowest byte gives its brightness.
  const auto Grey = [](TColor C) { return int(C & 0xFF); };
  Choose("Linear, top to bottom");
  EXPECT_EQ(TBrushStyle::bsClear, Box->Brush().Style()) << "a solid brush would cover it";
  // The samples lie 10 pixels inside a box 200 pixels high. An even run from white to black loses
  // about 255 x 180 / 200 = 230 between them, so 180 leaves room for rounding. The check across
  // the box shows that the colour does not change in the other direction.
  EXPECT_GT(Grey(PixelAt(200, 110)) - Grey(PixelAt(200, 290)), 180) << "white at the top, black at the bottom";
  EXPECT_NEAR(Grey(PixelAt(110, 200)), Grey(PixelAt(290, 200)), 2);
  Choose("Linear, left to right");
  EXPECT_GT(Grey(PixelAt(110, 200)) - Grey(PixelAt(290, 200)), 180);
  EXPECT_NEAR(Grey(PixelAt(200, 110)), Grey(PixelAt(200, 290)), 2);
}

TEST_F(EditorTest, TheFontDialogStartsFromTheShapesOwnStyle) {
  C.SelectShape(AddBox<TMyText>(C, 100, 100, 300, 160));
  Window.findChildren<TPropertyPanel*>().front()->Refresh();
  QFont Offered;
  QTimer Watch;
  // The click below does not return while the dialog is open, so the dialog has to be read and
  // closed from its own event loop. The timer does that: it looks for a visible font dialog, keeps
  // the font it offers and rejects it, which leaves the shape alone.
  QObject::connect(&Watch, &QTimer::timeout, [&] {
    for (QWidget* W : QApplication::topLevelWidgets())
      if (auto* Dialog = qobject_cast<QFontDialog*>(W); Dialog && Dialog->isVisible()) {
        Offered = Dialog->currentFont();
        Dialog->reject();
      }
  });
  // Has to start before the click, since nothing after the click runs until the dialog is closed.
  Watch.start(10);
  // The font button is known by its text, which ends in " pt".
  for (QPushButton* B : Window.findChildren<QPushButton*>())
    if (B->text().endsWith(" pt")) B->click();
  EXPECT_EQ("DejaVu Sans", Offered.family());
  EXPECT_FALSE(Offered.italic()) << Offered.styleName().toStdString();
  EXPECT_FALSE(Offered.bold());
}

TEST_F(EditorTest, TheViewMenuShowsTheOpenedDrawingsSettings) {
  QTemporaryDir Dir;
  const QString File = Dir.filePath("grid.mycad");
  ASSERT_TRUE(C.GridOperation().GridShow());
  ASSERT_TRUE(Window.SaveTo(File));
  // Grid and unit are both changed after saving, so the menu's checks are wrong for the file until
  // opening it sets them again. A menu that only followed its own clicks would fail below.
  Command("&Grid")->trigger();
  Command("Inches")->trigger();
  ASSERT_FALSE(C.GridOperation().GridShow());
  ASSERT_TRUE(Window.OpenFile(File));
  EXPECT_TRUE(C.GridOperation().GridShow());
  EXPECT_TRUE(Command("&Grid")->isChecked()) << "the grid shows";
  EXPECT_EQ(TUnits(1), C.TheUNIT());
  EXPECT_TRUE(Command("Millimetres")->isChecked());
  EXPECT_FALSE(Command("Inches")->isChecked());
}

TEST_F(EditorTest, EveryZoomKeepsToTheMenusRange) {
  C.SetShapeTool(TDrawTool::SpRectangle);
  // A box of 4 by 4 pixels would need a far larger zoom than 32 to fill the view, so the fit has
  // to be held to the limit.
  Drag({100, 100}, {104, 104});
  ASSERT_EQ(1, C.SelectedCount());
  Command("Fit &Selection")->trigger();
  EXPECT_EQ(32, C.Zoom()) << "a small shape fits at the largest zoom the menu has";
  EXPECT_EQ(32, C.ZoomStepped(1)) << "nor does the wheel go further";
  Command("Zoom &In")->trigger();
  EXPECT_EQ(32, C.Zoom());
  // As a drawing saved elsewhere may open: a page small enough to show at 4000%.
  ASSERT_TRUE(C.SetPageSetup({TPageStyle::CustomerPage, 100, 100, TPrinterOrientation::poPortrait, 40}));
  // The zoom is now 40, above the largest step. Holding it to the range would bring it down to 32,
  // so zooming in has to leave it alone.
  Command("Zoom &In")->trigger();
  EXPECT_EQ(40, C.Zoom()) << "zooming in never zooms out";
  EXPECT_EQ(40, C.ZoomStepped(1));
  // From above the range, zooming out first lands on the largest step, 32, and only then goes on
  // to 24.
  Command("Zoom &Out")->trigger();
  EXPECT_EQ(32, C.Zoom());
  Command("Zoom &Out")->trigger();
  EXPECT_EQ(24, C.Zoom());
}

TEST_F(EditorTest, ConnectorsAttachToPointsMadeWithTheConnectionPointTool) {
  Palette().ActionOf(TDrawTool::SpLinkPoint)->trigger();
  Click(300, 300);
  ASSERT_EQ(1, C.ShapeCount());
  Palette().ActionOf(TDrawTool::SpLinkLine)->trigger();
  // The drag ends one pixel off the connection point on both axes, so the connector has to catch
  // the point and not just meet it.
  Drag({100, 100}, {301, 299});
  ASSERT_EQ(2, C.ShapeCount());
  auto* L = dynamic_cast<TMyLinkLine*>(C.ShapeByIndex(1));
  ASSERT_NE(nullptr, L);
  // The end is attached by the index of the shape in the list: 0 is the connection point made
  // first. The line's last point moves from (301, 299) onto it.
  EXPECT_EQ(0, L->EndShape());
  EXPECT_EQ((TMyPoint{300, 300}), L->GetPoint(L->PointCount() - 1));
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
  // Closing writes out the buffered bytes, so the file has its content when it is read below.
  F.close();

  // Neither a file whose content belies its name nor a missing one may leave a shape behind.
  EXPECT_FALSE(AddImageShape(C, Junk, Point(10, 10)));
  EXPECT_FALSE(AddImageShape(C, Dir.filePath("missing.png"), Point(10, 10)));
  EXPECT_EQ(0, C.ShapeCount());

  ASSERT_TRUE(AddImageShape(C, Png, Point(50, 40)));
  ASSERT_EQ(1, C.ShapeCount());
  auto* Image = dynamic_cast<TMyImage*>(C.ShapeByIndex(0));
  ASSERT_NE(nullptr, Image);
  // The drop position becomes the first corner and the picture keeps its size in pixels: 30 by 20
  // from (50, 40) puts the opposite corner at (80, 60).
  EXPECT_EQ((TMyPoint{50, 40}), Image->GetPoint(0));
  EXPECT_EQ((TMyPoint{80, 60}), Image->GetPoint(2));
  EXPECT_EQ(30, Image->Bitmap().Width());
  EXPECT_EQ((TArrMyShape{Image}), C.Selected());
  // The drop is recorded as an added shape, like one drawn with a tool.
  EXPECT_EQ("ACT_ADD", C.History().back().Action);
}

}  // namespace
