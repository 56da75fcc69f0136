/*
 * Sends each message to one shared handler or, while that is empty, to a growing list.
 */
#include "cad/platform/Dialogs.h"

#include <utility>

namespace {

// Built on first use, so static initializers elsewhere may call it.
TMessageHandler& Handler() {
  static TMessageHandler Instance;
  return Instance;
}

std::vector<std::string>& Recorded() {
  static std::vector<std::string> Instance;
  return Instance;
}

}  // namespace

void ShowMessage(const std::string& Msg) {
  if (Handler())
    Handler()(Msg);
  else
    Recorded().push_back(Msg);
}

TMessageHandler SetMessageHandler(TMessageHandler NewHandler) { return std::exchange(Handler(), std::move(NewHandler)); }

// Returns the live list, so copy it before clearing.
const std::vector<std::string>& RecordedMessages() { return Recorded(); }

void ClearRecordedMessages() { Recorded().clear(); }
