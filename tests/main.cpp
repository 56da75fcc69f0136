#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

// Every test runs inside one application object on the offscreen platform, so
// fonts, images and painters behave the same with or without a display.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
