#pragma once
// TOrthogonalRouter: routes connectors around rectangular obstacles. It is fed obstacle
// boxes and connector requests (both by the caller's ids), keeps the routes, and on each
// Update re-routes only what the changes since the last one affect: new or changed
// connectors, and connectors whose routes a changed obstacle now blocks or used to bend
// around. A route is the cheapest by length plus kBendCost per bend in the visibility
// graph of the obstacles grown by the margin; where no route keeps that margin, it keeps
// half, then none; where nothing joins the ends, it is a plain orthogonal route through
// the obstacles. After the first Update a route the changes touch is repaired where it can
// be: a route whose one end moved is carried along with it where that keeps clear of the
// boxes (no search at all); otherwise only its stretch near the changes is searched again,
// the rest keeps its spread place.
// Routes sharing a channel are then spread apart (NudgeRoutes): at the first Update (and
// after Clear or SetMargin) all together; after that only the new stretches, around the
// routes that keep their vertices. The result of the first depends only on the obstacles and
// requests, not on the order they were given in. The graphs follow moved obstacles line by
// line; any other change of the obstacles builds them again.

#include <map>
#include <optional>
#include <vector>

#include "cad/routing/RouteTypes.h"
#include "cad/routing/Nudger.h"
#include "cad/routing/PathSearch.h"
#include "cad/routing/VisibilityGraph.h"

class TOrthogonalRouter {
 public:
  double Margin() const { return FMargin; }
  // Every route is made again at the next Update.
  void SetMargin(double Value);

  void SetObstacle(int Id, const TRouteBox& Box);
  void RemoveObstacle(int Id);
  // A new or changed request is routed at the next Update.
  void SetConnector(int Id, const TRouteRequest& Request);
  void RemoveConnector(int Id);
  // Takes Route as the connector's route as it stands, spread, without routing it: for routes
  // that come from elsewhere (a document, an undo step). A pinned route is one a user laid
  // out: it stays as it is, whatever moves, until it is set again.
  void AdoptRoute(int Id, const TRouteRequest& Request, const TArrRoutePoint& Route, bool Pinned = false);
  // The obstacles as they are now are what the routes fit: the changes so far re-route nothing.
  void Settle();
  bool HasConnector(int Id) const { return FConnectors.count(Id) != 0; }
  void Clear();

  // Routes what the changes affect and spreads shared channels; the ids of the connectors
  // whose routes changed, ascending.
  std::vector<int> Update();
  // The route as last updated (empty before that), and the same before spreading.
  const TArrRoutePoint& Route(int Id) const;
  const TArrRoutePoint& IdealRoute(int Id) const;

 private:
  struct TConnector {
    int Id = 0;
    TRouteRequest Request;
    TArrRoutePoint Ideal, Final;
    bool Dirty = true;
    // A changed obstacle now lies on its spread route: spread it again even if its ideal
    // route comes out as before.
    bool Blocked = false;
    bool Pinned = false;
    // Obstacles whose moves re-routed it: when they move again it may have its old way back,
    // and takes the spread route it had then (Home) if that still runs clear of the others.
    std::vector<int> MovedBy;
    TArrRoutePoint HomeIdeal, HomeFinal;
    TRouteRequest HomeFor;
    // The request its ideal route was made for, and the one it was last searched whole for
    // (Searched false: never, or no route was found); a repair keeps the part of the route
    // that the changes leave alone, which stays close to the best only while the ends stay
    // near where the whole route was searched.
    TRouteRequest RoutedFor, SearchedFor;
    bool Searched = false;
    // The segments of its ideal route the next spreading may move.
    TSegmentSpan Spread;
  };
  struct TLevel {
    double Margin;
    TVisibilityGraph Graph;
    bool Built = false;
  };
  struct TObstacleChange {
    int Id;
    bool HadOld, HasNew;
    TRouteBox Old, New;
  };

  void MarkAffected();
  void PrepareLevels();
  const TVisibilityGraph& Graph(size_t Level);
  TArrRoutePoint RouteOne(const TRouteRequest& R, bool* Found = nullptr);
  // The connector's new ideal route: its old one with the stretch the changes touch searched
  // again, or, where that cannot be done, a whole new search.
  TArrRoutePoint Reroute(TConnector& C);
  std::optional<TArrRoutePoint> Repair(const TConnector& C);
  // The route as it was with the part at its one moved end carried along by the end's move.
  std::optional<TArrRoutePoint> Carry(const TConnector& C);
  bool CarriedFree(const TArrRoutePoint& P, const TConnector& C);
  bool TooDear(const TArrRoutePoint& Route, const TRouteRequest& Q) const;
  // Whether a route keeps the full margin from every obstacle (its legs: clear of them).
  bool RunsFree(const TArrRoutePoint& P);
  // The point where an end's first leg may turn, clear of its own box grown by Clearance.
  TRoutePoint Stub(const TRouteEnd& End, double Clearance) const;
  TRouteBox WorkArea() const;
  std::vector<int> GeometricKeys() const;

  double FMargin = 10;
  std::map<int, TRouteBox> FObstacles;
  std::map<int, TConnector> FConnectors;
  std::vector<TObstacleChange> FChanges;
  // What the changes of this update cover: the changed obstacles' new places grown by the
  // margin and their old ones grown a little more.
  std::vector<TRouteBox> FRegions;
  // The obstacles the changes of this update moved, added or removed.
  std::vector<int> FChanged;
  std::vector<TLevel> FLevels;
  TRouteBox FArea;
  // The graphs are made again at the next Update; or, short of that, follow the obstacles
  // that moved since the last one.
  bool FLevelsStale = true;
  std::vector<int> FMoved;
  // Every route is spread anew at the next Update, not only the re-routed ones.
  bool FSpreadAll = true;
  TBoxIndex FPlain;
  // The obstacles' ids in the order of the graphs' boxes.
  std::vector<int> FObstacleIds;
  // Reused by every search, so that a search does not hash the graph's own vertices.
  TSearchSpace FSpace;
};
