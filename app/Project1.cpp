// Project1: the host program. With MYCAD_SCREENSHOT set to a file name it saves a picture of
// its window once the window is on screen and ends (used where nobody watches the screen).

#include <QApplication>

#include "app/Screenshot.h"
#include "app/Unit1.h"

int main(int argc, char** argv) {
  QApplication Application(argc, argv);
  TForm1 Form1;
  Form1.show();
  const QString Shot = qEnvironmentVariable("MYCAD_SCREENSHOT");
  if (!Shot.isEmpty()) SaveScreenshotWhenShown(Form1, Shot);
  return Application.exec();
}
