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
    parser.addOptions({ CommandOptions::json(), CommandOptions::help() });
    const QString command = QStringLiteral("undo");
    if (const std::optional<int> exit = CommandOptions::parse(parser, arguments, command, Usage::undo(), console))
        return *exit;
    if (!parser.positionalArguments().isEmpty())
        return CommandOptions::usageError(
            console, command, QStringLiteral("undo takes no PATH: it takes back the last run"));

    UndoSession session(RunJournal::defaultPath(), console, parser.isSet(CommandOptions::json()));
    return runUntilFinished(session);
}

} // namespace Commands
