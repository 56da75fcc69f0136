#pragma once
// A* over (vertex, direction of travel) states of a visibility graph, by length plus a
// penalty per bend. The start and goal get lines of their own through them, so a route
// may turn onto the line of its ends anywhere those lines cross the graph.

#include <cstdint>
#include <optional>
#include <vector>

#include "cad/routing/VisibilityGraph.h"

struct TSearchEnds {
  TRoutePoint From;
  // The direction the route must leave From by, or kNoDir.
  TRouteDir FromDir = kNoDir;
  TRoutePoint To;
  // The direction the route must travel in when it reaches To, or kNoDir.
  TRouteDir ToDir = kNoDir;
};

// What searches on one graph reuse: which search last met each vertex, and as what node.
struct TSearchSpace {
  std::vector<int> Node;
  std::vector<uint32_t> Stamp;
  uint32_t Search = 0;
};

// The vertices from From to To (both included, bends only in between), or nothing when the
// graph's free space does not join them.
std::optional<TArrRoutePoint> FindRoute(const TVisibilityGraph& Graph, const TSearchEnds& Ends, TSearchSpace& Space);

// Fewest bends an orthogonal path needs from P travelling in D (kNoDir: not yet moving) to
// G arriving in GD (kNoDir: any), obstacles aside; a lower bound for the search.
int FewestBends(const TRoutePoint& P, TRouteDir D, const TRoutePoint& G, TRouteDir GD);
