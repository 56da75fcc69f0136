// Dragging a shape that K connectors are attached to, on a drawing of 5,000 shapes: one
// drag step moves the shape, re-routes its connectors and repaints what they covered before
// and cover after, as the control does at the end of a drag.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "cad/DirtyRegion.h"
#include "cad/MyCAD.h"
#include "cad/Routing.h"
#include "cad/shapes/LinkLine.h"
#include "cad/shapes/Rectangle.h"

namespace {

constexpr int kShapes = 5000;

template <typename S>
S* Add(TMyCAD& C, std::unique_ptr<S> Owned) {
  S* Raw = Owned.get();
  Raw->SetShapeId(C.NextShapeId());
  Raw->SetName("Shape" + std::to_string(C.NextShapeId()));
  std::unique_ptr<TMyShape> Shape = std::move(Owned);
  C.AddShape(Shape);
  return Raw;
}

TMyRectangle* AddBox(TMyCAD& C, int L, int T, int Size) {
  auto Box = std::make_unique<TMyRectangle>(&C);
  Box->AddCreationPoint(Point(L, T));
  Box->AddCreationPoint(Point(L + Size, T + Size));
  Box->CreationFinished(Point(L, T), Point(L + Size, T + Size));
  return Add(C, std::move(Box));
}

const TShiftState NoKeys{};

// A hub in the middle of the page; the other boxes lie on a grid around it and the first K
// of them are joined to the hub's right side.
struct TDrawing {
  explicit TDrawing(int K) {
    C.SetPageWidth(600);
    C.SetPageHeight(600);
    C.SetSideLinkPoints(true);
    Hub = AddBox(C, 1000, 1000, 40);
    for (int I = 1; I < kShapes - K; ++I) AddBox(C, 20 + (I % 70) * 30, 20 + (I / 70) * 30, 16);
    for (int I = 0; I < K; ++I) {
      auto* Other = static_cast<TMyRectangle*>(C.ShapeByIndex(1 + I));
      auto Line = std::make_unique<TMyLinkLine>(&C);
      Line->SetVertices({Hub->GetLinkPoint(1), Other->GetLinkPoint(3)});
      Line->SetConnectorEnds(Hub->Index(), 1, Other->Index(), 3);
      TMyLinkLine* Raw = Add(C, std::move(Line));
      Hub->AddLinkedLine(Raw->Index());
      Other->AddLinkedLine(Raw->Index());
    }
    C.UpdateLinkLines(Hub);
  }

  TMyCAD C;
  TMyRectangle* Hub = nullptr;
};

void BM_DragStep(benchmark::State& State) {
  TDrawing D(int(State.range(0)));
  int Step = 0;
  for (auto _ : State) {
    const int DX = (Step++ % 2) ? -3 : 3;
    TDirtyRegion Dirty;
    Dirty.AddBefore(D.C, *D.Hub);
    D.C.MoveShape(D.Hub, DX, 2 * DX);
    D.C.UpdateLinkLines(D.Hub);
    Dirty.AddAfter(D.C, *D.Hub);
    D.C.Paint(Dirty.Rects(D.C));
  }
}

// The same step without the repaint: what the router itself costs.
void BM_RerouteStep(benchmark::State& State) {
  TDrawing D(int(State.range(0)));
  int Step = 0;
  for (auto _ : State) {
    const int DX = (Step++ % 2) ? -3 : 3;
    D.C.MoveShape(D.Hub, DX, 2 * DX);
    D.C.UpdateLinkLines(D.Hub);
  }
}

// One mouse move while a connector is drawn from the hub across the drawing: the search for
// the connection point under the mouse and the routing of the rubber band.
void BM_DrawConnectorMove(benchmark::State& State) {
  TDrawing D(int(State.range(0)));
  D.C.SetShapeTool(TDrawTool::SpLinkLine);
  const TPoint From = MyPointToPoint(D.Hub->GetScreenLinkPoint(1));
  D.C.MouseDown(TMouseButton::mbLeft, NoKeys, From.X, From.Y);
  int Step = 0;
  for (auto _ : State) {
    const int X = 200 + (Step++ % 40) * 20;
    D.C.MouseMove(NoKeys, X, 300);
  }
  D.C.MouseUp(TMouseButton::mbLeft, NoKeys, 300, 300);
}

BENCHMARK(BM_DrawConnectorMove)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RerouteStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
