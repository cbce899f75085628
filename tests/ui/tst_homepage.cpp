#include "IconProbe.h"

#include "app/BarButton.h"
#include "app/BottomBar.h"
#include "app/CheckButton.h"
#include "app/FileTable.h"
#include "app/FileTableModel.h"
#include "app/FilesArea.h"
#include "app/FormatBar.h"
#include "app/FormatGenerators.h"
#include "app/FormatHintBar.h"
#include "app/MyHomePage.h"
#include "app/QtFileDialogs.h"
#include "app/TopBar.h"
#include "app/UIColors.h"
#include "files/FileDialogs.h"
#include "files/ImageFormats.h"
#include "rename/FormatTokens.h"

#include <QAccessible>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records what the window asked of the dialogs and answers nothing.
class RecordingDialogs : public FileDialogs
{
public:
    void chooseFiles(const QString&, const QStringList& extensions, std::function<void(const QStringList&)>) override
    {
        fileRequests.append(extensions);
    }
    void chooseDirectory(const QString&, std::function<void(const QString&)>) override { ++directoryRequests; }

    QList<QStringList> fileRequests;
    int directoryRequests = 0;
};

UIFile record(const QString& path, bool processed = false, bool wasDryRun = false, const QString& newPath = {})
{
    UIFile file(path);
    file.outcome.processed = processed;
    file.outcome.wasDryRun = wasDryRun;
    file.setNewPath(newPath);
    return file;
}

void press(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

// The window as a photographer meets it: every control's colour and
// availability in each phase, what presses do and do not do, the drop box and
// the file table.
class TestHomePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sectionsStackTopToBottom();
    void barButtons_data();
    void barButtons();
    void unavailableBarButtonsIgnorePresses_data();
    void unavailableBarButtonsIgnorePresses();
    void openButtonsAskNothingWhileRunning();
    void checkButtons_data();
    void checkButtons();
    void togglesIgnorePressesWhileRunning();
    void maximizeAccuracyFlipsInAStateUpdate();
    void runButton_data();
    void runButton();
    void progressText_data();
    void progressText();
    void formatButtonsWorkAtAllTimes_data();
    void formatButtonsWorkAtAllTimes();
    void formatFieldIsBoundBothWays();
    void formatIsCheckedAsTyped();
    void dragColours_data();
    void dragColours();
    void dropWhileRunningLoadsNothing();
    void tableFollowsTheRecords();
    void tableLayout();
    void updatesNeverRebuildWidgets();
    void keyboardPressesButtons_data();
    void keyboardPressesButtons();
    void iconButtonsHaveAccessibleNames();
    void actionsFollowTheCommandTable();
    void filterShowsUpperCaseNames();

private:
    MyHomePageState& state() { return _page->state(); }
    void load(const QList<UIFile>& files)
    {
        state().setState([&] { state().engine().replaceFiles(files); });
    }
    void setRunning(bool running)
    {
        state().setState([&] { state().running = running; });
    }
    QList<BarButton*> allBarButtons() const
    {
        return { _page->topBar()->closeFilesButton(), _page->topBar()->undoButton(),
            _page->filesArea()->openFilesBox()->openFilesButton(),
            _page->filesArea()->openFilesBox()->openFolderButton() };
    }

    RecordingDialogs _dialogs;
    std::unique_ptr<MyHomePage> _page;
};

void TestHomePage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestHomePage::init()
{
    _dialogs = {};
    _page = std::make_unique<MyHomePage>(MyHomePageState::Services { &_dialogs, {} });
    _page->show();
    QVERIFY(QTest::qWaitForWindowExposed(_page.get()));
    QTest::mouseMove(_page.get(), _page->rect().center());
}

void TestHomePage::cleanup()
{
    _page.reset();
}

void TestHomePage::sectionsStackTopToBottom()
{
    const QList<QWidget*> sections { _page->topBar(), _page->formatBar(), _page->formatHintBar(),
        _page->formatGenerators(), _page->filesArea(), _page->bottomBar() };
    int top = 0;
    for (QWidget* section : sections) {
        QCOMPARE(section->y(), top);
        QCOMPARE(section->width(), _page->width());
        top += section->height();
    }
    QCOMPARE(top, _page->height());
    QCOMPARE(_page->formatBar()->height(), 50);

    // The files area takes what the window gains.
    const int before = _page->filesArea()->height();
    _page->resize(_page->width(), _page->height() + 100);
    QTRY_COMPARE(_page->filesArea()->height(), before + 100);

    QCOMPARE(_page->topBar()->color(), UIColors::gray2);
    QCOMPARE(_page->formatBar()->color(), UIColors::gray4);
    QCOMPARE(_page->formatHintBar()->color(), UIColors::gray4);
    QCOMPARE(_page->formatGenerators()->color(), UIColors::gray4);
    QCOMPARE(_page->bottomBar()->color(), UIColors::gray1);
    QVERIFY(_page->minimumWidth() > 0 && _page->minimumHeight() > 0);
}

void TestHomePage::barButtons_data()
{
    QTest::addColumn<QList<UIFile>>("files");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("closeFiles");
    QTest::addColumn<bool>("undo");
    QTest::addColumn<bool>("openButtons");

    const QList<UIFile> loaded { record(u"/p/a1.jpg"_qs), record(u"/p/a2.jpg"_qs) };
    const QList<UIFile> dryRun { record(u"/p/a1.jpg"_qs, true, true, u"/p/X a1.jpg"_qs), record(u"/p/a2.jpg"_qs) };
    QTest::newRow("idle, nothing loaded") << QList<UIFile>() << false << false << false << true;
    // Open Files and Open Folder, like their keys, only while no file is
    // loaded: the drop box that shows them is gone then.
    QTest::newRow("files loaded") << loaded << false << true << false << false;
    QTest::newRow("after a dry run") << dryRun << false << true << true << false;
    QTest::newRow("running") << dryRun << true << false << false << false;
    QTest::newRow("running, nothing loaded") << QList<UIFile>() << true << false << false << false;
}

void TestHomePage::barButtons()
{
    QFETCH(QList<UIFile>, files);
    QFETCH(bool, running);
    QFETCH(bool, closeFiles);
    QFETCH(bool, undo);
    QFETCH(bool, openButtons);

    state().setState([&] {
        state().engine().replaceFiles(files);
        state().running = running;
    });
    const QList<bool> expected { closeFiles, undo, openButtons, openButtons };
    const QList<BarButton*> buttons = allBarButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        BarButton* button = buttons[i];
        QCOMPARE(button->isAvailable(), expected[i]);
        QCOMPARE(button->foreground(), expected[i] ? UIColors::text : UIColors::disabled);
        QCOMPARE(button->background(), std::optional<QRgb>(UIColors::gray3));
        // Never greyed out by the toolkit: it still takes presses.
        QVERIFY(button->isEnabled());
        QVERIFY(button->text().startsWith(u"  "_qs));
    }
    QCOMPARE(_page->topBar()->closeFilesButton()->text(), u"  Close Files"_qs);
    QCOMPARE(_page->topBar()->undoButton()->text(), u"  Undo"_qs);
    QCOMPARE(_page->filesArea()->openFilesBox()->openFilesButton()->text(), u"  Open Files"_qs);
    QCOMPARE(_page->filesArea()->openFilesBox()->openFolderButton()->text(), u"  Open Folder"_qs);

    // The colour on screen is the one the button reports (with the pointer
    // elsewhere, so that no hover wash lies over it).
    BarButton* close = _page->topBar()->closeFilesButton();
    QTest::mouseMove(_page->filesArea(), _page->filesArea()->rect().center());
    const QImage shot = close->grab().toImage();
    bool foundForeground = false;
    for (int x = 0; x < shot.width() && !foundForeground; ++x) {
        for (int y = 0; y < shot.height() && !foundForeground; ++y)
            foundForeground = shot.pixel(x, y) == close->foreground();
    }
    QVERIFY(foundForeground);
    QTRY_COMPARE(close->grab().toImage().pixel(1, 1), UIColors::gray3);
}

void TestHomePage::unavailableBarButtonsIgnorePresses_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("processed");

    QTest::newRow("Undo with nothing handled") << 1 << false << false;
    QTest::newRow("Close Files while running") << 0 << true << true;
    QTest::newRow("Undo while running") << 1 << true << true;
}

void TestHomePage::unavailableBarButtonsIgnorePresses()
{
    QFETCH(int, button);
    QFETCH(bool, running);
    QFETCH(bool, processed);

    load({ record(u"/p/a1.jpg"_qs, processed, false, u"/p/X a1.jpg"_qs) });
    setRunning(running);
    QSignalSpy updates(&state(), &MyHomePageState::changed);
    press(allBarButtons()[button]);
    QCOMPARE(updates.size(), 0);
    QCOMPARE(state().files.size(), 1);
    QCOMPARE(state().files[0].outcome.processed, processed);
    QCOMPARE(state().files[0].newPath(), u"/p/X a1.jpg"_qs);
    QCOMPARE(state().running, running);
}

void TestHomePage::openButtonsAskNothingWhileRunning()
{
    OpenFilesBox* box = _page->filesArea()->openFilesBox();
    setRunning(true);
    press(box->openFilesButton());
    press(box->openFolderButton());
    QCOMPARE(_dialogs.fileRequests.size(), 0);
    QCOMPARE(_dialogs.directoryRequests, 0);
}

void TestHomePage::checkButtons_data()
{
    QTest::addColumn<bool>("value");
    QTest::addColumn<bool>("running");

    QTest::newRow("off, idle") << false << false;
    QTest::newRow("on, idle") << true << false;
    QTest::newRow("off, running") << false << true;
    QTest::newRow("on, running") << true << true;
}

void TestHomePage::checkButtons()
{
    QFETCH(bool, value);
    QFETCH(bool, running);

    state().setState([&] {
        state().dryRun = value;
        state().maximizeAccuracy = !value;
        state().running = running;
    });
    CheckButton* dryRun = _page->bottomBar()->dryRunButton();
    CheckButton* accuracy = _page->bottomBar()->maximizeAccuracyButton();
    const QRgb color = running ? UIColors::disabled : UIColors::text;
    QCOMPARE(dryRun->text(), u" Dry Run"_qs);
    QCOMPARE(accuracy->text(), u" Maximize Accuracy"_qs);
    QCOMPARE(dryRun->glyph(), value ? Icons::Kind::CheckedBox : Icons::Kind::EmptyBox);
    QCOMPARE(accuracy->glyph(), value ? Icons::Kind::EmptyBox : Icons::Kind::CheckedBox);
    QCOMPARE(dryRun->isChecked(), value);
    QCOMPARE(dryRun->foreground(), color);
    QCOMPARE(accuracy->foreground(), color);
    QCOMPARE(dryRun->background(), std::nullopt);
    QVERIFY(dryRun->isEnabled() && accuracy->isEnabled());
}

void TestHomePage::togglesIgnorePressesWhileRunning()
{
    setRunning(true);
    QSignalSpy updates(&state(), &MyHomePageState::changed);
    press(_page->bottomBar()->maximizeAccuracyButton());
    press(_page->bottomBar()->dryRunButton());
    QCOMPARE(updates.size(), 0);
    QVERIFY(!state().maximizeAccuracy);
    QVERIFY(!state().dryRun);
    QCOMPARE(_page->bottomBar()->dryRunButton()->glyph(), Icons::Kind::EmptyBox);
    QVERIFY(!_page->bottomBar()->dryRunButton()->isChecked());
}

void TestHomePage::maximizeAccuracyFlipsInAStateUpdate()
{
    CheckButton* accuracy = _page->bottomBar()->maximizeAccuracyButton();
    QSignalSpy updates(&state(), &MyHomePageState::changed);
    press(accuracy);
    QCOMPARE(updates.size(), 1);
    QVERIFY(state().maximizeAccuracy);
    QCOMPARE(accuracy->glyph(), Icons::Kind::CheckedBox);
    press(accuracy);
    QCOMPARE(updates.size(), 2);
    QVERIFY(!state().maximizeAccuracy);
    QCOMPARE(accuracy->glyph(), Icons::Kind::EmptyBox);

    press(_page->bottomBar()->dryRunButton());
    QVERIFY(state().dryRun);
    QCOMPARE(_page->bottomBar()->dryRunButton()->glyph(), Icons::Kind::CheckedBox);
}

void TestHomePage::runButton_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("filesLoaded");

    QTest::newRow("idle, nothing loaded") << false << false;
    QTest::newRow("idle, files loaded") << false << true;
    QTest::newRow("running") << true << true;
}

void TestHomePage::runButton()
{
    QFETCH(bool, running);
    QFETCH(bool, filesLoaded);

    state().setState([&] {
        if (filesLoaded) state().engine().replaceFiles({ record(u"/p/a1.jpg"_qs) });
        state().running = running;
    });
    FlatButton* run = _page->bottomBar()->runButton();
    QCOMPARE(run->width(), BottomBar::runButtonWidth);
    QCOMPARE(run->glyph(), running ? Icons::Kind::Stop : Icons::Kind::Play);
    QCOMPARE(run->text(), running ? u" Stop"_qs : u" Run"_qs);
    QCOMPARE(run->foreground(), UIColors::text);
    QCOMPARE(run->background(), std::optional<QRgb>(UIColors::gray3));
    QVERIFY(run->isEnabled());
    // It stands at the right edge, 10 units after the Dry Run toggle.
    const QRect dryRun = _page->bottomBar()->dryRunButton()->geometry();
    QCOMPARE(run->x() - (dryRun.x() + dryRun.width()), 10);
}

void TestHomePage::progressText_data()
{
    QTest::addColumn<qint64>("progress");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << qint64(-1) << QString();
    QTest::newRow("any negative") << qint64(-7) << QString();
    QTest::newRow("start") << qint64(0) << u"0%"_qs;
    QTest::newRow("middle") << qint64(45) << u"45%"_qs;
    QTest::newRow("done") << qint64(100) << u"100%"_qs;
}

void TestHomePage::progressText()
{
    QFETCH(qint64, progress);
    QFETCH(QString, text);

    QCOMPARE(_page->bottomBar()->progressLabel()->text(), QString());
    state().setState([&] { state().progress = progress; });
    QCOMPARE(_page->bottomBar()->progressLabel()->text(), text);
    QCOMPARE(_page->bottomBar()->progressLabel()->palette().color(QPalette::WindowText).rgba(), UIColors::text);
    // The buttons stay at the right edge whatever the text.
    const QRect run = _page->bottomBar()->runButton()->geometry();
    QVERIFY(run.right() > _page->width() - 20);
}

void TestHomePage::formatButtonsWorkAtAllTimes_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("idle") << false;
    QTest::newRow("running") << true;
}

void TestHomePage::formatButtonsWorkAtAllTimes()
{
    QFETCH(bool, running);
    setRunning(running);
    state().formatController.setText(QString());

    const QList<FlatButton*>& buttons = _page->formatGenerators()->buttons();
    // Without a roster, a button for each token that needs no argument.
    QCOMPARE(buttons.size(), 4);
    const QStringList labels { u"QR Data"_qs, u"File Name"_qs, u"File Number"_qs, u"Counter"_qs };
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons[i]->text(), labels[i]);
        QCOMPARE(buttons[i]->foreground(), UIColors::text);
        QCOMPARE(buttons[i]->background(), std::optional<QRgb>(UIColors::gray3));
        QVERIFY(buttons[i]->isEnabled());
    }
    // Side by side from the row's margin, each after the platform's inset
    // (Windows has one).
    QVERIFY(buttons[0]->x() < buttons[1]->x() && buttons[1]->x() < buttons[2]->x());
    QCOMPARE(buttons[0]->x(), _page->formatGenerators()->layout()->contentsMargins().left() + formatButtonInset());

    press(buttons[2]);
    press(buttons[2]);
    QCOMPARE(state().formatController.text().count(u"{file-number}"_qs), 2);
    press(buttons[0]);
    press(buttons[1]);
    QVERIFY(state().formatController.text().contains(u"{qr}"_qs));
    QVERIFY(state().formatController.text().contains(u"{file-name}"_qs));
    QCOMPARE(_page->formatBar()->field()->text(), state().formatController.text());
}

void TestHomePage::formatFieldIsBoundBothWays()
{
    QLineEdit* field = _page->formatBar()->field();
    QCOMPARE(field->text(), u"{qr} {file-name}"_qs);
    setRunning(true);
    QVERIFY(!field->isReadOnly() && field->isEnabled());

    QSignalSpy updates(&state(), &MyHomePageState::changed);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, u"{file-number} card"_qs);
    QCOMPARE(state().formatController.text(), u"{file-number} card"_qs);
    QCOMPARE(updates.size(), 0);

    state().formatController.setText(u"{qr}"_qs);
    QCOMPARE(field->text(), u"{qr}"_qs);
}

void TestHomePage::formatIsCheckedAsTyped()
{
    FormatHintBar* hints = _page->formatHintBar();
    QLineEdit* field = _page->formatBar()->field();
    QVERIFY(!hints->hintLabel()->isVisible());
    QCOMPARE(
        hints->exampleLabel()->text(), u"For a card reading “Anna Berg”: IMG_0042.JPG → Anna Berg IMG_0042.JPG"_qs);

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, u"{qr} {file-nme"_qs);
    QVERIFY(!hints->hintLabel()->isVisible());
    QTest::keyClicks(field, u"}"_qs);
    QVERIFY(hints->hintLabel()->isVisible());
    QVERIFY2(hints->hintLabel()->text().contains(u"{file-nme} is no token"_qs)
            && hints->hintLabel()->text().endsWith(u"Did you mean {file-name}?"_qs),
        qPrintable(hints->hintLabel()->text()));
    QVERIFY(hints->exampleLabel()->text().endsWith(u"→ Anna Berg {file-nme}.JPG"_qs));

    // Once files are loaded, the example is the first of them.
    load({ record(u"/p/DSC_0007.NEF"_qs), record(u"/p/DSC_0008.NEF"_qs) });
    field->selectAll();
    QTest::keyClicks(field, u"{qr}/{file-number}"_qs);
    QVERIFY(!hints->hintLabel()->isVisible());
    QCOMPARE(hints->exampleLabel()->text(), u"For a card reading “Anna Berg”: DSC_0007.NEF → Anna Berg/0007.NEF"_qs);
    // A format that renames nothing has no example, only its warning.
    state().formatController.setText(u"{file-name}"_qs);
    QVERIFY(hints->hintLabel()->isVisible());
    QVERIFY(!hints->exampleLabel()->isVisible());
}

void TestHomePage::dragColours_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("idle") << false;
    QTest::newRow("running") << true;
}

void TestHomePage::dragColours()
{
    QFETCH(bool, running);
    setRunning(running);
    OpenFilesBox* box = _page->filesArea()->openFilesBox();
    QCOMPARE(box->color(), UIColors::gray2);

    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(u"/tmp/a1.jpg"_qs) });
    QDragEnterEvent enter(box->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QCOMPARE(enter.isAccepted(), !running);
    QCOMPARE(state().dragging, !running);
    QCOMPARE(box->color(), running ? UIColors::gray2 : UIColors::green1);

    QDragLeaveEvent leave;
    QApplication::sendEvent(box, &leave);
    QVERIFY(!state().dragging);
    QCOMPARE(box->color(), UIColors::gray2);
}

void TestHomePage::dropWhileRunningLoadsNothing()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile image(folder.filePath(u"IMG_0001.JPG"_qs));
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.close();

    setRunning(true);
    OpenFilesBox* box = _page->filesArea()->openFilesBox();
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(image.fileName()), QUrl::fromLocalFile(folder.path()) });
    QDropEvent drop(QPointF(box->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    QVERIFY(!drop.isAccepted());
    QVERIFY(state().files.isEmpty());
    QCOMPARE(_page->filesArea()->currentWidget(), box);
}

void TestHomePage::tableFollowsTheRecords()
{
    FilesArea* area = _page->filesArea();
    QCOMPARE(area->currentWidget(), area->openFilesBox());

    load({ record(u"/p/a1.jpg"_qs), record(u"/p/a2.jpg"_qs) });
    QCOMPARE(area->currentWidget(), area->fileTable());
    FileTableModel* model = area->fileTable()->fileModel();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->data(model->index(1, 1)).toString(), u"a2.jpg"_qs);
    QCOMPARE(model->data(model->index(1, 2)).toString(), u"unchanged"_qs);

    // A run marks the records in place; the table shows the marks at once.
    HandledFile handled;
    handled.record = { state().engine().listNumber(), 0 };
    handled.outcome.processed = true;
    handled.outcome.newPath = u"/p/X a1.jpg"_qs;
    state().engine().applyReport(handled);
    QCOMPARE(model->data(model->index(0, 2)).toString(), u"X a1.jpg"_qs);
    QVERIFY(isIcon(model->data(model->index(0, 0), Qt::DecorationRole), Icons::Kind::CheckCircle, UIColors::green2));

    state().engine().replaceFiles({});
    QCOMPARE(area->currentWidget(), area->openFilesBox());
    QCOMPARE(model->rowCount(), 0);
}

void TestHomePage::tableLayout()
{
    QList<UIFile> many;
    for (int i = 0; i < 500; ++i)
        many.append(record(QStringLiteral("/p/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'))));
    load(many);
    FileTable* table = _page->filesArea()->fileTable();
    QVERIFY(table->isVisible());
    QVERIFY(table->horizontalHeader()->isHidden());
    QVERIFY(table->verticalHeader()->isHidden());
    QVERIFY(!table->showGrid());
    // One row at a time is picked, to look at its photo.
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->columnWidth(0), FileTable::checkColumnWidth);
    const int rest = table->viewport()->width() - FileTable::checkColumnWidth;
    QVERIFY(qAbs(table->columnWidth(1) - table->columnWidth(2)) <= 1);
    QVERIFY(qAbs(table->columnWidth(1) + table->columnWidth(2) - rest) <= 1);
    QCOMPARE(table->rowHeight(0), table->rowHeight(499));
    // Longer than the window: it scrolls, with a scroll bar.
    QTRY_VERIFY(table->verticalScrollBar()->isVisible());
    QVERIFY(table->verticalScrollBar()->maximum() > 0);

    // The line between rows is green1; the cell above it is the table's gray2.
    const QImage shot = table->viewport()->grab().toImage();
    const int lineY = table->rowViewportPosition(0) + table->rowHeight(0) - 1;
    const int x = table->columnViewportPosition(1) + 2;
    QCOMPARE(QColor(shot.pixel(x, lineY)).rgba(), UIColors::green1);
    QCOMPARE(QColor(shot.pixel(x, lineY - 2)).rgba(), UIColors::gray2);
}

void TestHomePage::updatesNeverRebuildWidgets()
{
    const QList<QWidget*> before = _page->findChildren<QWidget*>();
    load({ record(u"/p/a1.jpg"_qs) });
    setRunning(true);
    HandledFile handled;
    handled.record = { state().engine().listNumber(), 0 };
    handled.outcome.processed = true;
    state().engine().applyReport(handled);
    setRunning(false);
    state().engine().replaceFiles({});
    QCOMPARE(_page->findChildren<QWidget*>(), before);
}

void TestHomePage::keyboardPressesButtons_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
}

void TestHomePage::keyboardPressesButtons()
{
    QFETCH(int, key);
    state().formatController.setText(QString());

    // Tab walks from the format field to the formatter buttons.
    QLineEdit* field = _page->formatBar()->field();
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(_page.get(), Qt::Key_Tab);
    FlatButton* qrData = _page->formatGenerators()->buttons()[0];
    QTRY_VERIFY(qrData->hasFocus());
    QTest::keyClick(qrData, Qt::Key(key));
    QCOMPARE(state().formatController.text(), u"{qr}"_qs);

    // A toggle, reached the same way, flips its option.
    CheckButton* dryRun = _page->bottomBar()->dryRunButton();
    dryRun->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dryRun, Qt::Key(key));
    QVERIFY(state().dryRun);
}

void TestHomePage::iconButtonsHaveAccessibleNames()
{
    // Every painted button shows an action: one per token of the format,
    // the others one command each.
    const QList<FlatButton*> buttons = _page->findChildren<FlatButton*>();
    qsizetype tokenButtons = 0;
    QSet<QAction*> shown;
    for (FlatButton* button : buttons) {
        QVERIFY2(button->action(), qPrintable(button->text()));
        shown.insert(button->action());
        const QString token = button->action()->data().toString();
        if (token.isEmpty()) continue;
        // The whole text one token of the table.
        const QList<FormatTokens::Occurrence> found = FormatTokens::occurrences(token);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().size, token.size());
        ++tokenButtons;
    }
    // No roster is loaded: the tokens that need no argument.
    QCOMPARE(tokenButtons, std::count_if(FormatTokens::all().cbegin(), FormatTokens::all().cend(), [](const auto& row) {
        return !row.takes || row.takes({});
    }));
    QCOMPARE(shown.size(), buttons.size());
    for (FlatButton* button : buttons) {
        QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->text()));
        QCOMPARE(button->accessibleName(), button->accessibleName().trimmed());
        // Tab reaches a button only while a press would do something.
        QCOMPARE(button->focusPolicy(), button->action()->isEnabled() ? Qt::TabFocus : Qt::NoFocus);
        // Assistive technology reads a painted button as a button, a toggle as a check box.
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), button->accessibleName());
        QCOMPARE(accessible->role(), button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button);
    }
}

void TestHomePage::actionsFollowTheCommandTable()
{
    // One action per command that is a control, named after it, with its keys.
    for (const CommandInfo& info : MyHomePageState::commands()) {
        QAction* action = _page->findChild<QAction*>(info.name);
        QCOMPARE(action != nullptr, !info.text.isEmpty());
        if (!action) continue;
        QCOMPARE(action, _page->action(info.command));
        QCOMPARE(action->shortcuts().size(), info.shortcuts.size());
        QCOMPARE(action->isCheckable(), info.checked != nullptr);
        QCOMPARE(action->isEnabled(), state().isAvailable(info.command));
    }

    // Triggered by name, an action does what its button does, once it is available.
    QAction* dryRun = _page->findChild<QAction*>(u"dry-run"_qs);
    dryRun->trigger();
    QVERIFY(state().dryRun);
    QVERIFY(dryRun->isChecked());
    QAction* close = _page->findChild<QAction*>(u"close-files"_qs);
    QVERIFY(!close->isEnabled());
    load({ record(u"/p/a1.jpg"_qs) });
    QVERIFY(close->isEnabled());
    close->trigger();
    QTRY_VERIFY(state().files.isEmpty());
    QVERIFY(!close->isEnabled());
    // While a run goes on, the options keep their values.
    setRunning(true);
    QVERIFY(!dryRun->isEnabled());
    dryRun->trigger();
    QVERIFY(state().dryRun);
    setRunning(false);
}

void TestHomePage::filterShowsUpperCaseNames()
{
    const QString filter = QtFileDialogs::imagesFilter(state().imageExtensions);
    QVERIFY(filter.startsWith(u"images ("_qs));
    for (const QString& pattern :
        { u"*.jpg"_qs, u"*.JPG"_qs, u"*.nef"_qs, u"*.NEF"_qs, u"*.3fr"_qs, u"*.3FR"_qs, u"*.tiff"_qs }) {
        QVERIFY2(filter.contains(pattern + u' ') || filter.contains(pattern + u')'), qPrintable(pattern));
    }
    // Scanners and many tools write .tif: it loads beside .tiff.
    QVERIFY(filter.contains(u"*.tif "_qs));
    // Each extension of the format table, in lower and upper case.
    QCOMPARE(filter.count(u"*."_qs), 2 * ImageFormats::all().size());
}

QTEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
