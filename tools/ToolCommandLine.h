#pragma once
// The mycad tool's command line: `mycad COMMAND ARGUMENTS...`, the command's options before,
// between or after its arguments; `--help` and `--version` for the tool and for each command.

#include <QStringList>
#include <iosfwd>

// Arguments as the program got them, its own name first. Returns the exit code (TToolExit).
int RunToolCommandLine(const QStringList& Arguments, std::ostream& Out, std::ostream& Err);
