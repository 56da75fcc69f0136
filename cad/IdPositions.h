#pragma once
// Where the shape with a given id stands in a shape list, without a walk over the list for
// each question: an edit of a few shapes must not cost the whole drawing when its undo step
// is made. The table is kept between questions and checked against the list on each answer;
// when it does not hold (the list changed) it is made anew, at most once per round.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "cad/Shape.h"

class TIdPositions {
 public:
  // Starts a round of questions about one state of the list.
  void Begin() { FFresh = false; }
  // The position of the shape with Id in List, or -1 when List holds none.
  template <typename TList>
  int Find(const TList& List, uint32_t Id) {
    if (const int P = Lookup(List, Id); P >= 0 || FFresh) return P;
    Make(List);
    FGeneration = 0;
    FFresh = true;
    return Lookup(List, Id);
  }
  // The same without rounds, for a list that counts its changes: the table is made anew when
  // Generation moved on. Of repeated ids the last one answers.
  template <typename TList>
  int Current(const TList& List, uint32_t Id, uint64_t Generation) {
    if (Generation != FGeneration) {
      Make(List);
      FGeneration = Generation;
    }
    return Lookup(List, Id);
  }

 private:
  // Ids are mostly given in turn from a counter, so a table indexed by id is usually small,
  // and much faster to ask than a hash map; ids spread far apart go into the map.
  template <typename TList>
  void Make(const TList& List) {
    FMap.clear();
    FDense.clear();
    uint32_t Highest = 0;
    for (const auto& S : List) Highest = std::max(Highest, S->ShapeId());
    if (Highest < 2 * List.size() + 1024) {
      FDense.assign(size_t(Highest) + 1, -1);
      for (size_t I = 0; I < List.size(); ++I) FDense[List[I]->ShapeId()] = int(I);
      return;
    }
    for (size_t I = 0; I < List.size(); ++I) FMap[List[I]->ShapeId()] = I;
  }
  template <typename TList>
  int Lookup(const TList& List, uint32_t Id) const {
    size_t P;
    if (!FDense.empty()) {
      if (Id >= FDense.size() || FDense[Id] < 0) return -1;
      P = size_t(FDense[Id]);
    } else {
      const auto It = FMap.find(Id);
      if (It == FMap.end()) return -1;
      P = It->second;
    }
    if (P >= List.size() || List[P]->ShapeId() != Id) return -1;
    return int(P);
  }
  std::unordered_map<uint32_t, size_t> FMap;
  std::vector<int> FDense;  // position by id, -1 for none; used instead of FMap when not empty
  bool FFresh = false;
  uint64_t FGeneration = 0;  // of the list the table was made for, 0 when not known
};
