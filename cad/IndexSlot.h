#pragma once
// Where the spatial index (cad/ShapeIndex.h) filed a shape: the box it is filed under, so
// that it can be taken out again without a search. A copy of a shape is a shape of its own,
// filed nowhere, so copying a slot gives an empty one.

struct TIndexSlot {
  TIndexSlot() = default;
  TIndexSlot(const TIndexSlot&) {}
  TIndexSlot& operator=(const TIndexSlot&) { return *this; }

  float Box[4] = {0, 0, 0, 0};  // what searches by position meet
  bool Filed = false;           // in the index under Box
  bool Connector = false;       // and in its table of connectors
  bool Overhangs = false;       // and in its table of shapes painting beyond Box
  bool Pending = false;         // to be filed again before the next search
  int RefiledAt = -1;           // its place in the list of shapes filed anew (see TakeRefiled)
};
