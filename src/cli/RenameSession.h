#pragma once

#include "Console.h"

#include "files/UIFile.h"
#include "qr-reader-ffi/QRReaderFFI.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

class FileLoader;
class RenameQueue;
class RenameRun;
struct HandledFile;
struct RosterCheck;
enum class RunEnd;

// What `velmora-cli rename` was asked for.
struct RenameSettings
{
    QStringList paths;
    QString format;
    bool dryRun = false;
    bool maximizeAccuracy = false;
    // The roster's entries; none when no roster was given.
    std::optional<QStringList> roster;
    // Where to write the report; empty for none.
    QString reportPath;
    // The journal that a real run keeps.
    QString journalPath;
};

// One rename over the command line's files and folders: loads them as the
// window does, runs the window's engine over them, prints a line a file as
// its outcome comes in, then the summary, the roster check and the report.
class RenameSession : public QObject
{
    Q_OBJECT
public:
    RenameSession(RenameSettings settings, Console& console, QObject* parent = nullptr);
    ~RenameSession() override;

    void start();
    // Ctrl+C: stops loading or reading; renames already started finish and
    // are reported.
    void stop();

Q_SIGNALS:
    void finished(int exitCode);

private:
    void startRun(QList<UIFile> files);
    void onHandled(const HandledFile& handled);
    void onRunFinished(RunEnd end);
    void printRoster(const RosterCheck& check);
    void end(int exitCode);

    const RenameSettings _settings;
    Console& _console;
    QRReaderFFI _reader;
    FileLoader* _loader;
    RenameQueue* _queue;
    RenameRun* _run = nullptr;
    QList<UIFile> _files;
    // The rows printed so far: reports come in list order.
    qsizetype _printed = 0;
    // Files handled or skipped, as the last report counted them.
    qsizetype _done = 0;
    bool _stopped = false;
    bool _ended = false;
};
