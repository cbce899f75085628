#include "MyHomePage.h"

#include "BottomBar.h"
#include "DarkPalette.h"
#include "FileManager.h"
#include "FilesArea.h"
#include "FormatBar.h"
#include "FormatGenerators.h"
#include "FormatHintBar.h"
#include "QtFileDialogs.h"
#include "QtHistoryDialogs.h"
#include "QtToolDialogs.h"
#include "RosterPanel.h"
#include "TopBar.h"
#include "WindowActions.h"
#include "cards/CardSheetWriter.h"
#include "words/StopText.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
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
    if (!services.historyDialogs) {
        _historyDialogs = std::make_unique<QtHistoryDialogs>(this);
        services.historyDialogs = _historyDialogs.get();
    }
    if (!services.writeCardSheet) services.writeCardSheet = &CardSheetWriter::write;
    if (!services.revealFile) services.revealFile = &FileManager::reveal;
    if (!services.copyText)
        services.copyText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
    _state = new MyHomePageState(std::move(services), this);

    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    fitTo(shownOn ? shownOn->availableSize() : QSize(1920, 1080));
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
    _actions = new WindowActions(*_state, this);
    _topBar = new TopBar(*_state, *_actions, this);
    _formatBar = new FormatBar(_state->formatController, this);
    _formatHintBar = new FormatHintBar(*_state, this);
    _formatGenerators = new FormatGenerators(*_actions, this);
    _filesArea = new FilesArea(*_state, *_actions, this);
    _rosterPanel = new RosterPanel(*_state, *_actions, this);
    _bottomBar = new BottomBar(*_state, *_actions, this);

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
    connect(_state, &MyHomePageState::changed, this, &MyHomePage::refresh);
    // Once there is a list to look through, and again once a run is over,
    // the keys go to the table: arrows, Space, Ctrl+Z.
    connect(&_state->engine(), &Engine::listReplaced, this, &MyHomePage::focusTheList);
    connect(&_state->engine(), &Engine::runFinished, this, &MyHomePage::focusTheList);
}

QAction* MyHomePage::action(Command command) const
{
    return _actions ? _actions->action(command) : nullptr;
}

void MyHomePage::fitTo(const QSize& available)
{
    const QSize room = available * 0.9;
    const QSize least = preferredMinimumSize.boundedTo(room);
    setMinimumSize(least);
    // About two thirds of the screen, within the largest size worth having.
    resize((available * 2.0 / 3.0).boundedTo(largestFirstSize).expandedTo(least));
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

void MyHomePage::closeEvent(QCloseEvent* event)
{
    // Asked twice, the window goes at once: the journal keeps what is done.
    if (!_state->busy() || _quitting) return event->accept();
    event->ignore();
    if (!_state->running || _state->lastRun.dryRun) return quitOnceSettled();
    if (_quitQuestion) return;
    auto* question = new QMessageBox(QMessageBox::Question, windowTitle(),
        StopText::quitQuestion(StopText::renamesDone(_state->files)), QMessageBox::NoButton, this);
    question->setAttribute(Qt::WA_DeleteOnClose);
    DarkPalette::apply(question);
    QPushButton* stop = question->addButton(StopText::stopAndQuit(), QMessageBox::DestructiveRole);
    QPushButton* keep = question->addButton(StopText::keepRunning(), QMessageBox::RejectRole);
    // The safe answer is the one Enter gives.
    question->setDefaultButton(keep);
    question->setEscapeButton(keep);
    connect(question, &QMessageBox::finished, this, [this, question, stop] {
        if (question->clickedButton() == stop) quitOnceSettled();
    });
    _quitQuestion = question;
    question->open();
}

void MyHomePage::quitOnceSettled()
{
    _quitting = true;
    // Stop reads no further; the renames on their way finish and are journaled.
    if (_state->running) _state->trigger(Command::ToggleRunning);
    if (!_state->busy()) close();
}

void MyHomePage::focusTheList()
{
    // The viewer keeps the keys while it is open.
    if (_state->files.isEmpty() || _state->viewing) return;
    _filesArea->fileTable()->setFocus(Qt::OtherFocusReason);
}

void MyHomePage::refresh()
{
    if (_quitting && !_state->busy()) {
        // After the update that shows the run over, not inside it.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    // The actions first: the buttons show them.
    _actions->update();
    _topBar->refresh();
    _formatHintBar->refresh();
    _filesArea->refresh();
    _rosterPanel->refresh();
    _bottomBar->refresh();
}
