#include "MyHomePage.h"

#include "BottomBar.h"
#include "FilesArea.h"
#include "FormatBar.h"
#include "FormatGenerators.h"
#include "FormatHintBar.h"
#include "QtFileDialogs.h"
#include "QtToolDialogs.h"
#include "RosterPanel.h"
#include "TopBar.h"
#include "cards/CardSheetWriter.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

MyHomePage::MyHomePage(QWidget* parent) : MyHomePage(MyHomePageState::Services {}, parent) { }

MyHomePage::MyHomePage(MyHomePageState::Services services, QWidget* parent) : QWidget(parent)
{
    if (!services.dialogs) {
        _dialogs = std::make_unique<QtFileDialogs>(this);
        services.dialogs = _dialogs.get();
    }
    if (!services.toolDialogs) {
        _toolDialogs = std::make_unique<QtToolDialogs>(this);
        services.toolDialogs = _toolDialogs.get();
    }
    if (!services.writeCardSheet) services.writeCardSheet = &CardSheetWriter::write;
    _state = new MyHomePageState(std::move(services), this);

    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    fitTo(shownOn ? shownOn->availableSize() : preferredSize);
    if (_state->qrReader.isLoaded())
        buildSections();
    else
        showLoadError();
}

MyHomePage::~MyHomePage()
{
    // The state goes down with the other children, after this class is gone:
    // nothing it emits then may reach refresh().
    disconnect(_state, nullptr, this, nullptr);
}

void MyHomePage::buildSections()
{
    // The page is this state's friend; the sections receive only the
    // operations their buttons call.
    MyHomePageState& state = *_state;
    _topBar = new TopBar(state,
        TopBar::Actions {
            [&state] { state._closeFiles(); },
            [&state] { state._undo(); },
            [&state] { state._makeCardSheet(); },
            [&state] { state._loadRoster(); },
            [&state] { state._saveReport(); },
        },
        this);
    _formatBar = new FormatBar(state.formatController, this);
    _formatHintBar = new FormatHintBar(state.formatController, this);
    _formatGenerators
        = new FormatGenerators([&state](const QString& formatter) { state._insertFormatter(formatter); }, this);
    _filesArea = new FilesArea(state,
        OpenFilesBox::Actions {
            [&state] { state._browseFiles(); },
            [&state] { state._browseDirectory(); },
            [&state](const QList<QUrl>& items) { state._handleFileDrop(items); },
            [&state] { state._dragEntered(); },
            [&state] { state._dragExited(); },
        },
        FileTable::Actions {
            [&state](qsizetype row) { state._selectRow(row); },
            [&state] { state._openViewer(); },
            [&state](bool rowInHandVisible) { state._userScrolled(rowInHandVisible); },
        },
        PhotoViewer::Actions {
            [&state](int step) { state._stepViewer(step); },
            [&state] { state._closeViewer(); },
        },
        this);
    _rosterPanel = new RosterPanel(
        state, [&state] { state._closeRoster(); }, this);
    _bottomBar = new BottomBar(state,
        BottomBar::Actions {
            [&state] { state._toggleMaximizeAccuracy(); },
            [&state] { state._toggleDryrun(); },
            [&state] { state._toggleRunning(); },
            [&state] { state._showNextFailure(); },
        },
        this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_topBar);
    layout->addWidget(_formatBar);
    layout->addWidget(_formatHintBar);
    layout->addWidget(_formatGenerators);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(_filesArea, 1);
    middle->addWidget(_rosterPanel);
    layout->addLayout(middle, 1);
    layout->addWidget(_bottomBar);

    // Typing goes to the format first; Tab leads on through the buttons.
    _formatBar->field()->setFocus();
    addShortcuts();
    connect(_state, &MyHomePageState::changed, this, &MyHomePage::refresh);
}

// Each key goes to the operation its control calls, which decides by the
// same availability rule whether the press counts.
void MyHomePage::addShortcuts()
{
    MyHomePageState& state = *_state;
    const auto bind = [this](QKeySequence keys, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(action));
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_O), [&state] {
        if (state.canOpen()) state._browseFiles();
    });
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), [&state] {
        if (state.canOpen()) state._browseDirectory();
    });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Return), [&state] { state._toggleRunning(); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Enter), [&state] { state._toggleRunning(); });
    bind(QKeySequence(Qt::Key_Escape), [&state] { state._escape(); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Z), [&state] { state._undo(); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_W), [&state] { state._closeFiles(); });
}

void MyHomePage::fitTo(const QSize& available)
{
    const QSize room = available * 0.9;
    setMinimumSize(preferredMinimumSize.boundedTo(room));
    resize(preferredSize.boundedTo(room));
}

void MyHomePage::showLoadError()
{
    // Without the reader nothing can be renamed; the window says so plainly
    // rather than not opening at all.
    auto* layout = new QVBoxLayout(this);
    auto* body = new QLabel(_state->qrReader.loadError(), this);
    body->setObjectName(QStringLiteral("body"));
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(body);
}

void MyHomePage::refresh()
{
    _topBar->refresh();
    _filesArea->refresh();
    _rosterPanel->refresh();
    _bottomBar->refresh();
}
