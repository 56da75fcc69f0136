/*
 * These tests pin down how a single shape behaves when its properties are written, with and
 * without a group around it. Several setters do more than store a value: they turn or mirror
 * points, pass a change on to group members, record history, ask for a repaint or render the
 * gradient again. The tests therefore check the side effects next to the value. Shapes made
 * directly with a control pointer stand alone, whereas AddTestShape and MakeGroup build shapes
 * that find each other by index through the control. The last tests cover looks and gradient
 * pictures that are shared until one shape changes, and the key rules of the user data.
 */
#include "cad/Shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "test_shapes.h"

namespace {

TEST(ShapeBase, NewShapeStartsFromTheDefaultsAndACopyOfTheControlLook) {
  TMyCAD CAD;
  CAD.Pen().SetColor(clRed);
  CAD.Pen().SetWidth(3);
  CAD.Brush().SetColor(clBlue);
  CAD.Font().SetName("DejaVu Sans");
  CAD.SetResizeEnable(false);
  // Built after the control was changed, since the shape takes its look and its resize setting
  // from the control at construction.
  TTestShape S(&CAD);

  EXPECT_EQ(0.0f, S.Angle());
  EXPECT_EQ(-1, S.ParentIndex());
  EXPECT_EQ(-1, S.HotIndex());
  EXPECT_EQ(10, S.LogWidth());
  EXPECT_EQ(10, S.LogHeight());
  EXPECT_FALSE(S.LogUse());
  EXPECT_EQ(TGradientStyle::gsNone, S.GradientStyle());
  EXPECT_EQ(clWhite, S.ColorBegin());
  EXPECT_EQ(clBlack, S.ColorEnd());
  EXPECT_TRUE(S.CaptionShow());
  EXPECT_TRUE(S.Visible());
  EXPECT_FALSE(S.Locked());
  EXPECT_EQ(TAlignment::taLeftJustify, S.MultiInfoAlignment());
  EXPECT_FALSE(S.ResizeEnable());
  EXPECT_EQ(0u, S.ShapeId());
  EXPECT_TRUE(S.Caption().empty());
  EXPECT_EQ(0, S.UserData().Count());
  EXPECT_TRUE(S.GradientBitmap().Empty());
  EXPECT_TRUE(S.Pen().SameAs(CAD.Pen()));
  EXPECT_TRUE(S.Brush().SameAs(CAD.Brush()));
  EXPECT_TRUE(S.Font().SameAs(CAD.Font()));

  // The shape's pen equalled the control's until now, so this write tells a copy from a reference.
  CAD.Pen().SetColor(clLime);
  EXPECT_EQ(clRed, S.Pen().Color()) << "later changes of the control's pen must not reach the shape";
}

TEST(ShapeBase, WritingAngleTurnsByTheValueWhenThereArePoints) {
  TMyCAD CAD;
  TTestShape* S = AddTestShape(CAD);
  S->SetBox(0, 0, 40, 20);
  S->SetAngle(0.5f);
  // The second write turns the shape by another 0.5, giving 1.0, although the value passed equals
  // the current angle.
  S->SetAngle(0.5f);
  EXPECT_NEAR(1.0f, S->Angle(), 1e-6);
  TMyPoint Expected;
  // Point 1 of the box is (40, 0), turned about the centre (20, 10) by the sum of both angles.
  RotatePoint(TMyPoint{40, 0}, TMyPoint{20, 10}, Expected, 1.0f);
  EXPECT_NEAR(Expected.X, S->GetPoint(1).X, 1e-3);
  EXPECT_NEAR(Expected.Y, S->GetPoint(1).Y, 1e-3);

  TTestShape Empty(&CAD);
  Empty.SetAngle(0.5f);
  // The second write replaces the first value with the same one, so the angle stays 0.5 and does
  // not become 1.0.
  Empty.SetAngle(0.5f);
  EXPECT_EQ(0.5f, Empty.Angle()) << "without points the value is only stored";
}

TEST(ShapeBase, WritingAngleOnAGroupTurnsMembersAboutTheRootButSkipsLockedOnes) {
  TMyCAD CAD;
  TTestShape* A = AddTestShape(CAD);
  TTestShape* B = AddTestShape(CAD);
  TTestShape* G = AddTestShape(CAD);
  A->SetBox(0, 0, 10, 10);
  B->SetBox(30, 0, 40, 10);
  G->SetBox(0, 0, 40, 10);
  MakeGroup(*G, {A, B});
  // Only B is locked. Otherwise the half turn about (20, 5) would take its first point from (30,
  // 0) to (10, 10).
  B->SetLocked(true);
  // Half a turn maps (x, y) to (40 - x, 10 - y), so A's first point goes from (0, 0) to (40, 10).
  G->SetAngle(float(MyPi));

  EXPECT_NEAR(40, A->GetPoint(0).X, 1e-3) << "member turned about the group's centre (20, 5)";
  EXPECT_NEAR(10, A->GetPoint(0).Y, 1e-3);
  EXPECT_EQ(30, B->GetPoint(0).X) << "a locked member stays";
  EXPECT_EQ(0.0f, B->Angle());
}

TEST(ShapeBase, WritingAFlipFlagAlwaysFlipsAndRecordsAChange) {
  TMyCAD CAD;
  TTestShape* S = AddTestShape(CAD);
  S->SetBox(0, 0, 40, 20);
  // The argument is ignored: passing false to an unflipped shape still mirrors it and sets the
  // flag.
  S->SetIsFlipHorz(false);
  EXPECT_TRUE(S->IsFlipHorz());
  S->SetIsFlipVert(false);
  EXPECT_TRUE(S->IsFlipVert());
  // One history entry for each of the two flips.
  ASSERT_EQ(2u, CAD.History().size());
  EXPECT_EQ("ACT_CHANGE", CAD.History()[0].Action);
}

TEST(ShapeBase, WritingAFlipFlagOnAConnectorOnlyRebuildsTheGradient) {
  TMyCAD CAD;
  TTestConnector* Line = AddTestShape<TTestConnector>(CAD);
  Line->SetBox(0, 0, 40, 20);
  Line->SetGradientStyle(TGradientStyle::gsLinearH);
  // Mirroring the box about its centre would move this point from (0, 0) to (40, 0), so an
  // unchanged point shows that no flip took place.
  const TMyPoint Before = Line->GetPoint(0);
  Line->SetIsFlipHorz(true);
  EXPECT_FALSE(Line->IsFlipHorz());
  EXPECT_EQ(Before, Line->GetPoint(0));
  EXPECT_TRUE(CAD.History().empty());
  EXPECT_FALSE(Line->GradientBitmap().Empty());
}

TEST(ShapeBase, LockingAGroupLocksItsMembersAndRepaintsOnlyOnAChange) {
  TMyCAD CAD;
  // The cast is valid only as long as a control built without arguments uses a THeadlessSite.
  auto& Site = static_cast<THeadlessSite&>(CAD.Site());
  TTestShape* Inner = AddTestShape(CAD);
  TTestShape* Sub = AddTestShape(CAD);
  TTestShape* Top = AddTestShape(CAD);
  MakeGroup(*Sub, {Inner});
  MakeGroup(*Top, {Sub});

  // Adding and grouping the shapes may already have asked for repaints, so counting starts from an
  // empty list.
  Site.Invalidated.clear();
  Top->SetLocked(true);
  EXPECT_TRUE(Top->Locked());
  EXPECT_TRUE(Sub->Locked());
  EXPECT_TRUE(Inner->Locked());
  // Three shapes change their lock, yet the whole group asks for one repaint.
  EXPECT_EQ(1u, Site.Invalidated.size());

  Top->SetLocked(true);
  EXPECT_EQ(1u, Site.Invalidated.size()) << "writing the current value does nothing";
}

TEST(ShapeBase, NamesMustBeIdentifiersAndFillAnEmptyCaption) {
  TMyCAD CAD;
  TTestShape S(&CAD);
  S.SetName("Shape7");
  EXPECT_EQ("Shape7", S.Caption());
  S.SetName("Other");
  EXPECT_EQ("Shape7", S.Caption()) << "a caption that is set stays";
  EXPECT_EQ("Other", S.Name());

  // A leading digit, a space, a hyphen and letters outside ASCII, one case for each way a name can
  // fail.
  for (const char* Bad : {"7Shape", "a b", "x-y", "Grüße"}) {
    EXPECT_THROW(S.SetName(Bad), std::invalid_argument) << Bad;
    // A refused name must leave the old one in place.
    EXPECT_EQ("Other", S.Name()) << Bad;
  }
  // The empty name is allowed, although it is not an identifier.
  for (const char* Good : {"_x", "a_1", ""}) EXPECT_NO_THROW(S.SetName(Good)) << Good;
}

// A caption equal to the name is not stored twice; whatever is kept, the caption must read
// as if it were: it stays when the name changes, and a copy takes it whatever its own name.
TEST(ShapeBase, ACaptionEqualToTheNameStaysWhenTheNameChanges) {
  TMyCAD CAD;
  TTestShape S(&CAD);
  S.SetName("First");
  // The caption was already "First" from the name. Setting it explicitly must not make it follow
  // the name later.
  S.SetCaption("First");
  S.SetName("Second");
  EXPECT_EQ("First", S.Caption());
  // The caption goes from equal to the name, to different, to equal again, and each step has to
  // leave the right text behind.
  S.SetCaption("Second");
  S.SetCaption("Other");
  EXPECT_EQ("Other", S.Caption());
  S.SetCaption("Second");
  S.SetName("");
  EXPECT_EQ("Second", S.Caption()) << "an empty name leaves a set caption";

  TTestShape Copy(&CAD);
  Copy.SetName("Copy");
  // Copy keeps its own name "Copy", so a caption that was merely noted as equal to the name would
  // read wrongly here.
  Copy.Assign(S);
  EXPECT_EQ("Second", Copy.Caption());
  // Now the source's caption equals its name while Copy is still called "Copy". The caption must
  // arrive as text and survive the renaming of Copy as well.
  S.SetName("Second");
  Copy.Assign(S);
  Copy.SetName("Renamed");
  EXPECT_EQ("Second", Copy.Caption());
  Copy.SetCaption("");
  Copy.SetName("Last");
  EXPECT_EQ("Last", Copy.Caption()) << "an emptied caption takes the next name";
}

TEST(ShapeBase, AssignCopiesStateRecomputesTheCentreAndLeavesIdentityAlone) {
  TMyCAD CAD;
  TTestShape Source(&CAD);
  Source.SetName("Src");
  Source.SetTag(5);
  Source.SetShapeId(9);
  Source.SetLayerId(3);
  Source.SetParentIndex(2);
  Source.SetChildren({4, 5});
  Source.AddLinkedLine(6);
  Source.SetBox(0, 0, 40, 20);
  // Moves only the pivot. The points still span (0, 0) to (40, 20), which lets the test tell a
  // recomputed centre from a copied one.
  Source.SetCenter(TMyPoint{100, 100});
  Source.SetInfo("abc");
  Source.SetVisible(false);
  Source.OnClick = [](TMyCAD*) {};
  Source.Pen().SetColor(clRed);
  TBitmap Pattern;
  Pattern.SetSize(8, 8);
  Source.Brush().SetBitmap(&Pattern);
  Source.UserData().AddItem("k", "v");
  Source.MultiInfo().Add("line");

  TTestShape Copy(&CAD);
  Copy.Assign(Source);
  EXPECT_EQ(5, Copy.Tag());
  // The source never had its caption set; it took "Src" from its name, and the copy receives that
  // text without receiving the name.
  EXPECT_EQ("Src", Copy.Caption());
  EXPECT_EQ(9u, Copy.ShapeId());
  EXPECT_EQ(3, Copy.LayerId());
  EXPECT_EQ(2, Copy.ParentIndex());
  EXPECT_EQ((TMyShapeNo{4, 5}), Copy.Children());
  EXPECT_EQ((TMyShapeNo{6}), Copy.LinkedLines());
  EXPECT_EQ(TMyPoint(20, 10), Copy.GetCenter()) << "centre of the points' bounds, not Source's pivot";
  EXPECT_EQ("abc", Copy.Info());
  EXPECT_EQ(clRed, Copy.Pen().Color());
  ASSERT_NE(nullptr, Copy.Brush().Bitmap());
  EXPECT_NE(Source.Brush().Bitmap(), Copy.Brush().Bitmap()) << "the pattern is copied, never shared";
  EXPECT_EQ(1, Copy.UserData().Count());
  EXPECT_EQ(1, Copy.MultiInfo().Count());
  // The name, the visibility and the click handler are not taken over, while the shape id, layer,
  // parent and links above are.
  EXPECT_TRUE(Copy.Name().empty());
  EXPECT_TRUE(Copy.Visible());
  EXPECT_FALSE(Copy.OnClick);

  // This variant keeps the target's own members, parent and connectors, and leaves the extra info
  // lines behind too.
  TTestShape Loose(&CAD);
  Loose.SetChildren({1});
  Loose.AssignWithoutLinks(Source);
  EXPECT_EQ((TMyShapeNo{1}), Loose.Children());
  EXPECT_EQ(-1, Loose.ParentIndex());
  EXPECT_TRUE(Loose.LinkedLines().empty());
  EXPECT_EQ(0, Loose.MultiInfo().Count());
  EXPECT_EQ(5, Loose.Tag());

  // Assigning a shape to itself must not empty the data it is about to read.
  Copy.Assign(Copy);
  EXPECT_EQ(TMyPoint(20, 10), Copy.GetCenter());
}

TEST(ShapeBase, GroupMembersFollowTheGroupsLookThroughNestedGroups) {
  TMyCAD CAD;
  TTestShape* Inner = AddTestShape(CAD);
  TTestShape* Sub = AddTestShape(CAD);
  TTestShape* Top = AddTestShape(CAD);
  MakeGroup(*Sub, {Inner});
  MakeGroup(*Top, {Sub});
  Top->SetChildren({Sub->Index(), 99});  // a stale index is skipped

  // The changes go through the objects that Pen(), Brush() and Font() return, so the group has to
  // learn of them from those objects in order to pass them on.
  Top->Pen().SetColor(clRed);
  Top->Brush().SetStyle(TBrushStyle::bsCross);
  Top->SetColorBegin(clBlue);
  Top->SetGradientStyle(TGradientStyle::gsRadialC);
  Top->Font().SetSize(20);
  // Inner belongs to Sub and not directly to Top, so it changes only if the look is handed down
  // through both levels.
  for (TTestShape* M : {Sub, Inner}) {
    EXPECT_EQ(clRed, M->Pen().Color());
    EXPECT_EQ(TBrushStyle::bsCross, M->Brush().Style());
    EXPECT_EQ(clBlue, M->ColorBegin());
    EXPECT_EQ(TGradientStyle::gsRadialC, M->GradientStyle());
    EXPECT_EQ(20, M->Font().Size());
  }
}

TEST(ShapeBase, LinkedLinesHoldEachConnectorOnce) {
  TMyCAD CAD;
  TTestShape S(&CAD);
  EXPECT_FALSE(S.HasLinkedLines());
  S.AddLinkedLine(3);
  S.AddLinkedLine(5);
  // Adding an index that is already held changes nothing, and the order of first insertion is
  // kept.
  S.AddLinkedLine(3);
  EXPECT_EQ((TMyShapeNo{3, 5}), S.LinkedLines());
  // Neither -1 nor 7 is in the list, and removing them must have no effect.
  S.RemoveLinkedLine(-1);
  S.RemoveLinkedLine(7);
  S.RemoveLinkedLine(3);
  EXPECT_EQ((TMyShapeNo{5}), S.LinkedLines());
  EXPECT_TRUE(S.HasLinkedLines());
  EXPECT_FALSE(S.HasParent());
  EXPECT_FALSE(S.HasChildren());
}

TEST(ShapeBase, PointsOutsideTheArraysReadAsOrigin) {
  TMyCAD CAD;
  TTestShape S(&CAD);
  S.AddPoint(3, 4);
  S.AddLinkPoint(5, 6);
  EXPECT_EQ(TMyPoint(3, 4), S.GetPoint(0));
  EXPECT_EQ(TMyPoint(5, 6), S.GetLinkPoint(0));
  // One index below the range, one just past the single stored point and one far outside.
  for (int I : {-1, 1, 1000}) {
    EXPECT_EQ(TMyPoint(), S.GetPoint(I)) << I;
    EXPECT_EQ(TMyPoint(), S.GetLinkPoint(I)) << I;
  }
}

TEST(ShapeBase, ShapesDrawnAlikeShareTheLookOfTheControlUntilOneChanges) {
  TMyCAD CAD;
  TTestShape* A = AddTestShape(CAD);
  TTestShape* B = AddTestShape(CAD);
  ASSERT_TRUE(A && B);
  // Equal looks are held once. SharesDataWith asks whether the data is the same, which is a
  // stronger claim than SameAs makes.
  EXPECT_TRUE(A->Pen().SharesDataWith(CAD.Pen()));
  EXPECT_TRUE(A->Brush().SharesDataWith(B->Brush()));
  EXPECT_TRUE(A->Font().SharesDataWith(B->Font()));
  // The first write must give A its own data, or B and the control would change along with it.
  A->Font().SetSize(30);
  A->Pen().SetColor(clRed);
  EXPECT_EQ(B->Font().Size(), CAD.Font().Size());
  EXPECT_EQ(B->Pen().Color(), CAD.Pen().Color());
  EXPECT_FALSE(A->Pen().SharesDataWith(B->Pen()));
  // Handing over a whole font makes the two shapes share again.
  B->SetFont(A->Font());
  EXPECT_TRUE(A->Font().SharesDataWith(B->Font()));
}

TEST(ShapeBase, GradientFollowsStyleAndColours) {
  TMyCAD CAD;
  TTestShape S(&CAD);
  S.SetColorBegin(clRed);
  EXPECT_TRUE(S.GradientBitmap().Empty()) << "gsNone renders nothing";
  S.SetGradientStyle(TGradientStyle::gsLinearH);
  ASSERT_FALSE(S.GradientBitmap().Empty());
  // Taken as a value, because the picture is rendered anew by the next colour change.
  const TColor Corner = S.GradientBitmap().Pixel(0, 0);
  S.SetColorBegin(clBlue);
  EXPECT_NE(Corner, S.GradientBitmap().Pixel(0, 0)) << "a colour change re-renders";
}

TEST(ShapeBase, ShapesOfOneGradientShareItsPicture) {
  TMyCAD CAD;
  TTestShape* A = AddTestShape(CAD);
  TTestShape* B = AddTestShape(CAD);
  ASSERT_TRUE(A && B);
  // The boxes lie in different places but both measure 40 by 20, and colours, style and size are
  // alike, so one picture serves both.
  A->SetBox(0, 0, 40, 20);
  B->SetBox(50, 0, 90, 20);
  for (TTestShape* S : {A, B}) {
    S->SetColorBegin(clRed);
    S->SetGradientStyle(TGradientStyle::gsLinearV);
  }
  // Compares addresses: it has to be one and the same bitmap, not two equal ones.
  EXPECT_EQ(&A->GradientBitmap(), &B->GradientBitmap());
  const TColor Left = B->GradientBitmap().Pixel(0, 0);
  // The flip must not be done in the shared picture, as B still shows it.
  A->SetIsFlipHorz(true);
  EXPECT_NE(&A->GradientBitmap(), &B->GradientBitmap());
  // After mirroring, the colour of the left edge is found in the last column.
  EXPECT_EQ(A->GradientBitmap().Pixel(A->GradientBitmap().Width() - 1, 0), Left) << "A's picture is mirrored";
  EXPECT_EQ(B->GradientBitmap().Pixel(0, 0), Left) << "B's is not";
  // The reverse direction: a change of B must leave A's mirrored picture alone.
  B->SetColorBegin(clBlue);
  EXPECT_NE(B->GradientBitmap().Pixel(0, 0), Left);
  EXPECT_EQ(A->GradientBitmap().Pixel(A->GradientBitmap().Width() - 1, 0), Left);
}

TEST(UserData, KeysAreUniqueAndCaseSensitive) {
  TUserData D;
  EXPECT_TRUE(D.AddItem("Key", "1"));
  EXPECT_TRUE(D.AddItem("key", "2"));
  // The refused pair does not overwrite the value stored under that key either.
  EXPECT_FALSE(D.AddItem("Key", "3"));
  ASSERT_EQ(2, D.Count());
  EXPECT_EQ("1", D.Items()[0].Value);

  TUserData Copy;
  // The old pair must be gone afterwards, because Assign replaces the contents and does not merge
  // them.
  Copy.AddItem("old", "x");
  Copy.Assign(D);
  EXPECT_EQ(D.Items(), Copy.Items());
}

}  // namespace
