#include "UndoSession.h"

#include "ExitCode.h"
#include "FileLine.h"

#include "rename/RenameJob.h"
#include "words/HistoryText.h"
#include "words/ReasonText.h"

#include <QDir>

// Undo reads no photo: the engine needs no reader.
static Engine::Services undoServices(QString journalFolder)
{
    return { {}, 0, nullptr, std::move(journalFolder) };
}

UndoSession::UndoSession(UndoSettings settings, Console& console, QObject* parent)
    : QObject(parent), _settings(std::move(settings)), _console(console), _engine(undoServices(_settings.journalFolder))
{
    connect(&_engine, &Engine::renamedBack, this, &UndoSession::onRenamedBack);
    connect(&_engine, &Engine::journalProblem, this, [this](const QString& problem) {
        ++_problems;
        _console.error(problem);
    });
    connect(&_engine, &Engine::writerBusy, this, [this] {
        _console.error(HistoryText::anotherWriter());
        finish(ExitCode::failed);
    });
}

UndoSession::~UndoSession() = default;

void UndoSession::start()
{
    if (_settings.list) return _engine.readHistory([this](const QList<RunHistory::PastRun>& runs) { list(runs); });
    _engine.reopenRun(_settings.run, [this](bool reopened) { undo(reopened); });
}

void UndoSession::list(const QList<RunHistory::PastRun>& runs)
{
    for (const RunHistory::PastRun& run : runs) {
        _console.out(QStringList { run.id, run.started.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_qs),
            FileLine::field(QDir::toNativeSeparators(run.folder)), QString::number(run.photosRenamed),
            HistoryText::stateOf(run) }
                         .join(u'\t'));
    }
    finish(_problems > 0 ? ExitCode::failed : ExitCode::ok);
}

static QString line(const QString& from, const QString& to, const QString& qr, const QString& status)
{
    return QStringList { FileLine::field(QDir::toNativeSeparators(from)), FileLine::field(QDir::toNativeSeparators(to)),
        FileLine::field(qr), status }
        .join(u'\t');
}

void UndoSession::undo(bool reopened)
{
    if (_ended) return;
    if (!reopened) {
        // A journal that could not be read has been named already.
        if (_problems > 0) return finish(ExitCode::failed);
        _console.error(_settings.run.isEmpty()
                ? QStringLiteral("undo: no run to take back")
                : QStringLiteral("undo: run %1 has nothing to take back").arg(_settings.run));
        return finish(ExitCode::ok);
    }
    // What Undo takes back: the photos still where the run put it, and the
    // folders it made.
    QStringList folders;
    for (const UIFile& file : _engine.files()) {
        const FileOutcome& outcome = file.outcome;
        if (outcome.isDone() && !file.newPath().isEmpty()) {
            ++_planned;
            folders += outcome.foldersMade;
        }
        if (outcome.reason.kind != Reason::Kind::ChangedSinceRenamed) continue;
        _console.out(line(outcome.reason.detail, {}, outcome.qr, QStringLiteral("left alone")));
        _failures.append(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.path()), ReasonText::of(outcome.reason, false)));
    }
    folders.removeDuplicates();
    _foldersPlanned = folders.size();
    _engine.undo(_settings.includeChanged);
    _engine.whenIdle([this] { end(); });
}

void UndoSession::onRenamedBack(const RenameOutcome& outcome)
{
    const QList<UIFile>& files = _engine.files();
    const qsizetype row = outcome.record.row;
    if (row < 0 || row >= files.size()) return;
    const UIFile& file = files[row];
    const QString& qr = file.outcome.qr;
    _foldersLeft += outcome.foldersLeft;
    if (outcome.ok()) {
        ++_back;
        _console.out(line(outcome.from, outcome.used, qr, QStringLiteral("renamed back")));
        return;
    }
    // Probably the run's photo, edited since: the user decides.
    const bool unsure = outcome.match == FileIdentity::Match::ProbablyEdited && outcome.used.isEmpty();
    _console.out(line(outcome.from, {}, qr, unsure ? QStringLiteral("left alone") : QStringLiteral("failed")));
    _failures.append(unsure ? QStringLiteral("%1: changed since the run, probably edited; undo --include-changed "
                                             "renames it back too")
                                  .arg(QDir::toNativeSeparators(outcome.from))
                            : QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(outcome.from), outcome.error));
}

void UndoSession::end()
{
    QString summary = QStringLiteral("Renamed back %1 of %2").arg(_back).arg(_planned);
    const qsizetype removed = _foldersPlanned - _foldersLeft.size();
    if (removed > 0)
        summary += QStringLiteral(", removed %1 folder%2 the run made")
                       .arg(removed)
                       .arg(removed == 1 ? QString() : QStringLiteral("s"));
    _console.out(QString());
    _console.out(summary);
    for (const QString& folder : std::as_const(_foldersLeft))
        _console.error(
            QStringLiteral("%1: kept, it holds more than the run put there").arg(QDir::toNativeSeparators(folder)));
    for (const QString& failure : std::as_const(_failures))
        _console.error(failure);
    finish(_failures.isEmpty() && _problems == 0 ? ExitCode::ok : ExitCode::failed);
}

void UndoSession::finish(int exitCode)
{
    if (_ended) return;
    _ended = true;
    Q_EMIT finished(exitCode);
}
