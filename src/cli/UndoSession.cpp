#include "UndoSession.h"

#include "ExitCode.h"
#include "FileLine.h"
#include "JsonLine.h"

#include "rename/RenameJob.h"
#include "words/ReasonText.h"

#include <QDir>

// Undo reads no photo: the engine needs no reader.
static Engine::Services undoServices(QString journalPath)
{
    return { {}, 0, nullptr, std::move(journalPath) };
}

UndoSession::UndoSession(QString journalPath, Console& console, bool json, QObject* parent)
    : QObject(parent), _console(console), _json(json), _engine(undoServices(std::move(journalPath)))
{
    connect(&_engine, &Engine::renamedBack, this, &UndoSession::onRenamedBack);
}

UndoSession::~UndoSession() = default;

void UndoSession::start()
{
    _engine.reopenLastRun([this](bool reopened) { undo(reopened); });
}

void UndoSession::print(const QString& path, const QString& back, const QString& qr, const QString& status)
{
    if (_json) return _console.out(JsonLine::undone(path, back, qr, status));
    _console.out(QStringList { FileLine::field(QDir::toNativeSeparators(path)),
        FileLine::field(QDir::toNativeSeparators(back)), FileLine::field(qr), status }
                     .join(u'\t'));
}

void UndoSession::undo(bool reopened)
{
    if (!reopened) {
        _console.error(QStringLiteral("undo: no run to take back"));
        if (_json) _console.out(JsonLine::undoSummary(QStringLiteral("No run to take back"), 0, 0, 0));
        return Q_EMIT finished(ExitCode::ok);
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
    _engine.undo();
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
    print(outcome.from, {}, qr, QStringLiteral("failed"));
    _failures.append(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(outcome.from), outcome.error));
}

void UndoSession::end()
{
    QString summary = QStringLiteral("Renamed back %1 of %2").arg(_back).arg(_planned);
    const qsizetype removed = _foldersPlanned - _foldersLeft.size();
    if (removed > 0)
        summary += QStringLiteral(", removed %1 folder%2 the run made")
                       .arg(removed)
                       .arg(removed == 1 ? QString() : QStringLiteral("s"));
    if (_json) {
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
    Q_EMIT finished(_failures.isEmpty() ? ExitCode::ok : ExitCode::failed);
}
