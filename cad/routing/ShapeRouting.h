#pragma once
// TShapeRouting: feeds the control's drawing to a TOrthogonalRouter and writes the routes
// back. Obstacles are the visible shapes with an area on visible layers (group members one
// by one, not the group's own box; no lines, connectors or connection points), by their
// turned bounds; every lldsHV connector is routed. The router keeps its routes between
// calls, so a call re-routes only what changed since the last.

#include <vector>

#include "cad/routing/OrthogonalRouter.h"

class TMyCAD;
class TMyShape;

class TShapeRouting {
 public:
  // Brings the routes up to date with the drawing; Everything routes every connector
  // anew. The number of connectors whose vertices changed.
  int Reroute(TMyCAD& CAD, bool Everything);

 private:
  TOrthogonalRouter FRouter;
  // The ids (shape ids) the router was given last time.
  std::vector<int> FKnownObstacles, FKnownLines;
};

// Whether the shape is one routes go around.
bool IsRouteObstacle(const TMyCAD& CAD, const TMyShape& Shape);
