#include "Commands.h"

#include "CommandOptions.h"
#include "Console.h"
#include "ExitCode.h"
#include "RenameSession.h"
#include "RosterArguments.h"
#include "SessionLoop.h"
#include "ShootArguments.h"
#include "StopSignal.h"
#include "Usage.h"

#include "engine/Preferences.h"
#include "rename/RunJournal.h"
#include "tools/OutputPath.h"
#include "tools/RosterTable.h"
#include "words/FormatHint.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Commands {

int rename(int argc, char** argv, const QStringList& arguments)
{
    QCoreApplication application(argc, argv);
    Preferences::nameTheStore();
    Console console;

    QCommandLineParser parser;
    const QCommandLineOption format(QStringLiteral("format"), {}, QStringLiteral("TEXT"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    const QCommandLineOption maximizeAccuracy(QStringLiteral("maximize-accuracy"));
    const QCommandLineOption report(QStringLiteral("report"), {}, QStringLiteral("FILE"));
    const QCommandLineOption force(QStringLiteral("force"));
    parser.addOptions(
        { format, dryRun, maximizeAccuracy, report, force, CommandOptions::json(), CommandOptions::help() });
    parser.addOptions(RosterArguments::options());
    parser.addOptions(ShootArguments::options());
    const QString command = QStringLiteral("rename");
    if (const std::optional<int> exit = CommandOptions::parse(parser, arguments, command, Usage::rename(), console))
        return *exit;

    RenameSettings settings;
    settings.paths = parser.positionalArguments();
    if (settings.paths.isEmpty()) return CommandOptions::usageError(console, command, QStringLiteral("no PATH given"));
    settings.format
        = parser.isSet(format) ? parser.value(format) : Preferences().format().value_or(Preferences::defaultFormat());
    // A format that would leave every photo as it is is no run to report as done.
    if (const QString refused = FormatHint::refusal(settings.format); !refused.isEmpty())
        return CommandOptions::usageError(console, command, refused);
    if (const QString unknown = FormatHint::unknownTokensWarning(settings.format); !unknown.isEmpty())
        console.error(QStringLiteral("warning: ") + unknown);
    settings.json = parser.isSet(CommandOptions::json());
    settings.dryRun = parser.isSet(dryRun);
    settings.journalPath = RunJournal::defaultFolder();
    settings.maximizeAccuracy = parser.isSet(maximizeAccuracy);
    // The window's order and card photos are the window's: a script says its own.
    const std::variant<ShootOptions, QString> shoot = ShootArguments::read(parser);
    if (const QString* error = std::get_if<QString>(&shoot))
        return CommandOptions::usageError(console, command, *error);
    settings.shoot = std::get<ShootOptions>(shoot);
    if (parser.isSet(force) && !parser.isSet(report))
        return CommandOptions::usageError(console, command, QStringLiteral("--force needs --report"));
    // Before anything is read: a report that cannot be written is no reason
    // to rename a shoot.
    if (parser.isSet(report)) {
        settings.report = { parser.value(report), QStringLiteral("csv"),
            parser.isSet(QStringLiteral("roster")) ? QStringList { parser.value(QStringLiteral("roster")) }
                                                   : QStringList(),
            settings.paths, parser.isSet(force) };
        if (const QString refused = OutputPath::refusal(settings.report); !refused.isEmpty()) {
            console.error(refused);
            return ExitCode::usage;
        }
    }
    std::variant<std::optional<LoadedRoster>, int> roster = RosterArguments::read(parser, console, command);
    if (const int* exit = std::get_if<int>(&roster)) return *exit;
    settings.roster = std::move(std::get<std::optional<LoadedRoster>>(roster));

    RenameSession session(std::move(settings), console);
    StopSignal interrupt;
    QObject::connect(&interrupt, &StopSignal::stopRequested, &session, &RenameSession::stop);
    return runUntilFinished(session);
}

} // namespace Commands
