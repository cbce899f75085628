#include "Commands.h"

#include "Console.h"
#include "ExitCode.h"
#include "SessionLoop.h"
#include "UndoSession.h"
#include "Usage.h"

#include "rename/RunJournal.h"
#include "state/Preferences.h"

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
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOption(help);
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
        const QString why = parser.errorText().isEmpty()
            ? QStringLiteral("undo takes no PATH: it takes back the last run")
            : parser.errorText();
        console.error(QStringLiteral("undo: %1 (velmora-cli undo --help tells more)").arg(why));
        return ExitCode::usage;
    }
    if (parser.isSet(help)) {
        console.out(Usage::undo().chopped(1));
        return ExitCode::ok;
    }

    UndoSession session(RunJournal::defaultPath(), console);
    return runUntilFinished(session);
}

} // namespace Commands
