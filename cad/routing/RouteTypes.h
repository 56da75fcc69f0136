#pragma once
// The router's own small value types: points and boxes in logical units (doubles, so that
// the control's float coordinates pass through unchanged), the side a connector end leaves
// by, and what one connector asks for.

#include <cstdint>
#include <vector>

struct TRoutePoint {
  double X = 0;
  double Y = 0;
  friend constexpr bool operator==(const TRoutePoint&, const TRoutePoint&) = default;
};
using TArrRoutePoint = std::vector<TRoutePoint>;

// An axis-aligned box; Left <= Right, Top <= Bottom (y grows downwards).
struct TRouteBox {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  friend constexpr bool operator==(const TRouteBox&, const TRouteBox&) = default;

  TRouteBox Inflated(double D) const { return {Left - D, Top - D, Right + D, Bottom + D}; }
  // Interior only: a route may run along a box's border.
  bool HoldsStrictly(const TRoutePoint& P) const { return Left < P.X && P.X < Right && Top < P.Y && P.Y < Bottom; }
};

// Directions of travel: 0 towards +x, 1 towards +y (down), 2 towards -x, 3 towards -y.
using TRouteDir = uint8_t;
constexpr TRouteDir kNoDir = 4;
constexpr TRouteDir Reverse(TRouteDir D) { return TRouteDir((D + 2) & 3); }
constexpr bool IsHorizontal(TRouteDir D) { return (D & 1) == 0; }
constexpr double StepX(TRouteDir D) { return D == 0 ? 1 : D == 2 ? -1 : 0; }
constexpr double StepY(TRouteDir D) { return D == 1 ? 1 : D == 3 ? -1 : 0; }

// The side of its shape a connector end leaves by, perpendicular and outwards; rsNone for
// a free end, which may leave in any direction.
enum class TRouteSide : uint8_t { rsNone = 0, rsLeft = 1, rsTop = 2, rsRight = 3, rsBottom = 4 };
constexpr TRouteDir SideDir(TRouteSide S) {
  switch (S) {
    case TRouteSide::rsLeft: return 2;
    case TRouteSide::rsTop: return 3;
    case TRouteSide::rsRight: return 0;
    case TRouteSide::rsBottom: return 1;
    default: return kNoDir;
  }
}

struct TRouteEnd {
  TRoutePoint Pt;
  TRouteSide Side = TRouteSide::rsNone;
  // The obstacle (by the caller's id) the end sits on, or -1: its first leg leaves that box
  // and its margin before the route may turn.
  int Obstacle = -1;
  friend constexpr bool operator==(const TRouteEnd&, const TRouteEnd&) = default;
};

struct TRouteRequest {
  TRouteEnd Start;
  TRouteEnd End;
  friend constexpr bool operator==(const TRouteRequest&, const TRouteRequest&) = default;
};

// Length plus this many units per bend: what a route costs.
constexpr double kBendCost = 50;
double RouteCost(const TArrRoutePoint& Route);
// Drops repeated points and points in the middle of straight runs.
void SimplifyRoute(TArrRoutePoint& Route);
