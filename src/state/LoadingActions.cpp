// The state's loading operations: each asks the platform what to load and
// hands the work to the engine, which replaces the list whole.
#include "MyHomePageState.h"

#include "files/FileDialogs.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPointer>

#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcLoading)

void MyHomePageState::_startLoad(FolderReader::Request request)
{
    // The run walks the list, so nothing replaces it while it goes on.
    if (!canLoad()) return;
    request.order = shootOptions.order;
    request.clockOffsets = shootOptions.clockOffsets;
    _requestInFlight = request;
    _engine->load(std::move(request));
}

void MyHomePageState::onListReplaced()
{
    Q_EMIT listReplaced();
    // A list the journal reopened, or a closed one, came from no request.
    _listRequest = std::exchange(_requestInFlight, std::nullopt);
    setState([this] {
        loadError.clear();
        // The next dialog opens where the photos came from, after the next
        // start too.
        if (!_engine->listFolder().isEmpty()) {
            lastFolder = _engine->listFolder();
            if (preferences)
                preferences->setLastFolder(lastFolder);
            else
                Preferences().setLastFolder(lastFolder);
        }
        // What the viewer and the report told was about the list now gone.
        currentRow = -1;
        viewing = false;
        if (toolNotice.aboutList) toolNotice = {};
        // Portraits chosen for the index were photos of the list now gone.
        indexPhotos.clear();
    });
    // Back on the drop box: its line offers the newest run to take back.
    if (files.isEmpty()) _engine->readHistory();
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
    if (canCloseFiles()) _engine->closeFiles();
}
