#pragma once
// Key/value text pairs that a host attaches to a shape or to the control for its own use.

#include <functional>
#include <string>
#include <vector>

struct TUserDataItem {
  std::string Key;
  std::string Value;
  friend bool operator==(const TUserDataItem&, const TUserDataItem&) = default;
};
using TArrUserDataRecord = std::vector<TUserDataItem>;

class TUserData {
 public:
  // False (nothing added) when an item with exactly this key exists; keys are case-sensitive.
  bool AddItem(const std::string& Key, const std::string& Value);
  void Assign(const TUserData& Source);
  int Count() const { return int(FItems.size()); }
  const TArrUserDataRecord& Items() const { return FItems; }

  // After an item was added or the items were replaced by others.
  std::function<void()> OnChange;

 private:
  TArrUserDataRecord FItems;
};
