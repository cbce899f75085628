#include "RenameRun.h"

#include "FolderFormat.h"
#include "FormatTokens.h"
#include "NamePlanner.h"
#include "PlatformName.h"
#include "QrText.h"
#include "ValueInName.h"
#include "concurrency/MemoryBudget.h"
#include "files/PathTerms.h"
#include "qr-reader-ffi/ReadMemory.h"

#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QThread>

#include <algorithm>

// How many files may wait for their rename's outcome while the run reads on.
// Few enough that Stop, which lets those renames finish, ends at once.
static constexpr qsizetype renamesAhead = 8;

// Enough reads in flight to keep every core decoding; each read in flight
// holds one decoded image, so no more than that, and no more than the
// machine's memory takes.
static int defaultReadAhead(qint64 qrLimit)
{
    const int cores = qBound(1, QThread::idealThreadCount(), 16);
    return MemoryBudget::tasksWithin(cores, MemoryBudget::forReads(), peakMemoryOfRead(qrLimit));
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
    , _formatHasQr(FormatTokens::namesByValue(_options.format))
    , _formatLeavesFolder(FolderFormat::exitOf(_options.format) != FolderFormat::Exit::None)
    , _formatMakesFolders(FolderFormat::makesFolders(_options.format))
    , _rosterColumns(FormatTokens::argumentsOf(_options.format, FormatTokens::rosterField()))
    , _rosterFault(rosterFault())
    , _planner(std::make_shared<NamePlanner>(_options.dryRun))
{
}

void RenameRun::start()
{
    _window = _options.readAhead > 0 ? _options.readAhead : defaultReadAhead(_options.qrLimit);
    walk();
}

void RenameRun::stop()
{
    if (_ended) return;
    _stopping = true;
    dropReads();
    // Renames on their way are reported first: each record must say where its file is.
    if (_reports.empty()) finish(RunEnd::Stopped);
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
    while (!_ended) {
        if (_stopping || _position >= _files.size()) {
            if (_reports.empty()) finish(_stopping ? RunEnd::Stopped : RunEnd::Completed);
            return;
        }
        // Renames may lag behind the reads, but not far: Stop waits for them.
        if (qsizetype(_reports.size()) >= renamesAhead) return;
        const UIFile& file = _files[_position];
        if (file.outcome.isDone()) {
            // A file done in an earlier run is not read again; the value it
            // was named after carries on, an empty one too.
            carry(file.outcome.qr, file.outcome.source);
            _afterUnreadable = {};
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
        handleRead(file, read);
    }
}

void RenameRun::readAhead()
{
    // The window bounds the reads that decode (each holds a picture), not the
    // answers that wait for their turn (each holds a line of text): a core
    // that is done moves on, however long the file in hand takes.
    const qsizetype answersKept = 4 * qsizetype(_window);
    while (_decoding < _window && qsizetype(_reads.size()) < answersKept && _nextToRead < _files.size()) {
        const qsizetype row = _nextToRead++;
        const UIFile& file = _files[row];
        if (file.outcome.isDone()) continue;
        auto* watcher = new QFutureWatcher<ReadResult>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] { onReadFinished(watcher); });
        _reads.push_back({ row, watcher, false, {} });
        ++_decoding;
        // No text names the file: nothing can open it.
        watcher->setFuture(file.nameUndecodable
                ? QtFuture::makeReadyFuture(ReadResult::failure(ReadStatus::FileUnreadable,
                    QStringLiteral("its name is not valid UTF-8, so it cannot be opened by it")))
                : _readQr(file.path(), _options.qrLimit));
    }
}

void RenameRun::onReadFinished(QFutureWatcher<ReadResult>* watcher)
{
    const auto read = std::find_if(_reads.begin(), _reads.end(), [&](const Read& r) { return r.watcher == watcher; });
    if (read == _reads.end()) return; // dropped by a stop
    read->done = true;
    read->result = resultOf(watcher->future());
    --_decoding;
    if (read == _reads.begin())
        walk();
    else
        readAhead();
}

void RenameRun::carry(const QString& value, const QString& source)
{
    _source = value.isEmpty() ? QString() : source;
    if (value == _currentQr) return;
    _currentQr = value;
    _cleanQr = QrText::cleaned(value);
    fillFields();
}

// Why no file can be named after the roster, whatever its value.
Reason RenameRun::rosterFault() const
{
    if (_rosterColumns.isEmpty()) return {};
    if (!_options.roster) return { Reason::Kind::NoRoster, {} };
    for (const QString& column : _rosterColumns) {
        if (!_options.roster->hasColumn(column)) return { Reason::Kind::NoRosterColumn, column };
    }
    return {};
}

// The fields of the value's row, cleaned as the value is: each stays one
// name, so a "/" in a cell never makes a folder and a ".." never leads out.
// A value without a row, or a field left empty, names no file.
void RenameRun::fillFields()
{
    _fields.clear();
    _fieldsMissing = {};
    if (_rosterColumns.isEmpty() || _rosterFault.isSet() || _currentQr.isEmpty()) return;
    const QStringList* row = _options.roster->rowOf(_currentQr);
    if (!row) {
        const QString key = _options.roster->keyOf(_currentQr);
        _fieldsMissing = { Reason::Kind::NotOnRoster, key.isEmpty() ? _currentQr : key };
        return;
    }
    QString emptyColumn;
    _fields = _options.roster->fieldsOf(*row, _rosterColumns, &emptyColumn);
    if (!emptyColumn.isEmpty()) _fieldsMissing = { Reason::Kind::RosterFieldEmpty, emptyColumn };
}

// Why the file gets no new name; none when it gets one. The format comes
// first: without the value's token no file of the run would get a name,
// whatever it shows.
Reason RenameRun::formatFault() const
{
    if (!_formatHasQr) return { Reason::Kind::FormatWithoutQr, {} };
    if (_formatLeavesFolder) return { Reason::Kind::FormatLeavesFolder, {} };
    if (_rosterFault.isSet()) return _rosterFault;
    return {};
}

static bool hasWordCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

Reason RenameRun::reasonForNoName(const UIFile& file) const
{
    if (const Reason fault = formatFault(); fault.isSet()) return fault;
    if (_currentQr.isEmpty()) return { Reason::Kind::BeforeFirstCode, {} };
    if (_fieldsMissing.isSet()) return _fieldsMissing;
    // A run kept in the history named this very photo: after the same value
    // it is named already, after another it is the other person's until the
    // user says otherwise.
    if (const std::optional<RunMark>& mark = file.namedByRun) {
        if (mark->value.normalized(QString::NormalizationForm_C) == _currentQr.normalized(QString::NormalizationForm_C))
            return { Reason::Kind::NameHoldsValue, _currentQr };
        Reason named { Reason::Kind::NamedByEarlierRun, mark->value };
        named.extra = { QLocale(QLocale::English).toString(mark->runStarted.toLocalTime(), u"d MMM"_qs), _currentQr };
        return named;
    }
    // The value as read, as a name given by hand holds it, or as a run wrote
    // it into a name; either only as a word of its own. The value as a run
    // writes it counts only where cleaning left a letter or a digit: a "?"
    // cleaned to "_" is found in no name.
    if (ValueInName::holds(file.name, _currentQr)) return { Reason::Kind::NameHoldsValue, _currentQr };
    if ((_cleanQr != _currentQr && hasWordCharacter(_cleanQr) && ValueInName::holds(file.name, _cleanQr))
        || isInValuesFolders(file))
        return { Reason::Kind::NameHoldsValue, _cleanQr };
    return {};
}

// "{qr}/{file-name}" puts a card at "_cards/IMG_0001.JPG", "{qr} {file-name}"
// at "_cards/Anna IMG_0001.JPG": one folder of cards, each named as far as the
// format names it. A card moves there even when its name holds its value.
NewName RenameRun::cardsFolderName(const UIFile& file) const
{
    const QString& format = _options.format;
    qsizetype leaf = format.size();
    while (leaf > 0 && !PathTerms::isSeparator(format[leaf - 1]))
        --leaf;
    return NewName(QStringLiteral("_cards/") + format.mid(leaf), _cleanQr, file, _fields);
}

// A format that makes folders finds the file already in the folders it would
// make for the value, as after a first run that sorted it; the names of the
// folders above those, the shoot's own, never count. Folders are named after
// the value as it stands in names, so a second run finds them.
bool RenameRun::isInValuesFolders(const UIFile& file) const
{
    if (!_formatMakesFolders) return false;
    const QString folders = PathTerms::directoryPart(NewName(_options.format, _cleanQr, file, _fields).nameInFolder());
    if (folders.isEmpty()) return false;
    const QString own = PathTerms::directoryPart(file.path());
    QString above = own;
    for (qsizetype steps = QDir::fromNativeSeparators(folders).count(u'/') + 1; steps > 0; --steps)
        above = PathTerms::directoryPart(above);
    return PlatformName::sameNameKey(PathTerms::join(above, folders)) == PlatformName::sameNameKey(own);
}

// What a read that gave no answer leaves the photo with, and the photos
// after it until the next code.
static std::pair<Reason::Kind, Reason::Kind> unreadableKinds(ReadStatus status)
{
    switch (status) {
    case ReadStatus::CodeUnreadable:
        return { Reason::Kind::CodeUnreadable, Reason::Kind::AfterUnreadableCode };
    case ReadStatus::LooksLikeCard:
        return { Reason::Kind::LooksLikeCard, Reason::Kind::AfterLooksLikeCard };
    default:
        return { Reason::Kind::Unreadable, Reason::Kind::AfterUnreadable };
    }
}

// The distinct values the photo's codes give, in the order read: the same
// card shown twice, or with other white space around it, is one value.
static QStringList codesOf(const ReadResult& read)
{
    QStringList codes;
    const QString first = QrText::trimmed(read.text);
    if (!first.isEmpty()) codes.append(first);
    for (const QString& other : read.otherCodes) {
        const QString value = QrText::trimmed(other);
        if (!value.isEmpty() && !codes.contains(value)) codes.append(value);
    }
    return codes;
}

void RenameRun::handleRead(const UIFile& file, const ReadResult& read)
{
    HandledFile report;
    report.record = { _list, _position };
    report.outcome.wasDryRun = _options.dryRun;
    report.done = ++_doneCount;
    report.count = _files.size();
    ++_position;
    FileOutcome& outcome = report.outcome;

    if (!read.ok()) {
        // Whatever this photo shows, the value before it may not be its
        // value, nor that of the photos after it: they wait for the next code.
        carry({}, {});
        const auto [kind, after] = unreadableKinds(read.status);
        _afterUnreadable = { after, file.name };
        outcome.reason = { kind, read.error };
        return queueReport(std::move(report), true);
    }
    const QStringList codes = codesOf(read);
    if (codes.size() > 1) {
        // Which child a photo of two cards belongs to is the user's to say;
        // until then neither value may name it or the photos after it.
        carry({}, {});
        _afterUnreadable = { Reason::Kind::AfterSeveralCodes, file.name };
        outcome.codeFound = true;
        outcome.reason = { Reason::Kind::SeveralCodes, {}, codes };
        return queueReport(std::move(report), true);
    }
    const QString value = codes.isEmpty() ? QString() : codes.front();
    if (!value.isEmpty()) {
        carry(value, file.name);
        _afterUnreadable = {};
        outcome.codeFound = true;
    }
    outcome.qr = _currentQr;
    outcome.source = _source;
    if (_afterUnreadable.isSet()) {
        outcome.reason = _afterUnreadable;
        return queueReport(std::move(report), true);
    }
    outcome.processed = true;
    // A card set aside goes where the format's value does not reach: only a
    // format that names no photo stops it.
    const bool cardAside = outcome.codeFound && _options.cardPhotos != CardPhotos::Rename;
    outcome.reason = cardAside ? formatFault() : reasonForNoName(file);
    if (!outcome.reason.isSet() && cardAside && _options.cardPhotos == CardPhotos::Leave)
        outcome.reason = { Reason::Kind::CardPhotoLeft, {} };
    // A card's name in _cards is made of the same roster fields.
    if (!outcome.reason.isSet() && cardAside) outcome.reason = _fieldsMissing;
    if (outcome.reason.isSet()) return queueReport(std::move(report), true);

    RunRename job;
    job.file.record = report.record;
    job.file.from = file.path();
    job.file.identity = file.identity;
    job.file.qr = _currentQr;
    job.file.card = outcome.codeFound;
    for (const Companion& companion : file.companions)
        job.file.companions.append({ companion.path, companion.identity, companion.tail, {} });
    job.newName = cardAside ? cardsFolderName(file) : NewName(_options.format, _cleanQr, file, _fields);
    job.planner = _planner;
    queueReport(std::move(report), false);
    // The run lives until its last outcome is in: its owner deletes it only
    // once it has finished.
    QPointer<RenameRun> self(this);
    _renameSink(std::move(job), [self](const RenameOutcome& outcome) {
        if (self) self->onRenamed(outcome);
    });
}

void RenameRun::queueReport(HandledFile report, bool ready)
{
    _reports.push_back({ std::move(report), ready });
    sendReadyReports();
}

void RenameRun::onRenamed(const RenameOutcome& outcome)
{
    const auto waiting = std::find_if(_reports.begin(), _reports.end(),
        [&](const PendingReport& pending) { return pending.report.record.row == outcome.record.row; });
    if (waiting == _reports.end()) return;
    FileOutcome& done = waiting->report.outcome;
    done.newPath = outcome.used;
    done.foldersMade = outcome.foldersMade;
    done.companionPaths = outcome.companionsUsed;
    waiting->report.moved = outcome.moved;
    waiting->report.companionsMoved = outcome.companionsMoved;
    if (outcome.changedOnDisk)
        done.reason = { Reason::Kind::ChangedSinceLoaded, QDir::toNativeSeparators(outcome.from) };
    else if (!outcome.ok())
        done.reason = { Reason::Kind::RenameFailed, outcome.error };
    waiting->ready = true;
    sendReadyReports();
    walk();
}

void RenameRun::sendReadyReports()
{
    // In list order, so that the progress only ever grows.
    while (!_reports.empty() && _reports.front().ready) {
        const HandledFile report = std::move(_reports.front().report);
        _reports.pop_front();
        Q_EMIT fileHandled(report);
    }
}

void RenameRun::dropReads()
{
    for (const Read& read : _reads)
        read.watcher->deleteLater();
    _reads.clear();
    _decoding = 0;
}

void RenameRun::finish(RunEnd end)
{
    if (_ended) return;
    _ended = true;
    dropReads();
    Q_EMIT finished(end);
}
