#pragma once
// TInterned<T>: a handle on an immutable value that every handle of an equal value shares.
// Equal values are stored once, in a table of the live values; copying a handle shares its
// block, and a change builds the new value and takes the block of that value (copy on
// write), so no change ever reaches another holder. A block lives as long as a handle on
// it. THash hashes a T; T needs operator==.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <unordered_set>
#include <utility>

template <class T, class THash>
class TInterned {
 public:
  explicit TInterned(const T& Value) : FBlock(Acquire(Value)) {}
  TInterned(const TInterned& Other) noexcept : FBlock(Other.FBlock) { AddRef(FBlock); }
  TInterned& operator=(const TInterned& Other) noexcept {
    TInterned Copy(Other);
    std::swap(FBlock, Copy.FBlock);
    return *this;
  }
  ~TInterned() { Release(FBlock); }

  const T& operator*() const { return FBlock->Value; }
  const T* operator->() const { return &FBlock->Value; }
  bool SharesWith(const TInterned& Other) const { return FBlock == Other.FBlock; }

  // Takes the block of Value; false (nothing done) when the value is the same.
  bool Set(const T& Value) {
    if (FBlock->Value == Value) return false;
    *this = TInterned(Value);
    return true;
  }
  // Set with a copy of the value changed by Change(T&).
  template <class TChange>
  bool Modify(TChange Change) {
    T Value = FBlock->Value;
    Change(Value);
    return Set(Value);
  }

 private:
  struct TBlock {
    T Value;
    std::atomic<size_t> Refs;
  };
  struct TBlockHash {
    using is_transparent = void;
    size_t operator()(const TBlock* B) const { return THash()(B->Value); }
    size_t operator()(const T& V) const { return THash()(V); }
  };
  struct TBlockEqual {
    using is_transparent = void;
    bool operator()(const TBlock* A, const TBlock* B) const { return A == B; }
    bool operator()(const T& V, const TBlock* B) const { return V == B->Value; }
    bool operator()(const TBlock* B, const T& V) const { return V == B->Value; }
  };
  struct TTable {
    std::mutex Lock;
    std::unordered_set<TBlock*, TBlockHash, TBlockEqual> Blocks;
  };
  // Never destroyed: handles in static objects may outlive any destruction order.
  static TTable& Table() {
    static TTable* Instance = new TTable;
    return *Instance;
  }

  // A block is freed only when its count drops to zero under the table's lock, and a count
  // rises from zero only under that lock (Acquire), so a block found in the table is never
  // one that is being freed. Anywhere else the count changes without the lock: a holder
  // copying its handle keeps the count above zero, and so does a release that leaves
  // another holder (shapes drawn alike share a block, and a million of them are made and
  // copied and freed at a load).
  static TBlock* Acquire(const T& Value) {
    TTable& Tab = Table();
    std::lock_guard<std::mutex> Guard(Tab.Lock);
    if (auto It = Tab.Blocks.find(Value); It != Tab.Blocks.end()) {
      (*It)->Refs.fetch_add(1, std::memory_order_relaxed);
      return *It;
    }
    TBlock* B = new TBlock{Value, 1};
    Tab.Blocks.insert(B);
    return B;
  }
  static void AddRef(TBlock* B) { B->Refs.fetch_add(1, std::memory_order_relaxed); }
  static void Release(TBlock* B) {
    size_t Count = B->Refs.load(std::memory_order_relaxed);
    while (Count > 1)
      if (B->Refs.compare_exchange_weak(Count, Count - 1, std::memory_order_acq_rel)) return;
    TTable& Tab = Table();
    std::lock_guard<std::mutex> Guard(Tab.Lock);
    if (B->Refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    Tab.Blocks.erase(B);
    delete B;
  }

  TBlock* FBlock;
};

// Combines the hash of Value into Seed.
template <class V>
void HashCombine(size_t& Seed, const V& Value) {
  Seed ^= std::hash<V>()(Value) + 0x9e3779b97f4a7c15ull + (Seed << 6) + (Seed >> 2);
}
