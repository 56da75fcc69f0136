#pragma once
// Sets a busy flag for the lifetime of a scope and gives it back its previous value, so
// that nested guarded steps leave the flag as the outermost one expects.

class TBusyGuard {
 public:
  explicit TBusyGuard(bool& Busy) : FBusy(Busy), FWas(Busy) { FBusy = true; }
  ~TBusyGuard() { FBusy = FWas; }
  TBusyGuard(const TBusyGuard&) = delete;
  TBusyGuard& operator=(const TBusyGuard&) = delete;

 private:
  bool& FBusy;
  bool FWas;
};
