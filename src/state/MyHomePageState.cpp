#include "MyHomePageState.h"

#include "files/ImageFormats.h"
#include "words/HistoryText.h"
#include "words/ReasonText.h"

#include <QTimer>

// Without a stand-in the run reads through the state's own bridge, which is
// constructed by the time the first run asks it.
static Engine::Services engineServices(const MyHomePageState::Services& services, QRReaderFFI& reader)
{
    ReadQrFunction readQr = services.readQr;
    if (!readQr) readQr = [&reader](const QString& path, qint64 limit) { return reader.read_qr(path, limit); };
    return { std::move(readQr), services.readAhead, services.disk, services.journal };
}

MyHomePageState::MyHomePageState(QObject* parent) : MyHomePageState(Services {}, parent) { }

MyHomePageState::MyHomePageState(Services services, QObject* parent)
    : QObject(parent)
    , _engine(new Engine(engineServices(services, qrReader), this))
    , files(_engine->files())
    , imageExtensions(ImageFormats::extensions())
    , lastRun(_engine->lastRun())
    , _services(std::move(services))
{
    followEngine();
    formatController.setText(Preferences::defaultFormat());
    // The store arrives after construction, on the event loop, like any
    // asynchronous source: a stored format then replaces the default.
    QTimer::singleShot(0, this, &MyHomePageState::loadPreferences);
    // The start screen is the drop box; a line under it offers the last run
    // while it can be taken back.
    _engine->readHistory();
}

MyHomePageState::~MyHomePageState() = default;

void MyHomePageState::followEngine()
{
    connect(_engine, &Engine::listReplaced, this, &MyHomePageState::onListReplaced);
    connect(_engine, &Engine::loadFailed, this, [this](const QString& error) { setState([&] { loadError = error; }); });
    connect(_engine, &Engine::namesUndecodable, this,
        [this](const QStringList& names) { tell(ReasonText::undecodableNames(names)); });
    connect(_engine, &Engine::fileHandled, this, &MyHomePageState::onFileHandled);
    // Views of single records change those rows; the update shows the rest.
    connect(_engine, &Engine::recordsChanged, this, [this](const QList<qsizetype>& rows) {
        Q_EMIT recordsChanged(rows);
        setState([] {});
    });
    // Each rename back moves Undo's count on.
    connect(_engine, &Engine::renamedBack, this, [this] { setState([] {}); });
    connect(_engine, &Engine::runStarted, this, &MyHomePageState::onRunStarted);
    connect(_engine, &Engine::runFinished, this, &MyHomePageState::onRunFinished);
    // The last outcome of a stopped run or of Undo ends a busy spell that no
    // other update shows, and so does the journal's read-back.
    connect(_engine, &Engine::settled, this, [this] {
        if (!running) setState([] {});
    });
    connect(_engine, &Engine::busyStarted, this, [this] { setState([] {}); });
    connect(_engine, &Engine::historyRead, this, &MyHomePageState::onHistoryRead);
    connect(_engine, &Engine::writerBusy, this, [this] { tell(HistoryText::anotherWriter()); });
    connect(_engine, &Engine::journalProblem, this, &MyHomePageState::tell);
}

void MyHomePageState::setState(const std::function<void()>& change)
{
    // An update made while another is being applied (the engine announces
    // what an operation did) is shown by that one.
    if (_updating) return change();
    _updating = true;
    change();
    _updating = false;
    Q_EMIT changed();
}

bool MyHomePageState::busy() const
{
    return running || _engine->busy();
}

bool MyHomePageState::canUndo() const
{
    return !busy() && _engine->hasHandledFiles();
}

void MyHomePageState::loadPreferences()
{
    preferences.emplace();
    if (const std::optional<QString> stored = preferences->format()) formatController.setText(*stored);
    // The dialogs open where the last start left off, unless this one has loaded already.
    if (lastFolder.isEmpty()) lastFolder = preferences->lastFolder();
    // Nothing on screen shows them: the next load and run take them.
    shootOptions = preferences->shootOptions();
}
