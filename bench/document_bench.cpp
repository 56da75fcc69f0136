// Saving and loading whole documents of 10,000 and 100,000 shapes, in memory and through
// files (atomic save, whole-file load).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "bench/BenchDrawing.h"
#include "cad/MyCAD.h"

namespace {

struct TDocument {
  TMyCAD CAD;
  TMemoryStream Bytes;
};

TDocument& Document(int Count) {
  static std::map<int, std::unique_ptr<TDocument>> Cache;
  auto& D = Cache[Count];
  if (!D) {
    D = std::make_unique<TDocument>();
    PrepareControl(D->CAD);
    FillDrawing(D->CAD, Count, 12345);
    D->CAD.SaveToStream(D->Bytes);
  }
  return *D;
}

void BM_SaveToStream(benchmark::State& State) {
  TDocument& D = Document(int(State.range(0)));
  for (auto _ : State) {
    TMemoryStream S;
    D.CAD.SaveToStream(S);
    benchmark::DoNotOptimize(S.Size());
  }
  State.counters["bytes"] = double(D.Bytes.Size());
}

void BM_LoadFromStream(benchmark::State& State) {
  TDocument& D = Document(int(State.range(0)));
  TMyCAD Target;
  PrepareControl(Target);
  for (auto _ : State) {
    D.Bytes.SetPosition(0);
    Target.LoadFromStream(D.Bytes);
  }
}

void BM_SaveToFile(benchmark::State& State) {
  TDocument& D = Document(int(State.range(0)));
  QTemporaryDir Dir;
  const std::string Path = Dir.filePath("bench.mycad").toStdString();
  for (auto _ : State) D.CAD.SaveToFile(Path);
}

void BM_LoadFromFile(benchmark::State& State) {
  TDocument& D = Document(int(State.range(0)));
  QTemporaryDir Dir;
  const std::string Path = Dir.filePath("bench.mycad").toStdString();
  D.CAD.SaveToFile(Path);
  TMyCAD Target;
  PrepareControl(Target);
  for (auto _ : State) Target.LoadFromFile(Path);
}

BENCHMARK(BM_SaveToStream)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromStream)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
