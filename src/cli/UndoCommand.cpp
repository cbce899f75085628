#include "Commands.h"

#include "CommandOptions.h"
#include "Console.h"
#include "ExitCode.h"
#include "SessionLoop.h"
#include "UndoSession.h"
#include "Usage.h"

#include "engine/Preferences.h"
#include "rename/RunJournal.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace Commands {

int undo(int argc, char** argv, const QStringList& arguments)
{
    QCoreApplication application(argc, argv);
    // The window's data folder, where its journal is.
    Preferences::nameTheStore();
    Console console;

    QCommandLineParser parser;
    const QCommandLineOption list(QStringLiteral("list"));
    const QCommandLineOption run(QStringLiteral("run"), {}, QStringLiteral("ID"));
    const QCommandLineOption includeChanged(QStringLiteral("include-changed"));
    parser.addOptions({ list, run, includeChanged, CommandOptions::json(), CommandOptions::help() });
    const QString command = QStringLiteral("undo");
    if (const std::optional<int> exit = CommandOptions::parse(parser, arguments, command, Usage::undo(), console))
        return *exit;
    if (!parser.positionalArguments().isEmpty())
        return CommandOptions::usageError(
            console, command, QStringLiteral("undo takes no PATH: it takes back a run (--list shows them)"));
    if (parser.isSet(list) && (parser.isSet(run) || parser.isSet(includeChanged)))
        return CommandOptions::usageError(console, command, QStringLiteral("--list takes no other option but --json"));
    bool number = false;
    if (parser.isSet(run) && (parser.value(run).toULongLong(&number), !number))
        return CommandOptions::usageError(
            console, command, QStringLiteral("--run takes the number of a run, as --list shows it"));

    UndoSettings settings;
    settings.journalFolder = RunJournal::defaultFolder();
    settings.run = parser.isSet(run) ? QString::number(parser.value(run).toULongLong()) : QString();
    settings.includeChanged = parser.isSet(includeChanged);
    settings.list = parser.isSet(list);
    settings.json = parser.isSet(CommandOptions::json());
    UndoSession session(std::move(settings), console);
    return runUntilFinished(session);
}

} // namespace Commands
