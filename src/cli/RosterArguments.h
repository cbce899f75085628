#pragma once

#include "tools/RosterTable.h"

#include <QCommandLineOption>
#include <QList>

#include <optional>
#include <variant>

class Console;
class QCommandLineParser;

// The roster as the commands take it: --roster FILE, --roster-column NAME
// (the column of a table that holds the keys) and --code-part PART (what of
// a code is the key).
namespace RosterArguments {

QList<QCommandLineOption> options();

// The roster the arguments name, read and said about as the window does
// (the rows left out on standard error); none without --roster; the exit
// code when the arguments or the file will not do, said on the console.
std::variant<std::optional<LoadedRoster>, int> read(
    const QCommandLineParser& parser, Console& console, const QString& command);

} // namespace RosterArguments
