/*
 * Changes the item list first and notifies second, so a handler reads the new items.
 */
#include "cad/UserData.h"

#include <algorithm>

bool TUserData::AddItem(const std::string& Key, const std::string& Value) {
  auto SameKey = [&Key](const TUserDataItem& Item) { return Item.Key == Key; };
  if (std::any_of(FItems.begin(), FItems.end(), SameKey)) return false;
  FItems.push_back({Key, Value});
  if (OnChange) OnChange();
  return true;
}

void TUserData::Assign(const TUserData& Source) {
  if (FItems == Source.FItems) return;
  // Only the items are copied; this object keeps its own OnChange.
  FItems = Source.FItems;
  if (OnChange) OnChange();
}
