#include "cad/platform/Controls.h"

// The list is taken first: a callback may unregister itself or others while it runs.
TLabel::~TLabel() {
  const auto Notify = std::move(FNotify);
  for (const auto& Entry : Notify)
    if (Entry.second) Entry.second(this);
}

void TLabel::FreeNotification(const void* Owner, std::function<void(TLabel*)> Callback) {
  for (auto& Entry : FNotify)
    if (Entry.first == Owner) {
      Entry.second = std::move(Callback);
      return;
    }
  FNotify.emplace_back(Owner, std::move(Callback));
}

void TLabel::RemoveFreeNotification(const void* Owner) {
  std::erase_if(FNotify, [Owner](const auto& Entry) { return Entry.first == Owner; });
}
