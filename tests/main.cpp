#include <gtest/gtest.h>

#include <cstdlib>

#ifdef MYCAD_HAVE_WIDGETS
#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#endif

// Every test runs inside one application object on the offscreen platform, so
// fonts, images and painters behave the same with or without a display. Widget
// tests need the widgets flavour of the application object.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TTestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
