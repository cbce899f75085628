#include "MyHomePage.h"

#include "BottomBar.h"
#include "FilesArea.h"
#include "FormatBar.h"
#include "FormatGenerators.h"
#include "QtFileDialogs.h"
#include "TopBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

MyHomePage::MyHomePage(QWidget* parent) : MyHomePage(MyHomePageState::Services {}, parent) { }

MyHomePage::MyHomePage(MyHomePageState::Services services, QWidget* parent) : QWidget(parent)
{
    if (!services.dialogs) {
        _dialogs = std::make_unique<QtFileDialogs>(this);
        services.dialogs = _dialogs.get();
    }
    _state = new MyHomePageState(std::move(services), this);

    resize(1000, 700);
    setMinimumSize(640, 420);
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
    _topBar = new TopBar(
        state, [&state] { state._closeFiles(); }, [&state] { state._undo(); }, this);
    _formatBar = new FormatBar(state.formatController, this);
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
        this);
    _bottomBar = new BottomBar(state,
        BottomBar::Actions {
            [&state] { state._toggleMaximizeAccuracy(); },
            [&state] { state._toggleDryrun(); },
            [&state] { state._toggleRunning(); },
        },
        this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_topBar);
    layout->addWidget(_formatBar);
    layout->addWidget(_formatGenerators);
    layout->addWidget(_filesArea, 1);
    layout->addWidget(_bottomBar);

    // Typing goes to the format first; Tab leads on through the buttons.
    _formatBar->field()->setFocus();
    connect(_state, &MyHomePageState::changed, this, &MyHomePage::refresh);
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
    _bottomBar->refresh();
}
