#include "RenameSession.h"

#include "ExitCode.h"
#include "FileLine.h"

#include "files/FileLoader.h"
#include "rename/RecordUpdate.h"
#include "rename/RenameQueue.h"
#include "rename/RenameRun.h"
#include "rename/RunJournal.h"
#include "state/FileStatus.h"
#include "state/MyHomePageState.h"
#include "state/ReasonText.h"
#include "state/RenameReport.h"
#include "state/RosterText.h"
#include "state/RunSummary.h"
#include "tools/RosterCheck.h"

#include <QDir>
#include <QFileInfo>

RenameSession::RenameSession(RenameSettings settings, Console& console, QObject* parent)
    : QObject(parent)
    , _settings(std::move(settings))
    , _console(console)
    , _loader(new FileLoader(this))
    , _queue(new RenameQueue({}, this))
{
}

RenameSession::~RenameSession() = default;

void RenameSession::start()
{
    for (const QString& path : _settings.paths) {
        if (!QFileInfo::exists(path)) {
            _console.error(QStringLiteral("%1: no such file or folder").arg(QDir::toNativeSeparators(path)));
            return end(ExitCode::usage);
        }
    }
    if (!_reader.isLoaded()) {
        _console.error(_reader.loadError());
        return end(ExitCode::failed);
    }
    // The window's extensions, so that a folder loads the same files here as there.
    _loader->load({ FolderReader::Request::Kind::Drop, _settings.paths }, MyHomePageState::supportedImageExtensions(),
        [this](FolderReader::Result loaded) {
            if (!loaded.ok()) {
                _console.error(loaded.error);
                return end(ExitCode::usage);
            }
            startRun(std::move(loaded.files));
        });
}

void RenameSession::stop()
{
    if (_ended || _stopped) return;
    _stopped = true;
    _console.error(QStringLiteral("stopping: the renames already started finish first"));
    if (_run) {
        _run->stop();
        return;
    }
    _loader->cancel();
    end(ExitCode::stopped);
}

void RenameSession::startRun(QList<UIFile> files)
{
    _files = std::move(files);
    RunOptions options;
    options.format = _settings.format;
    options.dryRun = _settings.dryRun;
    if (_settings.maximizeAccuracy) options.qrLimit = 0;
    // A real run keeps the window's journal, so that `velmora-cli undo`, or
    // Undo in the window after its next start, takes it back.
    std::shared_ptr<RunJournal> journal
        = _settings.dryRun ? nullptr : std::make_shared<RunJournal>(_settings.journalPath, _files);
    _run = new RenameRun(
        _files, 1, options, [this](const QString& path, qint64 limit) { return _reader.read_qr(path, limit); },
        [this, journal](RenameJob job, RenameQueue::Done done) {
            job.journal = journal;
            _queue->enqueue(std::move(job), std::move(done));
        },
        this);
    connect(_run, &RenameRun::fileHandled, this, &RenameSession::onHandled);
    connect(_run, &RenameRun::finished, this, &RenameSession::onRunFinished);
    _console.progress(0, _files.size());
    _run->start();
}

void RenameSession::onHandled(const HandledFile& handled)
{
    const qsizetype row = handled.record.row;
    if (row < 0 || row >= _files.size()) return;
    RecordUpdate::apply(_files[row], handled);
    // Files done by an earlier run come with no report; a run here has
    // none, so every row is reported, in order.
    for (; _printed <= row; ++_printed)
        _console.out(FileLine::of(_files[_printed]));
    _done = handled.done;
    _console.progress(handled.done, handled.count);
}

void RenameSession::onRunFinished(RunEnd end)
{
    _run->deleteLater();
    _run = nullptr;
    _console.endProgress();
    // After a stop, the files the run never came to.
    for (; _printed < _files.size(); ++_printed)
        _console.out(FileLine::of(_files[_printed]));

    const bool completed = end == RunEnd::Completed;
    const RunFacts facts { completed ? RunFacts::Phase::Completed : RunFacts::Phase::Stopped, _settings.dryRun, _done,
        _files.size() };
    std::optional<RosterCheck> check;
    if (_settings.roster && completed) check = Roster::check(*_settings.roster, Roster::photoValuesOf(_files));
    _console.out(QString());
    _console.out(summaryOf(_files, facts, -1, check ? &*check : nullptr).plainText());
    if (check) printRoster(*check);

    int code = completed ? ExitCode::ok : ExitCode::stopped;
    for (const UIFile& file : std::as_const(_files)) {
        if (statusOf(file) != FileStatus::Failed) continue;
        _console.error(QStringLiteral("%1: %2").arg(
            QDir::toNativeSeparators(file.path()), ReasonText::of(file.reason, file.wasDryRun)));
        if (code == ExitCode::ok) code = ExitCode::failed;
    }
    if (!_settings.reportPath.isEmpty()) {
        if (const QString failed = RenameReport::write(_settings.reportPath, _files); !failed.isEmpty()) {
            _console.error(failed);
            if (code == ExitCode::ok) code = ExitCode::failed;
        }
    }
    this->end(code);
}

void RenameSession::printRoster(const RosterCheck& check)
{
    const auto list = [this](const QString& title, const QList<RosterCount>& counts) {
        if (counts.isEmpty()) return;
        _console.out(title);
        for (const RosterCount& count : counts)
            _console.out(QStringLiteral("  %1: %2").arg(FileLine::field(count.text), RosterText::countText(count)));
    };
    list(RosterText::missingTitle(check), check.missing);
    list(RosterText::strangersTitle(check), check.notOnRoster);
}

void RenameSession::end(int exitCode)
{
    if (_ended) return;
    _ended = true;
    Q_EMIT finished(exitCode);
}
