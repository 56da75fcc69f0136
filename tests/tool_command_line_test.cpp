// The mycad tool's command line: a command's options before, between or after its arguments,
// help and version for the tool and each command, and the exit codes its help promises.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "tools/ToolCommandLine.h"
#include "tools/ToolCommands.h"

namespace {

const std::string kDocuments = MYCAD_TEST_DATA "/documents/";

struct TRun {
  int Exit;
  std::string Out, Err;
};

// "DOC", "BAD" and "OUT.*" stand for the sample document, a damaged one and a file in Dir.
TRun RunTool(std::vector<std::string> Args, const QTemporaryDir& Dir) {
  QStringList Line{"mycad"};
  for (const std::string& A : Args) {
    if (A == "DOC") Line << QString::fromStdString(kDocuments + "sample.mycad");
    else if (A == "BAD") Line << QString::fromStdString(kDocuments + "truncated.mycad");
    else if (A.starts_with("OUT.")) Line << Dir.filePath(QString::fromStdString(A));
    else Line << QString::fromStdString(A);
  }
  std::ostringstream Out, Err;
  const int Exit = RunToolCommandLine(Line, Out, Err);
  return {Exit, Out.str(), Err.str()};
}

struct TCase {
  std::vector<std::string> Args;
  int Exit;
  // Expected in the standard output when the exit is 0, in the error output otherwise.
  std::string Says;
};

std::string Joined(const std::vector<std::string>& Args) {
  std::string S;
  for (const std::string& A : Args) S += A + " ";
  return S;
}

TEST(ToolCommandLine, ArgumentOrdersAndExitCodes) {
  const TCase Cases[] = {
      // Options anywhere among a command's arguments.
      {{"info", "DOC", "--json"}, kExitDone, "\"TMyText\": 1"},
      {{"info", "--json", "DOC"}, kExitDone, "\"TMyText\": 1"},
      {{"info", "-json", "DOC"}, kExitDone, "\"TMyText\": 1"},
      {{"info", "DOC"}, kExitDone, "Shapes: 7"},
      {{"info", "--", "DOC"}, kExitDone, "Shapes: 7"},
      {{"check", "DOC"}, kExitDone, "sample.mycad: ok, "},
      {{"render", "DOC", "OUT.a.png", "--zoom", "2"}, kExitDone, "OUT.a.png: written"},
      {{"render", "--zoom", "2", "DOC", "OUT.b.svg"}, kExitDone, "OUT.b.svg: written"},
      {{"render", "DOC", "--dpi=300", "OUT.c.pdf"}, kExitDone, "OUT.c.pdf: written"},
      // Help and version, of the tool and of a command.
      {{"--help"}, kExitDone, "Usage: mycad COMMAND"},
      {{"-h"}, kExitDone, "Exit codes:\n  0  done\n  1  a problem with a file"},
      {{"info", "--help"}, kExitDone, "Usage: mycad info IN.mycad [--json]\n"},
      {{"--help", "render"}, kExitDone, "Usage: mycad render IN.mycad OUT.{png,svg,pdf} [--zoom Z] [--dpi D]\n"},
      {{"render", "DOC", "--help"}, kExitDone, "2  bad usage"},
      {{"--version"}, kExitDone, "mycad " MYCAD_TEST_VERSION "\n"},
      {{"check", "--version"}, kExitDone, "mycad " MYCAD_TEST_VERSION "\n"},
      // A problem with a file.
      {{"check", "BAD"}, kExitFileProblem, "truncated.mycad: Damaged document at byte "},
      {{"info", "--json", "BAD"}, kExitFileProblem, "Damaged document"},
      {{"info", "no-such.mycad"}, kExitFileProblem, "no-such.mycad: "},
      {{"render", "BAD", "OUT.d.png"}, kExitFileProblem, "truncated.mycad: "},
      {{"render", "DOC", "OUT.missing/e.png"}, kExitFileProblem, "e.png: "},
      // Bad usage.
      {{}, kExitUsage, "usage:\n  mycad info IN.mycad [--json]\n"},
      {{"frobnicate", "x"}, kExitUsage, "mycad: unknown command \"frobnicate\""},
      {{"--json", "info", "DOC"}, kExitUsage, "mycad: Unknown option 'json'."},
      {{"info"}, kExitUsage, "mycad info: missing IN.mycad"},
      {{"info", "DOC", "DOC"}, kExitUsage, "mycad info: unexpected argument"},
      {{"info", "--frob", "DOC"}, kExitUsage, "mycad info: Unknown option 'frob'."},
      {{"check", "DOC", "--json"}, kExitUsage, "Unknown option 'json'."},
      {{"render", "DOC"}, kExitUsage, "mycad render: missing OUT.{png,svg,pdf}"},
      {{"render", "DOC", "OUT.f.png", "--zoom"}, kExitUsage, "Missing value after '--zoom'."},
      {{"render", "DOC", "OUT.g.png", "--zoom", "-1"}, kExitUsage, "--zoom needs a positive number, not \"-1\""},
      {{"render", "DOC", "OUT.h.png", "--dpi", "2.5"}, kExitUsage, "--dpi needs a positive whole number"},
      {{"render", "DOC", "OUT.i.gif"}, kExitUsage, "must end in .png, .svg or .pdf"},
  };
  const QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  for (const TCase& C : Cases) {
    const TRun R = RunTool(C.Args, Dir);
    EXPECT_EQ(C.Exit, R.Exit) << Joined(C.Args) << "\n" << R.Err;
    const std::string& Said = C.Exit == kExitDone ? R.Out : R.Err;
    EXPECT_NE(std::string::npos, Said.find(C.Says)) << Joined(C.Args) << " said:\n" << Said;
    if (C.Exit != kExitDone) {
      EXPECT_EQ("", R.Out) << Joined(C.Args);
    }
  }
  for (const char* Written : {"OUT.a.png", "OUT.b.svg", "OUT.c.pdf"})
    EXPECT_GT(QFileInfo(Dir.filePath(Written)).size(), 0) << Written;
  for (const char* Refused : {"OUT.g.png", "OUT.i.gif"}) EXPECT_FALSE(QFileInfo::exists(Dir.filePath(Refused))) << Refused;
}

// The same document gives the same report whatever the order of the line.
TEST(ToolCommandLine, OptionOrderDoesNotChangeTheOutput) {
  const QTemporaryDir Dir;
  EXPECT_EQ(RunTool({"info", "DOC", "--json"}, Dir).Out, RunTool({"info", "--json", "DOC"}, Dir).Out);
}

}  // namespace
