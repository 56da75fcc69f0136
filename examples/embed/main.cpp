// One window with one drawing control: draw rectangles with the mouse.
// With a number of milliseconds as its argument the program ends by itself after that time.
#include <QApplication>
#include <QTimer>

#include "cad/qt/MyCADWidget.h"

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  TMyCADWidget Drawing;
  Drawing.CAD().SetColorOfBackGround(clWhite);
  Drawing.CAD().SetShapeTool(TDrawTool::SpRectangle);
  Drawing.show();
  if (argc > 1) QTimer::singleShot(QString(argv[1]).toInt(), &App, &QApplication::quit);
  return App.exec();
}
