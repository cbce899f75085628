#pragma once

#include "rename/RosterFields.h"

#include <QCommandLineOption>
#include <QString>

#include <optional>

class Console;
class QCommandLineParser;

// What every command of velmora-cli does first: read its options, answer
// --help, and say a usage error the same way.
namespace CommandOptions {

// -h and --help, which every command takes.
QCommandLineOption help();
// --json: one JSON object a line on standard output.
QCommandLineOption json();

// Says on stderr why the command line of command is wrong, and where to read
// more; returns the exit code for it.
int usageError(Console& console, const QString& command, const QString& why);

// Parses arguments with parser, whose options include help(). Returns the
// exit code when the command ends here (its usage printed, or a usage error
// said), nothing when it goes on.
std::optional<int> parse(QCommandLineParser& parser, const QStringList& arguments, const QString& command,
    const QString& usage, Console& console);

// The key rule --code-part names: "whole" (or nothing), "first" (the part
// before "|"), "query:NAME" (a link's parameter NAME); none for anything
// else.
std::optional<CodeKeyRule> codePartNamed(const QString& text);

} // namespace CommandOptions
