// Routing around shapes: the orthogonal router (cad/routing) against the control's classic
// router (TLinkRouter) on the same drawings, in one run. For each drawing: routing every
// connector, and one drag step (a box moved by 7 units with its connectors, and the
// re-routing of what that affects).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "cad/MyCAD.h"
#include "cad/Routing.h"
#include "cad/routing/OrthogonalRouter.h"
#include "cad/shapes/LinkLine.h"
#include "cad/shapes/Rectangle.h"

namespace {

// Sides in the order of a rectangle's side connection points: top, right, bottom, left.
constexpr TRouteSide kSides[4] = {TRouteSide::rsTop, TRouteSide::rsRight, TRouteSide::rsBottom, TRouteSide::rsLeft};

struct TLink {
  int From, FromSide, To, ToSide;
};

struct TWorkload {
  std::vector<TRouteBox> Boxes;
  std::vector<TLink> Links;
  // The box the drag step moves.
  int Moved = 0;
};

TRoutePoint SidePoint(const TRouteBox& B, int Side) {
  const double CX = (B.Left + B.Right) / 2, CY = (B.Top + B.Bottom) / 2;
  switch (Side) {
    case 0: return {CX, B.Top};
    case 1: return {B.Right, CY};
    case 2: return {CX, B.Bottom};
    default: return {B.Left, CY};
  }
}

TRouteBox BoxAt(double X, double Y) { return {X, Y, X + 60, Y + 40}; }

// N x N boxes at a pitch of 140 x 110, each joined to its right and lower neighbours.
TWorkload Grid(int N) {
  TWorkload W;
  for (int R = 0; R < N; ++R)
    for (int C = 0; C < N; ++C) W.Boxes.push_back(BoxAt(140.0 * C, 110.0 * R));
  for (int R = 0; R < N; ++R)
    for (int C = 0; C < N; ++C) {
      if (C + 1 < N) W.Links.push_back({R * N + C, 1, R * N + C + 1, 3});
      if (R + 1 < N) W.Links.push_back({R * N + C, 2, (R + 1) * N + C, 0});
    }
  W.Moved = (N / 2) * N + N / 2;
  return W;
}

// Boxes on a jittered grid (pitch 140 x 110, up to 20 units off), connectors between random
// sides of random pairs; Hub more connectors from the moved box.
TWorkload Random(int Boxes, int Connectors, int Hub = 0) {
  TWorkload W;
  std::mt19937 Rng(unsigned(Boxes * 7919 + Connectors));
  std::uniform_real_distribution<double> Jitter(-20, 20);
  const int Cols = int(std::ceil(std::sqrt(Boxes * 1.3)));
  for (int I = 0; I < Boxes; ++I) W.Boxes.push_back(BoxAt(140.0 * (I % Cols) + Jitter(Rng), 110.0 * (I / Cols) + Jitter(Rng)));
  const auto Pick = [&](int From) {
    int To;
    do To = int(Rng() % unsigned(Boxes));
    while (To == From);
    W.Links.push_back({From, int(Rng() % 4), To, int(Rng() % 4)});
  };
  for (int I = 0; I < Connectors; ++I) Pick(int(Rng() % unsigned(Boxes)));
  W.Moved = Boxes / 2 + Cols / 2;
  for (int I = 0; I < Hub; ++I) Pick(W.Moved);
  return W;
}

TRouteRequest Request(const TWorkload& W, const TLink& L, double DX = 0, int Moved = -1) {
  const auto End = [&](int Box, int Side) {
    TRouteBox B = W.Boxes[size_t(Box)];
    if (Box == Moved) B = {B.Left + DX, B.Top, B.Right + DX, B.Bottom};
    return TRouteEnd{SidePoint(B, Side), kSides[Side], Box};
  };
  return {End(L.From, L.FromSide), End(L.To, L.ToSide)};
}

void Load(TOrthogonalRouter& R, const TWorkload& W) {
  for (int I = 0; I < int(W.Boxes.size()); ++I) R.SetObstacle(I, W.Boxes[size_t(I)]);
  for (int I = 0; I < int(W.Links.size()); ++I) R.SetConnector(I, Request(W, W.Links[size_t(I)]));
}

void RouteAll(benchmark::State& State, TWorkload W) {
  for (auto _ : State) {
    TOrthogonalRouter R;
    Load(R, W);
    benchmark::DoNotOptimize(R.Update());
  }
  State.counters["connectors"] = double(W.Links.size());
}

void DragStep(benchmark::State& State, TWorkload W) {
  TOrthogonalRouter R;
  Load(R, W);
  R.Update();
  int Step = 0;
  size_t Changed = 0;
  for (auto _ : State) {
    const double DX = (Step++ % 2) ? 0 : 7;
    const TRouteBox& B = W.Boxes[size_t(W.Moved)];
    R.SetObstacle(W.Moved, {B.Left + DX, B.Top, B.Right + DX, B.Bottom});
    for (int I = 0; I < int(W.Links.size()); ++I) {
      const TLink& L = W.Links[size_t(I)];
      if (L.From == W.Moved || L.To == W.Moved) R.SetConnector(I, Request(W, L, DX, W.Moved));
    }
    Changed += R.Update().size();
  }
  State.counters["changed"] = double(Changed) / double(std::max(1, Step));
}

// The same drawing in a control: rectangles with side connection points, lldsHV connectors.
struct TClassic {
  explicit TClassic(const TWorkload& W) {
    C.SetSideLinkPoints(true);
    for (const TRouteBox& B : W.Boxes) {
      auto Box = std::make_unique<TMyRectangle>(&C);
      const TPoint A = Point(int(B.Left), int(B.Top)), Z = Point(int(B.Right), int(B.Bottom));
      Box->AddCreationPoint(A);
      Box->AddCreationPoint(Z);
      Box->CreationFinished(A, Z);
      Boxes.push_back(Add(std::move(Box)));
    }
    for (const TLink& L : W.Links) {
      auto Line = std::make_unique<TMyLinkLine>(&C);
      TMyShape *F = Boxes[size_t(L.From)], *T = Boxes[size_t(L.To)];
      Line->SetVertices({F->GetLinkPoint(L.FromSide), T->GetLinkPoint(L.ToSide)});
      Line->SetConnectorEnds(F->Index(), L.FromSide, T->Index(), L.ToSide);
      TMyShape* Raw = Add(std::move(Line));
      F->AddLinkedLine(Raw->Index());
      T->AddLinkedLine(Raw->Index());
    }
  }
  template <typename S>
  TMyShape* Add(std::unique_ptr<S> Owned) {
    S* Raw = Owned.get();
    Raw->SetShapeId(C.NextShapeId());
    std::unique_ptr<TMyShape> Shape = std::move(Owned);
    C.AddShape(Shape);
    return Raw;
  }
  TMyCAD C;
  std::vector<TMyShape*> Boxes;
};

// Every box's connectors, as the control re-routes after a move of everything (a connector
// is laid out once from each of its ends).
void ClassicRouteAll(benchmark::State& State, TWorkload W) {
  TClassic D(W);
  for (auto _ : State) {
    TLinkRouter R(D.C);
    for (TMyShape* B : D.Boxes) R.UpdateLinkLines(*B);
  }
}

void ClassicDragStep(benchmark::State& State, TWorkload W) {
  TClassic D(W);
  int Step = 0;
  for (auto _ : State) {
    const double DX = (Step++ % 2) ? -7 : 7;
    D.C.MoveShape(D.Boxes[size_t(W.Moved)], DX, 0);
    TLinkRouter(D.C).UpdateLinkLines(*D.Boxes[size_t(W.Moved)]);
  }
}

void Register() {
  struct TCase {
    std::string Name;
    TWorkload W;
  };
  std::vector<TCase> Cases;
  for (int N : {6, 10, 14, 20}) Cases.push_back({"Grid" + std::to_string(N), Grid(N)});
  Cases.push_back({"Random100x100", Random(100, 100)});
  Cases.push_back({"Random300x400", Random(300, 400)});
  Cases.push_back({"Random500x1000", Random(500, 1000)});
  Cases.push_back({"Random500x1000Hub100", Random(500, 1000, 100)});
  for (const TCase& C : Cases) {
    benchmark::RegisterBenchmark(("R1_RouteAll/" + C.Name).c_str(), RouteAll, C.W)
        ->Unit(benchmark::kMillisecond)->Repetitions(20)->ReportAggregatesOnly(true)->MinTime(0.01);
    benchmark::RegisterBenchmark(("R2_DragStep/" + C.Name).c_str(), DragStep, C.W)
        ->Unit(benchmark::kMillisecond)->Repetitions(20)->ReportAggregatesOnly(true)->MinTime(0.01);
    benchmark::RegisterBenchmark(("R1_ClassicRouteAll/" + C.Name).c_str(), ClassicRouteAll, C.W)
        ->Unit(benchmark::kMillisecond)->Repetitions(20)->ReportAggregatesOnly(true)->MinTime(0.01);
    benchmark::RegisterBenchmark(("R2_ClassicDragStep/" + C.Name).c_str(), ClassicDragStep, C.W)
        ->Unit(benchmark::kMillisecond)->Repetitions(20)->ReportAggregatesOnly(true)->MinTime(0.01);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
