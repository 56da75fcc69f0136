/*
 * Pins the behaviour of the drawing control without a window: defaults, checked setters, layers,
 * selection, grouping, deletion, bounds, labels and the link to its host. Each test makes its own
 * control, adds plain test shapes and reads the result through public calls, event callbacks or
 * the headless site, which records messages, cursor and repaint requests. Shapes refer to one
 * another by index, as parents, children and connector ends, so the deletion tests follow how
 * those indexes are renumbered. A new shape goes to the current layer, so the order of AddLayer,
 * SetCurLayer and AddTestShape decides where it lands.
 */
#include "cad/MyCAD.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "test_shapes.h"

namespace {

// The cast is unchecked, so this may be used only while the control's site is a THeadlessSite.
THeadlessSite& SiteOf(TMyCAD& CAD) { return static_cast<THeadlessSite&>(CAD.Site()); }

// A changed default should fail here first. Other tests lean on several of these values without
// setting them, such as the one existing layer with id 0 and the grid width of 20.
TEST(ControlCore, NewControlMatchesTheConstructionDefaults) {
  TMyCAD CAD;
  ASSERT_EQ(1, CAD.LayerCount());
  EXPECT_EQ((LayerRec{"Layer0", 0, true}), CAD.Layers()[0]);
  EXPECT_EQ(0, CAD.CurLayer());
  EXPECT_EQ(1, CAD.NextLayerId());
  EXPECT_EQ(0u, CAD.NextShapeId());
  EXPECT_EQ(0, CAD.ShapeCount());
  EXPECT_EQ(0, CAD.SelectedCount());
  EXPECT_TRUE(CAD.History().empty());

  EXPECT_EQ(10, CAD.UndoRedoSize());
  EXPECT_EQ("XP.h", CAD.Version());
  EXPECT_EQ(TDrawTool::SpSelecting, CAD.ShapeTool());
  EXPECT_EQ(TCADAction::caSelecting, CAD.Action());
  EXPECT_EQ(crCross, CAD.Cursor());
  // The site already has the cursor before anything was done, so construction passes it on.
  EXPECT_EQ(crCross, SiteOf(CAD).Cursor);
  EXPECT_EQ(0, CAD.Width());
  EXPECT_EQ(0, CAD.Height());

  EXPECT_EQ(10, CAD.ArrowAngle());
  EXPECT_EQ(30, CAD.ArrowLength());
  EXPECT_EQ(0, CAD.ArrowOffset());
  EXPECT_EQ(TArrowStyle::ANone, CAD.ArrowStyle());
  EXPECT_EQ(TLinkLineDrawStyle::lldsHV, CAD.LinkLineDrawStyle());
  EXPECT_TRUE(CAD.ResizeEnable());
  EXPECT_EQ(clWhite, CAD.ColorOfBackGround());
  EXPECT_TRUE(CAD.BkBitmap().Empty());
  EXPECT_EQ(TBkBitmapMode::Center, CAD.BkBitmapMode());
  EXPECT_EQ(clGray, CAD.ColorOfHot());
  EXPECT_TRUE(CAD.HotShow());
  EXPECT_EQ(4, CAD.HotSize());
  EXPECT_TRUE(CAD.ShowHotLink());
  EXPECT_TRUE(CAD.CrossLine());
  EXPECT_TRUE(CAD.LinklineAroundShape());

  const TGridObject& Grid = CAD.GridOperation();
  EXPECT_EQ(20, Grid.GridWidth());
  EXPECT_EQ(20, Grid.GridHeight());
  EXPECT_EQ(clSilver, Grid.GridColor());
  EXPECT_EQ(1, Grid.GridPenSize());
  EXPECT_EQ(TGridType::gLine, Grid.GridType());
  EXPECT_TRUE(Grid.GridShow());

  EXPECT_EQ(TPageStyle::A4, CAD.PageStyle());
  EXPECT_EQ(210u, CAD.PageWidth());
  EXPECT_EQ(297u, CAD.PageHeight());
  EXPECT_EQ(TPrinterOrientation::poPortrait, CAD.PageOrientation());
  EXPECT_EQ(1.0, CAD.Zoom());
  EXPECT_EQ(1.0, CAD.Ratio());
  EXPECT_EQ(TUnits::mm, CAD.TheUNIT());
  EXPECT_EQ(TXYMode::Mode0, CAD.XYMode());

  EXPECT_TRUE(CAD.Snap());
  EXPECT_FALSE(CAD.SnapShape());
  EXPECT_EQ(4, CAD.SnapPixels());
  EXPECT_EQ(TDragMode::dgBoth, CAD.DragMode());
  EXPECT_TRUE(CAD.DragTrace());
  EXPECT_FALSE(CAD.LockBound());
  EXPECT_TRUE(CAD.MouseEffect());
  EXPECT_TRUE(CAD.RotateEnable());
  EXPECT_EQ(0, CAD.RotateConstraintDegree());
  EXPECT_TRUE(CAD.ReturnToSelecting());
  EXPECT_TRUE(CAD.OperateAllLayer());
  EXPECT_EQ(nullptr, CAD.LabelXY());
  EXPECT_EQ(nullptr, CAD.LabelValue());

  EXPECT_TRUE(CAD.PageHead().empty());
  EXPECT_TRUE(CAD.PageFoot().empty());
  EXPECT_EQ(TAlignment::taCenter, CAD.PageHeadAlignment());
  EXPECT_EQ(TAlignment::taRightJustify, CAD.PageFootAlignment());
  EXPECT_EQ(15, CAD.PageHeadToTop());
  EXPECT_EQ(15, CAD.PageFootToBottom());
  EXPECT_TRUE(CAD.PrintABorder());
  for (uint8_t V : {CAD.PrintABordertoTop(), CAD.PrintABordertoBottom(), CAD.PrintABordertoLeft(),
                    CAD.PrintABordertoRight()})
    EXPECT_EQ(20, V);
  EXPECT_FALSE(CAD.PrintBackground());
  EXPECT_EQ(0, CAD.UserData().Count());
  EXPECT_EQ(0, CAD.Tag());
  EXPECT_FALSE(CAD.Modified());
}

// A refused value leaves the old one in place and raises nothing. The limits are probed from both
// sides: 80 is taken as arrow length and 81 ignored, 359 is taken as angle and 360 ignored.
TEST(ControlCore, RangeCheckedSettersIgnoreValuesOutsideTheirRange) {
  TMyCAD CAD;
  for (uint8_t V : {9, 81}) CAD.SetArrowLength(V);
  EXPECT_EQ(30, CAD.ArrowLength());
  CAD.SetArrowLength(80);
  EXPECT_EQ(80, CAD.ArrowLength());
  for (int V : {-1, 360}) CAD.SetArrowAngle(V);
  EXPECT_EQ(10, CAD.ArrowAngle());
  CAD.SetArrowAngle(359);
  EXPECT_EQ(359, CAD.ArrowAngle());
  CAD.SetRotateConstraintDegree(-1);
  EXPECT_EQ(0, CAD.RotateConstraintDegree());

  // With height 30 and width 20 the smaller one sets the limit, and snap pixels must stay below
  // it: 20 is refused, 19 accepted.
  CAD.GridOperation().SetGridHeight(30);
  CAD.SetSnapPixels(20);
  EXPECT_EQ(4, CAD.SnapPixels()) << "equal to GridWidth";
  CAD.SetSnapPixels(19);
  EXPECT_EQ(19, CAD.SnapPixels());

  // NaN compares false with everything, so a check for zero or less would let it through; it has
  // to be refused as well.
  for (double Z : {0.0, -1.0, std::nan("")}) CAD.SetZoom(Z);
  EXPECT_EQ(1.0, CAD.Zoom());
}

TEST(ControlCore, ObjectPropertiesAreCopiedIntoTheControlsOwnObjects) {
  TMyCAD CAD;
  TBitmap Picture;
  Picture.SetPixelFormat(TPixelFormat::pf8bit);
  Picture.SetSize(4, 3);
  // The conversion to 24 bit happens in the bitmap passed in, so a caller sees its own picture
  // change format.
  CAD.SetBkBitmap(&Picture);
  EXPECT_EQ(TPixelFormat::pf24bit, Picture.PixelFormat()) << "the caller's bitmap is converted";
  EXPECT_EQ(4, CAD.BkBitmap().Width());
  // Null clears the background picture.
  CAD.SetBkBitmap(nullptr);
  EXPECT_TRUE(CAD.BkBitmap().Empty());

  TGridObject Grid;
  Grid.SetGridWidth(7);
  Grid.SetGridType(TGridType::gPixel);
  CAD.SetGridOperation(Grid);
  EXPECT_EQ(7, CAD.GridOperation().GridWidth());
  EXPECT_EQ(TGridType::gPixel, CAD.GridOperation().GridType());

  TUserData Data;
  Data.AddItem("a", "b");
  CAD.SetUserData(Data);
  EXPECT_EQ(Data.Items(), CAD.UserData().Items());

  // HandleColor is a global that SetColorOfHot writes, so it is saved here and put back for the
  // tests that run later. EXPECT does not leave the test on failure, so the restore is still
  // reached.
  const TColor OldHandle = HandleColor;
  CAD.SetColorOfHot(clRed);
  EXPECT_EQ(clRed, HandleColor);
  HandleColor = OldHandle;
}

TEST(ControlCore, ShapeToolSelectsTheActionState) {
  struct Case {
    TDrawTool Tool;
    TCADAction Action;
  } Cases[] = {
      {TDrawTool::SpRectangle, TCADAction::caCreating},
      {TDrawTool::SpLinkLine, TCADAction::caCreating},
      {TDrawTool::SpRotateSelecting, TCADAction::caRotateSelecting},
      {TDrawTool::SpClose, TCADAction::caNone},
      {TDrawTool::SpPolylinePolygonPointRemoving, TCADAction::caRemovingPoint},
      {TDrawTool::SpPolylinePolygonPointAdding, TCADAction::caAddingPoint},
      {TDrawTool::SpDragWhole, TCADAction::caDraggingWhole},
      {TDrawTool::SpSelecting, TCADAction::caSelecting},
  };
  TMyCAD CAD;
  // One control runs through the whole table, so each tool is chosen from the state the one before
  // it left.
  for (const Case& C : Cases) {
    CAD.SetShapeTool(C.Tool);
    EXPECT_EQ(C.Tool, CAD.ShapeTool());
    EXPECT_EQ(C.Action, CAD.Action()) << int(C.Tool);
  }
}

TEST(ControlCore, LayersAreNumberedAndTheLastCreatedIsCurrent) {
  TMyCAD CAD;
  std::vector<std::string> Events;
  CAD.OnNewLayer = [&](int Id, const std::string& Name, bool Visible) {
    Events.push_back(std::to_string(Id) + Name + (Visible ? "+" : "-"));
  };
  // A hidden layer becomes current like any other.
  EXPECT_EQ(1, CAD.AddLayer("Top", false));
  // A taken name gives -1, fires no event and uses up no number: the next layer still gets id 2.
  EXPECT_EQ(-1, CAD.AddLayer("Top", true));
  EXPECT_EQ(1, CAD.CurLayer());
  EXPECT_EQ(2, CAD.AddLayer("top", true)) << "names are case-sensitive";
  EXPECT_EQ((std::vector<std::string>{"1Top-", "2top+"}), Events);
  EXPECT_FALSE(CAD.IsLayerVisible(1));
  EXPECT_TRUE(CAD.IsLayerVisible(2));
  // An unknown id reads as not visible, so this answer alone does not tell a hidden layer from a
  // missing one.
  EXPECT_FALSE(CAD.IsLayerVisible(7));
  EXPECT_EQ(2, CAD.LayerIndex(2));
  EXPECT_EQ(-1, CAD.LayerIndex(7));
}

// Goes from two layers down to none and back, checking the current layer and the events on the
// way.
TEST(ControlCore, DeletingLayersMovesTheCurrentLayerAndEndsWithNone) {
  TMyCAD CAD;
  CAD.AddLayer("One", true);
  TTestShape* S = AddTestShape(CAD);
  ASSERT_EQ(1, S->LayerId());
  std::vector<int> Deleted;
  CAD.OnDeleteLayer = [&](int Id, const std::string&, bool) { Deleted.push_back(Id); };

  EXPECT_TRUE(CAD.DeleteLayer(1));
  EXPECT_EQ(0, CAD.ShapeCount()) << "the layer's shapes go with it";
  EXPECT_EQ(0, CAD.CurLayer());
  // A second deletion of the same id fails and must not fire the event again, as the list below
  // shows.
  EXPECT_FALSE(CAD.DeleteLayer(1));
  EXPECT_TRUE(CAD.DeleteLayer(0));
  EXPECT_EQ(-1, CAD.CurLayer());
  EXPECT_EQ((std::vector<int>{1, 0}), Deleted);

  // Typed as a pointer to the base class, because AddShape takes the caller's pointer by reference
  // and empties it only when it accepts the shape.
  auto Orphan = std::unique_ptr<TMyShape>(std::make_unique<TTestShape>(&CAD));
  EXPECT_FALSE(CAD.AddShape(Orphan));
  EXPECT_NE(nullptr, Orphan) << "a refused shape stays with the caller";
  // With no layer left, adding a shape sends the host a message and a request to terminate, which
  // the headless site just records.
  EXPECT_EQ((std::vector<std::string>{"Error!There is no Layer!"}), SiteOf(CAD).Messages);
  EXPECT_TRUE(SiteOf(CAD).TerminateRequested);

  CAD.AddLayer("Again", true);
  // Unlike deleting layers one by one, this also resets the next id to 0.
  EXPECT_TRUE(CAD.DeleteAllLayers());
  EXPECT_EQ(0, CAD.NextLayerId()) << "numbering starts over";
}

TEST(ControlCore, LayersAreRenamedShownAndChosenById) {
  TMyCAD CAD;
  CAD.AddLayer("Top", true);
  EXPECT_TRUE(CAD.SetCurLayer(0));
  EXPECT_EQ(0, CAD.CurLayer());
  EXPECT_FALSE(CAD.SetCurLayer(7));
  EXPECT_EQ(0, CAD.CurLayer()) << "an unknown id leaves the current layer";

  // The name check leaves out the layer being renamed, which is why layer 1 may be given the name
  // it already has.
  EXPECT_FALSE(CAD.RenameLayer(0, "Top")) << "another layer has the name";
  EXPECT_TRUE(CAD.RenameLayer(1, "Top")) << "a layer may keep its own name";
  EXPECT_TRUE(CAD.RenameLayer(0, "Back"));
  EXPECT_FALSE(CAD.RenameLayer(7, "Any"));
  EXPECT_EQ((LayerRec{"Back", 0, true}), CAD.Layers()[0]);
  EXPECT_EQ(-1, CAD.AddLayer("Back", true)) << "the new name is taken";

  TTestShape* S = AddTestShape(CAD);
  ASSERT_EQ(0, S->LayerId());
  EXPECT_TRUE(CAD.SetLayerVisible(0, false));
  EXPECT_FALSE(CAD.IsLayerVisible(0));
  EXPECT_FALSE(CAD.SetLayerVisible(7, false));
  // Hiding layer 0 must not touch its neighbour.
  EXPECT_TRUE(CAD.IsLayerVisible(1));
}

TEST(ControlCore, HidingALayerTakesItsShapesOutOfTheSelection) {
  TMyCAD CAD;
  CAD.AddLayer("Top", true);
  // AddLayer made the new layer current, so the choice has to be moved back to put the first shape
  // on layer 0.
  ASSERT_TRUE(CAD.SetCurLayer(0));
  TTestShape* Below = AddTestShape(CAD);
  ASSERT_TRUE(CAD.SetCurLayer(1));
  TTestShape* Above = AddTestShape(CAD);
  CAD.SelectShape(Below);
  CAD.SelectShape(Above);
  int Reports = 0;
  // Set after the two selections, so the count covers just the hiding and showing.
  CAD.OnSelectionChanged = [&](TMyCAD*) { ++Reports; };

  ASSERT_TRUE(CAD.SetLayerVisible(0, false));
  EXPECT_EQ((TArrMyShape{Above}), CAD.Selected());
  EXPECT_EQ(1, Reports);
  ASSERT_TRUE(CAD.SetLayerVisible(0, true));
  EXPECT_EQ((TArrMyShape{Above}), CAD.Selected()) << "showing it again selects nothing";
}

TEST(ControlCore, SelectionChangesAreReportedOncePerShape) {
  TMyCAD CAD;
  TTestShape* A = AddTestShape(CAD);
  TTestShape* B = AddTestShape(CAD);
  std::vector<int> Counts;
  // Reads the count inside the callback, which shows that the selection is already updated when
  // the event fires.
  CAD.OnSelectionChanged = [&](TMyCAD* Sender) { Counts.push_back(Sender->SelectedCount()); };
  CAD.SelectShape(A);
  CAD.SelectShape(A);
  CAD.SelectShape(B);
  CAD.UnselectShape(A);
  CAD.UnselectShape(A);
  CAD.ClearSelection();
  CAD.ClearSelection();
  // Seven calls give four reports: the repeated select, the repeated unselect and the second clear
  // change nothing.
  EXPECT_EQ((std::vector<int>{1, 2, 1, 0}), Counts) << "no event when nothing changed";
}

TEST(ControlCore, ALayerWhoseLastShapeIsLockedStays) {
  TMyCAD CAD;
  TTestShape* Free = AddTestShape(CAD);
  TTestShape* Locked = AddTestShape(CAD);
  Locked->SetLocked(true);
  // Saved beforehand, because the shape is destroyed by the call below.
  const uint32_t FreeId = Free->ShapeId();
  // The deletion is not all or nothing: it returns false and keeps the layer, yet the unlocked
  // shape is gone.
  EXPECT_FALSE(CAD.DeleteLayer(0));
  EXPECT_EQ(1, CAD.LayerCount());
  EXPECT_EQ(1, CAD.ShapeCount());
  EXPECT_EQ(-1, CAD.IndexOfShapeId(FreeId));
  EXPECT_EQ(0, Locked->Index());
}

TEST(ControlCore, LayerShapesListsTopLevelShapesOfOneLayer) {
  TMyCAD CAD;
  TTestShape* A = AddTestShape(CAD);
  TTestShape* G = AddTestShape(CAD);
  MakeGroup(*G, {A});
  CAD.AddLayer("Other", true);
  AddTestShape(CAD);
  // Starts with an entry in the list to show that the result replaces it rather than being
  // appended.
  TArrMyShape Shapes{A};
  CAD.LayerShapes(0, Shapes);
  EXPECT_EQ((TArrMyShape{G}), Shapes);
}

TEST(ControlCore, ShapeListLookups) {
  TMyCAD CAD;
  TTestShape* A = AddTestShape(CAD);
  TTestShape* B = AddTestShape(CAD);
  TTestShape* C = AddTestShape(CAD);
  EXPECT_EQ(3u, CAD.NextShapeId());
  EXPECT_EQ(2, C->Index());
  EXPECT_EQ(B, CAD.ShapeByIndex(1));
  EXPECT_EQ(nullptr, CAD.ShapeByIndex(-1));
  EXPECT_EQ(nullptr, CAD.ShapeByIndex(3));
  // Gives two shapes the same id on purpose, to settle which one a lookup finds.
  C->SetShapeId(A->ShapeId());
  EXPECT_EQ(2, CAD.IndexOfShapeId(A->ShapeId())) << "the last match";
  EXPECT_EQ(-1, CAD.IndexOfShapeId(77));

  // Builds a chain in which A is in B and B is in C, so the walk to the root takes two steps.
  MakeGroup(*C, {B});
  MakeGroup(*B, {A});
  EXPECT_EQ(C, CAD.RootShape(A));
  EXPECT_EQ(C, CAD.RootShape(C));
  A->SetParentIndex(0);  // a loop ends the walk instead of hanging
  EXPECT_NE(nullptr, CAD.RootShape(A));
}

TEST(ControlCore, SelectionHoldsRootsOnce) {
  TMyCAD CAD;
  TTestShape* Member = AddTestShape(CAD);
  TTestShape* Group = AddTestShape(CAD);
  TTestShape* Other = AddTestShape(CAD);
  MakeGroup(*Group, {Member});

  // Selecting a member selects its group, so choosing the group itself next adds nothing.
  CAD.SelectShape(Member);
  CAD.SelectShape(Group);
  CAD.SelectShape(Other);
  EXPECT_EQ((TArrMyShape{Group, Other}), CAD.Selected());
  EXPECT_EQ(1, CAD.IndexOfSelected(Other));
  EXPECT_EQ(-1, CAD.IndexOfSelected(Member));

  // Unselecting does not climb to the group the way selecting does: the member is not in the list,
  // so both entries stay.
  CAD.UnselectShape(Member);
  EXPECT_EQ(2, CAD.SelectedCount());
  CAD.UnselectShape(Group);
  EXPECT_EQ((TArrMyShape{Other}), CAD.Selected());

  CAD.SetOperateAllLayer(true);
  EXPECT_EQ(1, CAD.SelectedCount()) << "the current value keeps the selection";
  // Changing the value clears the selection, while setting the same one above does not.
  CAD.SetOperateAllLayer(false);
  EXPECT_EQ(0, CAD.SelectedCount());
}

// Shapes 0..5: a, b (locked), group g = {a, b}, connector c from g to d, d, e.
struct GroupDrawing {
  // Must stay the first member: members are initialised in declaration order, so the drawing
  // exists before shapes are added to it, and the order below fixes indexes 0 to 5.
  TMyCAD CAD;
  TTestShape* A = AddTestShape(CAD);
  TTestShape* B = AddTestShape(CAD);
  TTestShape* G = AddTestShape(CAD);
  TTestConnector* C = AddTestShape<TTestConnector>(CAD);
  TTestShape* D = AddTestShape(CAD);
  TTestShape* E = AddTestShape(CAD);

  GroupDrawing() {
    MakeGroup(*G, {A, B});
    // E is a second group with D inside, so the connector ends on a member of another group.
    MakeGroup(*E, {D});
    B->SetLocked(true);
    Connect(*C, G, D);
  }
};

// Removes indexes 0 and 2, so the survivors B, C, D and E become 0 to 3 and every stored index has
// to follow.
TEST(ControlCore, DeletingAGroupKeepsLockedMembersAndRenumbersTheRest) {
  GroupDrawing F;
  std::vector<TMyShape*> Announced;
  F.CAD.OnShapeDeleted = [&](TMyShape* S) { Announced.push_back(S); };
  F.CAD.SelectShape(F.G);

  ASSERT_TRUE(F.CAD.DeleteShape(F.G->ShapeId(), true));
  EXPECT_EQ((std::vector<TMyShape*>{F.G}), Announced) << "announced once, for the group only";
  ASSERT_EQ(4, F.CAD.ShapeCount());
  EXPECT_EQ((TArrMyShape{F.B, F.C, F.D, F.E}),
            (TArrMyShape{F.CAD.ShapeByIndex(0), F.CAD.ShapeByIndex(1), F.CAD.ShapeByIndex(2), F.CAD.ShapeByIndex(3)}));
  for (int I = 0; I < 4; ++I) EXPECT_EQ(I, F.CAD.ShapeByIndex(I)->Index());
  EXPECT_EQ(-1, F.B->ParentIndex()) << "the locked member is left on its own, not in another group";
  // E moved from index 5 to 3 and D from 4 to 2, so parent and child entries must change together.
  EXPECT_EQ(3, F.D->ParentIndex());
  EXPECT_EQ((TMyShapeNo{2}), F.E->Children());
  EXPECT_EQ((TMyShapeNo{1}), F.D->LinkedLines());
  int StartShape, StartLink, EndShape, EndLink;
  // The start was the deleted group, so shape and link both become -1. The end follows D from 4 to
  // 2 and keeps its link.
  F.C->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  EXPECT_EQ(-1, StartShape) << "the connector stays, unattached at the deleted end";
  EXPECT_EQ(-1, StartLink);
  EXPECT_EQ(2, EndShape);
  EXPECT_EQ(0, EndLink);
  EXPECT_EQ(0, F.CAD.SelectedCount());
  // The locked member is recorded along with the others, although it stays in the drawing.
  ASSERT_EQ(3u, F.CAD.History().size()) << "the group and both members, recorded before deleting";
  EXPECT_EQ("ACT_DELETE", F.CAD.History()[0].Action);
}

// The connector had index 3, so D moves from 4 to 3 and E from 5 to 4, and both shapes drop it
// from their lists.
TEST(ControlCore, DeletingAConnectorDetachesItFromItsShapes) {
  GroupDrawing F;
  ASSERT_TRUE(F.CAD.DeleteShape(F.C->ShapeId(), false));
  EXPECT_TRUE(F.G->LinkedLines().empty());
  EXPECT_TRUE(F.D->LinkedLines().empty());
  EXPECT_EQ(3, F.D->Index());
  EXPECT_EQ(4, F.D->ParentIndex());
  EXPECT_EQ((TMyShapeNo{3}), F.E->Children());
  EXPECT_TRUE(F.CAD.History().empty()) << "no record was asked for";
}

TEST(ControlCore, LockedShapesAndUnknownIdsAreNotDeleted) {
  GroupDrawing F;
  // A lock refuses a direct deletion, and a refused call leaves no history record either.
  EXPECT_FALSE(F.CAD.DeleteShape(F.B->ShapeId(), true));
  EXPECT_FALSE(F.CAD.DeleteShape(1000, true));
  EXPECT_EQ(6, F.CAD.ShapeCount());
  EXPECT_TRUE(F.CAD.History().empty());
}

TEST(ControlCore, GroupOperationsVisitMembersAndSkipLockedShapes) {
  TMyCAD CAD;
  TTestShape* M = AddTestShape(CAD);
  TTestShape* G = AddTestShape(CAD);
  M->SetBox(0, 0, 10, 10);
  G->SetBox(0, 0, 20, 20);
  MakeGroup(*G, {M});
  G->SetLocked(true);
  M->SetLocked(false);

  // The lock is tested shape by shape and not inherited from the group.
  CAD.MoveShape(G, 5, 0);
  EXPECT_EQ(TMyPoint(5, 0), M->GetPoint(0)) << "an unlocked member of a locked group moves";
  EXPECT_EQ(TMyPoint(0, 0), G->GetPoint(0));

  // The angle is in radians: half a turn about the origin takes (5, 0) to (-5, 0), while the
  // locked group keeps angle 0.
  CAD.RotateShape(G, TMyPoint{0, 0}, double(MyPi));
  EXPECT_NEAR(-5, M->GetPoint(0).X, 1e-4);
  EXPECT_EQ(0.0f, G->Angle());

  CAD.LockShape(G, false);
  EXPECT_FALSE(G->Locked());
  // Locking goes down to the members, and unlocking above worked on a group that was locked.
  CAD.LockShape(G, true);
  EXPECT_TRUE(M->Locked());
}

TEST(ControlCore, FlippingAGroupRecordsOnceAndMirrorsAboutTheGroupCentre) {
  TMyCAD CAD;
  TTestShape* M = AddTestShape(CAD);
  TTestShape* G = AddTestShape(CAD);
  M->SetBox(0, 0, 10, 10);
  G->SetBox(0, 0, 40, 20);
  MakeGroup(*G, {M});
  CAD.FlipShapeHorz(G);
  // The group spans 0 to 40, so x = 0 mirrors about 20 to 40. About the member's own centre it
  // would have been 10.
  EXPECT_EQ(TMyPoint(40, 0), M->GetPoint(0));
  EXPECT_TRUE(M->IsFlipHorz());
  EXPECT_TRUE(G->IsFlipHorz());
  EXPECT_EQ(2u, CAD.History().size()) << "one step: the group and its member";
  // A null shape is ignored and leaves no history entry.
  CAD.FlipShapeVert(nullptr);
  EXPECT_EQ(2u, CAD.History().size());
}

TEST(ControlCore, BoundsOfShapes) {
  TMyCAD CAD;
  TTestShape* A = AddTestShape(CAD);
  TTestShape* B = AddTestShape(CAD);
  A->SetBox(10, 20, 30, 40);
  B->SetBox(-5, 25, 12, 50);
  // The second argument is the last list position to include, not a count: 1 takes both shapes, 0
  // the first alone and -1 gives an empty rectangle.
  EXPECT_EQ((TMyShapeRect{-5, 20, 30, 50}), CAD.ShapesBounds({A, B}, 1));
  EXPECT_EQ((TMyShapeRect{10, 20, 30, 40}), CAD.ShapesBounds({A, B}, 0));
  EXPECT_EQ(TMyShapeRect(), CAD.ShapesBounds({A, B}, -1));
  CAD.SetZoom(2);
  // Screen bounds are the logical ones times the zoom, so -5 becomes -10 and 50 becomes 100.
  EXPECT_EQ((TMyShapeRect{-10, 40, 60, 100}), CAD.ShapesScreenBounds({A, B}, 1));
}

TEST(ControlCore, LabelsAreForgottenWhenTheHostDestroysThem) {
  auto Label = std::make_unique<TLabel>();
  {
    TMyCAD CAD;
    CAD.SetLabelXY(Label.get());
    CAD.SetLabelValue(Label.get());
    // The same label serves both properties. Clearing one must not cut the tie that the other
    // still needs.
    CAD.SetLabelValue(nullptr);
    auto Gone = std::make_unique<TLabel>();
    CAD.SetLabelValue(Gone.get());
    // Destroying a label the control still points to must clear the property, or it would be left
    // dangling.
    Gone.reset();
    EXPECT_EQ(nullptr, CAD.LabelValue());
    EXPECT_EQ(Label.get(), CAD.LabelXY());
  }
  Label.reset();  // the control is gone; the label must not call back into it
}

TEST(ControlCore, DestructionDeletesTheRemainingLayersWithTheirEvents) {
  // Declared outside the block, because the control's destructor calls the event that fills it.
  std::vector<std::string> Deleted;
  {
    TMyCAD CAD;
    CAD.AddLayer("Second", false);
    AddTestShape(CAD);
    CAD.OnDeleteLayer = [&](int Id, const std::string& Name, bool Visible) {
      Deleted.push_back(std::to_string(Id) + Name + (Visible ? "+" : "-"));
    };
  }
  // Layers are deleted in order of their ids, and the event still gets the name and visibility.
  EXPECT_EQ((std::vector<std::string>{"0Layer0+", "1Second-"}), Deleted);
}

TEST(ControlCore, ASiteReceivesTheControlsRequests) {
  TMyCAD CAD;
  THeadlessSite Host;
  CAD.SetSite(&Host);
  // A new site gets the current cursor at once, not just at the next change.
  EXPECT_EQ(crCross, Host.Cursor);
  CAD.SetColorOfBackGround(clRed);
  EXPECT_EQ(1u, Host.Invalidated.size());
  CAD.SetColorOfBackGround(clRed);
  EXPECT_EQ(1u, Host.Invalidated.size()) << "the same colour does not repaint";
  // Null detaches the host, so the repaint request below no longer reaches it. Host is also
  // destroyed before the control, being declared after it, and must not stay attached until then.
  CAD.SetSite(nullptr);
  CAD.Invalidate();
  EXPECT_EQ(1u, Host.Invalidated.size());
}

}  // namespace
