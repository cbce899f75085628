#include "MyHomePageState.h"

#include "files/FileLoader.h"
#include "rename/RenameQueue.h"

#include <QTimer>

#include <algorithm>

MyHomePageState::MyHomePageState(QObject* parent) : MyHomePageState(Services {}, parent) { }

MyHomePageState::MyHomePageState(Services services, QObject* parent)
    : QObject(parent)
    , imageExtensions(supportedImageExtensions())
    , _services(std::move(services))
    , _loader(new FileLoader(this))
    , _renameQueue(new RenameQueue(_services.disk, this))
{
    if (!_services.readQr) {
        _services.readQr = [this](const QString& path, qint64 qrLimit) { return qrReader.read_qr(path, qrLimit); };
    }
    // The last outcome of a stopped run or of Undo ends a busy spell that no
    // other update shows.
    connect(_renameQueue, &RenameQueue::settled, this, [this] {
        if (!running) setState([] {});
    });
    formatController.setText(Preferences::defaultFormat());
    // The store arrives after construction, on the event loop, like any
    // asynchronous source: a stored format then replaces the default.
    QTimer::singleShot(0, this, &MyHomePageState::loadPreferences);
    restoreJournal();
}

MyHomePageState::~MyHomePageState() = default;

QStringList MyHomePageState::supportedImageExtensions()
{
    return { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("bmp"),
        QStringLiteral("gif"), QStringLiteral("tga"), QStringLiteral("tiff"), QStringLiteral("webp"),
        QStringLiteral("mrw"), QStringLiteral("arw"), QStringLiteral("srf"), QStringLiteral("sr2"),
        QStringLiteral("mef"), QStringLiteral("orf"), QStringLiteral("srw"), QStringLiteral("erf"),
        QStringLiteral("kdc"), QStringLiteral("dcs"), QStringLiteral("rw2"), QStringLiteral("raf"),
        QStringLiteral("dcr"), QStringLiteral("pef"), QStringLiteral("crw"), QStringLiteral("iiq"),
        QStringLiteral("3fr"), QStringLiteral("nrw"), QStringLiteral("nef"), QStringLiteral("mos"),
        QStringLiteral("cr2"), QStringLiteral("ari") };
}

void MyHomePageState::setState(const std::function<void()>& change)
{
    change();
    Q_EMIT changed();
}

bool MyHomePageState::busy() const
{
    return running || _run || !_renameQueue->isIdle();
}

bool MyHomePageState::canUndo() const
{
    // Stops at the first handled file, so the test stays cheap on long lists.
    return !busy() && std::any_of(files.cbegin(), files.cend(), [](const UIFile& file) { return file.processed; });
}

UIFile* MyHomePageState::recordFor(RecordId id)
{
    if (id.list != _list || id.row < 0 || id.row >= files.size()) return nullptr;
    return &files[id.row];
}

void MyHomePageState::loadPreferences()
{
    preferences.emplace();
    if (const std::optional<QString> stored = preferences->format()) formatController.setText(*stored);
}
