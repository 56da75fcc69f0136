// Labelled boxes against their usual Qt peer: a QGraphicsScene whose box items each carry a
// QGraphicsSimpleTextItem child with the same text in the same font. Both sides draw the
// same 20,000 rectangles (every third one turned, its label turned with it), each with a
// two-word label. Hover: the control's mouse search over the same drawing with and without
// the labels, and the scene's item search, at 500 fixed points.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QGraphicsPolygonItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchDrawing.h"
#include "bench/Peers.h"

namespace {

constexpr uint32_t Seed = 11;

std::string TwoWords(int I) {
  static const std::array<const char*, 8> First = {"Check", "Read", "Send", "Store", "Open", "Parse", "Build", "Test"};
  static const std::array<const char*, 8> Second = {"input", "file", "order", "result", "queue", "record", "plan", "data"};
  return std::string(First[size_t(I) % 8]) + " " + Second[size_t(I / 8) % 8];
}

struct TDrawing {
  TMyCAD CAD;
  std::unique_ptr<QGraphicsScene> Scene;
  QRectF Page;
  TMyShape* Hovered = nullptr;
};

// The peer: the box as a polygon item, its label a simple text item centred on the box's
// centre and turned with it.
std::unique_ptr<QGraphicsScene> LabelledScene(const TMyCAD& CAD, const QRectF& Page, bool Labels) {
  auto Scene = std::make_unique<QGraphicsScene>(Page);
  Scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
  const std::vector<TPeerShape> Shapes = PeerShapes(CAD);
  for (size_t I = 0; I < Shapes.size(); ++I) {
    const TMyShape& S = *CAD.ShapeByIndex(int(I));
    auto* Box = new QGraphicsPolygonItem(Shapes[I].Outline);  // owned by the scene
    Box->setPen(QPen(Shapes[I].PenColor, 0));
    Box->setBrush(Shapes[I].BrushColor);
    if (Labels) {
      auto* Text = new QGraphicsSimpleTextItem(QString::fromStdString(S.Label()), Box);  // owned by Box
      QFont Font(QString::fromStdString(S.Font().Name()));
      Font.setPointSize(S.Font().Size());
      Text->setFont(Font);
      const QRectF B = Text->boundingRect();
      const TMyPoint C = S.GetScreenCenter();
      Text->setTransformOriginPoint(B.center());
      Text->setPos(C.X - B.width() / 2, C.Y - B.height() / 2);
      Text->setRotation(S.Angle() * 180 / 3.14159265358979);
    }
    Scene->addItem(Box);
  }
  Scene->items(QPointF(0, 0));  // builds the BSP tree before any measurement
  return Scene;
}

TDrawing& Drawing(int Count, bool Labels) {
  static std::map<std::pair<int, bool>, std::unique_ptr<TDrawing>> Cache;
  std::unique_ptr<TDrawing>& D = Cache[{Count, Labels}];
  if (!D) {
    D = std::make_unique<TDrawing>();
    PrepareControl(D->CAD);
    FillDrawing(D->CAD, Count, Seed, {"TMyRectangle"});
    if (Labels)
      for (int I = 0; I < D->CAD.ShapeCount(); ++I) D->CAD.ShapeByIndex(I)->SetLabel(TwoWords(I));
    D->CAD.ClearUndo();
    D->Page = QRectF(0, 0, D->CAD.Width(), D->CAD.Height());
    D->Scene = LabelledScene(D->CAD, D->Page, Labels);
    TDrawing* Watched = D.get();
    D->CAD.OnMouseEnterShape = [Watched](TMyShape* S) { Watched->Hovered = S; };
    D->CAD.OnMouseLeaveShape = [Watched](TMyShape* S) {
      if (Watched->Hovered == S) Watched->Hovered = nullptr;
    };
    D->CAD.Paint(Rect(0, 0, D->CAD.Width(), D->CAD.Height()));
  }
  return *D;
}

void Repaint_Control(benchmark::State& State) {
  TDrawing& D = Drawing(int(State.range(0)), State.range(1) != 0);
  for (auto _ : State) D.CAD.Paint(Rect(0, 0, D.CAD.Width(), D.CAD.Height()));
}

void Repaint_SceneBsp(benchmark::State& State) {
  TDrawing& D = Drawing(int(State.range(0)), State.range(1) != 0);
  QImage Target(D.Page.toRect().size(), QImage::Format_RGB32);
  for (auto _ : State) RenderScene(*D.Scene, Target, D.Page);
}

template <typename Search>
void TimeHover(benchmark::State& State, Search Find) {
  TDrawing& D = Drawing(int(State.range(0)), State.range(1) != 0);
  std::mt19937 Random(Seed);
  std::uniform_int_distribution<int> X(0, int(D.Page.width()) - 1), Y(0, int(D.Page.height()) - 1);
  std::vector<QPoint> Points;
  for (int I = 0; I < 500; ++I) Points.emplace_back(X(Random), Y(Random));
  double Total = 0;
  long Count = 0;
  for (auto _ : State)
    for (const QPoint& P : Points) {
      const auto Start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(Find(D, P));
      Total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start).count();
      ++Count;
    }
  State.counters["mean_us"] = Count ? Total / double(Count) : 0;
}

void Hover_Control(benchmark::State& S) {
  TimeHover(S, [](TDrawing& D, const QPoint& P) {
    D.CAD.MouseMove(TShiftState{}, P.x(), P.y());
    return D.Hovered != nullptr;
  });
}
void Hover_SceneBsp(benchmark::State& S) {
  TimeHover(S, [](TDrawing& D, const QPoint& P) { return !D.Scene->items(QPointF(P)).isEmpty(); });
}

// Arguments: shape count, labels (1) or none (0).
#define CASES ->Args({20000, 1})->Args({20000, 0})->Unit(benchmark::kMillisecond)
BENCHMARK(Repaint_Control) CASES;
BENCHMARK(Repaint_SceneBsp) CASES;
BENCHMARK(Hover_Control) ->Args({20000, 1})->Args({20000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(Hover_SceneBsp) ->Args({20000, 1})->Args({20000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
