// mycad: inspects and renders MyCAD documents from the command line, without a display.
// A new command is one more row in the table below.

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "tools/ToolCommands.h"

namespace {

const TToolCommand kCommands[] = {
    {"info", "mycad info IN.mycad [--json]", RunInfo},
    {"check", "mycad check IN.mycad", RunCheck},
    {"render", "mycad render IN.mycad OUT.{png,svg,pdf} [--zoom Z] [--dpi D]", RunRender},
};

int Usage() {
  std::cerr << "usage:\n";
  for (const TToolCommand& C : kCommands) std::cerr << "  " << C.Usage << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Text measurement needs a GUI application; the offscreen platform needs no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication App(argc, argv);
  if (argc < 2) return Usage();
  for (const TToolCommand& C : kCommands)
    if (std::strcmp(argv[1], C.Name) == 0) return C.Run(TToolArgs(argv + 2, argv + argc), std::cout, std::cerr);
  std::cerr << "mycad: unknown command \"" << argv[1] << "\"\n";
  return Usage();
}
