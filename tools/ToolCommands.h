#pragma once
// The commands of the mycad tool. Each takes its own arguments (after the command name),
// writes its results to Out and its problems to Err, and returns the exit code.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

using TToolArgs = std::vector<std::string>;

struct TToolCommand {
  const char* Name;
  const char* Usage;
  std::function<int(const TToolArgs& Args, std::ostream& Out, std::ostream& Err)> Run;
};

// mycad info IN.mycad [--json]: settings, layers, shapes by class, bounds.
int RunInfo(const TToolArgs& Args, std::ostream& Out, std::ostream& Err);
// mycad check IN.mycad: 0 when the document loads, 1 with the first problem on Err.
int RunCheck(const TToolArgs& Args, std::ostream& Out, std::ostream& Err);
// mycad render IN.mycad OUT.{png,svg,pdf} [--zoom Z] [--dpi D]: the page, as the control
// shows it without editing marks, in the format of OUT's extension.
int RunRender(const TToolArgs& Args, std::ostream& Out, std::ostream& Err);
