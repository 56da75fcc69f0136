/*
 * Checks the application's form and its rotate cursor. The cursor picture is tested as plain
 * pixels, without a window. The form tests look at its layout and the properties it gives the
 * control, then click its buttons and move the mouse with QTest to see which tool and cursor
 * result. Tests that move the mouse show the form and wait for it to be exposed first.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cmath>

#include "app/RotateCursor.h"
#include "app/Unit1.h"
#include "cad/qt/MyCADWidget.h"
#include "test_shapes.h"

namespace {

// Pixels are stored row by row, so (15, 5) in a picture 32 wide is element 5 * 32 + 15 = 175.
// Coordinates outside the picture are not caught.
TColor At(const TCursorImage& I, int X, int Y) { return I.Pixels[size_t(Y * I.Width + X)]; }

TEST(RotateCursor, IsATwoColourRingAroundTheHotSpot) {
  const TCursorImage I = RotateCursorImage();
  ASSERT_EQ(I.Width, 32);
  ASSERT_EQ(I.Height, 32);
  ASSERT_EQ(I.Pixels.size(), 32u * 32u);
  EXPECT_EQ(I.HotX, 15);
  EXPECT_EQ(I.HotY, 15);
  for (TColor C : I.Pixels) EXPECT_TRUE(C == clBlack || C == clWhite || C == clNone);

  // The middle and the corners stay transparent; the ring passes above and below the hot spot.
  EXPECT_EQ(At(I, 15, 15), clNone);
  EXPECT_EQ(At(I, 0, 0), clNone);
  EXPECT_EQ(At(I, 31, 31), clNone);
  EXPECT_EQ(At(I, 15, 5), clBlack);
  EXPECT_EQ(At(I, 15, 25), clBlack);

  // Two arcs with their arrowheads: the picture repeats itself turned half a turn, and the
  // heads reach out beyond the ring's outer edge.
  int Symmetric = 0, Black = 0, BeyondRing = 0;
  // Half a turn about (15, 15) takes X to 30 - X, so column and row 31 have no partner and are
  // left out.
  for (int Y = 0; Y <= 30; ++Y)
    for (int X = 0; X <= 30; ++X) {
      if (At(I, X, Y) != clBlack) continue;
      ++Black;
      Symmetric += At(I, 30 - X, 30 - Y) == clBlack;
      // The ring's black pixel at (15, 5) is 10 from the hot spot and does not count; only pixels
      // farther out than 12.5 do.
      BeyondRing += std::hypot(X - 15.0, Y - 15.0) > 12.5;
    }
  // Leaves room for a few pixels that rasterize differently after the turn: with 100 black pixels
  // at least 91 must match.
  EXPECT_GT(Symmetric, Black * 9 / 10);
  EXPECT_GT(BeyondRing, 2);
}

TEST(Form1, LaysOutTheControlAndTheButtons) {
  TForm1 Form;
  EXPECT_EQ(Form.windowTitle().toStdString(), "Form1");
  EXPECT_EQ(Form.geometry(), QRect(192, 114, 870, 640));
  EXPECT_EQ(Form.MyCAD1->geometry(), QRect(176, 112, 314, 208));
  struct Row {
    QPushButton* Button;
    const char* Caption;
    QRect Geometry;
  };
  const Row Rows[] = {{Form.Button1, "SetSelecting", QRect(184, 64, 97, 25)},
                      {Form.Button2, "SetRotateSelecting", QRect(288, 64, 121, 25)},
                      {Form.Button3, "Draw Ractange", QRect(416, 64, 113, 25)}};
  for (const Row& R : Rows) {
    EXPECT_EQ(R.Button->text().toStdString(), R.Caption);
    EXPECT_EQ(R.Button->geometry(), R.Geometry) << R.Caption;
  }
  // The focus chain is the order in which Tab visits the buttons.
  EXPECT_EQ(Form.Button1->nextInFocusChain(), Form.Button2);
  EXPECT_EQ(Form.Button2->nextInFocusChain(), Form.Button3);
}

TEST(Form1, AppliesTheStoredControlProperties) {
  TForm1 Form;
  TMyCAD& C = Form.MyCAD1->CAD();
  EXPECT_EQ(C.Width(), 314);
  EXPECT_EQ(C.Height(), 208);
  EXPECT_EQ(C.PageStyle(), TPageStyle::CustomerPage);
  EXPECT_EQ(C.PageWidth(), 83u);
  EXPECT_EQ(C.PageHeight(), 55u);
  EXPECT_EQ(C.Cursor(), crCross);
  EXPECT_FALSE(C.MouseEffect());
  EXPECT_EQ(C.ColorOfHot(), clGray);
  // HandleColor is not read through the control, yet it must agree with the control's ColorOfHot.
  EXPECT_EQ(HandleColor, clGray);
  EXPECT_EQ(C.GridOperation().GridColor(), clSilver);
  EXPECT_EQ(C.GridOperation().GridType(), TGridType::gLine);
  EXPECT_EQ(C.Font().Name(), "MS Sans Serif");
  EXPECT_EQ(C.Font().Height(), -11);
  EXPECT_TRUE(C.OnMouseMove);
  ASSERT_NE(Screen().Cursor(crRotate), nullptr);
  EXPECT_EQ(Screen().Cursor(crRotate)->HotX, 15);
}

TEST(Form1, ButtonsSwitchTheTool) {
  TForm1 Form;
  struct Row {
    QPushButton* Button;
    TDrawTool Tool;
    TCADAction Action;
  };
  const Row Rows[] = {{Form.Button3, TDrawTool::SpRectangle, TCADAction::caCreating},
                      {Form.Button2, TDrawTool::SpRotateSelecting, TCADAction::caRotateSelecting},
                      {Form.Button1, TDrawTool::SpSelecting, TCADAction::caSelecting}};
  // Button1 comes last, so the selecting tool is reached by a change from another tool and cannot
  // pass merely because nothing happened.
  for (const Row& R : Rows) {
    QTest::mouseClick(R.Button, Qt::LeftButton);
    EXPECT_EQ(Form.MyCAD1->CAD().ShapeTool(), R.Tool) << R.Button->text().toStdString();
    EXPECT_EQ(Form.MyCAD1->CAD().Action(), R.Action) << R.Button->text().toStdString();
  }
}

TEST(Form1, RotateCursorShowsOverVerticesWhileRotateSelecting) {
  TForm1 Form;
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  TMyCAD& C = Form.MyCAD1->CAD();
  C.SetZoom(2);  // device positions are the logical ones times the zoom
  AddTestShape(C)->SetBox(10, 10, 40, 30);  // corners at device (20,20) ... (80,60)
  // Positions are in device pixels. Around the vertex at 20 the range is 16 to 23, so 15 and 24
  // just miss it; (79, 62) is within reach of the corner at (80, 60).
  struct Row {
    int X, Y;
    TCursor Cursor;
  };
  // HotSize 4: from 4 before a vertex up to 3 after it.
  const Row Rows[] = {{20, 20, crRotate}, {16, 16, crRotate}, {23, 23, crRotate}, {24, 20, crDefault},
                      {20, 15, crDefault}, {79, 62, crRotate}, {50, 40, crDefault}};
  QTest::mouseClick(Form.Button2, Qt::LeftButton);
  for (const Row& R : Rows) {
    // Neither expected answer is crCross, so a move that leaves the cursor alone fails in all
    // rows.
    C.SetCursor(crCross);
    QTest::mouseMove(Form.MyCAD1, QPoint(R.X, R.Y));
    EXPECT_EQ(C.Cursor(), R.Cursor) << R.X << "," << R.Y;
  }

  // Any other tool leaves the cursor to the control.
  QTest::mouseClick(Form.Button1, Qt::LeftButton);
  // Here crCross has to survive, over the same vertex that gave crRotate above.
  C.SetCursor(crCross);
  QTest::mouseMove(Form.MyCAD1, QPoint(20, 20));
  EXPECT_EQ(C.Cursor(), crCross);
}

TEST(Form1, EmptyDrawingGivesTheDefaultCursorWhileRotateSelecting) {
  TForm1 Form;
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  QTest::mouseClick(Form.Button2, Qt::LeftButton);
  // The last point is the far corner pixel of the 314 x 208 control.
  for (const QPoint P : {QPoint(0, 0), QPoint(33, 44), QPoint(313, 207)}) {
    Form.MyCAD1->CAD().SetCursor(crCross);
    QTest::mouseMove(Form.MyCAD1, P);
    EXPECT_EQ(Form.MyCAD1->CAD().Cursor(), crDefault) << P.x() << "," << P.y();
  }
}

}  // namespace
