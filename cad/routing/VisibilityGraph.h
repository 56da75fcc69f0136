#pragma once
// The orthogonal visibility graph of a set of boxes (already grown by the clearance): the
// lines along every box side, each extended both ways until it runs into a box, and their
// crossings as vertices. A shortest route by length and bends turns only where such lines
// cross (or on the lines through its own ends, which the search adds for itself), so the
// search walks from crossing to crossing instead of over a fine grid.

#include <vector>

#include "cad/routing/BoxIndex.h"

// Where another segment crosses this one: the coordinate along this one, the other's number,
// and where this crossing stands in the other's list (-1 when the other keeps no list).
struct TCrossing {
  double At = 0;
  int Seg = -1;
  int Back = -1;
};

struct TGraphSegment {
  bool Horizontal = true;
  // The line's coordinate (y of a horizontal segment) and its extent along it.
  double At = 0;
  double From = 0;
  double To = 0;
  // Crossing segments in order along this one.
  std::vector<TCrossing> Crossings;
};

class TVisibilityGraph {
 public:
  // Boxes are the obstacles grown by the clearance; Area bounds every line.
  void Build(const std::vector<TRouteBox>& Boxes, const TRouteBox& Area);
  // The same as building it for Boxes again, when only the boxes at the Moved places differ
  // from the last build (same count, same area): only the lines the moved boxes' old and new
  // extents reach are made again, and only the crossings they change are looked for.
  void Update(const std::vector<TRouteBox>& Boxes, const std::vector<int>& Moved);
  const TBoxIndex& Index() const { return FIndex; }
  const std::vector<TGraphSegment>& Segments() const { return FSegments; }

  // The maximal free run through P along the given orientation (P must not be blocked).
  TGraphSegment LineThrough(const TRoutePoint& P, bool Horizontal) const;
  // The segment of that orientation that holds P on its line, or -1.
  int SegmentHolding(const TRoutePoint& P, bool Horizontal) const;
  // The crossings of a segment that is not part of the graph with the graph's segments of
  // the other orientation, in order along it.
  void CrossingsOf(TGraphSegment& S) const;
  // Vertices (crossings of two graph segments) are numbered 0 .. VertexCount - 1 by their
  // horizontal segment and their place in its list.
  int VertexCount() const { return FVertexCount; }
  int VertexOf(int Horizontal, int Place) const { return FFirstVertex[size_t(Horizontal)] + Place; }

 private:
  void AddSide(std::vector<TGraphSegment>& Out, bool Horizontal, double At, double From, double To) const;
  // Orders and files the segments (dropping duplicates), then the crossings of each
  // horizontal segment for which Redo says so (all when it is empty).
  void Finish(const std::vector<char>& Redo);

  TBoxIndex FIndex;
  std::vector<TGraphSegment> FSegments;
  // Segment numbers of each orientation ordered by (At, From), for SegmentHolding.
  std::vector<int> FByLine[2];
  // Bands of the other orientation's coordinate: band b of orientation o lists the
  // segments of orientation o whose extent meets it, ordered by At; each entry carries the
  // segment's line and extent, so that a crossing query reads one array in order.
  struct TBandItem {
    double At, From, To;
    int Seg;
  };
  double FBand = 64;
  std::vector<std::vector<TBandItem>> FBands[2];
  std::vector<int> FFirstVertex;
  int FVertexCount = 0;
  int BandOf(double V, bool Horizontal) const;
};
