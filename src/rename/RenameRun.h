#pragma once

#include "RenameJob.h"
#include "RosterFields.h"
#include "ShootOptions.h"
#include "files/UIFile.h"
#include "qr-reader-ffi/ReadResult.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

// What a run is told when it starts.
struct RunOptions
{
    // The rename format, as it stood when Run was pressed.
    QString format;
    // Handed to the reader with every read: 0 for Maximize Accuracy.
    qint64 qrLimit = 1500;
    bool dryRun = false;
    // How many reads may decode at once; 0 means one per core as far as the
    // memory budget allows, 1 reads one file at a time.
    int readAhead = 0;
    CardPhotos cardPhotos = CardPhotos::Rename;
    // The roster the format's roster fields are filled from; none when no
    // roster is loaded.
    std::shared_ptr<const RosterFields> roster = nullptr;
};

// What a run did with one file, for its record.
struct HandledFile
{
    RecordId record;
    // The record's new outcome. A file that could not be read, and the files
    // after it until the next code, are not processed: a later run reads
    // them again. Its newPath is this run's, never one of an earlier dry run.
    FileOutcome outcome;
    // The file as it is at its new path when the run moved it there; missing
    // when it moved nothing (RenameOutcome::moved); the same for each of its
    // companions, in the record's order, when they moved.
    FileIdentity moved {};
    QList<FileIdentity> companionsMoved;
    // Files handled or skipped so far, and in the whole run.
    qsizetype done = 0;
    qsizetype count = 0;
};

enum class RunEnd { Completed, Stopped };

// One rename run over a list of files: reads each file's QR code, carries the
// value on from file to file, names the files and has them renamed, and
// reports each file as it goes. Reads of the files ahead run in parallel, but
// every answer is handled in list order, exactly as if the files were read
// one at a time. A file is reported once its rename's outcome is in, so a
// report always tells what happened on disk, and reports come in list order.
class RenameRun : public QObject
{
    Q_OBJECT
public:
    // Has a job done (planned, and renamed unless in a dry run) and calls
    // back with its outcome on this thread.
    using RenameSink = std::function<void(RunRename job, std::function<void(const RenameOutcome&)> done)>;

    // files: the list to walk, whose rows belong to the loaded list number list.
    RenameRun(QList<UIFile> files, quint64 list, RunOptions options, ReadQrFunction readQr, RenameSink renameSink,
        QObject* parent = nullptr);

    // Walks up to the first read.
    void start();
    // Stops reading at once. The renames already asked for are still
    // reported, then the run finishes.
    void stop();
    bool isFinished() const { return _ended; }

Q_SIGNALS:
    void fileHandled(const HandledFile& file);
    void finished(RunEnd end);

private:
    struct PendingReport
    {
        HandledFile report;
        // False while its rename's outcome is still to come.
        bool ready;
    };
    struct Read
    {
        qsizetype row;
        QFutureWatcher<ReadResult>* watcher;
        bool done = false;
        ReadResult result;
    };

    void walk();
    void walkOn();
    void readAhead();
    void onReadFinished(QFutureWatcher<ReadResult>* watcher);
    void carry(const QString& value, const QString& source);
    Reason rosterFault() const;
    void fillFields();
    Reason formatFault() const;
    Reason reasonForNoName(const UIFile& file) const;
    NewName cardsFolderName(const UIFile& file) const;
    bool isInValuesFolders(const UIFile& file) const;
    void handleRead(const UIFile& file, const ReadResult& read);
    void queueReport(HandledFile report, bool ready);
    void onRenamed(const RenameOutcome& outcome);
    void sendReadyReports();
    void dropReads();
    void finish(RunEnd end);

    const QList<UIFile> _files;
    const quint64 _list;
    const RunOptions _options;
    const ReadQrFunction _readQr;
    const RenameSink _renameSink;
    const bool _formatHasQr;
    // Whether the format leads out of the photos' folders, which no file may.
    const bool _formatLeavesFolder;
    // Whether the format puts files in folders below their own.
    const bool _formatMakesFolders;
    // The roster columns the format names, and what keeps the format from
    // filling them whatever the value: no roster, a column it lacks.
    const QStringList _rosterColumns;
    const Reason _rosterFault;
    std::shared_ptr<NamePlanner> _planner;

    QString _currentQr;
    // The photo that gave _currentQr.
    QString _source;
    // _currentQr as it may stand in a file name.
    QString _cleanQr;
    // The roster fields the format names, of _currentQr's row, each as it
    // may stand in a file name; and why they cannot fill the name, if so.
    QHash<QString, QString> _fields;
    Reason _fieldsMissing;
    // What the files after one that could not be read are left unchanged
    // for, while no code has been read since.
    Reason _afterUnreadable;
    qsizetype _doneCount = 0;
    qsizetype _position = 0;
    qsizetype _nextToRead = 0;
    int _window = 1;
    // Reads asked for whose answer is still to come.
    int _decoding = 0;
    std::deque<Read> _reads;
    std::deque<PendingReport> _reports;
    bool _walking = false;
    bool _stopping = false;
    bool _ended = false;
};
