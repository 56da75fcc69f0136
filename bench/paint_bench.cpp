// Painting, hover search and memory of the control against its peers, measured in one
// process on the same drawing. bench/ratio_table.py turns the results into ratios.
// P1 and P2 also run on a drawing of rectangles alone (P1Rects, P2Rects): there the peers'
// one polygon per shape is all the control draws too, so those ratios compare equal work.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "bench/BenchDrawing.h"
#include "bench/Peers.h"

namespace {

constexpr uint32_t Seed = 11;
// The partial repaint: a 200 x 150 area in the middle of the page.
const QRect Partial(300, 480, 200, 150);

struct TDrawing {
  TMyCAD CAD;
  std::vector<TPeerShape> Shapes;
  std::unique_ptr<QGraphicsScene> NoIndex, Bsp;
  // The peers that draw what the control draws.
  std::vector<TShapeFigures> Figures;
  std::unique_ptr<QGraphicsScene> FigureNoIndex, FigureBsp;
  QRectF Page;
  TMyShape* Hovered = nullptr;
};

// Every registered class, or rectangles alone; both with the same page and the same share
// of turned shapes. Spread: every class on a page that grows with the count, so that an
// area holds as many shapes at every size as the A4 page's does at 1k.
enum class TMix { AllClasses, Rectangles, Spread };

TDrawing& Drawing(int Count, TMix Mix = TMix::AllClasses) {
  static std::map<std::pair<int, TMix>, std::unique_ptr<TDrawing>> Cache;
  std::unique_ptr<TDrawing>& D = Cache[{Count, Mix}];
  if (!D) {
    D = std::make_unique<TDrawing>();
    PrepareControl(D->CAD, Mix == TMix::Spread ? std::sqrt(Count / 1000.0) : 1);
    if (Mix == TMix::Rectangles)
      FillDrawing(D->CAD, Count, Seed, {"TMyRectangle"});
    else
      FillDrawing(D->CAD, Count, Seed);
    D->Shapes = PeerShapes(D->CAD);
    D->Page = QRectF(0, 0, D->CAD.Width(), D->CAD.Height());
    D->NoIndex = BuildScene(D->Shapes, D->Page, QGraphicsScene::NoIndex);
    D->Bsp = BuildScene(D->Shapes, D->Page, QGraphicsScene::BspTreeIndex);
    D->Figures = RecordFigures(D->CAD);
    D->FigureNoIndex = BuildFigureScene(D->Figures, D->Page, QGraphicsScene::NoIndex);
    D->FigureBsp = BuildFigureScene(D->Figures, D->Page, QGraphicsScene::BspTreeIndex);
    TDrawing* Watched = D.get();
    D->CAD.OnMouseEnterShape = [Watched](TMyShape* S) { Watched->Hovered = S; };
    D->CAD.OnMouseLeaveShape = [Watched](TMyShape* S) {
      if (Watched->Hovered == S) Watched->Hovered = nullptr;
    };
  }
  return *D;
}

TRect ToRect(const QRect& R) { return Rect(R.left(), R.top(), R.left() + R.width(), R.top() + R.height()); }

// The painters compared, each over one area of one drawing. The Same... peers draw the
// figures the control draws; the others draw each shape's points as one polygon.
enum class TPainter { Control, SceneNoIndex, SceneBsp, Loop, SameSceneNoIndex, SameSceneBsp, SameLoop };
enum class TArea { WholePage, Partial };

template <TPainter Painter, TArea Where, TMix Mix>
void Paint(benchmark::State& State) {
  TDrawing& D = Drawing(int(State.range(0)), Mix);
  // The spread page's partial area lies in its middle, as Partial does on A4.
  const QRect Middle(int(D.Page.center().x()) - 100, int(D.Page.center().y()) - 75, 200, 150);
  const QRect Area = Where == TArea::WholePage ? D.Page.toRect() : Mix == TMix::Spread ? Middle : Partial;
  QImage Target(Area.size(), QImage::Format_RGB32);
  for (auto _ : State) {
    if constexpr (Painter == TPainter::Control)
      D.CAD.Paint(ToRect(Area));
    else if constexpr (Painter == TPainter::Loop)
      PaintLoop(D.Shapes, Target, Area);
    else if constexpr (Painter == TPainter::SameLoop)
      PaintFigureLoop(D.Figures, Target, Area);
    else if constexpr (Painter == TPainter::SameSceneNoIndex || Painter == TPainter::SameSceneBsp)
      RenderScene(Painter == TPainter::SameSceneBsp ? *D.FigureBsp : *D.FigureNoIndex, Target, Area);
    else
      RenderScene(Painter == TPainter::SceneBsp ? *D.Bsp : *D.NoIndex, Target, Area);
  }
}

// Both sides smoothed: the control's Antialiased, the peers' figures with QPainter::Antialiasing.
template <TPainter Painter, TArea Where>
void PaintSmooth(benchmark::State& State) {
  TDrawing& D = Drawing(int(State.range(0)), TMix::AllClasses);
  D.CAD.SetAntialiased(true);
  TFigure::AllSmooth = true;
  Paint<Painter, Where, TMix::AllClasses>(State);
  TFigure::AllSmooth = false;
  D.CAD.SetAntialiased(false);
}

// The same on a screen of 1.5 device pixels per logical pixel: the control with its device
// scale set paints the page area in device pixels, the scene renders into an image of that
// device pixel ratio. Both draw 2.25 times the pixels of scale 1.
template <TPainter Painter, TArea Where>
void PaintSmoothScaled(benchmark::State& State) {
  constexpr double Scale = 1.5;
  TDrawing& D = Drawing(int(State.range(0)), TMix::AllClasses);
  const QRect Area = Where == TArea::WholePage ? D.Page.toRect() : Partial;
  D.CAD.SetAntialiased(true);
  TFigure::AllSmooth = true;
  if constexpr (Painter == TPainter::Control) {
    D.CAD.SetDeviceScale(Scale);
    const TRect Device = Rect(int(Area.left() * Scale), int(Area.top() * Scale), int((Area.left() + Area.width()) * Scale),
                              int((Area.top() + Area.height()) * Scale));
    D.CAD.Paint(Device);  // files the shapes again at the device zoom, outside the timing
    for (auto _ : State) D.CAD.Paint(Device);
    D.CAD.SetDeviceScale(1);
  } else {
    QImage Target(Area.size() * Scale, QImage::Format_RGB32);
    Target.setDevicePixelRatio(Scale);
    for (auto _ : State) RenderScene(*D.FigureBsp, Target, Area);
  }
  TFigure::AllSmooth = false;
  D.CAD.SetAntialiased(false);
}

constexpr TArea P1 = TArea::WholePage, P2 = TArea::Partial;
void P1Smooth15_Control(benchmark::State& S) { PaintSmoothScaled<TPainter::Control, P1>(S); }
void P1Smooth15_SameSceneBsp(benchmark::State& S) { PaintSmoothScaled<TPainter::SameSceneBsp, P1>(S); }
void P2Smooth15_Control(benchmark::State& S) { PaintSmoothScaled<TPainter::Control, P2>(S); }
void P2Smooth15_SameSceneBsp(benchmark::State& S) { PaintSmoothScaled<TPainter::SameSceneBsp, P2>(S); }
void P1Smooth_Control(benchmark::State& S) { PaintSmooth<TPainter::Control, P1>(S); }
void P1Smooth_SameSceneBsp(benchmark::State& S) { PaintSmooth<TPainter::SameSceneBsp, P1>(S); }
void P2Smooth_Control(benchmark::State& S) { PaintSmooth<TPainter::Control, P2>(S); }
void P2Smooth_SameSceneBsp(benchmark::State& S) { PaintSmooth<TPainter::SameSceneBsp, P2>(S); }
constexpr TMix All = TMix::AllClasses, Rects = TMix::Rectangles, Spread = TMix::Spread;
void P1_Control(benchmark::State& S) { Paint<TPainter::Control, P1, All>(S); }
void P1_SceneNoIndex(benchmark::State& S) { Paint<TPainter::SceneNoIndex, P1, All>(S); }
void P1_SceneBsp(benchmark::State& S) { Paint<TPainter::SceneBsp, P1, All>(S); }
void P1_Loop(benchmark::State& S) { Paint<TPainter::Loop, P1, All>(S); }
void P2_Control(benchmark::State& S) { Paint<TPainter::Control, P2, All>(S); }
void P2_SceneNoIndex(benchmark::State& S) { Paint<TPainter::SceneNoIndex, P2, All>(S); }
void P2_SceneBsp(benchmark::State& S) { Paint<TPainter::SceneBsp, P2, All>(S); }
void P2_Loop(benchmark::State& S) { Paint<TPainter::Loop, P2, All>(S); }
void P1_SameSceneNoIndex(benchmark::State& S) { Paint<TPainter::SameSceneNoIndex, P1, All>(S); }
void P1_SameSceneBsp(benchmark::State& S) { Paint<TPainter::SameSceneBsp, P1, All>(S); }
void P1_SameLoop(benchmark::State& S) { Paint<TPainter::SameLoop, P1, All>(S); }
void P2_SameSceneNoIndex(benchmark::State& S) { Paint<TPainter::SameSceneNoIndex, P2, All>(S); }
void P2_SameSceneBsp(benchmark::State& S) { Paint<TPainter::SameSceneBsp, P2, All>(S); }
void P2_SameLoop(benchmark::State& S) { Paint<TPainter::SameLoop, P2, All>(S); }
void P2Spread_Control(benchmark::State& S) { Paint<TPainter::Control, P2, Spread>(S); }
void P2Spread_SceneBsp(benchmark::State& S) { Paint<TPainter::SceneBsp, P2, Spread>(S); }
void P2Spread_SameSceneBsp(benchmark::State& S) { Paint<TPainter::SameSceneBsp, P2, Spread>(S); }
void P1Rects_Control(benchmark::State& S) { Paint<TPainter::Control, P1, Rects>(S); }
void P1Rects_SceneNoIndex(benchmark::State& S) { Paint<TPainter::SceneNoIndex, P1, Rects>(S); }
void P1Rects_SceneBsp(benchmark::State& S) { Paint<TPainter::SceneBsp, P1, Rects>(S); }
void P1Rects_Loop(benchmark::State& S) { Paint<TPainter::Loop, P1, Rects>(S); }
void P2Rects_Control(benchmark::State& S) { Paint<TPainter::Control, P2, Rects>(S); }
void P2Rects_SceneNoIndex(benchmark::State& S) { Paint<TPainter::SceneNoIndex, P2, Rects>(S); }
void P2Rects_SceneBsp(benchmark::State& S) { Paint<TPainter::SceneBsp, P2, Rects>(S); }
void P2Rects_Loop(benchmark::State& S) { Paint<TPainter::Loop, P2, Rects>(S); }

// 500 fixed random points; each is timed alone, so the mean and the 99th percentile are
// per point. Points over a shape and over empty page are also reported apart.
template <typename Search>
void TimePoints(benchmark::State& State, Search Find) {
  TDrawing& D = Drawing(int(State.range(0)));
  std::mt19937 Random(Seed);
  std::uniform_int_distribution<int> X(0, int(D.Page.width()) - 1), Y(0, int(D.Page.height()) - 1);
  std::vector<QPoint> Points;
  for (int I = 0; I < 500; ++I) Points.emplace_back(X(Random), Y(Random));
  std::vector<double> Times, Empty, Over;
  for (auto _ : State)
    for (const QPoint& P : Points) {
      const auto Start = std::chrono::steady_clock::now();
      const bool Found = Find(D, P);
      const double Us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start).count();
      Times.push_back(Us);
      (Found ? Over : Empty).push_back(Us);
    }
  auto Mean = [](const std::vector<double>& V) {
    double Sum = 0;
    for (double T : V) Sum += T;
    return V.empty() ? 0 : Sum / double(V.size());
  };
  std::sort(Times.begin(), Times.end());
  State.counters["mean_us"] = Mean(Times);
  State.counters["p99_us"] = Times.empty() ? 0 : Times[size_t(double(Times.size() - 1) * 0.99)];
  State.counters["empty_mean_us"] = Mean(Empty);
  State.counters["over_mean_us"] = Mean(Over);
}

void P3_Control(benchmark::State& S) {
  TimePoints(S, [](TDrawing& D, const QPoint& P) {
    D.CAD.MouseMove(TShiftState{}, P.x(), P.y());
    return D.Hovered != nullptr;
  });
}
void P3_SceneBsp(benchmark::State& S) {
  TimePoints(S, [](TDrawing& D, const QPoint& P) { return !D.Bsp->items(QPointF(P)).isEmpty(); });
}
void P3_SceneNoIndex(benchmark::State& S) {
  TimePoints(S, [](TDrawing& D, const QPoint& P) { return !D.NoIndex->items(QPointF(P)).isEmpty(); });
}

// Blocks large enough to be mapped on their own (the paint buffer) count as well: whether
// malloc maps one or carves it from the heap depends on what was freed before.
size_t HeapInUse() {
  const struct mallinfo2 Info = mallinfo2();
  return Info.uordblks + Info.hblkhd;
}

// Heap bytes per shape of a freshly built drawing, its searches ready (index included).
void P6_Memory(benchmark::State& State) {
  const int Count = int(State.range(0));
  double Control = 0, NoIndex = 0, Bsp = 0;
  for (auto _ : State) {
    size_t Before = HeapInUse();
    auto CAD = std::make_unique<TMyCAD>();
    PrepareControl(*CAD);
    FillDrawing(*CAD, Count, Seed);
    CAD->MouseMove(TShiftState{}, 1, 1);
    Control = double(HeapInUse() - Before) / Count;
    const std::vector<TPeerShape> Shapes = PeerShapes(*CAD);
    const QRectF Page(0, 0, CAD->Width(), CAD->Height());
    Before = HeapInUse();
    auto Plain = BuildScene(Shapes, Page, QGraphicsScene::NoIndex);
    NoIndex = double(HeapInUse() - Before) / Count;
    Before = HeapInUse();
    auto Indexed = BuildScene(Shapes, Page, QGraphicsScene::BspTreeIndex);
    Bsp = double(HeapInUse() - Before) / Count;
  }
  State.counters["control_bytes"] = Control;
  State.counters["scene_noindex_bytes"] = NoIndex;
  State.counters["scene_bsp_bytes"] = Bsp;
}

#define SIZES ->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond)
BENCHMARK(P1_Control) SIZES;
BENCHMARK(P1_SceneNoIndex) SIZES;
BENCHMARK(P1_SceneBsp) SIZES;
BENCHMARK(P1_Loop) SIZES;
BENCHMARK(P2_Control) SIZES;
BENCHMARK(P2_SceneNoIndex) SIZES;
BENCHMARK(P2_SceneBsp) SIZES;
BENCHMARK(P2_Loop) SIZES;
BENCHMARK(P1_SameSceneNoIndex) SIZES;
BENCHMARK(P1_SameSceneBsp) SIZES;
BENCHMARK(P1_SameLoop) SIZES;
BENCHMARK(P2_SameSceneNoIndex) SIZES;
BENCHMARK(P2_SameSceneBsp) SIZES;
BENCHMARK(P2_SameLoop) SIZES;
BENCHMARK(P1Smooth_Control) SIZES;
BENCHMARK(P1Smooth_SameSceneBsp) SIZES;
BENCHMARK(P2Smooth_Control) SIZES;
BENCHMARK(P2Smooth_SameSceneBsp) SIZES;
BENCHMARK(P1Smooth15_Control) SIZES;
BENCHMARK(P1Smooth15_SameSceneBsp) SIZES;
BENCHMARK(P2Smooth15_Control) SIZES;
BENCHMARK(P2Smooth15_SameSceneBsp) SIZES;
BENCHMARK(P2Spread_Control) SIZES;
BENCHMARK(P2Spread_SceneBsp) SIZES;
BENCHMARK(P2Spread_SameSceneBsp) SIZES;
BENCHMARK(P1Rects_Control) SIZES;
BENCHMARK(P1Rects_SceneNoIndex) SIZES;
BENCHMARK(P1Rects_SceneBsp) SIZES;
BENCHMARK(P1Rects_Loop) SIZES;
BENCHMARK(P2Rects_Control) SIZES;
BENCHMARK(P2Rects_SceneNoIndex) SIZES;
BENCHMARK(P2Rects_SceneBsp) SIZES;
BENCHMARK(P2Rects_Loop) SIZES;
BENCHMARK(P3_Control) SIZES->Iterations(2);
BENCHMARK(P3_SceneBsp) SIZES->Iterations(2);
BENCHMARK(P3_SceneNoIndex) SIZES->Iterations(2);
BENCHMARK(P6_Memory) SIZES->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
