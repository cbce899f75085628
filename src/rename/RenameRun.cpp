#include "RenameRun.h"

#include "QrText.h"
#include "RenameQueue.h"
#include "SafeRename.h"
#include "app/MyHomePageState.h"

#include <QLoggingCategory>
#include <QThread>

#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcRename)

// Enough reads in flight to keep every core decoding; each read in flight
// holds one decoded image, so no more than that.
static int defaultReadAhead()
{
    return qBound(1, QThread::idealThreadCount(), 16);
}

static qint64 percent(qsizetype done, qsizetype count)
{
    // Quotient first: 23 of 40 is 57.49999999999999 percent, so 57.
    return qint64(std::round(double(done) / double(count) * 100));
}

// Disks on Windows and macOS ignore case, so names that differ only in case
// are one name there.
static QString claimKey(const QString& path)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return path.toCaseFolded();
#else
    return path;
#endif
}

static void applyOutcome(MyHomePageState& state, const RenameOutcome& outcome)
{
    if (outcome.ok() && outcome.used == outcome.planned) return;
    for (UIFile& file : state.files) {
        // Only the record that asked for this rename, not one of a later load.
        if (file.path() != outcome.from || file.newPath() != outcome.planned || !file.processed || file.wasDryRun)
            continue;
        state.setState([&] {
            // A failed file keeps its old name on record, so Undo leaves it alone.
            file.setNewPath(outcome.used);
            file.renameError = outcome.error;
        });
        return;
    }
}

RenameRun::RenameRun(MyHomePageState& state, QObject* parent) : QObject(parent), _state(state) { }

bool RenameRun::isCurrent() const
{
    return _state._run == this;
}

void RenameRun::start()
{
    _format = _state.formatController.text();
    _formatHasQr = _format.contains(u"{qr}"_qs);
    saveFormat();
    _qrLimit = _state.maximizeAccuracy ? 0 : 1500;
    _count = _state.files.size();
    _window = _state._services.readAhead > 0 ? _state._services.readAhead : defaultReadAhead();
    walk();
}

void RenameRun::saveFormat() const
{
    if (_state.preferences) {
        _state.preferences->setFormat(_format);
        return;
    }
    // The store has not arrived (or never will): write through a store of
    // our own, so the format of this run is still the one kept.
    Preferences().setFormat(_format);
}

void RenameRun::carry(const QString& value)
{
    if (value == _currentQr) return;
    _currentQr = value;
    _cleanQr = QrText::cleaned(value);
}

void RenameRun::walk()
{
    if (_ended || !isCurrent()) return;
    try {
        for (;;) {
            if (_state.files.size() != _count) return abandon(QStringLiteral("the files changed during the run"));
            if (_position >= _count || !_state.running) return finish();
            UIFile& file = _state.files[_position];
            if (file.processed && !file.wasDryRun) {
                carry(file.qr);
                ++_doneCount;
                ++_position;
                continue;
            }
            readAhead();
            Read& head = _reads.front();
            if (head.index != _position || head.path != file.path())
                return abandon(QStringLiteral("the reads lost their place in the list"));
            if (!head.done) return; // the read's finished handler walks on
            if (head.failed) return abandon(QStringLiteral("reading %1 failed").arg(head.path));
            const QString answer = head.answer;
            delete head.watcher;
            _reads.pop_front();
            handle(file, answer);
            ++_position;
        }
    } catch (const std::exception& e) {
        abandon(QString::fromLocal8Bit(e.what()));
    }
}

void RenameRun::readAhead()
{
    while (qsizetype(_reads.size()) < _window && _nextToRead < _count) {
        const qsizetype index = _nextToRead++;
        const UIFile& file = std::as_const(_state.files)[index];
        if (file.processed && !file.wasDryRun) continue;
        auto* watcher = new QFutureWatcher<QString>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] { onReadFinished(watcher); });
        Read read { index, file.path(), watcher, false, false, {} };
        _reads.push_back(std::move(read));
        watcher->setFuture(_state._services.readQr(file.path(), _qrLimit));
    }
}

void RenameRun::onReadFinished(QFutureWatcher<QString>* watcher)
{
    const auto read = std::find_if(_reads.begin(), _reads.end(), [&](const Read& r) { return r.watcher == watcher; });
    if (read == _reads.end()) return;
    read->done = true;
    try {
        QFuture<QString> future = watcher->future();
        future.waitForFinished(); // rethrows what the read threw
        if (future.isCanceled() || future.resultCount() == 0)
            read->failed = true;
        else
            read->answer = future.result();
    } catch (...) {
        read->failed = true;
    }
    if (read == _reads.begin()) walk();
}

void RenameRun::handle(UIFile& file, const QString& answer)
{
    const QString value = QrText::trimmed(answer);
    if (!value.isEmpty()) carry(value);
    _state.setState([&] {
        file.renameError.clear();
        // The test uses the value as it stands in names, so a second run over
        // renamed files finds it there.
        if (!_currentQr.isEmpty() && _formatHasQr && !file.name.contains(_cleanQr)) giveNewName(file);
        file.processed = true;
        file.wasDryRun = _state.dryRun;
        file.qr = _currentQr;
        ++_doneCount;
        _state.progress = percent(_doneCount, _count);
    });
}

RenameRun::Choice RenameRun::chooseFreePath(const NewName& newName, const QString& from) const
{
    for (int copy = 1; copy <= 10'000; ++copy) {
        const QString path = newName.path(copy);
        if (path.isEmpty()) return {};
        if (!_claimed.contains(claimKey(path)) && SafeRename::isFreeFor(from, path)) return { path, copy };
    }
    return {};
}

void RenameRun::giveNewName(UIFile& file)
{
    const NewName newName(_format, _cleanQr, file);
    const Choice choice = chooseFreePath(newName, file.path());
    if (choice.path.isEmpty()) {
        file.setNewPath({});
        file.renameError = QStringLiteral("No free name fits the file system.");
        return;
    }
    file.setNewPath(choice.path);
    _claimed.insert(claimKey(choice.path));
    _claimed.insert(claimKey(file.path()));
    if (_state.dryRun) return;
    RenameJob job { file.path(), choice.path, [newName](int copy) { return newName.path(copy); }, choice.copy };
    MyHomePageState* state = &_state;
    _state._renameQueue->enqueue(
        std::move(job), [state](const RenameOutcome& outcome) { applyOutcome(*state, outcome); });
}

void RenameRun::abandon(const QString& why)
{
    qCWarning(lcRename).noquote() << "The run stopped:" << why;
    finish();
}

void RenameRun::finish()
{
    if (_ended) return;
    _ended = true;
    for (const Read& read : _reads)
        delete read.watcher;
    _reads.clear();
    if (isCurrent()) _state.setState([this] { _state.running = false; });
}
