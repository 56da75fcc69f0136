#include <QApplication>
#include <cstdlib>

#include "tests/test_main.h"

// The widget tests on a screen of scale 1.5. A screen's scale is fixed when the application
// starts, so these run in a program of their own.
int main(int argc, char** argv) {
  setenv("QT_SCALE_FACTOR", "1.5", 1);
  return RunTestsInOwnFolders<QApplication>(argc, argv);
}
