#include "UndoSession.h"

#include "ExitCode.h"
#include "FileLine.h"

#include "rename/RenameQueue.h"
#include "rename/RunJournal.h"
#include "rename/RunJournalRestore.h"
#include "rename/Undo.h"
#include "state/ReasonText.h"

#include <QDir>

#include <memory>

UndoSession::UndoSession(QString journalPath, Console& console, QObject* parent)
    : QObject(parent), _journalPath(std::move(journalPath)), _console(console), _queue(new RenameQueue({}, this))
{
}

UndoSession::~UndoSession() = default;

void UndoSession::start()
{
    // Read back in turn with the renames, on the rename thread, as the window does.
    auto restored = std::make_shared<RunJournalRestore::Restored>();
    _queue->enqueueWork([path = _journalPath, restored] { *restored = RunJournalRestore::restore(path); },
        [this, restored] { undo(std::move(*restored)); });
}

static QString line(const QString& from, const QString& to, const QString& qr, const QString& status)
{
    return QStringList { FileLine::field(QDir::toNativeSeparators(from)), FileLine::field(QDir::toNativeSeparators(to)),
        FileLine::field(qr), status }
        .join(u'\t');
}

void UndoSession::undo(RunJournalRestore::Restored restored)
{
    _files = std::move(restored.files);
    if (_files.isEmpty()) {
        _console.error(QStringLiteral("undo: no run to take back"));
        return Q_EMIT finished(ExitCode::ok);
    }
    for (const UIFile& file : std::as_const(_files)) {
        if (file.reason.kind != Reason::Kind::ChangedSinceRenamed) continue;
        _console.out(line(file.reason.detail, {}, file.qr, QStringLiteral("left alone")));
        _failures.append(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.path()), ReasonText::of(file.reason, false)));
    }
    auto journal = std::make_shared<RunJournal>(RunJournal::continuing(_journalPath, _files, std::move(restored.away)));
    const QList<RenameJob> renames = Undo::plan(_files, 1);
    _planned = renames.size();
    for (RenameJob back : renames) {
        _foldersPlanned += back.foldersToRemove.size();
        back.journal = journal;
        _queue->enqueue(std::move(back), [this](const RenameOutcome& outcome) { onOutcome(outcome); });
    }
    _queue->whenIdle([this] { end(); });
}

void UndoSession::onOutcome(const RenameOutcome& outcome)
{
    const qsizetype row = outcome.record.row;
    if (row < 0 || row >= _files.size()) return;
    const UIFile& file = _files[row];
    _foldersLeft += outcome.foldersLeft;
    if (outcome.ok()) {
        ++_back;
        _console.out(line(outcome.from, outcome.used, file.qr, QStringLiteral("renamed back")));
        return;
    }
    _console.out(line(outcome.from, {}, file.qr, QStringLiteral("failed")));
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
    _console.out(QString());
    _console.out(summary);
    for (const QString& folder : std::as_const(_foldersLeft))
        _console.error(
            QStringLiteral("%1: kept, it holds more than the run put there").arg(QDir::toNativeSeparators(folder)));
    for (const QString& failure : std::as_const(_failures))
        _console.error(failure);
    Q_EMIT finished(_failures.isEmpty() ? ExitCode::ok : ExitCode::failed);
}
