// The vertex tools: removing a vertex of the selected polyline or polygon at the press, and
// adding one to every selected polyline or polygon at the release.

#include "cad/MyCAD.h"
#include "cad/shapes/PolyLine.h"

namespace {

// Reported when the press hit no vertex: nothing is fired then.
constexpr int kNoVertexHit = -9;

}  // namespace

// Works on a lone selection only. A refused removal changes and records nothing but is still
// reported, with the code that says why.
void TMyCAD::RemovePointRelease() {
  if (FSelected.size() > 1) return;
  TMyShape* Shape = FSelected.empty() ? nullptr : FSelected.front();
  int Code = kNoVertexHit;
  if (auto* Poly = dynamic_cast<TMyPolyLine*>(Shape)) {
    const int H = Poly->HotPointAt(FDownPoint);
    if (H >= 0) {
      Code = Poly->RemovalCode(H);
      if (Code >= 0) {
        RecordHistory({Poly}, "ACT_CHANGE");
        Poly->RemoveVertex(H);
      }
    }
  }
  Invalidate();
  if (Code != kNoVertexHit) FireEvent(OnNodeDeleted, Shape, Code);
}

// The new vertex goes into the first segment under the release point; inserted before a
// polygon's closing vertex, it leaves the polygon closed.
void TMyCAD::AddPointRelease() {
  const TArrMyShape Shapes = FSelected;
  const long double Z = DeviceZoom();
  const TMyPoint P{float(FCurPoint.X / Z), float(FCurPoint.Y / Z)};
  for (TMyShape* S : Shapes) {
    // A handler may have deleted or unselected a shape further down the list.
    if (!IsSelected(S)) continue;
    auto* Poly = dynamic_cast<TMyPolyLine*>(S);
    int H;
    if (!Poly || !Poly->SegmentAt(H, FCurPoint)) continue;
    RecordHistory({Poly}, "ACT_CHANGE");
    Poly->InsertVertex(H, P);
    Invalidate();
    TMyShape* Added = Poly;
    FireEvent(OnNodeAdded, Added, H);
  }
}
