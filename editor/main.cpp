// MyCADEditor [FILE]: a diagram editor on the drawing control. FILE is opened, or saved to
// by the first Save when it does not exist yet. With MYCAD_SCREENSHOT set to a file name it
// saves a picture of its window once the window is on screen and ends; otherwise it offers
// the drawings an editor left unsaved when it ended (autosave, MYCAD_AUTOSAVE_SECONDS).

#include <QApplication>
#include <QTimer>

#include "app/Screenshot.h"
#include "editor/EditorWindow.h"

int main(int argc, char** argv) {
  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("MyCADEditor"));
  QApplication::setOrganizationName(QStringLiteral("MyCAD"));
  TEditorWindow Window;
  if (argc > 1) Window.StartWith(QString::fromLocal8Bit(argv[1]));
  Window.show();
  const QString Shot = qEnvironmentVariable("MYCAD_SCREENSHOT");
  if (!Shot.isEmpty())
    SaveScreenshotWhenShown(Window, Shot);
  else
    QTimer::singleShot(0, &Window, &TEditorWindow::OfferRecovery);
  return Application.exec();
}
