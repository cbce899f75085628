/*
 * Checks which actions a MyHomePageState allows in each condition, and that presses made during a
 * run leave it as it was. Qt Test calls a slot ending in _data first, then runs the slot of the
 * same name once for each row added there. Each test builds its own state, sets its public fields
 * directly and goes through Access for the rest, so no real run is started. A held TestDisk keeps
 * a rename unfinished for as long as a row needs it.
 */
#include "FakeDialogs.h"
#include "StateAccess.h"
#include "TestDisk.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Access = MyHomePageStateAccess;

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

// Qt Test calls this once before the first test, so standard paths asked for afterwards lie in the
// test locations and not in the user's own.
void TestState::initTestCase()
{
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

    // Loading needs only an idle state; opening also needs an empty list, and closing a loaded
    // one. Undo needs a handled file, and a run or a pending rename turns all four off.
    QTest::newRow("nothing loaded") << 0 << false << false << false << true << false << false << true;
    QTest::newRow("loaded, not handled") << 3 << false << false << false << true << true << false << false;
    QTest::newRow("one handled") << 3 << true << false << false << true << true << true << false;
    QTest::newRow("running, nothing loaded") << 0 << false << true << false << false << false << false << false;
    QTest::newRow("running over handled files") << 3 << true << true << false << false << false << false << false;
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
    for (int i = 0; i < loaded; ++i)
        state.files.append(UIFile(QStringLiteral("/p/IMG_%1.JPG").arg(i)));
    // The last file only: the rule must look past the first.
    if (processed) state.files.last().processed = true;
    state.running = running;
    disk->hold();
    // Declared after state, so it runs before the state is destroyed, even when a check returns
    // early. The state's queue waits for its rename thread, which could not finish while the disk
    // is held.
    const auto release = qScopeGuard([&] { disk->release(); });
    QTemporaryDir dir;
    if (renamesOnTheirWay) {
        RenameJob job;
        job.from = dir.filePath(u"IMG_1.JPG"_qs);
        job.to = dir.filePath(u"X.JPG"_qs);
        QFile photo(job.from);
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.close();
        job.identity = FileIdentity::of(job.from);
        Access::renameQueue(state).enqueue(job, [](const RenameOutcome&) {});
        // The rename runs on another thread, so wait until it stands at the held disk; from then
        // on it stays pending until the release.
        QTRY_COMPARE(disk->waiting(), 1);
    }

    QCOMPARE(state.busy(), running || renamesOnTheirWay);
    QCOMPARE(state.canRun(), !state.busy());
    QCOMPARE(state.canLoad(), canLoad);
    QCOMPARE(state.canCloseFiles(), canCloseFiles);
    QCOMPARE(state.canUndo(), canUndo);
    QCOMPARE(state.canOpen(), canOpen);
    // Pending renames do not block the options: in the last row busy() is true, yet the options
    // can still change.
    QCOMPARE(state.canChangeOptions(), !running);
}

void TestState::pressesThatWaitForTheRun_data()
{
    QTest::addColumn<int>("press");
    const char* names[] = { "Dry Run", "Maximize Accuracy", "Close Files", "Undo", "Open Files", "Open Folder",
        "drag entered", "drop" };
    // The row's number is the index into presses in the test, so both lists must keep the same
    // order: Undo is 3 in each.
    for (int i = 0; i < int(std::size(names)); ++i)
        QTest::newRow(names[i]) << i;
}

void TestState::pressesThatWaitForTheRun()
{
    QFETCH(int, press);
    FakeDialogs dialogs;
    dialogs.files = { u"/p/IMG_9.JPG"_qs };
    dialogs.directory = u"/p"_qs;
    MyHomePageState state(MyHomePageState::Services { &dialogs, {} });
    state.files = { UIFile(u"/p/IMG_1.JPG"_qs) };
    // With a handled file loaded, only the run stands in the way of Undo and Close Files.
    state.files[0].processed = true;
    state.running = true;

    // Whoever calls them, these do nothing at all while a run goes on.
    const std::function<void(MyHomePageState&)> presses[] = {
        Access::toggleDryrun,
        Access::toggleMaximizeAccuracy,
        Access::closeFiles,
        Access::undo,
        Access::browseFiles,
        Access::browseDirectory,
        Access::dragEntered,
        [](MyHomePageState& s) { Access::handleFileDrop(s, { QUrl::fromLocalFile(u"/p"_qs) }); },
    };
    QSignalSpy changed(&state, &MyHomePageState::changed);
    presses[press](state);
    QVERIFY(!changed.wait(50));
    QCOMPARE(dialogs.opened, 0);
    QVERIFY(!state.dryRun && !state.maximizeAccuracy && !state.dragging);
    QCOMPARE(state.files.size(), 1);
    QVERIFY(state.files[0].processed);
}

void TestState::optionsFlipOneUpdateAPress()
{
    MyHomePageState state;
    QSignalSpy changed(&state, &MyHomePageState::changed);
    Access::toggleMaximizeAccuracy(state);
    QVERIFY(state.maximizeAccuracy);
    Access::toggleMaximizeAccuracy(state);
    QVERIFY(!state.maximizeAccuracy);
    Access::toggleDryrun(state);
    QVERIFY(state.dryRun);
    // Counted without a return to the event loop, so each press must emit changed once before it
    // returns: three presses, three signals.
    QCOMPARE(changed.size(), 3);
}

QTEST_GUILESS_MAIN(TestState)
#include "tst_state.moc"
