#include "MyHomePageState.h"

#include "files/FileLoader.h"
#include "rename/RenameQueue.h"

#include <QTimer>

MyHomePageState::MyHomePageState(QObject* parent) : MyHomePageState(Services {}, parent) { }

MyHomePageState::MyHomePageState(Services services, QObject* parent)
    : QObject(parent)
    , imageExtensions { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("bmp"),
        QStringLiteral("gif"), QStringLiteral("tga"), QStringLiteral("tiff"), QStringLiteral("webp"),
        QStringLiteral("mrw"), QStringLiteral("arw"), QStringLiteral("srf"), QStringLiteral("sr2"),
        QStringLiteral("mef"), QStringLiteral("orf"), QStringLiteral("srw"), QStringLiteral("erf"),
        QStringLiteral("kdc"), QStringLiteral("dcs"), QStringLiteral("rw2"), QStringLiteral("raf"),
        QStringLiteral("dcr"), QStringLiteral("pef"), QStringLiteral("crw"), QStringLiteral("iiq"),
        QStringLiteral("3fr"), QStringLiteral("nrw"), QStringLiteral("nef"), QStringLiteral("mos"),
        QStringLiteral("cr2"), QStringLiteral("ari") }
    , _services(std::move(services))
    , _loader(new FileLoader(this))
    , _renameQueue(new RenameQueue(this))
{
    if (!_services.readQr) {
        _services.readQr = [this](const QString& path, qint64 qrLimit) { return qrReader.read_qr(path, qrLimit); };
    }
    formatController.setText(QStringLiteral("{qr} {file-name}"));
    // The store arrives after construction, on the event loop, like any
    // asynchronous source: a stored format then replaces the default.
    QTimer::singleShot(0, this, &MyHomePageState::loadPreferences);
}

MyHomePageState::~MyHomePageState() = default;

void MyHomePageState::setState(const std::function<void()>& change)
{
    change();
    Q_EMIT changed();
}

void MyHomePageState::loadPreferences()
{
    preferences.emplace();
    if (const std::optional<QString> stored = preferences->format()) formatController.setText(*stored);
}
