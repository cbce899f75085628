#include "RenameSession.h"

#include "ExitCode.h"
#include "FileLine.h"
#include "JsonLine.h"

#include "tools/RosterCheck.h"
#include "words/AccuracySuggestion.h"
#include "words/FileStatus.h"
#include "words/HistoryText.h"
#include "words/ReasonText.h"
#include "words/RenameReport.h"
#include "words/RosterText.h"
#include "words/RunSummary.h"
#include "words/StopText.h"

#include <QDir>
#include <QFileInfo>

RenameSession::RenameSession(RenameSettings settings, Console& console, QObject* parent)
    : QObject(parent)
    , _settings(std::move(settings))
    , _console(console)
    , _engine({ [this](const QString& path, qint64 limit) { return _reader.read_qr(path, limit); }, 0, nullptr,
          _settings.journalPath })
{
    connect(&_engine, &Engine::namesUndecodable, this,
        [this](const QStringList& names) { _console.error(ReasonText::undecodableNames(names)); });
    connect(&_engine, &Engine::loadFailed, this, [this](const QString& error) {
        _console.error(error);
        end(ExitCode::usage);
    });
    connect(&_engine, &Engine::listReplaced, this, &RenameSession::startRun);
    connect(&_engine, &Engine::fileHandled, this, &RenameSession::onHandled);
    connect(&_engine, &Engine::runFinished, this, &RenameSession::onRunFinished);
    // Nothing is renamed: the other program's run or Undo goes on alone.
    connect(&_engine, &Engine::writerBusy, this, [this] {
        _console.endProgress();
        _console.error(HistoryText::anotherWriter());
        end(ExitCode::failed);
    });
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
    // Loaded as the window loads a drop, by the same image formats.
    FolderReader::Request request(FolderReader::Request::Kind::Drop, _settings.paths);
    request.order = _settings.shoot.order;
    request.clockOffsets = _settings.shoot.clockOffsets;
    _engine.load(std::move(request));
}

void RenameSession::stop()
{
    if (_ended || _stopped) return;
    _stopped = true;
    // The renames already on their way finish, and are journaled like the rest.
    _console.error(StopText::interrupted(StopText::renamesDone(_engine.files()), _settings.dryRun));
    if (_running) {
        _engine.stopRun();
        return;
    }
    _engine.cancelLoad();
    end(ExitCode::stopped);
}

void RenameSession::startRun()
{
    if (_ended) return;
    // A script that meant a folder of photos learns it has none, before it
    // takes the run for done.
    if (_engine.files().isEmpty()) {
        QStringList paths;
        for (const QString& path : _settings.paths)
            paths.append(QDir::toNativeSeparators(path));
        _console.error(QStringLiteral("no image files in %1").arg(paths.join(QStringLiteral(", "))));
        return end(ExitCode::usage);
    }
    RunOptions options;
    options.format = _settings.format;
    options.dryRun = _settings.dryRun;
    options.cardPhotos = _settings.shoot.cardPhotos;
    if (_settings.maximizeAccuracy) options.qrLimit = 0;
    if (_settings.roster) options.roster = _settings.roster->fields;
    _console.progress(0, _engine.files().size());
    // A real run keeps the window's journal, so that `velmora-cli undo`, or
    // Undo in the window after its next start, takes it back. A run over
    // nothing ends within the call.
    _running = _engine.startRun(options);
}

void RenameSession::printUpTo(qsizetype end)
{
    for (; _printed < end; ++_printed) {
        const UIFile& file = _engine.files()[_printed];
        for (const QString& line : _settings.json ? JsonLine::of(file) : FileLine::of(file))
            _console.out(line);
    }
}

void RenameSession::onHandled(qsizetype row)
{
    // Files done by an earlier run come with no report; a run here has
    // none, so every row is reported, in order.
    printUpTo(row + 1);
    _console.progress(_engine.lastRun().done, _engine.lastRun().count);
}

void RenameSession::onRunFinished(RunEnd end)
{
    _running = false;
    _console.endProgress();
    const QList<UIFile>& files = _engine.files();
    // After a stop, the files the run never came to.
    printUpTo(files.size());

    const bool completed = end == RunEnd::Completed;
    std::optional<RosterCheck> check;
    if (_settings.roster && completed)
        check = Roster::check(_settings.roster->entries, Roster::photoValuesOf(files, _settings.roster->rule));
    if (_settings.json) {
        _console.out(JsonLine::summary(files, _engine.lastRun(), check ? &*check : nullptr));
    } else {
        _console.out(QString());
        _console.out(summaryOf(files, _engine.lastRun(), -1, check ? &*check : nullptr).plainText());
        if (check) printRoster(*check);
    }

    int code = completed ? ExitCode::ok : ExitCode::stopped;
    for (const UIFile& file : files) {
        const FileStatus status = statusOf(file);
        if (status != FileStatus::Failed && !isHeldBack(status)) continue;
        // The photos a held-back one holds back say so on their lines.
        if (status != FileStatus::AfterCard)
            _console.error(QStringLiteral("%1: %2").arg(
                QDir::toNativeSeparators(file.path()), ReasonText::of(file.outcome.reason, file.outcome.wasDryRun)));
        if (code == ExitCode::ok) code = ExitCode::failed;
    }
    // A card too small or blurred for the default size may read at full size.
    if (const qsizetype retry = AccuracySuggestion::photosToRetry(files, _engine.lastRun()); retry > 0)
        _console.error(AccuracySuggestion::commandLine(retry));
    if (!_settings.report.path.isEmpty()) {
        if (const QString failed
            = RenameReport::write(_settings.report, files, _settings.roster ? _settings.roster->fields.get() : nullptr);
            !failed.isEmpty()) {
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
