#pragma once
// The steep segments of the connectors taking part in a paint, ordered by X: where each
// flat connector segment finds the crossings it jumps over without visiting every shape
// of the paint for every segment. Each segment remembers its connector, so that a change
// of a few connectors replaces only their segments.

#include <vector>

#include "cad/geometry.h"

class TMyShape;

class TLineJumps {
 public:
  void Clear() { FSegments.clear(); }
  // A steep segment from P to Q of the connector Owner; it is crossed at P's X.
  void Add(const TMyPoint& P, const TMyPoint& Q, const TMyShape* Owner = nullptr);
  // Call after the last Add, before the first CrossingsOf.
  void Sort();
  // Takes out the segments of the connectors in Owners (sorted by address) and puts in
  // Added's (sorted): one pass over the segments, however many there are.
  void Replace(const std::vector<const TMyShape*>& Owners, const TLineJumps& Added);
  // Appends (X, Y) for every segment with MinX < X < MaxX whose ends lie strictly on either
  // side of Y, by ascending X.
  void CrossingsOf(float MinX, float MaxX, float Y, TArrMyPoint& Crossings) const;
  bool Empty() const { return FSegments.empty(); }
  // The box of every segment; call when not Empty.
  TMyShapeRect Bounds() const;

 private:
  struct TSegment {
    float X, Low, High;
    const TMyShape* Owner;
  };
  std::vector<TSegment> FSegments;
};
