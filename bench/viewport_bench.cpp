// The far ends of the zoom range in a 1600 x 1000 view: the repaint of a whole drawing at the
// zoom that fits its page into the view, against a QGraphicsScene (BSP index) rendering the
// same polygons at the same scale, and the process's peak memory while the view zooms in
// (run it alone, --memory-only: the peak counts everything the process held before).
//
//   viewport_bench [--reps N] [--sizes 100000,1000000] [--no-memory | --memory-only]
//
// The drawings are bench/BenchDrawing's: every shape class but connectors, a third turned, on an A4 page
// grown with the count so that an area holds as many shapes at every size. Memory is the
// resident set's high-water mark (VmHWM, reset through /proc/self/clear_refs before each
// zoom, where the kernel lets a process do that; otherwise each row is the peak so far), so
// it counts what the buffers touch, not what they reserve.

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchDrawing.h"
#include "bench/Peers.h"
#include "cad/qt/MyCADView.h"

namespace {

constexpr int ViewWidth = 1600, ViewHeight = 1000;
constexpr uint32_t Seed = 11;

// Every class but the connectors: drawing a connector searches the spatial index, which each
// added shape leaves to be rebuilt, so that making a drawing of them grows with its square.
std::vector<std::string> Classes() {
  std::vector<std::string> Names = RegisteredShapeClasses();
  std::erase_if(Names, [](const std::string& N) { return N.find("LinkLine") != std::string::npos; });
  return Names;
}

double Seconds(const std::function<void()>& Work) {
  const auto Start = std::chrono::steady_clock::now();
  Work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

double Median(const std::function<void()>& Work, int Reps) {
  std::vector<double> Times;
  for (int K = 0; K < Reps; ++K) Times.push_back(Seconds(Work));
  std::sort(Times.begin(), Times.end());
  return Times[Times.size() / 2];
}

// A kB figure of /proc/self/status.
long StatusKb(const char* Field) {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind(Field, 0) == 0) return std::stol(Line.substr(std::strlen(Field)));
  return -1;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct TViewed {
  TViewed() {
    View.setFixedSize(ViewWidth + 2 * View.frameWidth(), ViewHeight + 2 * View.frameWidth());
    View.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  void Settle() {
    View.show();
    for (int K = 0; K < 3; ++K) QApplication::processEvents();
  }
  TMyCADView View;
};

// The zoom at which the page fills the view, below the range the zoom commands keep to.
double FitZoom(const TMyCAD& CAD) {
  const double W = CAD.Width() / CAD.Zoom(), H = CAD.Height() / CAD.Zoom();
  return std::min(ViewWidth / W, ViewHeight / H);
}

void FitRepaint(int Count, int Reps) {
  TViewed V;
  TMyCAD& CAD = V.View.CAD();
  PrepareControl(CAD, std::sqrt(Count / 1000.0));
  FillDrawing(CAD, Count, Seed, Classes());
  const QRectF Page(0, 0, CAD.Width(), CAD.Height());
  const std::unique_ptr<QGraphicsScene> Scene = BuildScene(PeerShapes(CAD), Page, QGraphicsScene::BspTreeIndex);
  CAD.SetZoom(FitZoom(CAD));
  V.Settle();
  const TRect Whole = Rect(0, 0, CAD.Width(), CAD.Height());
  QImage Target(CAD.Width(), CAD.Height(), QImage::Format_RGB32);
  CAD.Paint(Whole);
  RenderScene(*Scene, Target, Page);
  const double Control = Median([&] { CAD.Paint(Whole); }, Reps);
  const double Peer = Median([&] { RenderScene(*Scene, Target, Page); }, Reps);
  std::printf("| fit-zoom repaint (%.4f, %d x %d) | %d | %.1f ms | %.1f ms | %.2fx |\n", CAD.Zoom(), CAD.Width(),
              CAD.Height(), CAD.ShapeCount(), Control * 1e3, Peer * 1e3, Control / Peer);
  std::fflush(stdout);
}

// The view zooms about the page's middle and paints what shows.
void ZoomMemory(const char* Name, const std::function<void(TMyCAD&)>& Make) {
  TViewed V;
  Make(V.View.CAD());
  V.View.CAD().SetZoom(1);
  V.Settle();
  std::printf("| %s | drawing alone | | %.0f MB | |\n", Name, StatusKb("VmHWM:") / 1024.0);
  for (double Zoom : {1.0, 4.0, 8.0, 16.0, 32.0}) {
    const long Before = StatusKb("VmRSS:");
    ResetPeak();
    V.View.ZoomAbout(Zoom, QPoint(ViewWidth / 2, ViewHeight / 2));
    V.Settle();
    const long Peak = StatusKb("VmHWM:");
    const bool Shown = std::abs(V.View.CAD().Zoom() - Zoom) < 1e-9;
    std::printf("| %s | %g | %s | %.0f MB | %.0f MB |\n", Name, Zoom, Shown ? "yes" : "refused", Peak / 1024.0,
                (Peak - Before) / 1024.0);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication App(argc, argv);
  int Reps = 5;
  bool Memory = true, Repaint = true;
  std::vector<int> Sizes = {100000, 1000000};
  for (int K = 1; K < argc; ++K) {
    if (!std::strcmp(argv[K], "--reps") && K + 1 < argc) Reps = std::max(1, std::atoi(argv[++K]));
    else if (!std::strcmp(argv[K], "--no-memory")) Memory = false;
    else if (!std::strcmp(argv[K], "--memory-only")) Repaint = false;
    else if (!std::strcmp(argv[K], "--sizes") && K + 1 < argc) {
      Sizes.clear();
      for (const char* P = argv[++K]; *P; P = std::strchr(P, ',') ? std::strchr(P, ',') + 1 : "")
        Sizes.push_back(std::atoi(P));
    }
  }
  if (Repaint) {
    std::printf("| repaint | shapes | control | scene (BSP) | ratio |\n|---|---|---|---|---|\n");
    for (int Count : Sizes) FitRepaint(Count, Reps);
  }
  if (!Memory) return 0;
  std::printf("\n| page | zoom | shown | peak RSS | peak over the RSS before |\n|---|---|---|---|---|\n");
  ZoomMemory("A0, 20k shapes", [](TMyCAD& CAD) {
    PrepareControl(CAD);
    CAD.SetPageStyle(TPageStyle::A0);
    FillDrawing(CAD, 20000, Seed, Classes());
  });
  const int Largest = *std::max_element(Sizes.begin(), Sizes.end());
  ZoomMemory((std::to_string(Largest / 1000) + "k-shape page").c_str(), [Largest](TMyCAD& CAD) {
    PrepareControl(CAD, std::sqrt(Largest / 1000.0));
    FillDrawing(CAD, Largest, Seed, Classes());
  });
  return 0;
}
