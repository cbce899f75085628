// The state's loading operations: each asks the platform what to load and
// hands the work to the loader, which replaces files whole in one update.
#include "MyHomePageState.h"

#include "files/FileDialogs.h"
#include "files/FileLoader.h"
#include "files/PathTerms.h"
#include "rename/RenameQueue.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcLoading)

void MyHomePageState::_startLoad(FolderReader::Request request)
{
    // The run walks files in place, so nothing replaces them while it goes on.
    if (!canLoad()) return;
    const QString chosenFolder
        = request.kind == FolderReader::Request::Kind::Directory ? request.paths.value(0) : QString();
    _loader->load(std::move(request), imageExtensions, [this, chosenFolder](FolderReader::Result loaded) {
        if (!loaded.ok()) {
            setState([&] { loadError = loaded.error; });
            return;
        }
        // The next dialog opens where the photos came from.
        QString folder = chosenFolder;
        if (folder.isEmpty() && !loaded.files.isEmpty()) folder = PathTerms::directoryPart(loaded.files.first().path());
        _replaceFiles(std::move(loaded.files), _loader->generation(), folder);
    });
}

void MyHomePageState::_replaceFiles(QList<UIFile> list, quint64 generation, const QString& folder)
{
    // Renames still in flight, and an Undo waiting for them, belong to the
    // records now shown: the new list takes their place only after them.
    _renameQueue->whenIdle([this, list, generation, folder]() mutable {
        if (running || generation != _loader->generation()) return;
        setState([&] {
            files = std::move(list);
            ++_list;
            loadError.clear();
            if (!folder.isEmpty()) lastFolder = folder;
            // What the summary and the viewer told was about the list now gone.
            lastRun = {};
            currentRow = -1;
            viewing = false;
        });
    });
}

void MyHomePageState::_browseFiles()
{
    if (!canLoad() || !_services.dialogs) return;
    QPointer<MyHomePageState> self(this);
    _services.dialogs->chooseFiles(dialogFolder(), imageExtensions, [self](const QStringList& paths) {
        if (self && !paths.isEmpty()) self->_startLoad({ FolderReader::Request::Kind::Files, paths });
    });
}

void MyHomePageState::_browseDirectory()
{
    if (!canLoad() || !_services.dialogs) return;
    QPointer<MyHomePageState> self(this);
    _services.dialogs->chooseDirectory(dialogFolder(), [self](const QString& directory) {
        if (self && !directory.isEmpty()) self->_startLoad({ FolderReader::Request::Kind::Directory, { directory } });
    });
}

void MyHomePageState::_handleFileDrop(const QList<QUrl>& items)
{
    if (!canLoad()) return;
    QStringList paths;
    for (const QUrl& item : items) {
        const QString path = item.toLocalFile();
        if (path.isEmpty()) {
            qCWarning(lcLoading) << "Ignoring a dropped item that is not a local file:" << item;
            continue;
        }
        paths.append(QDir::toNativeSeparators(path));
    }
    _startLoad({ FolderReader::Request::Kind::Drop, paths });
}

void MyHomePageState::_dragEntered()
{
    if (canLoad()) setState([this] { dragging = true; });
}

void MyHomePageState::_dragExited()
{
    if (canLoad()) setState([this] { dragging = false; });
}

void MyHomePageState::_closeFiles()
{
    if (!canCloseFiles()) return;
    _loader->cancel();
    _replaceFiles({}, _loader->generation());
}
