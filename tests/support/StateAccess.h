#pragma once

#include "app/MyHomePageState.h"
#include "rename/RenameQueue.h"

#include <QList>
#include <QUrl>

// Reaches the state's private operations from tests, as the window's buttons do.
struct MyHomePageStateAccess
{
    static void browseFiles(MyHomePageState& state) { state._browseFiles(); }
    static void browseDirectory(MyHomePageState& state) { state._browseDirectory(); }
    static void handleFileDrop(MyHomePageState& state, const QList<QUrl>& items) { state._handleFileDrop(items); }
    static void closeFiles(MyHomePageState& state) { state._closeFiles(); }
    static void insertFormatter(MyHomePageState& state, const QString& formatter) { state._insertFormatter(formatter); }
    static void toggleRunning(MyHomePageState& state) { state._toggleRunning(); }
    static void toggleDryrun(MyHomePageState& state) { state._toggleDryrun(); }
    static void undo(MyHomePageState& state) { state._undo(); }

    // The queue that every rename on disk goes through.
    static RenameQueue& renameQueue(MyHomePageState& state) { return *state._renameQueue; }
    // Whether every rename asked for so far is done and its outcome applied.
    static bool renamesSettled(MyHomePageState& state) { return state._renameQueue->isIdle(); }
};
