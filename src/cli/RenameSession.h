#pragma once

#include "Console.h"

#include "engine/Engine.h"
#include "qr-reader-ffi/QRReaderFFI.h"
#include "rename/ShootOptions.h"
#include "tools/OutputPath.h"
#include "tools/RosterTable.h"

#include <QObject>
#include <QStringList>

#include <optional>

struct RosterCheck;

// What `velmora-cli rename` was asked for.
struct RenameSettings
{
    QStringList paths;
    QString format;
    bool dryRun = false;
    bool maximizeAccuracy = false;
    // The order of the photos and what becomes of the card photos.
    ShootOptions shoot;
    // The roster the names are made from and the codes checked against;
    // none when no roster was given.
    std::optional<LoadedRoster> roster;
    // Where to write the report (no path for none), what it leaves alone and
    // whether it may replace a file.
    OutputPath::Target report;
    // The folder of the journals that real runs keep.
    QString journalPath;
    // One JSON object a line in place of the tab-separated lines.
    bool json = false;
};

// One rename over the command line's files and folders: the window's engine
// loads them and runs over them; the session prints a line a file as its
// outcome comes in, then the summary, the roster check and the report.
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
    void startRun();
    void onHandled(qsizetype row);
    void onRunFinished(RunEnd end);
    void printUpTo(qsizetype end);
    void printRoster(const RosterCheck& check);
    void end(int exitCode);

    const RenameSettings _settings;
    Console& _console;
    QRReaderFFI _reader;
    Engine _engine;
    // The rows printed so far: reports come in list order.
    qsizetype _printed = 0;
    bool _running = false;
    bool _stopped = false;
    bool _ended = false;
};
