#include "UndoSession.h"

#include "ExitCode.h"
#include "FileLine.h"
#include "JsonLine.h"

#include "rename/RenameJob.h"
#include "words/HistoryText.h"
#include "words/ReasonText.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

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
        const QString started = run.started.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_qs);
        if (_settings.json) {
            _console.out(QString::fromUtf8(
                QJsonDocument(QJsonObject { { u"type"_qs, u"run"_qs }, { u"id"_qs, run.id },
                                  { u"started"_qs, run.started.toUTC().toString(Qt::ISODate) },
                                  { u"folder"_qs, QDir::toNativeSeparators(run.folder) },
                                  { u"photos"_qs, run.photosRenamed }, { u"state"_qs, HistoryText::stateOf(run) } })
                    .toJson(QJsonDocument::Compact)));
            continue;
        }
        _console.out(QStringList { run.id, started, FileLine::field(QDir::toNativeSeparators(run.folder)),
            QString::number(run.photosRenamed), HistoryText::stateOf(run) }
                         .join(u'\t'));
    }
    finish(_problems > 0 ? ExitCode::failed : ExitCode::ok);
}

void UndoSession::print(const QString& path, const QString& back, const QString& qr, const QString& status)
{
    if (_settings.json) return _console.out(JsonLine::undone(path, back, qr, status));
    _console.out(QStringList { FileLine::field(QDir::toNativeSeparators(path)),
        FileLine::field(QDir::toNativeSeparators(back)), FileLine::field(qr), status }
                     .join(u'\t'));
}

void UndoSession::undo(bool reopened)
{
    if (_ended) return;
    if (!reopened) {
        // A journal that could not be read has been named already.
        if (_problems > 0) return finish(ExitCode::failed);
        const QString none = _settings.run.isEmpty()
            ? QStringLiteral("No run to take back")
            : QStringLiteral("Run %1 has nothing to take back").arg(_settings.run);
        _console.error(u"undo: "_qs + none.at(0).toLower() + none.mid(1));
        if (_settings.json) _console.out(JsonLine::undoSummary(none, 0, 0, 0));
        return finish(ExitCode::ok);
    }
    // What Undo takes back: the photos still where the run put them, and the
    // folders it made.
    QStringList folders;
    for (const UIFile& file : _engine.files()) {
        const FileOutcome& outcome = file.outcome;
        if (outcome.isDone() && !file.newPath().isEmpty()) {
            ++_planned;
            folders += outcome.foldersMade;
        }
        if (outcome.reason.kind != Reason::Kind::ChangedSinceRenamed) continue;
        print(outcome.reason.detail, {}, outcome.qr, QStringLiteral("left alone"));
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
    const QString& qr = files[row].outcome.qr;
    _foldersLeft += outcome.foldersLeft;
    if (outcome.ok()) {
        ++_back;
        print(outcome.from, outcome.used, qr, QStringLiteral("renamed back"));
        return;
    }
    // Probably the run's photo, edited since: the user decides.
    const bool unsure = outcome.match == FileIdentity::Match::ProbablyEdited && outcome.used.isEmpty();
    print(outcome.from, {}, qr, unsure ? QStringLiteral("left alone") : QStringLiteral("failed"));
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
    if (_settings.json) {
        _console.out(JsonLine::undoSummary(summary, _planned, _back, _failures.size()));
    } else {
        _console.out(QString());
        _console.out(summary);
    }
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
