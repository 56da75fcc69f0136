#include "bench/BenchDrawing.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "cad/History.h"
#include "cad/platform/QtBridge.h"

namespace {

// Draws a shape of the named class the way the mouse tools do: presses at the box's corners
// until the class says it is complete, then a right click for classes finished that way.
// nullptr when the class cannot be drawn from presses alone.
std::unique_ptr<TMyShape> DrawByPresses(TMyCAD& CAD, const std::string& ClassName, const TPoint& A,
                                        const TPoint& B) {
  std::unique_ptr<TMyShape> S = CAD.CreateShapeByClassName(ClassName);
  if (!S) return nullptr;
  const TPoint Presses[] = {A, B, Point(A.X, B.Y), Point(B.X, A.Y)};
  for (const TPoint& P : Presses) {
    S->AddCreationPoint(P);
    if (S->PointCount() > 0 && S->CreationComplete(TMouseButton::mbLeft, P)) return S;
  }
  if (S->PointCount() > 1 && S->CreationComplete(TMouseButton::mbRight, B)) return S;
  return nullptr;
}

}  // namespace

void PrepareControl(TMyCAD& CAD, double Scale) {
  CAD.SetPageStyle(TPageStyle::A4);
  if (Scale != 1) {
    CAD.SetPageWidth(uint32_t(std::lround(CAD.PageWidth() * Scale)));
    CAD.SetPageHeight(uint32_t(std::lround(CAD.PageHeight() * Scale)));
  }
  CAD.SetZoom(1);
  CAD.GridOperation().SetGridShow(false);
  CAD.SetHotShow(false);
}

void FillDrawing(TMyCAD& CAD, int Count, uint32_t Seed, const std::vector<std::string>& Classes) {
  std::mt19937 Random(Seed);
  std::uniform_int_distribution<int> Size(10, 60), Turn(0, 2);
  std::uniform_real_distribution<double> Angle(0, 3.14159);
  const TColor Colors[] = {clRed, clBlue, clLime, clYellow, clSilver, clAqua};
  for (int I = 0, Made = 0; Made < Count && I < Count * 4; ++I) {
    const int W = Size(Random), H = Size(Random);
    std::uniform_int_distribution<int> X(0, CAD.Width() - W - 1), Y(0, CAD.Height() - H - 1);
    const TPoint A = Point(X(Random), Y(Random));
    std::unique_ptr<TMyShape> S = DrawByPresses(CAD, Classes[size_t(I) % Classes.size()], A, Point(A.X + W, A.Y + H));
    if (!S) continue;
    S->Brush().SetColor(Colors[Made % 6]);
    TMyShape* Added = S.get();
    if (!CAD.AddShape(S)) return;
    Added->CreationFinished(A, Point(A.X + W, A.Y + H));
    if (Turn(Random) == 0) CAD.RotateShape(Added, Added->GetCenter(), Angle(Random));
    ++Made;
  }
}

std::vector<TPeerShape> PeerShapes(const TMyCAD& CAD) {
  std::vector<TPeerShape> Shapes;
  for (int I = 0; I < CAD.ShapeCount(); ++I) {
    const TMyShape& S = *CAD.ShapeByIndex(I);
    TPeerShape P;
    for (int K = 0; K < S.PointCount(); ++K) {
      const TPoint D = MyPointToPoint(S.GetScreenPoint(K));
      P.Outline.append(QPointF(D.X, D.Y));
    }
    P.PenColor = qtbridge::ToQColor(S.Pen().Color());
    P.BrushColor = qtbridge::ToQColor(S.Brush().Color());
    Shapes.push_back(P);
  }
  return Shapes;
}
