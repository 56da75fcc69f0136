#pragma once
// Photographs a window from the screen once it is shown and painted, saves the picture and
// ends the application (exit code 1 when the picture could not be taken or saved).

#include <QString>

class QWidget;

void SaveScreenshotWhenShown(QWidget& Window, const QString& Path);
