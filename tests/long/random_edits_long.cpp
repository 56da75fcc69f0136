// The long random editing run: a million user actions and host calls in rounds of 200, from a
// drawing with every field of every class filled, each round undone to its start and redone to
// its end and compared byte for byte, the structure and the host's kept pointers checked after
// every action. Not part of the test suite; see README.
//   mycad_random_long [events] [seed]

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/drawing_check.h"
#include "tests/random_edits.h"
#include "tests/rich_drawing.h"

namespace {

constexpr int kRoundLength = 200;

bool Fail(long Event, const std::string& What) {
  std::fprintf(stderr, "event %ld: %s\n", Event, What.c_str());
  return false;
}

// Painting tidies connector routes, so drawings are compared as painted.
std::string ShownDrawing(TMyCAD& C) {
  C.Repaint();
  return DrawingBytes(C);
}

// A line on stderr every so many events, so that a long run shows it is moving.
constexpr long kProgressEvery = 10000;

bool Run(long Events, uint32_t Seed) {
  const auto T0 = std::chrono::steady_clock::now();
  auto C = std::make_unique<TMyCAD>();
  C->SetPageWidth(200);
  C->SetPageHeight(150);
  C->SetSideLinkPoints(true);
  C->SetSnap(false);
  C->SetUndoRedoSize(255);
  richdrawing::Build(*C);
  TRandomEdits Edits(*C, Seed);
  Edits.SetHostCalls(true);
  for (long Event = 0; Event < Events;) {
    C->ClearUndo();
    C->SetShapeTool(TDrawTool::SpSelecting);
    const std::string Start = ShownDrawing(*C);
    for (int K = 0; K < kRoundLength && Event < Events; ++K, ++Event) {
      const std::string What = Edits.Step();
      if (const std::string Broken = BrokenRule(*C); !Broken.empty()) return Fail(Event, What + ": " + Broken);
      if (const std::string Kept = Edits.KeptPointerFault(); !Kept.empty()) return Fail(Event, What + ": " + Kept);
    }
    while (C->Redo()) {
    }
    const std::string End = ShownDrawing(*C);
    int Steps = 0;
    while (C->Undo()) ++Steps;
    if (const std::string Now = ShownDrawing(*C); Now != Start)
      return Fail(Event, "undoing the round did not give its start back" + FirstDifference(Start, Now));
    int Redone = 0;
    while (C->Redo()) ++Redone;
    if (const std::string Now = ShownDrawing(*C); Redone != Steps || Now != End)
      return Fail(Event, "redoing the round did not give its end back" + FirstDifference(End, Now));
    if (Event % kProgressEvery == 0) {
      const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
      std::fprintf(stderr, "%ld events, %d shapes, %.0f s\n", Event, C->ShapeCount(), Seconds);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  const long Events = argc > 1 ? std::atol(argv[1]) : 1000000;
  const uint32_t Seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 1;
  const auto T0 = std::chrono::steady_clock::now();
  const bool Ok = Run(Events, Seed);
  const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
  std::printf("%s: %ld events, seed %u, %.0f s\n", Ok ? "passed" : "FAILED", Events, Seed, Seconds);
  return Ok ? 0 : 1;
}
