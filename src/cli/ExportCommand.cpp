/*
 * Runs the export-pspa command: checks the command line, gathers the choice of folder, volume and
 * columns, and hands it with the roster to a session that runs until it finishes. The options and
 * the folder are judged before the roster is read; the --map pairs come after it, because they
 * name its columns. A check that fails returns its exit code at once, so the session is built only
 * when all have passed.
 */
#include "Commands.h"

#include "CommandOptions.h"
#include "Console.h"
#include "ExitCode.h"
#include "ExportSession.h"
#include "RosterArguments.h"
#include "SessionLoop.h"
#include "Usage.h"

#include "engine/Preferences.h"
#include "rename/RunJournal.h"
#include "tools/PspaExport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Commands {

int exportPspa(int argc, char** argv, const QStringList& arguments)
{
    // Declared first so that it is destroyed last, after the session, which is a QObject.
    QCoreApplication application(argc, argv);
    // The window's data folder, where its journal is.
    Preferences::nameTheStore();
    Console console;

    QCommandLineParser parser;
    const QCommandLineOption map(QStringLiteral("map"), {}, QStringLiteral("COLUMN=FIELD"));
    const QCommandLineOption volume(QStringLiteral("volume"), {}, QStringLiteral("NAME"));
    parser.addOptions({ map, volume, CommandOptions::help() });
    parser.addOptions(RosterArguments::options());
    const QString command = QStringLiteral("export-pspa");
    if (const std::optional<int> exit = CommandOptions::parse(parser, arguments, command, Usage::exportPspa(), console))
        return *exit;
    const auto usageError = [&](const QString& why) { return CommandOptions::usageError(console, command, why); };

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) return usageError(QStringLiteral("give one OUT folder"));
    if (!parser.isSet(QStringLiteral("roster")))
        return usageError(QStringLiteral("--roster is needed: the pupils the index names"));
    PspaChoice choice;
    choice.folder = positional.first();
    // Without --volume the mapping keeps its default name. A name of blanks alone trims to nothing
    // and is refused on the next line.
    if (parser.isSet(volume)) choice.mapping.volume = parser.value(volume).trimmed();
    if (choice.mapping.volume.isEmpty()) return usageError(QStringLiteral("--volume needs a name"));
    if (const QString refused = PspaExport::refusal(choice.folder); !refused.isEmpty()) {
        console.error(refused);
        return ExitCode::usage;
    }

    std::variant<std::optional<LoadedRoster>, int> read = RosterArguments::read(parser, console, command);
    // The variant holds either an exit code, which ends the command here, or the roster.
    if (const int* exit = std::get_if<int>(&read)) return *exit;
    // Takes the optional as filled, which rests on --roster having been required above; keep that
    // check ahead of this line.
    const LoadedRoster roster = std::move(*std::get<std::optional<LoadedRoster>>(read));
    for (const QString& pair : parser.values(map)) {
        // Splits at the last equals sign, so a column's own name may contain one: in "A=B=FIELD"
        // the column is "A=B".
        const qsizetype equals = pair.lastIndexOf(u'=');
        // Without an equals sign the index is -1; qMax makes it 0, the column comes out empty, and
        // the missing field below refuses the pair.
        const QString column = pair.left(qMax<qsizetype>(equals, 0)).trimmed();
        const std::optional<PspaIndex::Field> field
            = equals < 0 ? std::nullopt : PspaIndex::fieldNamed(pair.mid(equals + 1));
        // A field can be known by name and still not be one a column may fill, hence two tests.
        // Their order matters: the second dereferences field.
        if (!field || !PspaIndex::takesColumn(*field))
            return usageError(
                QStringLiteral("--map takes COLUMN=FIELD with a field of INDEX.TXT, not \u201C%1\u201D").arg(pair));
        if (!roster.columns.contains(column))
            return usageError(QStringLiteral("--map %1: the roster has no column \u201C%2\u201D").arg(pair, column));
        choice.mapping.columns.insert(*field, column);
    }

    ExportSession session(RunJournal::defaultFolder(), roster, choice, console);
    return runUntilFinished(session);
}

} // namespace Commands
