#pragma once
// TShapeRouting: feeds the control's drawing to a TOrthogonalRouter and writes the routes
// back. Obstacles are the visible shapes with an area on visible layers (group members one
// by one, not the group's own box; no lines, connectors or connection points), by their
// turned bounds; every lldsHV connector is routed. The router keeps its routes between
// calls, so a call re-routes only what changed since the last. A new one takes the routes
// the drawing has as they are (they may come from a document or an undo step) and re-routes
// only what changes after that.

#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cad/routing/OrthogonalRouter.h"

class TMyCAD;
class TMyShape;
class TMyLinkLine;

// Shapes taken as moved by (DX, DY) logical units, with the connector ends on them, and
// shapes taken as shaped like others (a resized copy), with the copy's connection points.
struct TRouteShift {
  std::unordered_set<const TMyShape*> Shapes;
  double DX = 0, DY = 0;
  std::unordered_map<const TMyShape*, TMyShape*> Stand;
};

class TShapeRouting {
 public:
  // Told: the control tells it of every change (Touch, MarkStale); otherwise every Reroute
  // reads the whole drawing.
  explicit TShapeRouting(bool Told = false) : FTold(Told) {}
  // Brings the routes up to date with the drawing; Everything routes every connector
  // anew. The number of connectors whose vertices changed. Without Everything, and once the
  // drawing was read whole, a told router reads only the shapes touched since the last call
  // and the connectors on them: a re-route costs what changed, not the drawing. Before a
  // connector takes its new route, BeforeChange (if any) sees it with the old one.
  int Reroute(TMyCAD& CAD, bool Everything, const std::function<void(TMyLinkLine&)>& BeforeChange = {});
  // Takes the drawing's routes as they are.
  void Adopt(TMyCAD& CAD);
  // Shape (a shape of the list) may have changed; call after the change.
  void Touch(const TMyShape& Shape);
  // What cannot be told shape by shape (a shape gone, a layer shown or hidden): the next
  // Reroute reads the whole drawing again.
  void MarkStale();

  // The routes the drawing's connectors would take were Shift done, each connector whose
  // route would change with that route; the drawing and this router stay as they are. It
  // is what Reroute gives once the shift is done.
  std::vector<std::pair<TMyLinkLine*, TArrRoutePoint>> Preview(TMyCAD& CAD, const TRouteShift& Shift);

 private:
  // Tells the router the drawing's obstacles and connectors, shifted by Shift if given; Adopt
  // gives it the connectors' vertices as their routes. The connectors, in the drawing's order.
  std::vector<TMyLinkLine*> Feed(TMyCAD& CAD, bool Adopt, const TRouteShift* Shift = nullptr);
  // Tells the router the touched shapes and the connectors on them; false (having told it
  // nothing) when a touched shape is no longer where it was told from.
  bool FeedTouched(TMyCAD& CAD, std::vector<TMyLinkLine*>& Lines);
  void FeedLine(TMyLinkLine& L, bool Adopt, const TRouteShift* Shift);
  bool FTold;
  bool FFed = false;
  bool FStale = true;
  TOrthogonalRouter FRouter;
  // The obstacles (by shape id) the router was given last, and the connectors.
  std::map<int, TRouteBox> FBoxes;
  std::unordered_set<int> FKnownLines;
  // Where each connector was when it was last read (checked before use: the list changes).
  std::unordered_map<int, std::pair<TMyLinkLine*, int>> FLineAt;
  // Shapes touched since the last Reroute, with the list position each had then.
  std::vector<std::pair<const TMyShape*, int>> FTouched;
};

// Whether the shape is one routes go around.
bool IsRouteObstacle(const TMyCAD& CAD, const TMyShape& Shape);
