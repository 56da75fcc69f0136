#pragma once
// The commands of the mycad tool. Each names its arguments and options (the command line in
// tools/ToolCommandLine.h parses them, in any order), then runs with the parsed line, writes
// its results to Out and its problems to Err, and returns one of the exit codes below.

#include <QCommandLineParser>
#include <iosfwd>
#include <vector>

enum TToolExit : int {
  kExitDone = 0,
  kExitFileProblem = 1,  // a document that cannot be read, or an output that cannot be written
  kExitUsage = 2,        // an unknown command or option, a missing or extra argument, a bad value
};

struct TToolArgument {
  const char* Name;
  const char* Description;
};

// ValueName is null for an option that takes no value.
struct TToolOption {
  const char* Name;
  const char* ValueName;
  const char* Description;
};

struct TToolCommand {
  const char* Name;
  const char* Summary;
  std::vector<TToolArgument> Arguments;
  std::vector<TToolOption> Options;
  // Called with exactly as many positional arguments as Arguments names.
  int (*Run)(const QCommandLineParser& Line, std::ostream& Out, std::ostream& Err);
};

const std::vector<TToolCommand>& ToolCommands();

// info IN.mycad [--json]: settings, layers, shapes by class, bounds.
int RunInfo(const QCommandLineParser& Line, std::ostream& Out, std::ostream& Err);
// check IN.mycad: done when the document loads, a file problem with the first problem on Err.
int RunCheck(const QCommandLineParser& Line, std::ostream& Out, std::ostream& Err);
// render IN.mycad OUT.{png,svg,pdf} [--zoom Z] [--dpi D]: the page, as the control shows it
// without editing marks, in the format of OUT's extension.
int RunRender(const QCommandLineParser& Line, std::ostream& Out, std::ostream& Err);
