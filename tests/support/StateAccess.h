#pragma once

#include "rename/RenameQueue.h"
#include "rename/RenameRun.h"
#include "state/MyHomePageState.h"

#include <QList>
#include <QUrl>

// Reaches the state's private operations from tests, as the window's buttons do.
struct MyHomePageStateAccess
{
    static void browseFiles(MyHomePageState& state) { state._browseFiles(); }
    static void browseDirectory(MyHomePageState& state) { state._browseDirectory(); }
    static void handleFileDrop(MyHomePageState& state, const QList<QUrl>& items) { state._handleFileDrop(items); }
    static void dragEntered(MyHomePageState& state) { state._dragEntered(); }
    static void dragExited(MyHomePageState& state) { state._dragExited(); }
    static void closeFiles(MyHomePageState& state) { state._closeFiles(); }
    static void insertFormatter(MyHomePageState& state, const QString& formatter) { state._insertFormatter(formatter); }
    static void toggleRunning(MyHomePageState& state) { state._toggleRunning(); }
    static void toggleDryrun(MyHomePageState& state) { state._toggleDryrun(); }
    static void toggleMaximizeAccuracy(MyHomePageState& state) { state._toggleMaximizeAccuracy(); }
    static void undo(MyHomePageState& state) { state._undo(); }
    static void selectRow(MyHomePageState& state, qsizetype row) { state._selectRow(row); }
    static void openViewer(MyHomePageState& state) { state._openViewer(); }
    static void closeViewer(MyHomePageState& state) { state._closeViewer(); }
    static void stepViewer(MyHomePageState& state, int step) { state._stepViewer(step); }
    static void showNextFailure(MyHomePageState& state) { state._showNextFailure(); }
    static void userScrolled(MyHomePageState& state, bool rowInHandVisible) { state._userScrolled(rowInHandVisible); }
    static void escape(MyHomePageState& state) { state._escape(); }

    static void makeCardSheet(MyHomePageState& state) { state._makeCardSheet(); }
    static void loadRoster(MyHomePageState& state) { state._loadRoster(); }
    static void closeRoster(MyHomePageState& state) { state._closeRoster(); }
    static void saveReport(MyHomePageState& state) { state._saveReport(); }

    // The queue that every rename on disk goes through.
    static RenameQueue& renameQueue(MyHomePageState& state) { return *state._renameQueue; }
    // Whether every rename asked for so far is done and its outcome applied.
    static bool renamesSettled(MyHomePageState& state) { return state._renameQueue->isIdle(); }
    // Puts a newly loaded list in place, as a load does.
    static void setFiles(MyHomePageState& state, QList<UIFile> files)
    {
        state.files = std::move(files);
        ++state._list;
    }
    // The number of the loaded list, as reports name it.
    static quint64 listNumber(const MyHomePageState& state) { return state._list; }
    // Hands the state a run's report, as a run would.
    static void report(MyHomePageState& state, const HandledFile& handled) { state.applyHandled(handled); }
};
