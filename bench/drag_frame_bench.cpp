// One frame of dragging 100 selected shapes across a drawing of 5,000, both ways the
// control previews a move: smoothed (a ghost of the shapes over a kept copy of the screen)
// and XOR outlines. A frame is what one mouse move costs, the preview and anything it has
// to repaint; Drop is the release with the repaint of where the shapes were and went.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "bench/BenchDrawing.h"
#include "cad/MyCAD.h"

namespace {

constexpr int kShapes = 5000;
constexpr int kSelected = 100;
constexpr uint32_t kSeed = 11;
const TShiftState NoKeys{};

struct TDrawing {
  explicit TDrawing(bool Smooth) {
    PrepareControl(C);
    FillDrawing(C, kShapes, kSeed);
    C.SetHotShow(true);
    C.SetAntialiased(Smooth);
    // Every fiftieth shape: the selection is spread over the whole page, the worst case for
    // what a ghost covers.
    for (int I = 0; I < kShapes && C.SelectedCount() < kSelected; I += kShapes / kSelected)
      if (TMyShape* S = C.ShapeByIndex(I); S && !S->HasParent()) C.SelectShape(S);
    C.Repaint();
  }

  // Presses on a selected shape so that the next moves drag the selection.
  bool PressOnSelection() {
    for (int I = 0; I < C.SelectedCount(); ++I) {
      Down = MyPointToPoint(C.Selected()[size_t(I)]->GetScreenCenter());
      C.MouseDown(TMouseButton::mbLeft, NoKeys, Down.X, Down.Y);
      if (C.Action() == TCADAction::caMoving) return true;
      C.MouseUp(TMouseButton::mbLeft, NoKeys, Down.X, Down.Y);
    }
    return false;
  }

  TMyCAD C;
  TPoint Down{};
};

void DragFrame(benchmark::State& State, bool Smooth) {
  TDrawing D(Smooth);
  if (!D.PressOnSelection()) {
    State.SkipWithError("no selected shape to press on");
    return;
  }
  int Step = 0;
  for (auto _ : State) {
    const int Off = 20 + Step++ % 40;
    D.C.MouseMove(NoKeys, D.Down.X + Off, D.Down.Y + Off / 2);
  }
  D.C.KeyDown(0x1B, NoKeys);
}

void Drop(benchmark::State& State, bool Smooth) {
  TDrawing D(Smooth);
  int Step = 0;
  for (auto _ : State) {
    if (!D.PressOnSelection()) {
      State.SkipWithError("no selected shape to press on");
      return;
    }
    const int Off = (Step++ % 2) ? -15 : 15;
    D.C.MouseMove(NoKeys, D.Down.X + Off, D.Down.Y + Off);
    D.C.MouseUp(TMouseButton::mbLeft, NoKeys, D.Down.X + Off, D.Down.Y + Off);
    // The headless site only notes what to repaint; a window paints it before the next frame.
    auto& Site = static_cast<THeadlessSite&>(D.C.Site());
    D.C.Paint(Site.Invalidated);
    Site.Invalidated.clear();
    Site.Updated.clear();
  }
}

void Frame_Smooth(benchmark::State& S) { DragFrame(S, true); }
void Frame_Xor(benchmark::State& S) { DragFrame(S, false); }
void Drop_Smooth(benchmark::State& S) { Drop(S, true); }
void Drop_Xor(benchmark::State& S) { Drop(S, false); }

BENCHMARK(Frame_Smooth)->Unit(benchmark::kMillisecond);
BENCHMARK(Frame_Xor)->Unit(benchmark::kMillisecond);
BENCHMARK(Drop_Smooth)->Unit(benchmark::kMillisecond);
BENCHMARK(Drop_Xor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
