// mycad: inspects and renders MyCAD documents from the command line, without a display.
// The commands are in tools/ToolCommands.cpp, one row each in its table.

#include <QGuiApplication>
#include <cstdlib>
#include <iostream>

#include "tools/ToolCommandLine.h"

int main(int argc, char** argv) {
  // Text measurement needs a GUI application; the offscreen platform needs no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication App(argc, argv);
  return RunToolCommandLine(App.arguments(), std::cout, std::cerr);
}
