#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

// The widget tests on a screen of scale 1.5. A screen's scale is fixed when the application
// starts, so these run in a program of their own; otherwise as tests/main.cpp.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_SCALE_FACTOR", "1.5", 1);
  const QTemporaryDir Home;
  if (!Home.isValid()) return EXIT_FAILURE;
  const std::string Root = Home.path().toStdString();
  setenv("XDG_CONFIG_HOME", (Root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (Root + "/data").c_str(), 1);
  QApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
