/*
 * Builds a MyHomePageState with fake services, puts records into its engine, sends commands
 * through trigger() and reads back its answers, its flags and its changed signal. Two of the tests
 * run once per table row: one matches each mix of files, run and pending renames with what may be
 * pressed, the other sends a single press during a run. The running flag is set by hand, so no
 * photo is read. Real renames start only for Undo, and the test disk holds them so that the busy
 * moment lasts long enough to check.
 */
#include "FakeDialogs.h"
#include "TestDisk.h"

#include "state/MyHomePageState.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The state's own rules, without a window: what is available when, and which
// presses count.
class TestState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void availability_data();
    void availability();
    void pressesThatWaitForTheRun_data();
    void pressesThatWaitForTheRun();
    void optionsFlipOneUpdateAPress();
};

void TestState::initTestCase()
{
    // Points QStandardPaths at test folders, so that settings and data of the real user stay out
    // of these tests.
    QStandardPaths::setTestModeEnabled(true);
}

void TestState::availability_data()
{
    QTest::addColumn<int>("loaded");
    QTest::addColumn<bool>("processed");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("renamesOnTheirWay");
    QTest::addColumn<bool>("canLoad");
    QTest::addColumn<bool>("canCloseFiles");
    QTest::addColumn<bool>("canUndo");
    QTest::addColumn<bool>("canOpen");

    QTest::newRow("nothing loaded") << 0 << false << false << false << true << false << false << true;
    QTest::newRow("loaded, not handled") << 3 << false << false << false << true << true << false << false;
    // Same list as the row above, but with one file handled: that alone turns Undo on. Opening
    // stays off because it needs an empty list, while loading is still allowed.
    QTest::newRow("one handled") << 3 << true << false << false << true << true << true << false;
    QTest::newRow("running, nothing loaded") << 0 << false << true << false << false << false << false << false;
    QTest::newRow("running over handled files") << 3 << true << true << false << false << false << false << false;
    // No run is going on here, yet all four answers are false: a rename still pending blocks them
    // just as a run does.
    QTest::newRow("stopped, renames on their way") << 3 << true << false << true << false << false << false << false;
}

void TestState::availability()
{
    QFETCH(int, loaded);
    QFETCH(bool, processed);
    QFETCH(bool, running);
    QFETCH(bool, renamesOnTheirWay);
    QFETCH(bool, canLoad);
    QFETCH(bool, canCloseFiles);
    QFETCH(bool, canUndo);
    QFETCH(bool, canOpen);

    auto disk = std::make_shared<TestDisk>();
    MyHomePageState state(MyHomePageState::Services { nullptr, {}, 0, disk });
    QList<UIFile> list;
    // With loaded at 3 this gives IMG_0 to IMG_2. With 0 the list stays empty and list.last()
    // would be invalid, so a row that sets processed or renamesOnTheirWay must load at least one
    // file.
    for (int i = 0; i < loaded; ++i)
        list.append(UIFile(QStringLiteral("/p/IMG_%1.JPG").arg(i)));
    // The last file only: the rule must look past the first.
    if (processed) list.last().outcome.processed = true;
    // Declared outside the block below, because the folder is deleted with this object and the
    // photo must outlast the block for Undo to find it.
    QTemporaryDir dir;
    if (renamesOnTheirWay) {
        // A photo that Undo is to rename back, held on the rename thread.
        const QString renamed = dir.filePath(u"X.JPG"_qs);
        QFile photo(renamed);
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.close();
        list.last().setNewPath(renamed);
        list.last().identity = FileIdentity::of(renamed);
    }
    state.engine().replaceFiles(list);
    disk->hold();
    // Runs on an early return from a failed check too. Locals go in reverse order, so the disk is
    // released before the state is destroyed and the rename thread is not left waiting.
    const auto release = qScopeGuard([&] { disk->release(); });
    if (renamesOnTheirWay) {
        state.trigger(Command::Undo);
        // The rename reaches its thread some time after trigger() returns. Polling until one waits
        // makes sure that the state is busy when the answers are read.
        QTRY_COMPARE(disk->waiting(), 1);
    }
    // Set after the Undo press, which would be ignored during a run.
    state.running = running;

    QCOMPARE(state.busy(), running || renamesOnTheirWay);
    QCOMPARE(state.canRun(), !state.busy());
    QCOMPARE(state.canLoad(), canLoad);
    QCOMPARE(state.canCloseFiles(), canCloseFiles);
    QCOMPARE(state.canUndo(), canUndo);
    QCOMPARE(state.canOpen(), canOpen);
    // Options follow the run alone: in the last row the state is busy, but they can still be
    // changed.
    QCOMPARE(state.canChangeOptions(), !running);
}

void TestState::pressesThatWaitForTheRun_data()
{
    QTest::addColumn<int>("press");
    // The row number is the index into presses[] in the test, so both lists must keep the same
    // order: "Undo" is 3 here and Command::Undo is entry 3 there.
    const char* names[] = { "Dry Run", "Maximize Accuracy", "Close Files", "Undo", "Open Files", "Open Folder",
        "drag entered", "drop" };
    for (int i = 0; i < int(std::size(names)); ++i)
        QTest::newRow(names[i]) << i;
}

void TestState::pressesThatWaitForTheRun()
{
    QFETCH(int, press);
    FakeDialogs dialogs;
    // The dialogs have answers ready, so an Open press that got through would be counted in opened
    // and could load something.
    dialogs.files = { u"/p/IMG_9.JPG"_qs };
    dialogs.directory = u"/p"_qs;
    MyHomePageState state(MyHomePageState::Services { &dialogs, {} });
    // A handled file gives Close Files and Undo something to spoil: the first would empty the
    // list, the second would clear processed.
    UIFile handled(u"/p/IMG_1.JPG"_qs);
    handled.outcome.processed = true;
    state.engine().replaceFiles({ handled });
    state.running = true;

    // Whoever calls them, these do nothing at all while a run goes on.
    const QVariant drop = QVariant::fromValue(QList<QUrl> { QUrl::fromLocalFile(u"/p"_qs) });
    const std::pair<Command, QVariant> presses[] = {
        { Command::ToggleDryRun, {} },
        { Command::ToggleMaximizeAccuracy, {} },
        { Command::CloseFiles, {} },
        { Command::Undo, {} },
        { Command::OpenFiles, {} },
        { Command::OpenFolder, {} },
        { Command::DragEntered, {} },
        { Command::DropFiles, drop },
    };
    QSignalSpy changed(&state, &MyHomePageState::changed);
    state.trigger(presses[press].first, presses[press].second);
    // Watches the 50 ms after the press for an update that comes through the event loop. The
    // checks below cover what the press may have done at once.
    QVERIFY(!changed.wait(50));
    QCOMPARE(dialogs.opened, 0);
    QVERIFY(!state.dryRun && !state.maximizeAccuracy && !state.dragging);
    QCOMPARE(state.files.size(), 1);
    QVERIFY(state.files[0].outcome.processed);
}

void TestState::optionsFlipOneUpdateAPress()
{
    MyHomePageState state;
    QSignalSpy changed(&state, &MyHomePageState::changed);
    state.trigger(Command::ToggleMaximizeAccuracy);
    QVERIFY(state.maximizeAccuracy);
    state.trigger(Command::ToggleMaximizeAccuracy);
    QVERIFY(!state.maximizeAccuracy);
    state.trigger(Command::ToggleDryRun);
    QVERIFY(state.dryRun);
    // No event loop runs between the presses, so each update must be sent before trigger()
    // returns. Three presses give exactly 3; a press that updated twice would give more.
    QCOMPARE(changed.size(), 3);
}

QTEST_GUILESS_MAIN(TestState)
#include "tst_state.moc"
