#pragma once
// Host-owned controls the drawing control writes to. A TLabel tells whoever registered
// for its free notification when it is destroyed, so that nobody keeps a dangling pointer.

#include <functional>
#include <string>
#include <vector>

class TLabel {
 public:
  TLabel() = default;
  virtual ~TLabel();
  TLabel(const TLabel&) = delete;
  TLabel& operator=(const TLabel&) = delete;

  const std::string& Caption() const { return FCaption; }
  virtual void SetCaption(const std::string& Value) { FCaption = Value; }

  // Owner is an opaque key; the callback runs when the label is destroyed.
  void FreeNotification(const void* Owner, std::function<void(TLabel*)> Callback);
  void RemoveFreeNotification(const void* Owner);

 private:
  std::string FCaption;
  std::vector<std::pair<const void*, std::function<void(TLabel*)>>> FNotify;
};
