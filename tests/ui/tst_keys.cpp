/*
 * Drives a real MyHomePage window with simulated keys, clicks and a context menu event, then
 * checks focus, page state and the file names on disk. Before each test, init makes a fresh folder
 * of three photos and resets the fake reader; openWindow hands that reader and two recording
 * callbacks to a new page. Tests then load the folder through the engine, and loadAndRun goes on
 * to rename the photos. The run journal lies in the same temporary folder, which is how a second
 * window in one test learns of the first one's run.
 */
#include "FakeQrReader.h"

#include "app/BarButton.h"
#include "app/BottomBar.h"
#include "app/CheckButton.h"
#include "app/FileTable.h"
#include "app/FileTableModel.h"
#include "app/FilesArea.h"
#include "app/FlatButton.h"
#include "app/FormatBar.h"
#include "app/FormatGenerators.h"
#include "app/FormatHintBar.h"
#include "app/MyHomePage.h"
#include "app/RosterPanel.h"
#include "app/TopBar.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The keys as a user meets them: Ctrl+Z from the first moment, where the
// focus goes after a load and a run, the order Tab walks, the keys each
// control names, and the row's own menu.
class TestKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void ctrlZUndoesTheLastRunOnceShown_data();
    void ctrlZUndoesTheLastRunOnceShown();
    void aTokenPressedIsTheFieldsToUndo();
    void focusGoesToTheListAfterALoadAndARun();
    void tabFollowsTheScreenAndSkipsWhatIsUnavailable();
    void everyControlNamesItsKey();
    void aRowsMenuOffersItsCommands();

private:
    // A window over the test's folder and journal, shown and active.
    std::unique_ptr<MyHomePage> openWindow();
    bool loadAndRun(MyHomePage& page);
    // Sorted by name, so the result can be compared directly with a written-out list.
    QStringList namesOnDisk() const { return QDir(_dir->filePath(u"shoot"_qs)).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<QTemporaryDir> _dir;
    // The pages use this reader and the two lists below through callbacks. Each page is local to
    // its test, so it is gone before these members are.
    FakeQrReader _reader;
    QStringList _revealed;
    QStringList _copied;
};

void TestKeys::initTestCase()
{
    // Moves the standard paths to test locations, so a run does not touch the user's own settings
    // or data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestKeys::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    QVERIFY(QDir().mkpath(_dir->filePath(u"shoot"_qs)));
    for (const QString& name : { u"IMG_0101.JPG"_qs, u"IMG_0102.JPG"_qs, u"IMG_0103.JPG"_qs }) {
        QFile photo(_dir->filePath(u"shoot/"_qs + name));
        // The file closes at the end of each turn of the loop, so its content is on disk before a
        // window loads the folder.
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("photo");
    }
    _reader = {};
    // Only the first photo has a code. The two after it take over the same value, so one answer
    // names all three.
    _reader.answers = { { u"IMG_0101.JPG"_qs, u"Ann"_qs } };
    _revealed.clear();
    _copied.clear();
}

void TestKeys::cleanup()
{
    // Removes the folder along with the journal inside it, so the next test starts with no earlier
    // run to offer.
    _dir.reset();
}

std::unique_ptr<MyHomePage> TestKeys::openWindow()
{
    MyHomePageState::Services services;
    services.readQr = _reader.function();
    // With a read-ahead of 1, a single photo waits at the reader when answers are held back; the
    // focus test counts on that.
    services.readAhead = 1;
    // Each window opened within one test gets this same path, so a later window finds the run an
    // earlier one recorded.
    services.journal = _dir->filePath(u"appdata/last-run.jsonl"_qs);
    services.revealFile = [this](const QString& path) { _revealed.append(path); };
    services.copyText = [this](const QString& text) { _copied.append(text); };
    auto page = std::make_unique<MyHomePage>(std::move(services));
    page->show();
    page->activateWindow();
    // QVERIFY returns without a value when it fails, which this function's return type does not
    // allow, so it sits in a lambda of its own. A failure is still recorded, but the page is
    // returned all the same.
    [&] { QVERIFY(QTest::qWaitForWindowActive(page.get())); }();
    return page;
}

// Returns false if either wait times out: the one for the three files or the one for the finished
// run. It starts the run through the window's action, as a button would.
bool TestKeys::loadAndRun(MyHomePage& page)
{
    page.state().formatController.setText(u"{qr} {file-name}"_qs);
    page.state().engine().load({ FolderReader::Request::Kind::Directory, { _dir->filePath(u"shoot"_qs) } });
    if (!QTest::qWaitFor([&] { return page.state().files.size() == 3; })) return false;
    page.action(Command::ToggleRunning)->trigger();
    return QTest::qWaitFor(
        [&] { return !page.state().busy() && page.state().lastRun.phase == RunFacts::Phase::Completed; });
}

void TestKeys::ctrlZUndoesTheLastRunOnceShown_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("typed");
    // The list shown again from the journal takes the keys.
    QTest::newRow("the table") << u"table"_qs << QString();
    // The format field has nothing of its own to take back.
    QTest::newRow("the format field") << u"field"_qs << QString();
    // What was typed goes first, then the run.
    QTest::newRow("the format field, typed in") << u"field"_qs << u" x"_qs;
    QTest::newRow("a button") << u"button"_qs << QString();
}

void TestKeys::ctrlZUndoesTheLastRunOnceShown()
{
    QFETCH(QString, focus);
    QFETCH(QString, typed);
    // Taken before the first run, as the names that undoing must bring back.
    const QStringList before = namesOnDisk();
    {
        // The block ends this window's life before the next one opens, so the second knows the run
        // from the journal alone.
        const std::unique_ptr<MyHomePage> first = openWindow();
        QVERIFY(loadAndRun(*first));
    }
    QCOMPARE(namesOnDisk(), (QStringList { u"Ann IMG_0101.JPG"_qs, u"Ann IMG_0102.JPG"_qs, u"Ann IMG_0103.JPG"_qs }));

    // The next start shows the drop box, and its line offers the run: no
    // stray Ctrl+Z takes a shoot back that the window does not show.
    const std::unique_ptr<MyHomePage> page = openWindow();
    // Waits for the offer and for the page to be idle, so the Ctrl+Z below is not ignored merely
    // because the journal is still being read.
    QTRY_VERIFY(page->state().lastRunOffered.has_value() && !page->state().busy());
    QTest::keyClick(page.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(namesOnDisk(), (QStringList { u"Ann IMG_0101.JPG"_qs, u"Ann IMG_0102.JPG"_qs, u"Ann IMG_0103.JPG"_qs }));
    // Show opens its list, ready for Undo.
    page->action(Command::ShowLastRun)->trigger();
    QTRY_VERIFY(page->state().canUndo());
    QLineEdit* field = page->formatBar()->field();
    const QString format = field->text();
    if (focus == u"table") QTRY_COMPARE(QApplication::focusWidget(), page->filesArea()->fileTable());
    if (focus == u"field") field->setFocus();
    if (focus == u"button") page->bottomBar()->dryRunButton()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    // The first Ctrl+Z belongs to the field: it takes back both typed characters in one step and
    // leaves the run undoable. The second, further down, reaches the run.
    if (!typed.isEmpty()) {
        QTest::keyClicks(field, typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), format);
        QVERIFY(page->state().canUndo());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    // Renaming back goes on after the key press returns, so both the names and the summary are
    // waited for.
    QTRY_COMPARE(namesOnDisk(), before);
    QTRY_COMPARE(page->state().summary().plainText(), u"3 renamed back"_qs);
    QCOMPARE(field->text(), format);
}

void TestKeys::aTokenPressedIsTheFieldsToUndo()
{
    const std::unique_ptr<MyHomePage> page = openWindow();
    QLineEdit* field = page->formatBar()->field();
    page->state().formatController.setText(u"{qr}"_qs);
    field->setFocus();
    // Picked by position: the third button inserts {file-number}, as the check after the click
    // confirms. A change in the order of the buttons needs a new index here.
    FlatButton* fileNumber = page->formatGenerators()->buttons()[2];
    QTest::mouseClick(fileNumber, Qt::LeftButton, {}, fileNumber->rect().center());
    QCOMPARE(field->text(), u"{qr}{file-number}"_qs);
    // A click leaves the keys where they were: with the field, whose Undo
    // takes the token back.
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->text(), u"{qr}"_qs);
    QCOMPARE(page->state().formatController.text(), u"{qr}"_qs);
    // Its key does the same as the button.
    QTest::keyClick(field, Qt::Key_1, Qt::ControlModifier);
    // The token goes in at the cursor, which stands after the existing {qr}, so the text now holds
    // it twice.
    QCOMPARE(page->state().formatController.text(), u"{qr}{qr}"_qs);
}

void TestKeys::focusGoesToTheListAfterALoadAndARun()
{
    const std::unique_ptr<MyHomePage> page = openWindow();
    FileTable* table = page->filesArea()->fileTable();
    QLineEdit* field = page->formatBar()->field();
    // A new window with no files starts with the keys in the format field.
    QCOMPARE(QApplication::focusWidget(), field);
    page->state().engine().load({ FolderReader::Request::Kind::Directory, { _dir->filePath(u"shoot"_qs) } });
    QTRY_COMPARE(QApplication::focusWidget(), table);

    // Run from the field with its key: the keys come back to the list.
    field->setFocus();
    // Holding the answers back keeps the run going long enough to see that starting it does not
    // move the focus by itself.
    _reader.manual = true;
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(page->state().running);
    QCOMPARE(QApplication::focusWidget(), field);
    QTRY_COMPARE(_reader.pending().size(), 1);
    // Later reads are answered at once again, but those already waiting still need an answer each.
    // The loop ends because answering takes an entry off the pending list.
    _reader.manual = false;
    while (!_reader.pending().isEmpty())
        _reader.answer(_reader.pending().first());
    QTRY_VERIFY(!page->state().busy());
    QTRY_COMPARE(QApplication::focusWidget(), table);
}

void TestKeys::tabFollowsTheScreenAndSkipsWhatIsUnavailable()
{
    const std::unique_ptr<MyHomePage> page = openWindow();
    page->state().engine().load({ FolderReader::Request::Kind::Directory, { _dir->filePath(u"shoot"_qs) } });
    QTRY_COMPARE(page->state().files.size(), 3);
    // Files loaded, nothing run: Undo and Save Report have nothing to do.
    QVERIFY(!page->action(Command::Undo)->isEnabled());
    QVERIFY(!page->action(Command::SaveReport)->isEnabled());

    // Listed in screen order, top to bottom, because the index serves as the sort key for the
    // walk.
    const QList<QWidget*> sections { page->topBar(), page->formatBar(), page->formatHintBar(), page->formatGenerators(),
        page->filesArea(), page->rosterPanel(), page->bottomBar() };
    const auto sectionOf = [&](QWidget* widget) {
        for (qsizetype i = 0; i < sections.size(); ++i) {
            if (sections[i]->isAncestorOf(widget)) return int(i);
        }
        // A widget outside all sections gets -1. The order checked below starts with section 0, so
        // a -1 after it fails the test.
        return -1;
    };
    QWidget* start = page->formatBar()->field();
    start->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited { start };
    // The limit of 40 steps only stops an endless walk. Normally it ends on returning to the
    // field, and meeting any other widget twice fails first.
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == start) break;
        QVERIFY2(!visited.contains(now), qPrintable(now->objectName()));
        visited.append(now);
    }
    QCOMPARE(visited.last() == start, false);
    // Round the window once: the top bar's buttons come after the bottom bar.
    QStringList walked;
    QList<std::pair<int, int>> places;
    for (QWidget* widget : visited) {
        walked.append(widget->accessibleName());
        QVERIFY(widget->isVisible());
        if (auto* button = qobject_cast<FlatButton*>(widget))
            QVERIFY2(button->action()->isEnabled(), qPrintable(button->text()));
        // Measured against the window, since positions inside different parents could not be
        // compared.
        const QPoint at = widget->mapTo(page.get(), QPoint(0, 0));
        places.append({ sectionOf(widget), at.x() });
    }
    // From the field on to the Run button, then the top bar from its left:
    // the order of the screen, top to bottom and left to right.
    const qsizetype wrap = std::find_if(places.cbegin(), places.cend(), [](const auto& place) {
        return place.first == 0;
    }) - places.cbegin();
    // If no button of the top bar was reached, there is no point to rotate the walk at, and the
    // test stops here.
    QVERIFY2(wrap < places.size(), qPrintable(walked.join(u", ")));
    // The walk began in the format bar, so it is turned to begin at the top bar. Sections visited
    // as 1, 3, 4, 6, 0, 0 give a wrap of 4 and become 0, 0, 1, 3, 4, 6.
    QList<std::pair<int, int>> round = places.mid(wrap) + places.mid(0, wrap);
    // Pairs compare by section first and by x second, so within a section the focus must not step
    // back to the left.
    QVERIFY2(std::is_sorted(round.cbegin(), round.cend()), qPrintable(walked.join(u", ")));
    QVERIFY(walked.contains(u"Close Files"_qs));
    QVERIFY(!walked.contains(u"Undo"_qs));
    QVERIFY(!walked.contains(u"Save Report\u2026"_qs));
    QVERIFY(visited.contains(page->filesArea()->fileTable()));
    QVERIFY(visited.contains(page->bottomBar()->runButton()));
}

void TestKeys::everyControlNamesItsKey()
{
    const std::unique_ptr<MyHomePage> page = openWindow();
    for (FlatButton* button : page->findChildren<FlatButton*>()) {
        QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->accessibleName()));
        const QList<QKeySequence> keys = button->action()->shortcuts();
        // A button may go without a key, but one that has keys must show the first of them in its
        // tooltip, written the way the platform writes it.
        if (keys.isEmpty()) continue;
        QVERIFY2(
            button->toolTip().contains(keys.first().toString(QKeySequence::NativeText)), qPrintable(button->toolTip()));
    }
    // The run's own controls all have keys.
    for (FlatButton* button : { static_cast<FlatButton*>(page->bottomBar()->runButton()),
             static_cast<FlatButton*>(page->bottomBar()->dryRunButton()),
             static_cast<FlatButton*>(page->bottomBar()->maximizeAccuracyButton()),
             static_cast<FlatButton*>(page->topBar()->undoButton()) })
        QVERIFY2(!button->action()->shortcuts().isEmpty(), qPrintable(button->accessibleName()));
    // The key's text differs between platforms, so the expected tooltip is built from the sequence
    // instead of being spelled out.
    QCOMPARE(page->bottomBar()->runButton()->toolTip(),
        u"Read the photos' codes and rename the photos ("_qs
            + QKeySequence(u"Ctrl+Return"_qs).toString(QKeySequence::NativeText) + u')');
    // Keys of the toggles work like a press.
    QTest::keyClick(page->formatBar()->field(), Qt::Key_D, Qt::ControlModifier);
    QVERIFY(page->state().dryRun);
}

void TestKeys::aRowsMenuOffersItsCommands()
{
    const std::unique_ptr<MyHomePage> page = openWindow();
    page->state().engine().load({ FolderReader::Request::Kind::Directory, { _dir->filePath(u"shoot"_qs) } });
    QTRY_COMPARE(page->state().files.size(), 3);
    FileTable* table = page->filesArea()->fileTable();
    // Row 1 is the second photo, IMG_0102.JPG, which the copied name and the revealed path further
    // down must match.
    const QPoint onRow = table->visualRect(table->fileModel()->index(1, FileTableModel::OldNameColumn)).center();
    // The event carries the point twice, in the viewport's coordinates and in the screen's.
    // sendEvent delivers it before returning, so the current row can be checked straight away.
    QContextMenuEvent click(QContextMenuEvent::Mouse, onRow, table->viewport()->mapToGlobal(onRow));
    QApplication::sendEvent(table->viewport(), &click);
    QCOMPARE(page->state().currentRow, 1);
    QMenu* menu = table->findChild<QMenu*>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());

    // Every command of the table that acts on a row, and only those.
    QStringList offered;
    for (const QAction* action : menu->actions())
        offered.append(action->objectName());
    QStringList rowCommands;
    for (const CommandInfo& info : MyHomePageState::commands()) {
        if (info.onRow) rowCommands.append(info.name);
    }
    // Compares whole lists, so the menu must also keep the order of the command table.
    QCOMPARE(offered, rowCommands);
    QVERIFY(offered.contains(u"open-viewer"_qs) && offered.contains(u"copy-name"_qs));
    for (QAction* action : menu->actions())
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));

    // The commands take no row of their own: they act on the current one, which the right-click
    // set.
    page->action(Command::CopyName)->trigger();
    QCOMPARE(_copied, QStringList { u"IMG_0102.JPG"_qs });
    page->action(Command::ShowInFolder)->trigger();
    QCOMPARE(_revealed, QStringList { _dir->filePath(u"shoot/IMG_0102.JPG"_qs) });
    menu->close();
    page->action(Command::OpenViewer)->trigger();
    QVERIFY(page->state().viewing);
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
