/*
 * Exercises a rename run from end to end: the run reads a QR value from each file not yet done,
 * carries the last value on to the files that follow, and names them in list order. Tests mostly
 * load a list into RunFixture, script the fake reader by file name, run, and then compare new
 * names, marks, percentages and the folder on disk. With the reader in manual mode the test gives
 * each answer itself, by the index of the request, so it can stop a run midway or answer out of
 * order. One test drives RenameRun without any state object, through its signals and a rename
 * callback.
 */
#include "RunFixture.h"

#include <QSignalSpy>
#include <QStandardPaths>

// Qt Test keeps data columns as QVariant, so ReadResult must be a known metatype before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(ReadResult)

class TestRenameRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds these slots by name: initTestCase runs once before the tests, and a slot with
    // the suffix _data fills the table for the test of the same name, which then runs once per
    // row. Renaming one of such a pair without the other leaves the test without its rows.
    void initTestCase();

    void fourFiles_data();
    void fourFiles();
    void marksEveryFileItReads();
    void formatWithoutQrNamesNothing();
    void secondRunSkipsDoneFiles();
    void skippedFilesCarryTheirValue_data();
    void skippedFilesCarryTheirValue();
    void dryRunThenRealRun();
    void runWithoutANameClearsTheDryRunName_data();
    void runWithoutANameClearsTheDryRunName();
    void eightFilesEndingAtFifty();
    void runWithoutFilesSavesTheFormat();
    void passesTheLimit_data();
    void passesTheLimit();
    void stopWhileReadPending_data();
    void stopWhileReadPending();
    void stoppedRunNeverComesBack();
    void readAheadEqualsOneAtATime();
    void aReadDoneFreesItsCore();
    void failedReadLeavesTheFile();
    void unreadableFileStopsTheCarry_data();
    void unreadableFileStopsTheCarry();
    void oneCodeShownTwiceIsOneValue();
    void runTakesValuesAndReportsBySignals();
    void uiThreadNeverTouchesTheDisk_data();
    void uiThreadNeverTouchesTheDisk();
};

void TestRenameRun::initTestCase()
{
    // From here on QStandardPaths gives test locations for writable data and settings instead of
    // the user's own. It has to come before a fixture is built.
    QStandardPaths::setTestModeEnabled(true);
}

// Gives a test one row per read-ahead count. The column must stay an int called readAhead, since
// QFETCH looks it up by that name and type.
static void addReadAheadColumn()
{
    QTest::addColumn<int>("readAhead");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("read ahead") << 4;
}

void TestRenameRun::fourFiles_data()
{
    addReadAheadColumn();
}

void TestRenameRun::fourFiles()
{
    QFETCH(int, readAhead);
    RunFixture f(readAhead);
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.JPG"_qs, u"IMG_3.png"_qs, u"IMG_4.jpg"_qs }));
    // Files 2 and 4 have no entry, so their reads give no value and they take over the last one: X
    // goes on to file 2, Y replaces it at file 3 and goes on to file 4.
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs }, { u"IMG_3.png"_qs, u"Y"_qs } };

    QVERIFY(f.run());

    QCOMPARE(
        f.newNames(), (QStringList { u"X IMG_1.jpg"_qs, u"X IMG_2.JPG"_qs, u"Y IMG_3.png"_qs, u"Y IMG_4.jpg"_qs }));
    // Each handled file shows one percentage, here 1/4, 2/4, 3/4 and 4/4. The read-ahead row must
    // show the same steps, although its reads may overlap.
    QCOMPARE(f.progressShown, (QList<qint64> { 25, 50, 75, 100 }));
    // A mark has four parts split by bars: done or a dash, real or dry, the value, and a message.
    // The value is on record for files that merely inherited it too.
    QCOMPARE(
        f.marks(), (QStringList { u"done|real|X|"_qs, u"done|real|X|"_qs, u"done|real|Y|"_qs, u"done|real|Y|"_qs }));
    QCOMPARE(f.onDisk(), (QStringList { u"X IMG_1.jpg"_qs, u"X IMG_2.JPG"_qs, u"Y IMG_3.png"_qs, u"Y IMG_4.jpg"_qs }));
    // The records keep the paths they were loaded with.
    QCOMPARE(f.state->files[0].path(), f.path(u"IMG_1.jpg"_qs));
    // The content of each test file is the name it was loaded with, so this shows that the right
    // file was moved and not just that a file with the new name exists.
    QCOMPARE(Fixture::contentOf(f.path(u"Y IMG_3.png"_qs)), u"IMG_3.png"_qs);
    QCOMPARE(f.reader.requestedNames(),
        (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.JPG"_qs, u"IMG_3.png"_qs, u"IMG_4.jpg"_qs }));
}

void TestRenameRun::marksEveryFileItReads()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"Box 7_3.jpg"_qs, u"box_4.jpg"_qs, u"IMG_5.jpg"_qs }));
    // Values are trimmed before use: the spaces, tab and line end around Box 7 go away. The
    // no-break space and byte order mark read from IMG_5 trim to nothing, which counts as no
    // value, so Box 7 is carried on to it.
    f.reader.answers = { { u"IMG_2.jpg"_qs, u" \tBox 7\r\n"_qs }, { u"IMG_5.jpg"_qs, u"\u00A0 \uFEFF"_qs } };
    f.state->dryRun = true;

    QVERIFY(f.run());

    // No value yet for the first file; the one whose name holds the value
    // keeps its name; the one that holds it in another case does not.
    QCOMPARE(f.newNames(),
        (QStringList { QString(), u"Box 7 IMG_2.jpg"_qs, QString(), u"Box 7 box_4.jpg"_qs, u"Box 7 IMG_5.jpg"_qs }));
    // Files without a new name are still done: IMG_1 with an empty value, and Box 7_3.jpg with the
    // value its name already holds.
    QCOMPARE(f.marks(),
        (QStringList { u"done|dry||"_qs, u"done|dry|Box 7|"_qs, u"done|dry|Box 7|"_qs, u"done|dry|Box 7|"_qs,
            u"done|dry|Box 7|"_qs }));
    QCOMPARE(f.progressShown, (QList<qint64> { 20, 40, 60, 80, 100 }));
    QCOMPARE(f.onDisk().size(), 5);
    QVERIFY(f.onDisk().contains(u"IMG_1.jpg"_qs));
}

void TestRenameRun::formatWithoutQrNamesNothing()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    // Placeholders are matched by case, so QR in capitals does not count as the value. The files
    // are still read and their values recorded, but without the value in the format no name is
    // made.
    f.state->formatController.setText(u"{QR} {file-name}"_qs);

    QVERIFY(f.run());
    QCOMPARE(f.newNames(), (QStringList { QString(), QString() }));
    QCOMPARE(f.marks(), (QStringList { u"done|real|X|"_qs, u"done|real|X|"_qs }));
    QCOMPARE(f.reader.requests.size(), 2);

    // Correcting the format does not bring the files back: the real run left them done, so this
    // run sends no third request and they stay without a name.
    f.state->formatController.setText(u"{qr}"_qs);
    QVERIFY(f.run());
    QCOMPARE(f.reader.requests.size(), 2);
    QCOMPARE(f.newNames(), (QStringList { QString(), QString() }));
}

void TestRenameRun::secondRunSkipsDoneFiles()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    // A slash cannot stand in a file name, so the value a/b is written as a_b.
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"a/b"_qs } };
    QVERIFY(f.run());
    QCOMPARE(f.onDisk(), (QStringList { u"a_b IMG_1.jpg"_qs, u"a_b IMG_2.jpg"_qs, u"a_b IMG_3.jpg"_qs }));

    // The same list: every file is done, nothing is read, the percentage stays.
    QSignalSpy changed(f.state.get(), &MyHomePageState::changed);
    QVERIFY(f.run());
    QCOMPARE(f.reader.requests.size(), 3);
    QCOMPARE(changed.size(), 2); // running on, running off
    QCOMPARE(f.state->progress, 100);

    // Loaded again at a later start: the names hold the cleaned value, so the
    // same codes rename nothing.
    QVERIFY(f.reload());
    // The reload finds the files under their new names, so the answer must be keyed by a_b
    // IMG_1.jpg. The value has to be cleaned before it is looked for in the name; comparing the
    // raw a/b would put the prefix on a second time.
    f.reader.answers = { { u"a_b IMG_1.jpg"_qs, u"a/b"_qs } };
    QVERIFY(f.run());
    QCOMPARE(f.newNames(), (QStringList { QString(), QString(), QString() }));
    QCOMPARE(f.onDisk(), (QStringList { u"a_b IMG_1.jpg"_qs, u"a_b IMG_2.jpg"_qs, u"a_b IMG_3.jpg"_qs }));
}

void TestRenameRun::skippedFilesCarryTheirValue_data()
{
    QTest::addColumn<QString>("doneQr");
    QTest::addColumn<QString>("lastName");
    QTest::newRow("value carried on") << u"K"_qs << u"K IMG_3.jpg"_qs;
    // A done file without a value still replaces the carry: the Z read from file 1 must not jump
    // over it to file 3.
    QTest::newRow("empty value empties the carry") << QString() << QString();
}

void TestRenameRun::skippedFilesCarryTheirValue()
{
    QFETCH(QString, doneQr);
    QFETCH(QString, lastName);
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"Z"_qs } };
    // Sets up file 2 as if an earlier run had finished it. The run must not read it but has to
    // take its value as the one to carry.
    f.markFiles([&](QList<UIFile>& files) {
        files[1].outcome.processed = true;
        files[1].outcome.qr = doneQr;
    });

    QVERIFY(f.run());
    QCOMPARE(f.reader.requestedNames(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_3.jpg"_qs }));
    QCOMPARE(f.newNames(), (QStringList { u"Z IMG_1.jpg"_qs, QString(), lastName }));
    // The skipped file shows no percentage of its own but counts in the next one: 1 of 3 gives 33,
    // then 3 of 3 gives 100, with no 67 between.
    QCOMPARE(f.progressShown, (QList<qint64> { 33, 100 }));
}

void TestRenameRun::dryRunThenRealRun()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    f.state->trigger(Command::ToggleDryRun);

    QVERIFY(f.run());
    const QStringList dryNames = f.newNames();
    QCOMPARE(dryNames, (QStringList { u"X IMG_1.jpg"_qs, u"X IMG_2.jpg"_qs }));
    QCOMPARE(f.marks(), (QStringList { u"done|dry|X|"_qs, u"done|dry|X|"_qs }));
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));

    f.state->trigger(Command::ToggleDryRun);
    QVERIFY(f.run());
    // Done in a dry run is not done for a real one: both files are read again, two requests on top
    // of the first two.
    QCOMPARE(f.reader.requests.size(), 4);
    QCOMPARE(f.newNames(), dryNames);
    QCOMPARE(f.marks(), (QStringList { u"done|real|X|"_qs, u"done|real|X|"_qs }));
    QCOMPARE(f.onDisk(), dryNames);
}

void TestRenameRun::runWithoutANameClearsTheDryRunName_data()
{
    QTest::addColumn<bool>("secondDry");
    QTest::newRow("then a real run") << false;
    QTest::newRow("then another dry run") << true;
}

// A dry run names the files; a second run whose format gives no name must not
// leave the first run's names on record, shown as if they were done.
void TestRenameRun::runWithoutANameClearsTheDryRunName()
{
    QFETCH(bool, secondDry);
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    f.state->trigger(Command::ToggleDryRun);
    QVERIFY(f.run());
    QCOMPARE(f.newNames(), (QStringList { u"X IMG_1.jpg"_qs, u"X IMG_2.jpg"_qs }));

    if (!secondDry) f.state->trigger(Command::ToggleDryRun);
    // Without the value in the format the second run has no name to give, yet it still reads the
    // files and records X, as the marks below show.
    f.state->formatController.setText(u"{file-name}"_qs);
    QVERIFY(f.run());
    QCOMPARE(f.newNames(), (QStringList { QString(), QString() }));
    const QString mode = secondDry ? u"dry"_qs : u"real"_qs;
    QCOMPARE(f.marks(), (QStringList { u"done|%1|X|"_qs.arg(mode), u"done|%1|X|"_qs.arg(mode) }));

    // Nothing stands between Undo and a clean list.
    QVERIFY(f.undo());
    // Undo takes back the done state but leaves the mode and the value of the last run on record.
    QCOMPARE(f.marks(), (QStringList { u"-|%1|X|"_qs.arg(mode), u"-|%1|X|"_qs.arg(mode) }));
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
}

void TestRenameRun::eightFilesEndingAtFifty()
{
    RunFixture f;
    QStringList names;
    for (int i = 1; i <= 8; ++i)
        names.append(QStringLiteral("IMG_%1.jpg").arg(i));
    QVERIFY(f.load(names));
    f.markFiles([](QList<UIFile>& files) {
        for (qsizetype i = 4; i < 8; ++i)
            files[i].outcome.processed = true;
    });

    QVERIFY(f.run());
    QCOMPARE(f.reader.requests.size(), 4);
    // The percentage is of the whole list, rounded to the nearest whole number with halves going
    // up: 1 of 8 is 12.5 and shows 13, 3 of 8 is 37.5 and shows 38.
    QCOMPARE(f.progressShown, (QList<qint64> { 13, 25, 38, 50 }));
    // The four done files stand at the end, and no file is handled after them to count them in.
    // The run therefore ends at 4 of 8 and does not jump to 100.
    QCOMPARE(f.state->progress, 50);
}

void TestRenameRun::runWithoutFilesSavesTheFormat()
{
    RunFixture f;
    f.state->formatController.setText(u"{file-number} {qr}"_qs);
    QSignalSpy changed(f.state.get(), &MyHomePageState::changed);
    QList<bool> runningSeen;
    // Records the running flag at the moment of each signal. Looking after the run would not show
    // that it was ever on.
    connect(f.state.get(), &MyHomePageState::changed, this, [&] { runningSeen.append(f.state->running); });

    // The store may not have arrived yet: the format is kept all the same.
    QVERIFY(!f.state->preferences);
    // An empty list still makes a full run, on and then off, and saves the format on the way.
    // Progress stays at -1, the value it has before any file is handled.
    QVERIFY(f.run());
    QCOMPARE(runningSeen, (QList<bool> { true, false }));
    QCOMPARE(f.state->progress, -1);
    QCOMPARE(Preferences().format(), std::optional<QString>(u"{file-number} {qr}"_qs));

    // The preferences arrive through the event loop, so the test waits for them and then repeats
    // the save with the store present.
    QTRY_VERIFY(f.state->preferences.has_value());
    f.state->formatController.setText(u"{qr}"_qs);
    QVERIFY(f.run());
    QCOMPARE(Preferences().format(), std::optional<QString>(u"{qr}"_qs));
}

void TestRenameRun::passesTheLimit_data()
{
    QTest::addColumn<bool>("maximizeAccuracy");
    QTest::addColumn<qint64>("limit");
    QTest::newRow("off") << false << qint64(1500);
    QTest::newRow("on") << true << qint64(0);
}

void TestRenameRun::passesTheLimit()
{
    QFETCH(bool, maximizeAccuracy);
    QFETCH(qint64, limit);
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.state->maximizeAccuracy = maximizeAccuracy;
    QVERIFY(f.run());
    QCOMPARE(f.reader.requests.size(), 2);
    // The limit must go out with each request, not just the first: 1500 with maximizeAccuracy off
    // and 0 with it on.
    for (const FakeQrReader::Request& request : std::as_const(f.reader.requests))
        QCOMPARE(request.limit, limit);
}

void TestRenameRun::stopWhileReadPending_data()
{
    addReadAheadColumn();
}

void TestRenameRun::stopWhileReadPending()
{
    QFETCH(int, readAhead);
    RunFixture f(readAhead);
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs, u"IMG_5.jpg"_qs }));
    f.reader.manual = true;
    f.state->dryRun = true;

    f.state->trigger(Command::ToggleRunning);
    // Triggering the run sends the first requests before it returns, as many as the read-ahead
    // allows.
    QCOMPARE(f.reader.pending().size(), readAhead);
    f.reader.answer(0, u"X"_qs);
    QTRY_COMPARE(f.state->progress, 20);
    // The answered read frees a place and the next file takes it, so the number in flight is back
    // at the read-ahead count when the stop comes.
    QTRY_COMPARE(f.reader.pending().size(), readAhead);

    f.state->trigger(Command::ToggleRunning);
    QVERIFY(!f.state->running);
    QSignalSpy changed(f.state.get(), &MyHomePageState::changed);
    // A copy of the indexes, because answering changes what is pending. The answers go in from
    // last to first, so order cannot be what keeps them out.
    const QList<qsizetype> pending = f.reader.pending();
    for (auto i = pending.rbegin(); i != pending.rend(); ++i)
        f.reader.answer(*i, u"Y"_qs);
    // The answers are dropped: nothing changes any more.
    QVERIFY(!changed.wait(50));
    QVERIFY(!f.state->running);
    QCOMPARE(f.state->progress, 20);
    // The files not handled show real although this is a dry run: that is the mark of an untouched
    // file, and the dropped answers left no trace on it.
    QCOMPARE(
        f.marks(), (QStringList { u"done|dry|X|"_qs, u"-|real||"_qs, u"-|real||"_qs, u"-|real||"_qs, u"-|real||"_qs }));
    // One answered read plus those in flight at the stop. A higher count would mean that a late
    // answer had started another read.
    QCOMPARE(f.reader.requests.size(), 1 + readAhead);
}

void TestRenameRun::stoppedRunNeverComesBack()
{
    RunFixture f(1);
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.manual = true;

    f.state->trigger(Command::ToggleRunning); // run 1 waits on IMG_1
    f.state->trigger(Command::ToggleRunning); // stop
    f.state->trigger(Command::ToggleRunning); // run 2 waits on IMG_1 as well
    QVERIFY(f.state->running);
    QCOMPARE(f.reader.requestedNames(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_1.jpg"_qs }));

    QSignalSpy changed(f.state.get(), &MyHomePageState::changed);
    // Request 0 belongs to the stopped run and asks for the same file as request 1. Its answer
    // must not be taken for the second run's, so neither the file name nor the running flag is
    // enough to tell them apart.
    f.reader.answer(0, u"OLD"_qs);
    QVERIFY(!changed.wait(100));
    QVERIFY(f.state->running);
    QCOMPARE(f.reader.requests.size(), 2);
    QCOMPARE(f.marks(), (QStringList { u"-|real||"_qs, u"-|real||"_qs }));

    f.reader.answer(1, u"NEW"_qs);
    QTRY_COMPARE(f.reader.requests.size(), 3);
    // An empty answer for IMG_2 lets NEW carry on to it. Had OLD slipped into the carry, it would
    // show up here.
    f.reader.answer(2, QString());
    QVERIFY(f.settle());
    QCOMPARE(f.marks(), (QStringList { u"done|real|NEW|"_qs, u"done|real|NEW|"_qs }));
    QCOMPARE(f.onDisk(), (QStringList { u"NEW IMG_1.jpg"_qs, u"NEW IMG_2.jpg"_qs }));
    QCOMPARE(f.progressShown, (QList<qint64> { 50, 100 }));
}

// What a run shows, file by file and update by update.
struct RunTrace
{
    QStringList names;
    QStringList marks;
    QList<qint64> progress;
    QStringList requested;
    QStringList disk;
    // The highest number of unanswered reads seen at once, which shows whether reads really
    // overlapped.
    qsizetype mostInFlight = 0;
};

// Plays the same twelve-file list with a given read-ahead and order of answers, and returns
// everything it showed. If a wait runs out it returns an empty trace, so the caller's comparison
// fails instead of the test hanging.
static RunTrace traceRun(int readAhead, bool answerInReverse)
{
    RunFixture f(readAhead);
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names.append(QStringLiteral("IMG_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    f.load(names);
    f.reader.manual = true;
    // Covers the kinds of answer that matter to the carry: a value, a blank one, none at all, and
    // a return to A after B. The entry for IMG_09 is never asked for, as that file is marked done
    // below.
    f.reader.answers = { { u"IMG_02.jpg"_qs, u"A"_qs }, { u"IMG_03.jpg"_qs, u" "_qs }, { u"IMG_06.jpg"_qs, u"B"_qs },
        { u"IMG_09.jpg"_qs, u"C"_qs }, { u"IMG_11.jpg"_qs, u"A"_qs } };
    // Done files in between, one of them ending the carried value.
    f.markFiles([](QList<UIFile>& files) {
        for (qsizetype i : { 4, 7, 8 })
            files[i].outcome.processed = true;
        files[7].outcome.qr = u"K"_qs;
    });

    qsizetype mostInFlight = 0;
    f.state->trigger(Command::ToggleRunning);
    while (f.state->running) {
        const QList<qsizetype> pending = f.reader.pending();
        mostInFlight = std::max(mostInFlight, pending.size());
        // The run goes on through the event loop. With nothing to answer yet, the loop must be
        // given a turn, or this would spin forever.
        if (pending.isEmpty()) {
            QTest::qWait(1);
            continue;
        }
        if (answerInReverse) {
            for (auto i = pending.rbegin(); i != pending.rend(); ++i)
                f.reader.answer(*i);
        } else {
            f.reader.answer(pending.first());
        }
        // Lets the run take in the answers before the next count. The wait has a time limit, so a
        // run that stalls ends the trace.
        if (!QTest::qWaitFor([&] { return f.reader.pending().size() < pending.size() || !f.state->running; }))
            return {};
    }
    if (!f.settle()) return {};
    return { f.newNames(), f.marks(), f.progressShown, f.reader.requestedNames(), f.onDisk(), mostInFlight };
}

void TestRenameRun::readAheadEqualsOneAtATime()
{
    const RunTrace oneAtATime = traceRun(1, false);
    QCOMPARE(oneAtATime.mostInFlight, 1);
    // Nine of twelve files are read. The done ones at places 5, 8 and 9 show no step but count in
    // the next: 4/12 is 33, then 6/12 is 50, and 7/12 is 58, then 10/12 is 83.
    QCOMPARE(oneAtATime.progress, (QList<qint64> { 8, 17, 25, 33, 50, 58, 83, 92, 100 }));
    // A carries from 02 to 04, and B from 06 to 07. File 08 brings in K, but the empty value of 09
    // ends it at once, so 10 has nothing to be named with until 11 gives A again.
    QCOMPARE(oneAtATime.names,
        (QStringList { QString(), u"A IMG_02.jpg"_qs, u"A IMG_03.jpg"_qs, u"A IMG_04.jpg"_qs, QString(),
            u"B IMG_06.jpg"_qs, u"B IMG_07.jpg"_qs, QString(), QString(), QString(), u"A IMG_11.jpg"_qs,
            u"A IMG_12.jpg"_qs }));
    for (int readAhead : { 2, 3, 5 }) {
        const RunTrace ahead = traceRun(readAhead, true);
        // Without this check the comparisons below would also pass if the run quietly read one
        // file at a time.
        QCOMPARE(ahead.mostInFlight, readAhead);
        QCOMPARE(ahead.names, oneAtATime.names);
        QCOMPARE(ahead.marks, oneAtATime.marks);
        QCOMPARE(ahead.progress, oneAtATime.progress);
        QCOMPARE(ahead.requested, oneAtATime.requested);
        QCOMPARE(ahead.disk, oneAtATime.disk);
    }
}

void TestRenameRun::aReadDoneFreesItsCore()
{
    RunFixture f(2);
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs, u"IMG_5.jpg"_qs }));
    f.reader.manual = true;
    f.state->dryRun = true;
    f.state->trigger(Command::ToggleRunning);
    QCOMPARE(f.reader.requestedNames(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));

    // IMG_1 takes long; the core that read IMG_2 goes on with IMG_3 and IMG_4,
    // while nothing is handled out of order.
    f.reader.answer(1, QString());
    // Files 2 and 3 have answers now but must wait for file 1, since their carried value depends
    // on it. Progress is still -1 below for that reason.
    QTRY_COMPARE(f.reader.requests.size(), 3);
    f.reader.answer(2, QString());
    QTRY_COMPARE(f.reader.requests.size(), 4);
    QCOMPARE(f.reader.pending(), (QList<qsizetype> { 0, 3 }));
    QCOMPARE(f.state->progress, -1);

    f.reader.answer(0, u"X"_qs);
    // One answer releases three files: X for file 1, then the two empty answers kept back, which
    // both take X. That makes 3 of 5, or 60.
    QTRY_COMPARE(f.state->progress, 60);
    QCOMPARE(f.newNames().mid(0, 3), (QStringList { u"X IMG_1.jpg"_qs, u"X IMG_2.jpg"_qs, u"X IMG_3.jpg"_qs }));
    f.reader.answer(3, QString());
    QTRY_COMPARE(f.reader.requests.size(), 5);
    f.reader.answer(4, QString());
    QVERIFY(f.settle());
    QCOMPARE(f.progressShown.last(), 100);
}

void TestRenameRun::failedReadLeavesTheFile()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    int reads = 0;
    // Replaces the fixture's state with one whose reader is this lambda, since the test needs a
    // read that throws. The new state has no list yet, hence the reload below.
    f.state = std::make_unique<MyHomePageState>(MyHomePageState::Services { nullptr,
        [&](const QString&, qint64) {
            QPromise<ReadResult> promise;
            promise.start();
            // The test compares the old count and then uses the new one: call 1 compares 0 and
            // answers X with reads at 1, call 2 compares 1 and fails, call 3 answers Y.
            if (reads++ == 1)
                promise.setException(std::make_exception_ptr(std::runtime_error("decoder crashed")));
            else
                promise.addResult(ReadResult::answer(reads == 1 ? u"X"_qs : u"Y"_qs));
            // The promise is finished before its future is returned, so the run also has to cope
            // with reads that are complete as soon as they are asked for.
            promise.finish();
            return promise.future();
        },
        1, f.disk, f.journal() });
    f.reload();
    QVERIFY(f.run());
    // The text of the exception ends up in the file's message. The file is not marked done, keeps
    // its name, and the run goes on to the next one.
    QCOMPARE(f.marks(),
        (QStringList { u"done|real|X|"_qs, u"-|real||Could not be read: decoder crashed"_qs, u"done|real|Y|"_qs }));
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_2.jpg"_qs, u"X IMG_1.jpg"_qs, u"Y IMG_3.jpg"_qs }));
    QCOMPARE(f.state->progress, 100);
}

void TestRenameRun::unreadableFileStopsTheCarry_data()
{
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<ReadResult>("read");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("after");

    const ReadResult denied = ReadResult::failure(ReadStatus::FileUnreadable, u"Permission denied"_qs);
    const ReadResult seen = ReadResult::failure(ReadStatus::CodeUnreadable, u"the code could not be decoded"_qs);
    const ReadResult damaged = ReadResult::failure(ReadStatus::ImageDamaged, u"cut short"_qs);
    const QString afterFile = u"Left unchanged after an unreadable file: IMG_3.jpg"_qs;
    const QString afterCode = u"Left unchanged after an unreadable QR code in IMG_3.jpg"_qs;
    QTest::newRow("real run, file unreadable")
        << false << denied << u"Could not be read: Permission denied"_qs << afterFile;
    QTest::newRow("dry run, file unreadable")
        << true << denied << u"Could not be read: Permission denied"_qs << afterFile;
    QTest::newRow("real run, code seen but not decoded")
        << false << seen << u"QR code seen but not readable: the code could not be decoded"_qs << afterCode;
    QTest::newRow("dry run, code seen but not decoded")
        << true << seen << u"QR code seen but not readable: the code could not be decoded"_qs << afterCode;
    QTest::newRow("real run, damaged picture") << false << damaged << u"Could not be read: cut short"_qs << afterFile;
    // The detail given here does not come back in the expected message, unlike that of the other
    // failures.
    const ReadResult cardLike
        = ReadResult::failure(ReadStatus::LooksLikeCard, u"a light square around a dark patch"_qs);
    const QString afterCard = u"Left unchanged after a card whose code could not be read: IMG_3.jpg"_qs;
    QTest::newRow("real run, looks like a card")
        << false << cardLike << u"Looks like a card, but its code could not be read"_qs << afterCard;
    QTest::newRow("dry run, looks like a card")
        << true << cardLike << u"Looks like a card, but its code could not be read"_qs << afterCard;
    // Two children's cards in one shot: neither may name it or what follows.
    const ReadResult twoCodes = ReadResult::answer(u" Cy\n"_qs, { u"Di"_qs, u"Cy"_qs });
    const QString afterCodes = u"Left unchanged after a photo with several codes: IMG_3.jpg"_qs;
    QTest::newRow("real run, two codes") << false << twoCodes << u"2 codes: Cy, Di"_qs << afterCodes;
    QTest::newRow("dry run, two codes") << true << twoCodes << u"2 codes: Cy, Di"_qs << afterCodes;
}

void TestRenameRun::oneCodeShownTwiceIsOneValue()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    // The failed table takes a whole ReadResult, so it also serves for an answer with further
    // codes. Once trimmed, both are Anna, and the photo is treated as having one code.
    f.reader.failed = { { u"IMG_1.jpg"_qs, ReadResult::answer(u"Anna"_qs, { u" Anna "_qs }) } };
    QVERIFY(f.run());
    QCOMPARE(f.newNames(), (QStringList { u"Anna IMG_1.jpg"_qs, u"Anna IMG_2.jpg"_qs }));
}

void TestRenameRun::unreadableFileStopsTheCarry()
{
    QFETCH(bool, dryRun);
    QFETCH(ReadResult, read);
    QFETCH(QString, shown);
    QFETCH(QString, after);
    RunFixture f;
    QVERIFY(f.load(
        { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs, u"IMG_5.jpg"_qs, u"IMG_6.jpg"_qs }));
    // A card for one person, then the card for the next that cannot be read:
    // the photos after it must not be named after the first.
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"Anna"_qs }, { u"IMG_5.jpg"_qs, u"Ben"_qs } };
    f.reader.failed = { { u"IMG_3.jpg"_qs, read } };
    f.state->dryRun = dryRun;

    QVERIFY(f.run());
    const QString mode = dryRun ? u"dry"_qs : u"real"_qs;
    // IMG_4 is read without trouble but holds no code. Anna ended at IMG_3, so it is left with a
    // message that points back to that file, until Ben at IMG_5 starts a new carry.
    QCOMPARE(f.marks(),
        (QStringList { u"done|%1|Anna|"_qs.arg(mode), u"done|%1|Anna|"_qs.arg(mode), u"-|%1||%2"_qs.arg(mode, shown),
            u"-|%1||%2"_qs.arg(mode, after), u"done|%1|Ben|"_qs.arg(mode), u"done|%1|Ben|"_qs.arg(mode) }));
    QCOMPARE(f.newNames(),
        (QStringList { u"Anna IMG_1.jpg"_qs, u"Anna IMG_2.jpg"_qs, QString(), QString(), u"Ben IMG_5.jpg"_qs,
            u"Ben IMG_6.jpg"_qs }));
    // Files that are left count as handled, so the percentage still passes 50 and 67 and reaches
    // 100.
    QCOMPARE(f.progressShown, (QList<qint64> { 17, 33, 50, 67, 83, 100 }));

    // Once the card can be read, a second run reads it and the photo after
    // it again: they were left, not done.
    f.reader.failed.clear();
    f.reader.answers.insert(u"IMG_3.jpg"_qs, u"Carl"_qs);
    QVERIFY(f.run());
    // The first run sent six requests, so what follows them belongs to the second. A dry run
    // starts over at IMG_1, while a real one skips the two files already done and begins at IMG_3.
    const QStringList secondRun = f.reader.requestedNames().mid(6);
    QCOMPARE(secondRun.first(), dryRun ? u"IMG_1.jpg"_qs : u"IMG_3.jpg"_qs);
    QCOMPARE(f.newNames().mid(2, 2), (QStringList { u"Carl IMG_3.jpg"_qs, u"Carl IMG_4.jpg"_qs }));
}

void TestRenameRun::runTakesValuesAndReportsBySignals()
{
    // No state at all: a list, options, a reader that answers out of order
    // and a sink that renames nothing.
    QList<UIFile> files;
    for (const char* name : { "IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_4.jpg" })
        files.append(UIFile(QDir::toNativeSeparators(u"/shoot/"_qs) + QString::fromLatin1(name)));
    files[2].outcome.processed = true;
    files[2].outcome.qr = u"K"_qs;
    FakeQrReader reader;
    reader.manual = true;
    reader.answers = { { u"IMG_1.jpg"_qs, u"A"_qs } };
    QList<RunRename> jobs;
    // The 5 is the list number that comes back in each record. In the options, 0 is the limit sent
    // with each request and 3 is the number of reads allowed at once.
    RenameRun run(files, 5, { u"{qr}_{file-number}"_qs, 0, false, 3 }, reader.function(),
        [&](RunRename job, const std::function<void(const RenameOutcome&)>& done) {
            // This sink reports back before it returns, so the run must accept an outcome while it
            // is still handing over the job.
            jobs.append(job);
            RenameOutcome outcome;
            outcome.record = job.file.record;
            outcome.from = job.file.from;
            outcome.used = job.newName.path();
            done(outcome);
        });
    QList<HandledFile> handled;
    QList<RunEnd> ends;
    connect(&run, &RenameRun::fileHandled, this, [&](const HandledFile& file) { handled.append(file); });
    connect(&run, &RenameRun::finished, this, [&](RunEnd end) { ends.append(end); });

    run.start();
    // The done file takes up no place in the read-ahead: three places reach as far as IMG_4.
    QCOMPARE(reader.requestedNames(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_4.jpg"_qs }));
    reader.answer(2);
    reader.answer(1);
    QTest::qWait(10);
    QVERIFY(handled.isEmpty()); // IMG_1 has not answered: nothing moves
    reader.answer(0);
    QTRY_COMPARE(ends, QList<RunEnd> { RunEnd::Completed });

    QCOMPARE(handled.size(), 3);
    QCOMPARE(handled[0].record.list, quint64(5));
    QList<qsizetype> rows;
    QStringList values;
    QList<qsizetype> done;
    for (const HandledFile& file : std::as_const(handled)) {
        rows.append(file.record.row);
        values.append(file.outcome.qr);
        done.append(file.done);
        QCOMPARE(file.count, 4);
        QVERIFY(file.outcome.processed);
    }
    // Row 2 was done beforehand and gets no signal, but it still has its effect: its K is what
    // IMG_4 inherits, and the done count goes from 2 to 4.
    QCOMPARE(rows, (QList<qsizetype> { 0, 1, 3 }));
    QCOMPARE(values, (QStringList { u"A"_qs, u"A"_qs, u"K"_qs }));
    QCOMPARE(done, (QList<qsizetype> { 1, 2, 4 }));
    QCOMPARE(handled[2].outcome.newPath, QDir::toNativeSeparators(u"/shoot/K_4.jpg"_qs));
    QCOMPARE(jobs.size(), 3);
    QCOMPARE(jobs[1].file.from, QDir::toNativeSeparators(u"/shoot/IMG_2.jpg"_qs));
    QCOMPARE(jobs[1].file.record.row, 1);
    for (const FakeQrReader::Request& request : std::as_const(reader.requests))
        QCOMPARE(request.limit, 0);
}

void TestRenameRun::uiThreadNeverTouchesTheDisk_data()
{
    addReadAheadColumn();
}

void TestRenameRun::uiThreadNeverTouchesTheDisk()
{
    QFETCH(int, readAhead);
    RunFixture f(readAhead);
    QStringList names;
    for (int i = 1; i <= 30; ++i)
        names.append(QStringLiteral("IMG_%1.jpg").arg(i));
    QVERIFY(f.load(names));
    // With the value alone as the format, all thirty files want the name X.jpg, and this file
    // already holds it. Each one then needs a search for a free name, which gives the run plenty
    // of disk work.
    QVERIFY(Fixture::touch(f.path(u"X.jpg"_qs)));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    f.state->formatController.setText(u"{qr}"_qs);

    f.state->trigger(Command::ToggleDryRun);
    QVERIFY(f.run());
    QVERIFY(f.state->canUndo());
    QVERIFY(f.undo());
    f.state->trigger(Command::ToggleDryRun);
    QVERIFY(f.run());
    QVERIFY(f.undo());

    // Every name was looked for and every file renamed, all off this thread.
    QCOMPARE(f.onDisk().size(), 31);
    // The fixture's disk notes which threads called it. The set must not be empty, or the check
    // after it would pass without any disk work having been seen.
    const QSet<QThread*> threads = f.disk->threads();
    QVERIFY(!threads.isEmpty());
    QVERIFY(!threads.contains(QThread::currentThread()));
}

// Runs the tests under a QCoreApplication without a GUI, which still gives the event loop that the
// waits and signals here depend on.
QTEST_GUILESS_MAIN(TestRenameRun)
#include "tst_renamerun.moc"
