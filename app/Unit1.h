#pragma once
// The host form: one drawing control and three buttons that switch its tool.

#include <QWidget>

#include "cad/platform/Types.h"

class QPushButton;
class TMyCAD;
class TMyCADWidget;

class TForm1 : public QWidget {
 public:
  explicit TForm1(QWidget* Parent = nullptr);

  TMyCADWidget* MyCAD1;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;

  void FormCreate();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  // Over a vertex of any shape the rotate-selecting tool shows the rotate cursor.
  void MyCAD1MouseMove(TMyCAD* Sender, const TShiftState& Shift, int X, int Y);

 private:
  void LoadControlProperties();
  QPushButton* AddButton(const char* Caption, int Left, int Width, void (TForm1::*Click)());
};
