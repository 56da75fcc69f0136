#pragma once
// User messages. The control never talks to a window directly; a host installs a handler
// that shows a message box. Without one, messages are recorded so that tests and batch
// tools can see them.

#include <functional>
#include <string>
#include <vector>

using TMessageHandler = std::function<void(const std::string& Msg)>;

void ShowMessage(const std::string& Msg);
// Installs Handler (an empty one restores recording); returns the previous handler.
TMessageHandler SetMessageHandler(TMessageHandler Handler);
// Messages shown while no handler was installed, oldest first.
const std::vector<std::string>& RecordedMessages();
void ClearRecordedMessages();
