/*
 * Types values into the editor's placement fields and compares the bounds of the shapes they move
 * and size. A test selects shapes through the control, lets the pending events run so that the
 * fields catch up, sets a field and reads the result back in logical pixels. At zoom 1, 96 pixels
 * make 25.4 mm.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>

#include "cad/MyCAD.h"
#include "editor/EditorWindow.h"
#include "mouse_driver.h"

namespace {

class EditorPlacementTest : public ::testing::Test {
 protected:
  EditorPlacementTest() {
    C.SetZoom(1);
    C.SetTheUNIT(TUnits::mm);
  }
  TEditorWindow Window;
  // This refers into Window, which therefore has to be declared before it.
  TMyCAD& C = Window.CAD();

  // The spin boxes are found by object name: "X" looks for "PlacementX".
  QDoubleSpinBox& Field(const char* Name) {
    auto* Spin = Window.findChild<QDoubleSpinBox*>(QStringLiteral("Placement") + QLatin1String(Name));
    EXPECT_NE(nullptr, Spin) << Name;
    return *Spin;
  }
  // Replaces the selection. The events are run because the fields may be read only after the
  // window has dealt with the change.
  void Select(TMyShape* S) {
    C.ClearSelection();
    C.SelectShape(S);
    QApplication::processEvents();
  }
  TMyShapeRect Bounds(TMyShape* S) { return C.ShapesBounds({S}, 0); }
};

// 96 pixels are an inch, 25.4 mm, at 96 pixels per inch.
TEST_F(EditorPlacementTest, TheFieldsShowAndSetTheShapesPlaceAndSizeInTheDocumentsUnitOneStepEach) {
  TMyShape* Box = AddBox(C, 96, 48, 288, 144);
  // Adding the box is dropped from the undo list, so the steps counted later are the edits alone.
  C.ClearUndo();
  Select(Box);
  EXPECT_DOUBLE_EQ(25.4, Field("X").value());
  EXPECT_DOUBLE_EQ(12.7, Field("Y").value());
  EXPECT_DOUBLE_EQ(50.8, Field("Width").value());
  EXPECT_DOUBLE_EQ(25.4, Field("Height").value());
  EXPECT_EQ(QStringLiteral(" mm"), Field("X").suffix());

  struct TEdit {
    const char* Field;
    double Value;
    TMyShapeRect After;  // logical pixels
  };
  // The rows build on one another. After X and Y the box starts at (192, 96); a width of 25.4 mm
  // is 96 pixels, so its right side comes to 192 + 96 = 288.
  const TEdit Edits[] = {{"X", 50.8, {192, 48, 384, 144}},
                         {"Y", 25.4, {192, 96, 384, 192}},
                         {"Width", 25.4, {192, 96, 288, 192}},
                         {"Height", 12.7, {192, 96, 288, 144}}};
  int Steps = 0;
  for (const TEdit& E : Edits) {
    Field(E.Field).setValue(E.Value);
    const TMyShapeRect R = Bounds(Box);
    EXPECT_NEAR(E.After.MinX, R.MinX, 1e-3) << E.Field;
    EXPECT_NEAR(E.After.MinY, R.MinY, 1e-3) << E.Field;
    EXPECT_NEAR(E.After.MaxX, R.MaxX, 1e-3) << E.Field;
    EXPECT_NEAR(E.After.MaxY, R.MaxY, 1e-3) << E.Field;
    EXPECT_TRUE(Window.IsModified());
    ++Steps;
  }
  // Undoing once per edit has to use up the list and bring back the first bounds, which shows that
  // no field recorded two steps.
  for (int I = 0; I < Steps; ++I) ASSERT_TRUE(C.Undo()) << I;
  EXPECT_FALSE(C.CanUndo()) << "one step per field";
  EXPECT_EQ((TMyShapeRect{96, 48, 288, 144}), Bounds(Box));

  C.SetTheUNIT(TUnits::inch);
  Select(Box);
  EXPECT_DOUBLE_EQ(1, Field("X").value());
  EXPECT_EQ(QStringLiteral(" in"), Field("X").suffix());
}

TEST_F(EditorPlacementTest, LockedShapesStayWhileTheRestOfTheSelectionMoves) {
  TMyShape* Free = AddBox(C, 96, 48, 288, 144);
  TMyShape* Locked = AddBox(C, 300, 300, 400, 400);
  C.LockShape(Locked, true);
  Select(Free);
  // Adds to the selection made by Select, so both shapes are selected when the field is set.
  C.SelectShape(Locked);
  QApplication::processEvents();
  Field("X").setValue(0);
  EXPECT_EQ(0, Bounds(Free).MinX);
  EXPECT_EQ(300, Bounds(Locked).MinX);
}

}  // namespace
