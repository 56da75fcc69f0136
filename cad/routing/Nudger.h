#pragma once
// Spreads route segments that share a channel. Segments of different routes on one line (or
// on lines closer than the spacing) whose extents overlap are one channel; they are ordered
// so that routes cross as little as they can (a segment that turns towards lower
// coordinates at an end of the shared stretch goes on the lower side), spaced apart, and
// kept within the free band between the obstacles on either side, with the margin where the
// band has room. First and last legs stay where they are: they hold the ends.

#include <vector>

#include "cad/routing/BoxIndex.h"

// Preferred and least distance between neighbours in a channel.
constexpr double kChannelSpacing = 6;
constexpr double kLeastSpacing = 4;

// How far spreading may move a segment from its line, with room for a neighbour beyond.
double SpreadReach(double Margin);

// The segments [From, To) of a movable route that may be spread; the others stay where they
// are (a repaired route keeps the spread segments of its old route outside the repair).
struct TSegmentSpan {
  int From = 0;
  int To = 1 << 30;
};

// Routes[i] belongs to connector Keys[i] (the tie-break that makes the order of the routes
// irrelevant). Obstacles are the boxes themselves, not grown. Routes whose Movable entry is
// false (an empty Movable: none) are already spread and keep their vertices: they stand in
// the channels as fixed members, and only those near a movable route take part; a movable
// segment that would run on one of them first takes the nearest free line beside them. Spans
// (empty: whole routes) limits what of each movable route may move.
std::vector<TArrRoutePoint> NudgeRoutes(const std::vector<TArrRoutePoint>& Routes, const std::vector<int>& Keys,
                                        const std::vector<char>& Movable, const TBoxIndex& Obstacles, double Margin,
                                        const std::vector<TSegmentSpan>& Spans = {});

// The routes that keep their vertices, their segments filed by orientation and line.
class TFixedRoutes {
 public:
  // Files the routes whose Movable entry is false.
  TFixedRoutes(const std::vector<TArrRoutePoint>& Routes, const std::vector<char>& Movable);
  void Add(const TArrRoutePoint& Route);
  // Whether Route runs clear of the filed routes and of the obstacles: no segment of it
  // closer than the least spacing to theirs over a common stretch (first and last legs may
  // meet), none inside a box.
  bool RunsClear(const TArrRoutePoint& Route, const TBoxIndex& Obstacles) const;

 private:
  struct TItem {
    double At, Lo, Hi;
    bool Leg;
  };
  // Appends, or (InOrder) inserts in line order.
  void File(const TArrRoutePoint& Route, bool InOrder);
  std::vector<TItem> FLines[2];
};
