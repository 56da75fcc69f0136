#pragma once
// Where the shape with a given id stands in a shape list, without a walk over the list for
// each question: an edit of a few shapes must not cost the whole drawing when its undo step
// is made. The table is kept between questions and checked against the list on each answer;
// when it does not hold (the list changed) it is made anew, at most once per round.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "cad/Shape.h"

class TIdPositions {
 public:
  using TList = std::vector<std::unique_ptr<TMyShape>>;

  // Starts a round of questions about one state of the list.
  void Begin() { FFresh = false; }
  // The position of the shape with Id in List, or -1 when List holds none.
  int Find(const TList& List, uint32_t Id) {
    if (const int P = Lookup(List, Id); P >= 0 || FFresh) return P;
    Make(List);
    FGeneration = 0;
    FFresh = true;
    return Lookup(List, Id);
  }
  // The same without rounds, for a list that counts its changes: the table is made anew when
  // Generation moved on. Of repeated ids the last one answers.
  int Current(const TList& List, uint32_t Id, uint64_t Generation) {
    if (Generation != FGeneration) {
      Make(List);
      FGeneration = Generation;
    }
    return Lookup(List, Id);
  }

 private:
  void Make(const TList& List) {
    FMap.clear();
    for (size_t I = 0; I < List.size(); ++I) FMap[List[I]->ShapeId()] = I;
  }
  int Lookup(const TList& List, uint32_t Id) const {
    const auto It = FMap.find(Id);
    if (It == FMap.end() || It->second >= List.size() || List[It->second]->ShapeId() != Id) return -1;
    return int(It->second);
  }
  std::unordered_map<uint32_t, size_t> FMap;
  bool FFresh = false;
  uint64_t FGeneration = 0;  // of the list the table was made for, 0 when not known
};
