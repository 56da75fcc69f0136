#include "app/Unit1.h"

#include <QPushButton>

#include "app/RotateCursor.h"
#include "cad/MyCAD.h"
#include "cad/geometry.h"
#include "cad/qt/MyCADWidget.h"
#include "cad/qt/QtConvert.h"

namespace {

void SetFormFont(TFont& Font) {
  Font.SetName("MS Sans Serif");
  Font.SetHeight(-11);
  Font.SetColor(clWindowText);
  Font.SetCharset(DEFAULT_CHARSET);
  Font.SetStyle({});
}

}  // namespace

TForm1::TForm1(QWidget* Parent) : QWidget(Parent) {
  setWindowTitle(QStringLiteral("Form1"));
  setGeometry(192, 114, 870, 640);
  setFont(DialogFont());
  SetBackground(*this, clBtnFace);

  MyCAD1 = new TMyCADWidget(this);
  LoadControlProperties();
  Button1 = AddButton("SetSelecting", 184, 97, &TForm1::Button1Click);
  Button2 = AddButton("SetRotateSelecting", 288, 121, &TForm1::Button2Click);
  Button3 = AddButton("Draw Ractange", 416, 113, &TForm1::Button3Click);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  FormCreate();
}

QPushButton* TForm1::AddButton(const char* Caption, int Left, int Width, void (TForm1::*Click)()) {
  auto* Button = new QPushButton(QString::fromUtf8(Caption), this);
  Button->setGeometry(Left, 64, Width, 25);
  connect(Button, &QPushButton::clicked, this, [this, Click] { (this->*Click)(); });
  return Button;
}

// The form's stored values, applied through the setters after the control is built, in
// the order a form loader applies them: bounds first, so the page follows the size.
void TForm1::LoadControlProperties() {
  MyCAD1->move(176, 112);
  TMyCAD& C = MyCAD1->CAD();
  C.SetSize(314, 208);
  C.SetCursor(crCross);
  C.SetArrowAngle(10);
  C.SetArrowLength(30);
  C.SetArrowOffset(0);
  C.SetArrowStyle(TArrowStyle::ANone);
  C.SetBkBitmapMode(TBkBitmapMode::Center);
  C.SetColorOfBackGround(clWhite);
  C.SetColorOfHot(clGray);
  C.SetDragMode(TDragMode::dgBoth);
  C.SetDragTrace(true);
  SetFormFont(C.Font());
  SetFormFont(C.PageHeadFont());
  SetFormFont(C.PageFootFont());
  TGridObject Grid;
  Grid.SetGridColor(clSilver);
  Grid.SetGridHeight(20);
  Grid.SetGridWidth(20);
  Grid.SetGridPenSize(1);
  Grid.SetGridType(TGridType::gLine);
  C.SetGridOperation(Grid);
  C.SetLinklineAroundShape(true);
  C.SetLockBound(false);
  C.SetMouseEffect(false);
  C.OnMouseMove = [this](TMyCAD* Sender, const TShiftState& Shift, int X, int Y) {
    MyCAD1MouseMove(Sender, Shift, X, Y);
  };
  C.SetOperateAllLayer(true);
  C.SetPageFootAlignment(TAlignment::taRightJustify);
  C.SetPageWidth(83);
  C.SetPageHeight(55);
  C.SetPageOrientation(TPrinterOrientation::poPortrait);
  C.SetPageStyle(TPageStyle::CustomerPage);
  C.SetPrintABorder(true);
  C.SetPrintBackground(false);
  C.SetRatio(1);
  C.SetResizeEnable(true);
  C.SetRotateEnable(true);
  C.SetReturnToSelecting(true);
  C.SetRotateConstraintDegree(0);
  C.SetShapeTool(TDrawTool::SpSelecting);
  C.SetSnap(true);
  C.SetTheUNIT(TUnits::mm);
  C.SetXYMode(TXYMode::Mode0);
  C.SetZoom(1);
}

void TForm1::FormCreate() { Screen().SetCursor(crRotate, RotateCursorImage()); }

void TForm1::Button1Click() { MyCAD1->CAD().SetShapeTool(TDrawTool::SpSelecting); }

void TForm1::Button2Click() { MyCAD1->CAD().SetShapeTool(TDrawTool::SpRotateSelecting); }

void TForm1::Button3Click() { MyCAD1->CAD().SetShapeTool(TDrawTool::SpRectangle); }

void TForm1::MyCAD1MouseMove(TMyCAD*, const TShiftState&, int X, int Y) {
  TMyCAD& C = MyCAD1->CAD();
  if (C.ShapeTool() != TDrawTool::SpRotateSelecting) return;
  for (int I = 0; I < C.ShapeCount(); ++I) {
    const TMyShape* S = C.ShapeByIndex(I);
    for (int J = 0; J < S->PointCount(); ++J) {
      const TPoint P = MyPointToPoint(S->GetScreenPoint(J));
      TRect Hot = Rect(P.X, P.Y, P.X, P.Y);
      InflateRect(Hot, C.HotSize(), C.HotSize());
      if (PtInRect(Hot, Point(X, Y))) {
        C.SetCursor(crRotate);
        return;
      }
    }
  }
  C.SetCursor(crDefault);
}
