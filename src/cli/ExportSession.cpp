/*
 * Writes the export for the photos of the last run. Starting asks the engine to reopen that run,
 * and its callback goes on to plan from the engine's files and the roster, write the result and
 * report it. Every path through write ends by emitting finished once, with the exit code for the
 * shell.
 */
#include "ExportSession.h"

#include "ExitCode.h"

#include "tools/PspaExport.h"

#include <QDir>

// The export reads no photo: the engine needs no reader.
static Engine::Services exportServices(QString journalPath)
{
    return { {}, 0, nullptr, std::move(journalPath) };
}

ExportSession::ExportSession(
    QString journalPath, LoadedRoster roster, PspaChoice choice, Console& console, QObject* parent)
    : QObject(parent)
    , _roster(std::move(roster))
    , _choice(std::move(choice))
    , _console(console)
    , _engine(exportServices(std::move(journalPath)))
{
}

ExportSession::~ExportSession() = default;

void ExportSession::start()
{
    // The callback holds this, so the session must stay alive until the engine has called it.
    _engine.reopenLastRun([this](bool reopened) { write(reopened); });
}

void ExportSession::write(bool reopened)
{
    if (!reopened) {
        _console.error(QStringLiteral("export-pspa: no run whose photos are still where it put them"));
        return Q_EMIT finished(ExitCode::failed);
    }
    const PspaIndex::Plan plan = PspaIndex::plan(_engine.files(), *_roster.fields, {});
    // Only a message: the export goes on without these portraits, and the exit code can still be
    // ok.
    if (!plan.cardsOnly.isEmpty()) {
        _console.error(
            QStringLiteral("no portrait besides the card of %1").arg(plan.cardsOnly.join(QStringLiteral(", "))));
    }
    const PspaExport::Result result = PspaExport::write(plan, *_roster.fields, _choice.mapping, _choice.folder);
    if (!result.ok()) {
        _console.error(result.error);
        return Q_EMIT finished(ExitCode::failed);
    }
    _console.out(PspaExport::describe(result, _choice.folder));
    Q_EMIT finished(ExitCode::ok);
}
