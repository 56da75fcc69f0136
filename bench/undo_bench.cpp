// U1: undo and redo of a move of one shape in a drawing of 10,000 shapes; U2: undo and redo
// of deleting 1,000 selected shapes of it. Each undo and each redo is timed on its own.
// U3: deleting every shape of a drawing of N shapes, all selected, then its undo and redo.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "bench/BenchDrawing.h"
#include "cad/MyCAD.h"
#include "cad/platform/Streams.h"
#include "cad/shapes/LinkLine.h"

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

// The benchmark drawing of Count shapes (a tenth of them connectors attached at both ends), made once and kept as a document: each iteration
// loads it again (untimed) and selects every shape; what is timed is the deletion, its undo
// or its redo.
const std::vector<uint8_t>& DrawingDocument(int Count) {
  static std::map<int, std::vector<uint8_t>> Documents;
  std::vector<uint8_t>& Bytes = Documents[Count];
  if (Bytes.empty()) {
    TMyCAD CAD;
    PrepareControl(CAD);
    // Drawn connectors search the index for shapes under their ends, which is rebuilt after
    // every added shape; the connectors here are attached afterwards, as a loaded document's are.
    std::vector<std::string> Classes;
    for (const std::string& C : RegisteredShapeClasses())
      if (C != "TMyLinkLine" && C != "TMyLineLinkLine") Classes.push_back(C);
    FillDrawing(CAD, Count * 9 / 10, 11, Classes);
    const int Shapes = CAD.ShapeCount();
    for (int I = 0; I < Count / 10; ++I) {
      auto Owned = std::make_unique<TMyLinkLine>(&CAD);
      Owned->SetVertices({TMyPoint{1, 1}, TMyPoint{2, 2}});
      TMyShape* L = Owned.get();
      std::unique_ptr<TMyShape> Line = std::move(Owned);
      CAD.AddShape(Line);
      TMyShape* Start = CAD.ShapeByIndex((I * 7919) % Shapes);
      TMyShape* End = CAD.ShapeByIndex((I * 104729 + 1) % Shapes);
      L->SetConnectorEnds(Start->Index(), 0, End->Index(), 0);
      Start->AddLinkedLine(L->Index());
      End->AddLinkedLine(L->Index());
    }
    for (int I = 0; I < CAD.ShapeCount(); ++I) CAD.ShapeByIndex(I)->SetShapeId(uint32_t(I));
    TMemoryStream Stream;
    CAD.SaveToStream(Stream);
    Bytes = Stream.Bytes();
  }
  return Bytes;
}

enum class TDeletionPart { Delete, Undo, Redo };

void MeasureDeleteAll(benchmark::State& State, TDeletionPart Part) {
  const std::vector<uint8_t>& Document = DrawingDocument(int(State.range(0)));
  for (auto _ : State) {
    State.PauseTiming();
    auto CAD = std::make_unique<TMyCAD>();
    PrepareControl(*CAD);
    TMemoryStream Stream;
    Stream.WriteBuffer(Document.data(), int64_t(Document.size()));
    Stream.SetPosition(0);
    CAD->LoadFromStream(Stream);
    CAD->SetUndoRedoSize(10);
    CAD->SelectAll();
    State.counters["shapes"] = CAD->ShapeCount();
    State.counters["selected"] = CAD->SelectedCount();
    if (Part == TDeletionPart::Delete) State.ResumeTiming();
    benchmark::DoNotOptimize(CAD->DeleteSelected());
    if (Part == TDeletionPart::Delete) State.PauseTiming();
    if (CAD->ShapeCount() != 0) State.SkipWithError("shapes were left");
    if (Part == TDeletionPart::Undo) State.ResumeTiming();
    benchmark::DoNotOptimize(CAD->Undo());
    if (Part == TDeletionPart::Undo) State.PauseTiming();
    if (Part == TDeletionPart::Redo) State.ResumeTiming();
    benchmark::DoNotOptimize(CAD->Redo());
    if (Part == TDeletionPart::Redo) State.PauseTiming();
    CAD.reset();
    State.ResumeTiming();
  }
}

void BM_U3_DeleteAllSelected(benchmark::State& S) { MeasureDeleteAll(S, TDeletionPart::Delete); }
void BM_U3_UndoDeleteAllSelected(benchmark::State& S) { MeasureDeleteAll(S, TDeletionPart::Undo); }
void BM_U3_RedoDeleteAllSelected(benchmark::State& S) { MeasureDeleteAll(S, TDeletionPart::Redo); }

}  // namespace

BENCHMARK(BM_U1_UndoMoveOfOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U1_RedoMoveOfOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U2_UndoDeleteOf1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U2_RedoDeleteOf1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U3_DeleteAllSelected)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U3_UndoDeleteAllSelected)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U3_RedoDeleteAllSelected)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
