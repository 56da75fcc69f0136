/*
 * Prices routes and strips them to their corners. The price counts each inner point as a bend, so
 * it is exact only for a stripped route.
 */
#include "cad/routing/RouteTypes.h"

#include <cmath>

double RouteCost(const TArrRoutePoint& Route) {
  double Cost = 0;
  for (size_t I = 1; I < Route.size(); ++I)
    Cost += std::fabs(Route[I].X - Route[I - 1].X) + std::fabs(Route[I].Y - Route[I - 1].Y);
  // Three points (0,0), (30,0), (30,40) cost 70 + 50 = 120.
  if (Route.size() > 2) Cost += kBendCost * double(Route.size() - 2);
  return Cost;
}

void SimplifyRoute(TArrRoutePoint& Route) {
  TArrRoutePoint R;
  for (const TRoutePoint& P : Route) {
    if (!R.empty() && R.back() == P) continue;
    if (R.size() >= 2) {
      const TRoutePoint& A = R[R.size() - 2];
      const TRoutePoint& B = R.back();
      // Doubling back merges too: x of 0, 10, 4 on one line becomes 0, 4.
      if ((A.X == B.X && B.X == P.X) || (A.Y == B.Y && B.Y == P.Y)) R.back() = P;
      else R.push_back(P);
      // Merging may leave the last two equal.
      if (R.size() >= 2 && R[R.size() - 2] == R.back()) R.pop_back();
      continue;
    }
    R.push_back(P);
  }
  Route = std::move(R);
}
