// The state's loading operations: each asks the platform what to load and
// hands the work to the loader, which replaces files whole in one update.
#include "app/MyHomePageState.h"

#include "FileDialogs.h"
#include "FileLoader.h"
#include "rename/RenameQueue.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcLoading)

void MyHomePageState::_startLoad(FolderReader::Request request)
{
    // The run walks files in place, so nothing replaces them while it goes on.
    if (running) return;
    _loader->load(std::move(request), imageExtensions,
        [this](QList<UIFile> loaded) { _replaceFiles(std::move(loaded), _loader->generation()); });
}

void MyHomePageState::_replaceFiles(QList<UIFile> list, quint64 generation)
{
    // Renames still in flight, and an Undo waiting for them, belong to the
    // records now shown: the new list takes their place only after them.
    _renameQueue->whenIdle([this, list, generation]() mutable {
        if (running || generation != _loader->generation()) return;
        setState([&] { files = std::move(list); });
    });
}

void MyHomePageState::_browseFiles()
{
    if (running || !_services.dialogs) return;
    QPointer<MyHomePageState> self(this);
    _services.dialogs->chooseFiles(imageExtensions, [self](const QStringList& paths) {
        if (self && !paths.isEmpty()) self->_startLoad({ FolderReader::Request::Kind::Files, paths });
    });
}

void MyHomePageState::_browseDirectory()
{
    if (running || !_services.dialogs) return;
    QPointer<MyHomePageState> self(this);
    _services.dialogs->chooseDirectory([self](const QString& directory) {
        if (self && !directory.isEmpty()) self->_startLoad({ FolderReader::Request::Kind::Directory, { directory } });
    });
}

void MyHomePageState::_handleFileDrop(const QList<QUrl>& items)
{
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

void MyHomePageState::_closeFiles()
{
    if (running) return;
    _loader->cancel();
    _replaceFiles({}, _loader->generation());
}
