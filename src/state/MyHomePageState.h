#pragma once

#include "Commands.h"
#include "TextController.h"

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "qr-reader-ffi/QRReaderFFI.h"
#include "tools/CardSheetRequest.h"
#include "tools/PspaIndex.h"
#include "tools/RosterCheck.h"
#include "tools/RosterTable.h"
#include "words/RunSummary.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class FileDialogs;
class HistoryDialogs;
class ToolDialogs;
class RenameDisk;
struct RunOptions;

// Everything the window knows while it runs, and every operation that
// changes it. It lives on the UI thread; views read its fields and refresh
// themselves whenever changed() fires, and hand every press to trigger().
// The loaded list, the run, Undo and the journal belong to the engine,
// which the command line drives too; the state drives it and shows it.
class MyHomePageState : public QObject
{
    Q_OBJECT
public:
    // Stand-ins for the platform that tests provide; empty members mean the real thing.
    struct Services
    {
        FileDialogs* dialogs = nullptr;
        ReadQrFunction readQr;
        // How many reads a run keeps in flight ahead of the file in hand;
        // 0 means one per core, 1 reads one file at a time.
        int readAhead = 0;
        // What renames go through.
        std::shared_ptr<RenameDisk> disk = nullptr;
        // The folder that keeps the journals of the last real runs; empty
        // means "runs" in the application's data folder.
        QString journal {};
        // The shoot's tools: their dialogs, and what writes a card sheet (on
        // a worker thread); the tools are unavailable without them.
        ToolDialogs* toolDialogs = nullptr;
        std::function<CardSheetResult(const CardSheetRequest&)> writeCardSheet = nullptr;
        // Shows a file in the system's file manager, and puts a text on the
        // clipboard; the row's commands that need them are unavailable
        // without them.
        std::function<void(const QString& path)> revealFile = nullptr;
        std::function<void(const QString& text)> copyText = nullptr;
        // The runs kept and Undo's one question; History… is unavailable
        // without them, and Undo then asks nothing.
        HistoryDialogs* historyDialogs = nullptr;
    };

    // What the shoot's tools last told: a sheet or a report saved, or why not.
    struct ToolNotice
    {
        QString text;
        bool failed = false;
        // It tells of the loaded list (a report), and goes with it.
        bool aboutList = false;
    };

    explicit MyHomePageState(QObject* parent = nullptr);
    explicit MyHomePageState(Services services, QObject* parent = nullptr);
    ~MyHomePageState() override;

    // Applies change, then has every view refreshed from the state.
    void setState(const std::function<void()>& change);

    // Every command, one row each, in the order the window lays them out.
    static const QList<CommandInfo>& commands();
    static const CommandInfo& commandInfo(Command command);
    // Carries a command out if it is available; argument as the command says.
    void trigger(Command command, const QVariant& argument = {});
    bool isAvailable(Command command) const;

    // Whether a run is in progress, or renames of a stopped run or of Undo
    // are still on their way: files may still move, so nothing may read,
    // rename or replace them.
    bool busy() const;

    // What is available, worked out from the state at every refresh. Stop
    // always is while a run is in progress; the rest waits while busy.
    bool canRun() const { return !busy(); }
    // A load of any kind: files from a dialog, a folder, a drop.
    bool canLoad() const { return !busy(); }
    // Open Files and Open Folder, from the drop box or the keyboard: only
    // while no file is loaded, as the drop box offers them, so that a list
    // with renames to take back is never replaced by a stray shortcut; the
    // user closes it first.
    bool canOpen() const { return canLoad() && files.isEmpty(); }
    bool canCloseFiles() const { return !busy() && !files.isEmpty(); }
    bool canUndo() const;
    // Dry Run and Maximize Accuracy: a run keeps the options it started with.
    bool canChangeOptions() const { return !running; }
    // The shoot's tools: between runs, like the rest of the top bar; a
    // report needs a run to tell of; one sheet and one report at a time.
    bool canMakeCardSheet() const;
    bool canLoadRoster() const;
    bool canSaveReport() const;
    // A PSPA folder: after a real run renamed photos of pupils on the roster.
    bool canExportPspa() const;
    // Whether the photo of row may be its pupil's portrait: renamed by a
    // real run after someone on the roster.
    bool canUseForIndex(qsizetype row) const;
    // Whether the user chose the photo of row as its pupil's portrait.
    bool isIndexPhoto(qsizetype row) const;
    // History…: between runs, with a place to show it.
    bool canShowHistory() const;
    // Show and Undo of the line under the drop box.
    bool canTakeUpLastRun() const;

    // The engine that holds the list; the state's own fields say what the
    // window shows of it.
    Engine& engine() { return *_engine; }
    const Engine& engine() const { return *_engine; }

private:
    // Made first: the list below is the engine's.
    Engine* const _engine;

public:
    // The loaded files, in display order; the engine's list.
    const QList<UIFile>& files;
    const QStringList imageExtensions;
    bool running = false;
    bool dryRun = false;
    bool maximizeAccuracy = false;
    // The order a load gives the photos, and what a run does with the card
    // photos.
    ShootOptions shootOptions;
    bool dragging = false;
    // Percentage handled by the current or last run; -1 when there is none to show.
    qint64 progress = -1;
    QRReaderFFI qrReader;
    TextController formatController;
    std::optional<Preferences> preferences;
    // Why the last load failed, which folder and why; empty when it did not.
    QString loadError;

    // The current or last run, as the summary line tells it; the engine's.
    const RunFacts& lastRun;
    // The row the run has in hand: the first it has not reported yet; -1
    // while no run goes on.
    qsizetype rowInHand = -1;
    // The table keeps the row in hand in view, until the user scrolls it out
    // of view during the run (and again once they scroll it back).
    bool followRun = true;
    // The row the user is on (keys, a click, the failures link, the viewer's
    // arrows); -1 when none.
    qsizetype currentRow = -1;
    // The viewer shows the photo of currentRow over the file table.
    bool viewing = false;
    // The folder of the last load, in this start or the one before; empty
    // before the first.
    QString lastFolder;
    // The roster the last completed run is checked against and the format's
    // roster fields are filled from; none when no list is loaded as one.
    std::optional<LoadedRoster> roster;
    ToolNotice toolNotice;
    bool makingCardSheet = false;
    bool savingReport = false;
    bool exportingPspa = false;
    // The portraits the user chose for the PSPA index: the row of each
    // pupil's, by roster key; a pupil not here gets the first photo.
    QHash<QString, qsizetype> indexPhotos;
    // The run the line under the drop box offers: the newest that Undo may
    // take back, unless the user dismissed its line; none for no line.
    std::optional<RunHistory::PastRun> lastRunOffered;

    // The summary line under the table.
    SummaryLine summary() const;
    // The photos of the last run that Maximize Accuracy may read.
    qsizetype photosToRetryAtFullSize() const;
    // How the last completed run meets the roster; none without a roster or
    // before a run has completed.
    std::optional<RosterCheck> rosterCheck() const;
    // The row the table should keep in view for the run; -1 for none.
    qsizetype rowToFollow() const { return running && followRun ? rowInHand : -1; }
    // Where the file and folder dialogs open: the folder last loaded, else
    // the user's Pictures folder.
    QString dialogFolder() const;
    // The user is on a row of the list.
    bool hasCurrentRow() const { return currentRow >= 0 && currentRow < files.size(); }
    bool canRevealFiles() const { return bool(_services.revealFile); }
    bool canCopyText() const { return bool(_services.copyText); }

Q_SIGNALS:
    // Emitted after every state update.
    void changed();
    // The engine's announcements, for views that show single records: they
    // come before the state update that shows them.
    void listReplaced();
    void recordsChanged(const QList<qsizetype>& rows);

private:
    void loadPreferences();
    void followEngine();

    // Loading
    void _browseFiles();
    void _browseDirectory();
    void _handleFileDrop(const QList<QUrl>& items);
    void _dragEntered();
    void _dragExited();
    void _closeFiles();
    void _startLoad(FolderReader::Request request);
    void onListReplaced();

    // The shoot's options
    void _chooseShootOptions();
    void setShootOptions(const ShootOptions& options);
    // The camera bodies of the loaded list, as far as its capture times were read.
    QStringList cameraBodies() const;

    // Looking at the list
    void _selectRow(qsizetype row);
    void _openViewer();
    void _closeViewer();
    void _stepViewer(int step);
    void _showNextFailure();
    void _showInFolder();
    void _copyName();
    void _userScrolled(bool rowInHandVisible);
    void _escape();

    // The shoot's tools
    void _makeCardSheet();
    void writeCardSheet(const CardSheetRequest& request);
    void _loadRoster();
    void readRoster(const RosterChoice& choice);
    // The distinct values the last run gave the files, in list order.
    QStringList codesRead() const;
    void _closeRoster();
    void _saveReport();
    void writeReport(const QString& path);
    void _exportPspa();
    void writePspa(const PspaChoice& choice);
    void _useForIndex();

    // The runs kept
    void _showHistory();
    // Opens run id's list, as the run left it, and takes it back if undo.
    void _showRun(const QString& id, bool undo);
    void _dismissLastRun();
    void onHistoryRead();
    // Once Undo's renames are in: asks once whether the photos it left as
    // probably edited go back too.
    void askAboutChangedPhotos();
    void tell(const QString& notice);

    // Renaming
    void _insertFormatter(const QString& formatter);
    void _toggleRunning();
    void _toggleDryrun();
    void _toggleMaximizeAccuracy();
    void _retryAtFullSize();
    void _rename();
    void _undo();
    void saveFormat(const QString& format);
    void onRunStarted();
    void onFileHandled(qsizetype row);
    void onRunFinished(RunEnd end);

    Services _services;
    bool _updating = false;
    // What the list shown was loaded from, for loading it again in another
    // order; none for a list reopened from the journal.
    std::optional<FolderReader::Request> _listRequest;
    std::optional<FolderReader::Request> _requestInFlight;
    // Grows with every roster chosen: a list read is current while it stays.
    quint64 _rosterRequest = 0;
};
