#pragma once

#include "Preferences.h"
#include "TextController.h"
#include "files/FolderReader.h"
#include "files/UIFile.h"
#include "qr-reader-ffi/QRReaderFFI.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class FileDialogs;
class FileLoader;
class RenameQueue;
class RenameRun;

// Everything the application knows while it runs. It lives on the UI thread;
// views read its fields and refresh themselves whenever changed() fires.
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
    };

    explicit MyHomePageState(QObject* parent = nullptr);
    explicit MyHomePageState(Services services, QObject* parent = nullptr);
    ~MyHomePageState() override;

    // Applies change, then has every view refreshed from the state.
    void setState(const std::function<void()>& change);

    void setDialogs(FileDialogs* dialogs) { _services.dialogs = dialogs; }

    QList<UIFile> files;
    const QStringList imageExtensions;
    bool running = false;
    bool dryRun = false;
    bool maximizeAccuracy = false;
    bool dragging = false;
    // Percentage handled by the current or last run; -1 when there is none to show.
    qint64 progress = -1;
    QRReaderFFI qrReader;
    TextController formatController;
    std::optional<Preferences> preferences;

Q_SIGNALS:
    // Emitted after every state update.
    void changed();

private:
    friend class MyHomePage;
    friend struct MyHomePageStateAccess; // tests
    friend class RenameRun;

    void loadPreferences();

    // Loading (files/)
    void _browseFiles();
    void _browseDirectory();
    void _handleFileDrop(const QList<QUrl>& items);
    void _closeFiles();
    void _startLoad(FolderReader::Request request);
    void _replaceFiles(QList<UIFile> list, quint64 generation);

    // Renaming (rename/)
    void _insertFormatter(const QString& formatter);
    void _toggleRunning();
    void _toggleDryrun();
    void _rename();
    void _undo();

    Services _services;
    FileLoader* _loader;
    // Every rename on disk, of runs and of Undo, goes through this one queue.
    RenameQueue* _renameQueue;
    // The current run; a stopped run that is replaced is no longer current.
    RenameRun* _run = nullptr;
};
