#include "FakeDialogs.h"

#include "state/MyHomePageState.h"
#include "state/RowRules.h"
#include "words/AccuracySuggestion.h"
#include "words/FormatHint.h"
#include "words/ReasonText.h"
#include "words/ViewerText.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One record as a run leaves it, written as text: "r" renamed on disk, "d"
// would be renamed (dry run), "u" unchanged, "f" failed, "a" left after an
// unreadable file, "-" not handled; a following "*" marks a card; ":X" the
// value it was named after.
UIFile recordFrom(const QString& spec, int row)
{
    UIFile file(QStringLiteral("/shoot/IMG_%1.JPG").arg(row));
    const QStringList parts = spec.split(u':');
    const QString marks = parts[0];
    file.outcome.qr = parts.value(1);
    file.outcome.codeFound = marks.contains(u'*');
    const QString newPath = QStringLiteral("/shoot/%1 IMG_%2.JPG").arg(file.outcome.qr).arg(row);
    switch (marks[0].unicode()) {
    case u'r':
        file.outcome.processed = true;
        file.setNewPath(newPath);
        break;
    case u'd':
        file.outcome.processed = true;
        file.outcome.wasDryRun = true;
        file.setNewPath(newPath);
        break;
    case u'u':
        file.outcome.processed = true;
        file.outcome.reason = { Reason::Kind::BeforeFirstCode, {} };
        break;
    case u'f':
        file.outcome.processed = true;
        file.outcome.reason = { Reason::Kind::RenameFailed, u"The file is in use."_qs };
        break;
    case u'a':
        file.outcome.reason = { Reason::Kind::AfterUnreadable, u"IMG_0.JPG"_qs };
        break;
    default:
        break;
    }
    return file;
}

QList<UIFile> listFrom(const QString& specs)
{
    QList<UIFile> files;
    if (specs.isEmpty()) return files;
    for (const QString& spec : specs.split(u' '))
        files.append(recordFrom(spec, int(files.size())));
    return files;
}

} // namespace

// What the window tells about a run, worked out by the state alone: the
// reasons' words, the summary line, the groups of rows, which row the table
// follows, and the viewer's rules.
class TestRunInsight : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void reasonWords_data();
    void reasonWords();
    void summaryLine_data();
    void summaryLine();
    void undoSummary_data();
    void undoSummary();
    void accuracySuggestion_data();
    void accuracySuggestion();
    void valueGroups_data();
    void valueGroups();
    void regroupAfterAChange_data();
    void regroupAfterAChange();
    void nextFailedRow_data();
    void nextFailedRow();
    void nextRowInHand_data();
    void nextRowInHand();
    void followRule_data();
    void followRule();
    void escape_data();
    void escape();
    void viewerSteps();
    void viewerText_data();
    void viewerText();
    void formatHint_data();
    void formatHint();
    void formatRefusal_data();
    void formatRefusal();
    void formatExample_data();
    void formatExample();
    void formatExampleFromTheRoster();
    void dialogsOpenWhereTheLastLoadWas();
};

void TestRunInsight::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestRunInsight::reasonWords_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("failure");

    using K = Reason::Kind;
    QTest::newRow("none") << int(K::None) << QString() << false << QString() << false;
    QTest::newRow("before the first code")
        << int(K::BeforeFirstCode) << QString() << false << u"Before the first code"_qs << false;
    QTest::newRow("no {qr}") << int(K::FormatWithoutQr) << QString() << true
                             << u"The format has no {qr} or {roster:COLUMN}"_qs << false;
    QTest::newRow("format leads out") << int(K::FormatLeavesFolder) << QString() << false
                                      << u"The format leads out of the photo's folder"_qs << false;
    QTest::newRow("name holds the value")
        << int(K::NameHoldsValue) << u"Smith"_qs << false << u"The name already holds \u201CSmith\u201D"_qs << false;
    QTest::newRow("no roster") << int(K::NoRoster) << QString() << false
                               << u"The format names roster fields; load a roster first"_qs << false;
    QTest::newRow("no such roster column")
        << int(K::NoRosterColumn) << u"Klass"_qs << false << u"The roster has no column \u201CKlass\u201D"_qs << false;
    QTest::newRow("not on the roster") << int(K::NotOnRoster) << u"10234"_qs << false << u"Not on the roster"_qs
                                       << false;
    QTest::newRow("roster field empty") << int(K::RosterFieldEmpty) << u"Class"_qs << false
                                        << u"The roster leaves \u201CClass\u201D empty for this code"_qs << false;
    QTest::newRow("unreadable") << int(K::Unreadable) << u"Permission denied"_qs << false
                                << u"Could not be read: Permission denied"_qs << true;
    QTest::newRow("after unreadable") << int(K::AfterUnreadable) << u"IMG_3.JPG"_qs << false
                                      << u"Left unchanged after an unreadable file: IMG_3.JPG"_qs << false;
    QTest::newRow("rename failed") << int(K::RenameFailed) << u"The file is in use."_qs << false
                                   << u"Rename failed: The file is in use."_qs << true;
    QTest::newRow("rename would fail") << int(K::RenameFailed) << u"The file is in use."_qs << true
                                       << u"Rename would fail: The file is in use."_qs << true;
    QTest::newRow("not renamed back") << int(K::NotRenamedBack) << u"Another file already has this name."_qs << false
                                      << u"Not renamed back: Another file already has this name."_qs << true;
}

void TestRunInsight::reasonWords()
{
    QFETCH(int, kind);
    QFETCH(QString, detail);
    QFETCH(bool, dryRun);
    QFETCH(QString, words);
    QFETCH(bool, failure);
    const Reason reason { Reason::Kind(kind), detail };
    QCOMPARE(ReasonText::of(reason, dryRun), words);
    QCOMPARE(reason.isFailure(), failure);
}

void TestRunInsight::summaryLine_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("phase");
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("rowInHand");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("failedPart");

    using P = RunFacts::Phase;
    const QString finished = u"u r*:A r:A r:A f:A r*:B r:B"_qs;
    QTest::newRow("no run") << finished << int(P::None) << false << 0 << -1 << QString() << -1;
    QTest::newRow("during a run") << u"u r*:A r:A - - -"_qs << int(P::Running) << false << 3 << 3
                                  << u"3 of 6 · 1 card"_qs << -1;
    QTest::newRow("during a run, cards after the row in hand are an earlier run's")
        << u"r*:A r:A d*:B d:B"_qs << int(P::Running) << false << 2 << 2 << u"2 of 4 · 1 card"_qs << -1;
    QTest::newRow("during a dry run, with a failure")
        << u"d*:A f:A d:A -"_qs << int(P::Running) << true << 3 << 3 << u"Preview · 3 of 4 · 1 card · 1 failed"_qs << 3;
    QTest::newRow("completed") << finished << int(P::Completed) << false << 7 << -1
                               << u"5 renamed · 1 unchanged · 2 cards · 1 failed"_qs << 3;
    QTest::newRow("completed without failures") << u"u r*:A r:A"_qs << int(P::Completed) << false << 3 << -1
                                                << u"2 renamed · 1 unchanged · 1 card · 0 failed"_qs << -1;
    QTest::newRow("completed dry run") << u"u d*:A d:A a d*:B"_qs << int(P::Completed) << true << 5 << -1
                                       << u"Preview · 3 would be renamed · 2 unchanged · 2 cards · 0 failed"_qs << -1;
    QTest::newRow("dry run over files renamed before")
        << u"r*:A r:A d*:B"_qs << int(P::Completed) << true << 3 << -1
        << u"Preview · 2 renamed · 1 would be renamed · 0 unchanged · 2 cards · 0 failed"_qs << -1;
    QTest::newRow("stopped") << u"u r*:A r:A - -"_qs << int(P::Stopped) << false << 3 << -1 << u"Stopped at 3 of 5"_qs
                             << -1;
    QTest::newRow("stopped dry run with a failure")
        << u"f - -"_qs << int(P::Stopped) << true << 1 << -1 << u"Preview · Stopped at 1 of 3 · 1 failed"_qs << 2;
    // Run keeps the format all the same; there is nothing to count.
    QTest::newRow("no files") << QString() << int(P::Completed) << false << 0 << -1 << u"No files loaded"_qs << -1;
    QTest::newRow("no files, dry run") << QString() << int(P::Completed) << true << 0 << -1 << u"No files loaded"_qs
                                       << -1;
}

void TestRunInsight::undoSummary_data()
{
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("planned");
    QTest::addColumn<int>("back");
    QTest::addColumn<int>("leftAlone");
    QTest::addColumn<int>("failed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("failedPart");

    using P = RunFacts::Phase;
    QTest::newRow("on its way") << int(P::Undoing) << 46 << 12 << 0 << 0 << u"Renaming back 12 of 46"_qs << -1;
    QTest::newRow("all back") << int(P::Undone) << 46 << 46 << 0 << 0 << u"46 renamed back"_qs << -1;
    QTest::newRow("one moved since the run")
        << int(P::Undone) << 47 << 46 << 1 << 0 << u"46 renamed back · 1 left alone"_qs << 1;
    QTest::newRow("one failed") << int(P::Undone) << 3 << 2 << 0 << 1 << u"2 renamed back · 1 failed"_qs << 1;
    QTest::newRow("both") << int(P::Undone) << 4 << 2 << 1 << 1 << u"2 renamed back · 1 left alone · 1 failed"_qs << 1;
    // Undo of a dry run takes nothing back: nothing to say.
    QTest::newRow("a preview cleared") << int(P::Undone) << 0 << 0 << 0 << 0 << QString() << -1;
}

void TestRunInsight::undoSummary()
{
    QFETCH(int, phase);
    QFETCH(int, planned);
    QFETCH(int, back);
    QFETCH(int, leftAlone);
    QFETCH(int, failed);
    QFETCH(QString, text);
    QFETCH(int, failedPart);

    RunFacts run;
    run.phase = RunFacts::Phase(phase);
    run.count = planned;
    run.done = back + leftAlone + failed;
    run.renamedBack = back;
    run.leftAlone = leftAlone;
    run.notRenamedBack = failed;
    const SummaryLine line = summaryOf(listFrom(u"- - -"_qs), run, -1);
    QCOMPARE(line.plainText(), text);
    QCOMPARE(line.failedPart, failedPart);
}

void TestRunInsight::summaryLine()
{
    QFETCH(QString, rows);
    QFETCH(int, phase);
    QFETCH(bool, dryRun);
    QFETCH(int, done);
    QFETCH(int, rowInHand);
    QFETCH(QString, text);
    QFETCH(int, failedPart);

    const QList<UIFile> files = listFrom(rows);
    const RunFacts run { RunFacts::Phase(phase), dryRun, done, files.size() };
    const SummaryLine line = summaryOf(files, run, rowInHand);
    QCOMPARE(line.plainText(), text);
    QCOMPARE(line.failedPart, failedPart);
    if (failedPart >= 0) QVERIFY(line.parts[failedPart].endsWith(u" failed"));
}

void TestRunInsight::accuracySuggestion_data()
{
    QTest::addColumn<QList<int>>("reasons");
    QTest::addColumn<int>("phase");
    QTest::addColumn<bool>("maximizeAccuracy");
    QTest::addColumn<int>("photos");

    using K = Reason::Kind;
    using P = RunFacts::Phase;
    const QList<int> twoSeen { int(K::None), int(K::CodeUnreadable), int(K::AfterUnreadableCode),
        int(K::CodeUnreadable), int(K::Unreadable) };
    QTest::newRow("codes seen, not read") << twoSeen << int(P::Completed) << false << 2;
    QTest::newRow("after a stop too") << twoSeen << int(P::Stopped) << false << 2;
    // Full size read them already: nothing better to offer.
    QTest::newRow("read at full size") << twoSeen << int(P::Completed) << true << 0;
    QTest::newRow("while the run goes on") << twoSeen << int(P::Running) << false << 0;
    // A file that could not be opened is no small card.
    QTest::newRow("unreadable files only")
        << QList<int> { int(K::Unreadable), int(K::AfterUnreadable) } << int(P::Completed) << false << 0;
}

void TestRunInsight::accuracySuggestion()
{
    QFETCH(QList<int>, reasons);
    QFETCH(int, phase);
    QFETCH(bool, maximizeAccuracy);
    QFETCH(int, photos);
    QList<UIFile> files;
    for (const int reason : reasons) {
        files.append(UIFile(QStringLiteral("/shoot/IMG_%1.JPG").arg(files.size())));
        files.last().outcome.reason = { Reason::Kind(reason), u"too small"_qs };
    }
    RunFacts run;
    run.phase = RunFacts::Phase(phase);
    run.maximizeAccuracy = maximizeAccuracy;
    QCOMPARE(AccuracySuggestion::photosToRetry(files, run), photos);
    QCOMPARE(AccuracySuggestion::line(2),
        u"2 photos show a QR code that could not be read; Maximize Accuracy reads every photo at full size and may "
        u"read them."_qs);
}

void TestRunInsight::valueGroups_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QList<int>>("groups");
    QTest::newRow("nothing handled") << u"- - -"_qs << QList<int> { -1, -1, -1 };
    QTest::newRow("two cards") << u"u r*:A r:A r*:B r:B"_qs << QList<int> { -1, 0, 0, 1, 1 };
    QTest::newRow("a card shot twice makes one group") << u"r*:A r*:A r:A"_qs << QList<int> { 0, 0, 0 };
    QTest::newRow("a row without a value ends a group") << u"r*:A a r*:A"_qs << QList<int> { 0, -1, 1 };
    QTest::newRow("failed rows stay in their group") << u"r*:A f:A r:A"_qs << QList<int> { 0, 0, 0 };
}

void TestRunInsight::valueGroups()
{
    QFETCH(QString, rows);
    QFETCH(QList<int>, groups);
    QCOMPARE(RowRules::valueGroups(listFrom(rows)), groups);
}

// The groups brought up to date after some records changed are the groups
// worked out afresh, and the span names every row whose group moved.
void TestRunInsight::regroupAfterAChange_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("movedFirst");
    QTest::addColumn<int>("movedLast");
    QTest::newRow("a run's next row joins its group")
        << u"r*:A r:A - - -"_qs << u"r*:A r:A r:A - -"_qs << 2 << 2 << 2 << 2;
    QTest::newRow("a new card starts a group") << u"r*:A r:A - -"_qs << u"r*:A r:A r*:B -"_qs << 2 << 2 << 2 << 2;
    QTest::newRow("a group split high up renumbers every group below")
        << u"r*:A r*:A r*:B a r*:C"_qs << u"r*:A r*:Z r*:B a r*:C"_qs << 1 << 1 << 1 << 4;
    QTest::newRow("a row that loses its value splits its group")
        << u"r*:A r:A r:A r:A"_qs << u"r*:A r:A a r:A"_qs << 2 << 2 << 2 << 3;
    QTest::newRow("the same value again moves nothing")
        << u"r*:A r:A r:A"_qs << u"r*:A f:A r:A"_qs << 1 << 1 << 0 << -1;
    QTest::newRow("Undo resets every row") << u"r*:A r:A r*:B"_qs << u"- - -"_qs << 0 << 2 << 0 << 2;
}

void TestRunInsight::regroupAfterAChange()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, movedFirst);
    QFETCH(int, movedLast);
    const QList<UIFile> files = listFrom(after);
    QList<int> groups = RowRules::valueGroups(listFrom(before));
    const RowRules::RowSpan moved = RowRules::regroup(files, groups, first, last);
    QCOMPARE(groups, RowRules::valueGroups(files));
    if (movedFirst > movedLast) {
        QVERIFY(moved.first > moved.last);
    } else {
        QCOMPARE(moved.first, movedFirst);
        QCOMPARE(moved.last, movedLast);
    }
}

void TestRunInsight::nextFailedRow_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("next");
    QTest::newRow("none failed") << u"r:A r:A"_qs << -1 << -1;
    QTest::newRow("from the top") << u"r:A f:A r:A f:A"_qs << -1 << 1;
    QTest::newRow("the next one") << u"r:A f:A r:A f:A"_qs << 1 << 3;
    QTest::newRow("round to the top") << u"r:A f:A r:A f:A"_qs << 3 << 1;
    QTest::newRow("the only one again") << u"r:A f:A"_qs << 1 << 1;
    QTest::newRow("left after an unreadable file is no failure") << u"a r:A"_qs << -1 << -1;
}

void TestRunInsight::nextFailedRow()
{
    QFETCH(QString, rows);
    QFETCH(int, after);
    QFETCH(int, next);
    QCOMPARE(RowRules::nextFailedRow(listFrom(rows), after), next);
}

void TestRunInsight::nextRowInHand_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("next");
    QTest::newRow("first") << u"- - -"_qs << -1 << 0;
    QTest::newRow("done rows are skipped") << u"r:A r:A -"_qs << -1 << 2;
    QTest::newRow("a dry run's rows are read again") << u"d:A -"_qs << -1 << 0;
    QTest::newRow("after the last") << u"- - r:A"_qs << 1 << -1;
}

void TestRunInsight::nextRowInHand()
{
    QFETCH(QString, rows);
    QFETCH(int, after);
    QFETCH(int, next);
    QCOMPARE(RowRules::nextRowInHand(listFrom(rows), after), next);
}

void TestRunInsight::followRule_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QList<bool>>("scrolls");
    QTest::addColumn<int>("followed");
    QTest::newRow("a run follows its row") << true << QList<bool> {} << 4;
    QTest::newRow("scrolled away") << true << QList<bool> { false } << -1;
    QTest::newRow("scrolled back to it") << true << QList<bool> { false, true } << 4;
    QTest::newRow("scrolling with the row still in view") << true << QList<bool> { true } << 4;
    QTest::newRow("no run, nothing to follow") << false << QList<bool> { false } << -1;
}

void TestRunInsight::followRule()
{
    QFETCH(bool, running);
    QFETCH(QList<bool>, scrolls);
    QFETCH(int, followed);
    MyHomePageState state;
    state.engine().replaceFiles(listFrom(u"- - - - - -"_qs));
    state.running = running;
    state.rowInHand = running ? 4 : -1;
    for (bool rowInHandVisible : scrolls)
        state.trigger(Command::UserScrolled, rowInHandVisible);
    QCOMPARE(state.rowToFollow(), followed);
    // Scrolling outside a run changes nothing for the next one.
    if (!running) QVERIFY(state.followRun);
}

void TestRunInsight::escape_data()
{
    QTest::addColumn<bool>("viewing");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("viewingAfter");
    QTest::addColumn<bool>("runningAfter");
    QTest::newRow("closes the viewer first") << true << true << false << true;
    QTest::newRow("then stops the run") << false << true << false << false;
    QTest::newRow("closes the viewer") << true << false << false << false;
    QTest::newRow("nothing to do") << false << false << false << false;
}

void TestRunInsight::escape()
{
    QFETCH(bool, viewing);
    QFETCH(bool, running);
    QFETCH(bool, viewingAfter);
    QFETCH(bool, runningAfter);
    MyHomePageState state;
    state.engine().replaceFiles(listFrom(u"- -"_qs));
    state.viewing = viewing;
    state.running = running;
    state.currentRow = 0;
    state.trigger(Command::Escape);
    QCOMPARE(state.viewing, viewingAfter);
    QCOMPARE(state.running, runningAfter);
    if (running && !runningAfter) QCOMPARE(state.lastRun.phase, RunFacts::Phase::Stopped);
}

void TestRunInsight::viewerSteps()
{
    MyHomePageState state;
    QSignalSpy changed(&state, &MyHomePageState::changed);
    state.trigger(Command::OpenViewer);
    QVERIFY(!state.viewing); // nothing to look at
    QCOMPARE(changed.size(), 0);
    state.engine().replaceFiles(listFrom(u"- - -"_qs));
    changed.clear();

    state.trigger(Command::OpenViewer);
    QVERIFY(state.viewing);
    QCOMPARE(state.currentRow, 0);
    state.trigger(Command::PreviousPhoto);
    QCOMPARE(state.currentRow, 0);
    state.trigger(Command::NextPhoto);
    state.trigger(Command::NextPhoto);
    state.trigger(Command::NextPhoto);
    QCOMPARE(state.currentRow, 2);
    // Opening, then two steps that moved: one update each, none for a step that could not.
    QCOMPARE(changed.size(), 3);
    state.trigger(Command::CloseViewer);
    QVERIFY(!state.viewing);
    QCOMPARE(state.currentRow, 2);
}

void TestRunInsight::viewerText_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("value");

    QTest::newRow("a card renamed on disk")
        << u"r*:Smith"_qs << u"Smith IMG_0.JPG"_qs << u"IMG_0.JPG renamed to Smith IMG_0.JPG"_qs
        << u"QR code: \u201CSmith\u201D"_qs;
    QTest::newRow("a photo named in a dry run")
        << u"d:Smith"_qs << u"IMG_0.JPG"_qs << u"IMG_0.JPG would become Smith IMG_0.JPG"_qs
        << u"No code in this photo; carries \u201CSmith\u201D"_qs;
    QTest::newRow("before the first code")
        << u"u"_qs << u"IMG_0.JPG"_qs << u"IMG_0.JPG, unchanged: Before the first code"_qs
        << u"No code in this photo"_qs;
    QTest::newRow("not read yet") << u"-"_qs << u"IMG_0.JPG"_qs << u"IMG_0.JPG, unchanged"_qs << u"Not read yet"_qs;
}

void TestRunInsight::viewerText()
{
    QFETCH(QString, row);
    QFETCH(QString, title);
    QFETCH(QString, names);
    QFETCH(QString, value);
    const ViewerText text = ViewerText::of(recordFrom(row, 0), 0, 31);
    QCOMPARE(text.title, title);
    QCOMPARE(text.names, names);
    QCOMPARE(text.value, value);
    QCOMPARE(text.position, u"1 of 31"_qs);
}

void TestRunInsight::formatHint_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("platform");
    QTest::addColumn<QString>("hint");

    using P = PlatformName::Platform;
    const QString noQr = u"No {qr} in the format: a run will rename no file. Press QR Data to add it."_qs;
    QTest::newRow("the default") << u"{qr} {file-name}"_qs << int(P::Linux) << QString();
    QTest::newRow("{qr} alone") << u"{qr}"_qs << int(P::Windows) << QString();
    QTest::newRow("empty") << QString() << int(P::Linux) << noQr;
    QTest::newRow("no {qr}") << u"{file-name} {file-number}"_qs << int(P::Linux) << noQr;
    QTest::newRow("{QR} is not the formatter")
        << u"{QR} {file-name}"_qs << int(P::Linux)
        << noQr + u" {QR} is no token: a run writes it as typed. Did you mean {qr}?"_qs;
    QTest::newRow("a typo") << u"{qr} {file-nme}"_qs << int(P::Linux)
                            << u"{file-nme} is no token: a run writes it as typed. Did you mean {file-name}?"_qs;
    QTest::newRow("two typos, one of them twice")
        << u"{qr} {fle-number}-{fle-number} {fiel-name}"_qs << int(P::Linux)
        << u"{fle-number} is no token: a run writes it as typed. Did you mean {file-number}? {fiel-name} is no "
           u"token: a run writes it as typed. Did you mean {file-name}?"_qs;
    QTest::newRow("braces around a token are text") << u"{{qr}} {file-name}"_qs << int(P::Linux) << QString();
    QTest::newRow("a colon typed, on Windows") << u"{qr}: {file-name}"_qs << int(P::Windows)
                                               << u": cannot stand in a file name here: files would stay unchanged."_qs;
    QTest::newRow("a colon typed, on Linux") << u"{qr}: {file-name}"_qs << int(P::Linux) << QString();
    QTest::newRow("both, on Windows") << u"Box?"_qs << int(P::Windows)
                                      << noQr + u" ? cannot stand in a file name here: files would stay unchanged."_qs;
    QTest::newRow("roster fields and a counter are tokens")
        << u"{roster:Class}/{roster:Last}_{roster:First}_{seq:3}"_qs << int(P::Linux) << QString();
    QTest::newRow("a roster field misspelt keeps its column")
        << u"{qr} {rooster:Class}"_qs << int(P::Linux)
        << u"{rooster:Class} is no token: a run writes it as typed. Did you mean {roster:Class}?"_qs;
    QTest::newRow("a roster field without its column, a counter too wide")
        << u"{qr} {roster} {seq:12}"_qs << int(P::Linux)
        << u"{roster} is no token: a run writes it as typed. Did you mean {roster:COLUMN}? {seq:12} is no token: a "
           u"run writes it as typed. Did you mean {seq}?"_qs;
    QTest::newRow("a separator is a folder, not a refusal") << u"{qr}\\{file-name}"_qs << int(P::Windows) << QString();
    const QString root
        = u"A format may make folders inside the photos' folder, not start at a root: files would stay unchanged."_qs;
    const QString parent = u"A format may make folders inside the photos' folder, not step out with \"..\": files "
                           u"would stay unchanged."_qs;
    QTest::newRow("a root") << u"/srv/{qr}"_qs << int(P::Linux) << root;
    QTest::newRow("a drive, on Windows") << u"D:{qr}"_qs << int(P::Windows)
                                         << root
            + u" : cannot stand in a file name here: files would stay unchanged."_qs;
    QTest::newRow("a step out") << u"{qr}/../{file-name}"_qs << int(P::MacOS) << parent;
    QTest::newRow("a step out with a backslash, on Windows") << u"..\\{qr}"_qs << int(P::Windows) << parent;
    QTest::newRow("a backslash is a name on Linux") << u"..\\{qr}"_qs << int(P::Linux) << QString();
    QTest::newRow("a step out, without {qr}") << u"../{file-name}"_qs << int(P::Linux) << noQr + u' ' + parent;
}

void TestRunInsight::formatHint()
{
    QFETCH(QString, format);
    QFETCH(int, platform);
    QFETCH(QString, hint);
    QCOMPARE(FormatHint::of(format, PlatformName::Platform(platform)), hint);
}

void TestRunInsight::formatRefusal_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("the default") << u"{qr} {file-name}"_qs << QString();
    QTest::newRow("a typo renames all the same") << u"{qr} {file-nme}"_qs << QString();
    QTest::newRow("empty") << QString() << u"the format “” is refused: it has no {qr}, so it would rename no file"_qs;
    QTest::newRow("a step out") << u"../{qr}"_qs
                                << u"the format “../{qr}” is refused: it steps out with \"..\"; a format may make "
                                   u"folders inside the photos' folder only"_qs;
    QTest::newRow("a root") << u"/abs/{qr}"_qs
                            << u"the format “/abs/{qr}” is refused: it starts at a root; a format may make "
                               u"folders inside the photos' folder only"_qs;
}

void TestRunInsight::formatRefusal()
{
    QFETCH(QString, format);
    QFETCH(QString, refusal);
    QCOMPARE(FormatHint::refusal(format, PlatformName::Platform::Linux), refusal);
}

void TestRunInsight::formatExample_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("example");

    const QString sample = FormatHint::sampleFileName();
    QTest::newRow("the default, a sample file")
        << u"{qr} {file-name}"_qs << sample << FormatHint::sampleValue()
        << u"For a card reading “Anna Berg”: IMG_0042.JPG → Anna Berg IMG_0042.JPG"_qs;
    QTest::newRow("a loaded file, its number, a folder")
        << u"{qr}/{file-number}"_qs << u"/shoot/DSC_0007.NEF"_qs << u"Ben"_qs
        << u"For a card reading “Ben”: DSC_0007.NEF → Ben/0007.NEF"_qs;
    QTest::newRow("the extension is not doubled")
        << u"{qr}.jpg"_qs << u"/shoot/IMG_1.JPG"_qs << u"Ann"_qs << u"For a card reading “Ann”: IMG_1.JPG → Ann.jpg"_qs;
    // As a run names it: the value cleaned, a typo as typed.
    QTest::newRow("a value with a separator, a typo")
        << u"{qr} {file-nme}"_qs << sample << u"A/B"_qs
        << u"For a card reading “A/B”: IMG_0042.JPG → A_B {file-nme}.JPG"_qs;
    QTest::newRow("no {qr}: no name to show") << u"{file-name} x"_qs << sample << u"Ann"_qs << QString();
    QTest::newRow("a step out: no name to show") << u"../{qr}"_qs << sample << u"Ann"_qs << QString();
}

void TestRunInsight::formatExample()
{
    QFETCH(QString, format);
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(QString, example);
    QCOMPARE(FormatHint::example(format, UIFile(path), value), example);
}

// With the roster's fields in the format, the example shows the first row of
// the roster that fills them all, cleaned as a run cleans them.
void TestRunInsight::formatExampleFromTheRoster()
{
    const QStringList columns { u"ID"_qs, u"First"_qs, u"Last"_qs, u"Class"_qs };
    const QHash<QString, QStringList> rows { { u"10240"_qs, { u"10240"_qs, u" "_qs, u"Cole"_qs, u"5C"_qs } },
        { u"10234"_qs, { u"10234"_qs, u"Anna"_qs, u"Smith"_qs, u"5/B"_qs } } };
    const RosterFields roster(columns, rows, {});
    const QStringList keys { u"10240"_qs, u"10234"_qs };
    const QString format = u"{roster:Class}/{roster:Last}_{roster:First}_{seq:3}"_qs;

    const std::optional<FormatHint::RosterCard> card = FormatHint::rosterCard(format, roster, keys);
    QVERIFY(card);
    QCOMPARE(card->value, u"10234"_qs);
    QCOMPARE(FormatHint::example(format, UIFile(FormatHint::sampleFileName()), card->value, card->fields),
        u"For a card reading \u201C10234\u201D: IMG_0042.JPG \u2192 5_B/Smith_Anna_001.JPG"_qs);
    // Ben's first name is empty: a format without it shows his row.
    QCOMPARE(FormatHint::rosterCard(u"{roster:Last} {qr}"_qs, roster, keys)->value, u"10240"_qs);
    // A run would name no file: no example.
    QVERIFY(!FormatHint::rosterCard(u"{roster:Grade} {qr}"_qs, roster, keys));
    QVERIFY(!FormatHint::rosterCard(u"{roster:First}"_qs, roster, { u"10240"_qs }));
    QCOMPARE(FormatHint::example(format, UIFile(FormatHint::sampleFileName())), QString());
    // A format without roster fields keeps the sample card.
    QVERIFY(!FormatHint::rosterCard(u"{qr} {file-name}"_qs, roster, keys));
}

void TestRunInsight::dialogsOpenWhereTheLastLoadWas()
{
    QTemporaryDir folder;
    QFile(folder.filePath(u"IMG_1.JPG"_qs)).open(QIODevice::WriteOnly);
    FakeDialogs dialogs;
    dialogs.directory = folder.path();
    MyHomePageState state(MyHomePageState::Services { &dialogs, {} });

    state.trigger(Command::OpenFolder);
    QTRY_COMPARE(state.files.size(), 1);
    state.trigger(Command::CloseFiles);
    QTRY_VERIFY(state.files.isEmpty());
    state.trigger(Command::OpenFiles);
    state.trigger(Command::OpenFolder);

    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Before any load the Pictures folder; then the folder loaded, also once
    // the files are closed again.
    QCOMPARE(dialogs.foldersSeen, (QStringList { pictures, folder.path(), folder.path() }));
}

QTEST_GUILESS_MAIN(TestRunInsight)
#include "tst_runinsight.moc"
