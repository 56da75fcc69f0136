// U1: undo and redo of a move of one shape in a drawing of 10,000 shapes; U2: undo and redo
// of deleting 1,000 selected shapes of it. Each undo and each redo is timed on its own.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "bench/BenchDrawing.h"
#include "cad/MyCAD.h"

namespace {

constexpr int kShapes = 10000;

// A drawing whose last step is the edit under test.
struct TEdited {
  TMyCAD CAD;
  TEdited(bool DeleteMany) {
    PrepareControl(CAD);
    FillDrawing(CAD, kShapes, 7);
    // Undo tells shapes apart by id.
    for (int I = 0; I < CAD.ShapeCount(); ++I) CAD.ShapeByIndex(I)->SetShapeId(uint32_t(I));
    CAD.SetUndoRedoSize(10);
    if (DeleteMany) {
      for (int I = 0; I < kShapes; I += kShapes / 1000) CAD.SelectShape(CAD.ShapeByIndex(I));
      CAD.DeleteSelected();
    } else {
      CAD.SelectShape(CAD.ShapeByIndex(kShapes / 2));
      CAD.NudgeSelection(5, 5);
    }
  }
};

void Measure(benchmark::State& State, bool DeleteMany, bool TimeUndo) {
  TEdited E(DeleteMany);
  if (!E.CAD.CanUndo()) State.SkipWithError("the edit made no undo step");
  for (auto _ : State) {
    if (!TimeUndo) State.PauseTiming();
    benchmark::DoNotOptimize(E.CAD.Undo());
    if (TimeUndo) State.PauseTiming();
    else State.ResumeTiming();
    benchmark::DoNotOptimize(E.CAD.Redo());
    if (TimeUndo) State.ResumeTiming();
  }
}

void BM_U1_UndoMoveOfOne(benchmark::State& S) { Measure(S, false, true); }
void BM_U1_RedoMoveOfOne(benchmark::State& S) { Measure(S, false, false); }
void BM_U2_UndoDeleteOf1000(benchmark::State& S) { Measure(S, true, true); }
void BM_U2_RedoDeleteOf1000(benchmark::State& S) { Measure(S, true, false); }

}  // namespace

BENCHMARK(BM_U1_UndoMoveOfOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U1_RedoMoveOfOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U2_UndoDeleteOf1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U2_RedoDeleteOf1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
