/*
 * Declares the roster options and turns what the parser found into a loaded roster, no roster, or
 * an exit code. The checks run from the arguments to the file: options that need --roster, the
 * code part, whether the file exists, and last its contents. Whatever goes wrong is said on the
 * console here, so the caller has just to return the code.
 */
#include "RosterArguments.h"

#include "CommandOptions.h"
#include "Console.h"
#include "ExitCode.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace RosterArguments {

// Shared by options() and read(), so that the names declared and the names looked up cannot drift
// apart.
static const QString roster = QStringLiteral("roster");
static const QString rosterColumn = QStringLiteral("roster-column");
static const QString codePart = QStringLiteral("code-part");

QList<QCommandLineOption> options()
{
    return { QCommandLineOption(roster, {}, QStringLiteral("FILE")),
        QCommandLineOption(rosterColumn, {}, QStringLiteral("NAME")),
        QCommandLineOption(codePart, {}, QStringLiteral("PART")) };
}

std::variant<std::optional<LoadedRoster>, int> read(
    const QCommandLineParser& parser, Console& console, const QString& command)
{
    for (const QString& needsRoster : { rosterColumn, codePart }) {
        if (parser.isSet(needsRoster) && !parser.isSet(roster))
            return CommandOptions::usageError(console, command, QStringLiteral("--%1 needs --roster").arg(needsRoster));
    }
    // Runs without --code-part too, when the value is empty: codePartNamed has to accept an empty
    // text as the default rule, or a plain rename would end here.
    const std::optional<CodeKeyRule> rule = CommandOptions::codePartNamed(parser.value(codePart));
    if (!rule) {
        return CommandOptions::usageError(console, command,
            QStringLiteral("--code-part takes whole, first or query:NAME, not \u201C%1\u201D")
                .arg(parser.value(codePart)));
    }
    // An empty optional is a success, not an error: the command goes on without a roster.
    if (!parser.isSet(roster)) return std::optional<LoadedRoster>();
    RosterChoice choice;
    choice.path = parser.value(roster);
    choice.keyColumn = parser.value(rosterColumn);
    choice.rule = *rule;
    if (!QFileInfo::exists(choice.path)) {
        console.error(QStringLiteral("%1: no such file").arg(QDir::toNativeSeparators(choice.path)));
        return ExitCode::usage;
    }
    RosterFile::Result read = RosterFile::load(choice);
    if (!read.ok()) {
        console.error(read.error);
        return ExitCode::usage;
    }
    // A notice does not stop the command; the roster is used as loaded.
    if (!read.roster->notice.isEmpty())
        console.error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(choice.path), read.roster->notice));
    return std::move(read.roster);
}

} // namespace RosterArguments
