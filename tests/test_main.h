#pragma once
// The start of every test program: one application object on the offscreen platform, so
// fonts, images and painters behave the same with or without a display.
//
// CTest runs each test in a process of its own, many at once: each process gets its own
// settings and application data folders, so tests that write preferences or recovery
// copies never see another test's, nor the user's.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <string>

template <typename TApplication>
int RunTestsInOwnFolders(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const QTemporaryDir Home;
  if (!Home.isValid()) return EXIT_FAILURE;
  const std::string Root = Home.path().toStdString();
  setenv("XDG_CONFIG_HOME", (Root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (Root + "/data").c_str(), 1);
  TApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
