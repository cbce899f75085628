#include "RenameRun.h"

#include "NamePlanner.h"
#include "QrText.h"

#include <QPointer>
#include <QThread>

#include <algorithm>

// Enough reads in flight to keep every core decoding; each read in flight
// holds one decoded image, so no more than that.
static int defaultReadAhead()
{
    return qBound(1, QThread::idealThreadCount(), 16);
}

// Handled by an earlier run with Dry Run off: skipped, never read again.
static bool isDone(const UIFile& file)
{
    return file.processed && !file.wasDryRun;
}

// The result a finished read carries; a read that threw or was cancelled
// becomes a failed one.
static ReadResult resultOf(QFuture<ReadResult> future)
{
    try {
        future.waitForFinished(); // rethrows what the read threw
        if (!future.isCanceled() && future.resultCount() > 0) return future.result();
    } catch (const std::exception& e) {
        return ReadResult::failure(ReadStatus::ReaderFailed, QString::fromLocal8Bit(e.what()));
    } catch (...) {
    }
    return ReadResult::failure(ReadStatus::ReaderFailed, QStringLiteral("the read gave no answer"));
}

RenameRun::RenameRun(QList<UIFile> files, quint64 list, RunOptions options, ReadQrFunction readQr,
    RenameSink renameSink, QObject* parent)
    : QObject(parent)
    , _files(std::move(files))
    , _list(list)
    , _options(std::move(options))
    , _readQr(std::move(readQr))
    , _renameSink(std::move(renameSink))
    , _formatHasQr(_options.format.contains(u"{qr}"))
    , _planner(std::make_shared<NamePlanner>(_options.dryRun))
{
}

void RenameRun::start()
{
    _window = _options.readAhead > 0 ? _options.readAhead : defaultReadAhead();
    walk();
}

void RenameRun::stop()
{
    if (_ended) return;
    _stopping = true;
    dropReads();
    // A rename on its way is reported first: the record must say where the file is.
    if (!_renaming) finish(RunEnd::Stopped);
}

void RenameRun::walk()
{
    // An outcome that comes back at once, within the walk, lets the walk in
    // progress go on rather than start another inside it.
    if (_walking) return;
    _walking = true;
    walkOn();
    _walking = false;
}

void RenameRun::walkOn()
{
    while (!_ended && !_renaming) {
        if (_stopping) return finish(RunEnd::Stopped);
        if (_position >= _files.size()) return finish(RunEnd::Completed);
        const UIFile& file = _files[_position];
        if (isDone(file)) {
            // A file done in an earlier run is not read again; the value it
            // was named after carries on, an empty one too.
            carry(file.qr);
            _unreadable.clear();
            ++_doneCount;
            ++_position;
            continue;
        }
        readAhead();
        Read& head = _reads.front();
        Q_ASSERT(head.row == _position);
        if (!head.done) return; // the read's finished handler walks on
        const ReadResult read = std::move(head.result);
        head.watcher->deleteLater();
        _reads.pop_front();
        handle(file, read);
    }
}

void RenameRun::readAhead()
{
    while (qsizetype(_reads.size()) < _window && _nextToRead < _files.size()) {
        const qsizetype row = _nextToRead++;
        const UIFile& file = _files[row];
        if (isDone(file)) continue;
        auto* watcher = new QFutureWatcher<ReadResult>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] { onReadFinished(watcher); });
        _reads.push_back({ row, watcher, false, {} });
        watcher->setFuture(_readQr(file.path(), _options.qrLimit));
    }
}

void RenameRun::onReadFinished(QFutureWatcher<ReadResult>* watcher)
{
    const auto read = std::find_if(_reads.begin(), _reads.end(), [&](const Read& r) { return r.watcher == watcher; });
    if (read == _reads.end()) return; // dropped by a stop
    read->done = true;
    read->result = resultOf(watcher->future());
    if (read == _reads.begin()) walk();
}

void RenameRun::carry(const QString& value)
{
    if (value == _currentQr) return;
    _currentQr = value;
    _cleanQr = QrText::cleaned(value);
}

HandledFile RenameRun::reportOnFileInHand() const
{
    HandledFile report;
    report.record = { _list, _position };
    report.dryRun = _options.dryRun;
    return report;
}

void RenameRun::handle(const UIFile& file, const ReadResult& read)
{
    HandledFile report = reportOnFileInHand();
    if (!read.ok()) {
        // Whatever this photo shows, the value before it may not be its
        // value, nor that of the photos after it: they wait for the next code.
        carry({});
        _unreadable = file.name;
        report.processed = false;
        report.error = QStringLiteral("Could not be read: %1").arg(read.error);
        return this->report(std::move(report));
    }
    const QString value = QrText::trimmed(read.text);
    if (!value.isEmpty()) {
        carry(value);
        _unreadable.clear();
    }
    report.qr = _currentQr;
    if (!_unreadable.isEmpty()) {
        report.processed = false;
        report.error = QStringLiteral("Left unchanged after an unreadable file: %1").arg(_unreadable);
        return this->report(std::move(report));
    }
    // The test uses the value as it stands in names, so a second run over
    // renamed files finds it there.
    if (_currentQr.isEmpty() || !_formatHasQr || file.name.contains(_cleanQr)) return this->report(std::move(report));
    rename(file, std::move(report));
}

void RenameRun::rename(const UIFile& file, HandledFile report)
{
    RenameJob job;
    job.record = report.record;
    job.from = file.path();
    job.newName = NewName(_options.format, _cleanQr, file);
    job.planner = _planner;
    _renaming = true;
    // The run lives until its last outcome is in: its owner deletes it only
    // once it has finished.
    QPointer<RenameRun> self(this);
    _renameSink(std::move(job), [self, report = std::move(report)](const RenameOutcome& outcome) mutable {
        if (!self) return;
        report.newPath = outcome.used;
        report.error = outcome.error;
        self->_renaming = false;
        self->report(std::move(report));
        self->walk();
    });
}

void RenameRun::report(HandledFile file)
{
    ++_doneCount;
    ++_position;
    file.done = _doneCount;
    file.count = _files.size();
    Q_EMIT fileHandled(file);
}

void RenameRun::dropReads()
{
    for (const Read& read : _reads)
        read.watcher->deleteLater();
    _reads.clear();
}

void RenameRun::finish(RunEnd end)
{
    if (_ended) return;
    _ended = true;
    dropReads();
    Q_EMIT finished(end);
}
