#include "tools/ToolCommandLine.h"

#include <QCommandLineParser>
#include <ostream>
#include <string>

#include "tools/ToolCommands.h"

namespace {

const char* const kExitCodes =
    "Exit codes:\n"
    "  0  done\n"
    "  1  a problem with a file: the document cannot be read or is damaged, or the output\n"
    "     cannot be written\n"
    "  2  bad usage: an unknown command or option, a missing or extra argument, a bad value\n";

std::string VersionText() { return std::string("mycad ") + MYCAD_VERSION + "\n"; }

// The tool's own help and version options, for the tool and for every command. (Qt's help
// option also offers --help-all for Qt's own options, which this tool does not take.)
struct TStandardOptions {
  QCommandLineOption Help{QStringList{"h", "help"}, "Shows this help."};
  QCommandLineOption Version{QStringList{"v", "version"}, "Shows the version."};

  void AddTo(QCommandLineParser& Parser) const {
    Parser.addOption(Help);
    Parser.addOption(Version);
    // -json and -zoom as --json and --zoom, not as runs of one-letter options.
    Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  }
};

std::string UsageLine(const TToolCommand& C) {
  std::string Line = std::string("mycad ") + C.Name;
  for (const TToolArgument& A : C.Arguments) Line += std::string(" ") + A.Name;
  for (const TToolOption& O : C.Options)
    Line += std::string(" [--") + O.Name + (O.ValueName ? std::string(" ") + O.ValueName : std::string()) + "]";
  return Line;
}

std::string ToolUsage() {
  std::string Text = "usage:\n";
  for (const TToolCommand& C : ToolCommands()) Text += "  " + UsageLine(C) + "\n";
  return Text + "Run \"mycad --help\" for more.\n";
}

std::string ToolHelp() {
  std::string Text =
      "Usage: mycad COMMAND [options] ARGUMENTS\n"
      "Inspects and renders MyCAD documents without a display. A command's options may come\n"
      "before, between or after its arguments; \"--\" ends the options.\n\nCommands:\n";
  for (const TToolCommand& C : ToolCommands()) Text += "  " + UsageLine(C) + "\n      " + C.Summary + "\n";
  Text +=
      "\nOptions:\n"
      "  -h, --help     Shows this help; after a command, the command's help.\n"
      "  -v, --version  Shows the version.\n\n";
  return Text + kExitCodes;
}

int UsageError(std::ostream& Err, const TToolCommand& C, const std::string& Problem) {
  Err << "mycad " << C.Name << ": " << Problem << "\nusage: " << UsageLine(C) << "\nRun \"mycad " << C.Name
      << " --help\" for more.\n";
  return kExitUsage;
}

// Line starts with the program's name, then the command's arguments and options.
int RunCommand(const TToolCommand& C, const QStringList& Line, std::ostream& Out, std::ostream& Err) {
  QCommandLineParser Parser;
  const TStandardOptions Standard;
  Standard.AddTo(Parser);
  Parser.setApplicationDescription(C.Summary);
  for (const TToolOption& O : C.Options)
    Parser.addOption(O.ValueName ? QCommandLineOption(O.Name, O.Description, O.ValueName)
                                 : QCommandLineOption(O.Name, O.Description));
  for (const TToolArgument& A : C.Arguments) Parser.addPositionalArgument(A.Name, A.Description);
  if (!Parser.parse(Line)) return UsageError(Err, C, Parser.errorText().toStdString());
  if (Parser.isSet(Standard.Help)) {
    // Qt's first line names the program as it was started, without the command.
    const QString Help = Parser.helpText();
    Out << "Usage: " << UsageLine(C) << Help.mid(Help.indexOf('\n')).toStdString() << "\n" << kExitCodes;
    return kExitDone;
  }
  if (Parser.isSet(Standard.Version)) {
    Out << VersionText();
    return kExitDone;
  }
  const QStringList Given = Parser.positionalArguments();
  const size_t Expected = C.Arguments.size();
  if (size_t(Given.size()) < Expected) return UsageError(Err, C, std::string("missing ") + C.Arguments[size_t(Given.size())].Name);
  if (size_t(Given.size()) > Expected)
    return UsageError(Err, C, "unexpected argument \"" + Given.at(qsizetype(Expected)).toStdString() + "\"");
  return C.Run(Parser, Out, Err);
}

}  // namespace

int RunToolCommandLine(const QStringList& Arguments, std::ostream& Out, std::ostream& Err) {
  // Only the tool's own options come before the command; everything after it is the command's.
  QCommandLineParser Parser;
  const TStandardOptions Standard;
  Standard.AddTo(Parser);
  Parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  if (!Parser.parse(Arguments)) {
    Err << "mycad: " << Parser.errorText().toStdString() << "\n" << ToolUsage();
    return kExitUsage;
  }
  QStringList Rest = Parser.positionalArguments();
  if (Rest.isEmpty()) {
    if (Parser.isSet(Standard.Help)) return Out << ToolHelp(), kExitDone;
    if (Parser.isSet(Standard.Version)) return Out << VersionText(), kExitDone;
    Err << ToolUsage();
    return kExitUsage;
  }
  const QString Name = Rest.takeFirst();
  for (const TToolCommand& C : ToolCommands()) {
    if (Name != QLatin1String(C.Name)) continue;
    // "mycad --help info" asks for the command's help, as "mycad info --help" does.
    if (Parser.isSet(Standard.Help)) Rest.prepend("--help");
    if (Parser.isSet(Standard.Version)) Rest.prepend("--version");
    Rest.prepend("mycad");
    return RunCommand(C, Rest, Out, Err);
  }
  Err << "mycad: unknown command \"" << Name.toStdString() << "\"\n" << ToolUsage();
  return kExitUsage;
}
