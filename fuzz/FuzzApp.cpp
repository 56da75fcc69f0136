// Shared by every fuzz target: shapes and bitmaps need an application object for fonts and
// images, on the offscreen platform so that no display is involved.

#include <QGuiApplication>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication App(*argc, *argv);
  return 0;
}
