#include "EngineFixture.h"
#include "FakeQrReader.h"
#include "FakeToolDialogs.h"
#include "TargetFixture.h"
#include "TestDisk.h"

#include "engine/Preferences.h"
#include "files/FolderReader.h"
#include "state/MyHomePageState.h"
#include "words/RenameReport.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

namespace {

// A state over a real temporary folder with the fake reader, tool dialogs
// that answer at once, a disk whose renames the test can hold, and a card
// sheet writer that notes its thread.
struct ToolsFixture
{
    ToolsFixture()
    {
        MyHomePageState::Services services { nullptr, reader.function(), 0, disk };
        // A journal of the fixture's own: a run of one test is no run for the next to reopen.
        services.journal = appData.filePath(u"last-run.jsonl"_qs);
        services.toolDialogs = &dialogs;
        services.writeCardSheet = [this](const CardSheetRequest& request) {
            writerThread = QThread::currentThread();
            sheetRequest = request;
            return sheetResult.error.isEmpty() && request.outPath.endsWith(u".pdf"_qs)
                ? CardSheetResult { 12, 3, {}, sheetResult.warning }
                : sheetResult;
        };
        state = std::make_unique<MyHomePageState>(std::move(services));
    }
    ~ToolsFixture() { disk->release(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    bool load(const QStringList& names)
    {
        for (const QString& name : names) {
            if (!Fixture::touch(path(name))) return false;
        }
        state->engine().replaceFiles(
            FolderReader::load({ FolderReader::Request::Kind::Directory, { dir.path() } }, state->imageExtensions)
                .files);
        return true;
    }
    bool run(bool dryRun)
    {
        state->dryRun = dryRun;
        state->trigger(Command::ToggleRunning);
        return QTest::qWaitFor([this] { return !state->running && state->engine().renamesSettled(); });
    }
    bool writeList(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir dir;
    QTemporaryDir appData;
    FakeQrReader reader;
    FakeToolDialogs dialogs;
    std::shared_ptr<TestDisk> disk = std::make_shared<TestDisk>();
    CardSheetResult sheetResult;
    QThread* writerThread = nullptr;
    CardSheetRequest sheetRequest;
    std::unique_ptr<MyHomePageState> state;
};

} // namespace

// The shoot's tools as state: when each is available, what the roster check
// and the summary say after a run, the report written from the records once
// every rename is in, and a card sheet written off the UI thread.
class TestShootTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void availability_data();
    void availability();
    void rosterMeetsTheRun();
    void rosterThatCannotBeRead();
    void reportWaitsForRenamesInFlight();
    void reportRefused();
    void reportTargets_data();
    void reportTargets();
    void cardSheet_data();
    void cardSheet();
    void cardSheetOffersTheRoster();
    void exportPspa();
};

void TestShootTools::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A format an earlier run of these tests kept would name the photos.
    Preferences().setFormat(Preferences::defaultFormat());
}

void TestShootTools::availability_data()
{
    QTest::addColumn<bool>("handled");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("canMakeCardSheet");
    QTest::addColumn<bool>("canLoadRoster");
    QTest::addColumn<bool>("canSaveReport");
    QTest::newRow("nothing handled") << false << false << false << true << true << false;
    QTest::newRow("a file handled") << true << false << false << true << true << true;
    QTest::newRow("running") << true << true << false << false << false << false;
    // Both flags are raised together: each blocks its own tool, while the roster can still be
    // loaded.
    QTest::newRow("a sheet and a report on their way") << true << false << true << false << true << false;
}

void TestShootTools::availability()
{
    QFETCH(bool, handled);
    QFETCH(bool, running);
    QFETCH(bool, busy);
    QFETCH(bool, canMakeCardSheet);
    QFETCH(bool, canLoadRoster);
    QFETCH(bool, canSaveReport);
    MyHomePageState state;
    QList<UIFile> files;
    for (int i = 0; i < 3; ++i)
        files.append(UIFile(QStringLiteral("/p/IMG_%1.JPG").arg(i)));
    // The last file only: the rule must look past the first.
    if (handled) files.last().outcome.reason = { Reason::Kind::BeforeFirstCode, {} };
    state.engine().replaceFiles(files);
    state.running = running;
    state.makingCardSheet = busy;
    state.savingReport = busy;
    QCOMPARE(state.canMakeCardSheet(), canMakeCardSheet);
    QCOMPARE(state.canLoadRoster(), canLoadRoster);
    QCOMPARE(state.canSaveReport(), canSaveReport);
}

void TestShootTools::rosterMeetsTheRun()
{
    ToolsFixture f;
    QVERIFY(f.load({ u"IMG_0001.JPG"_qs, u"IMG_0002.JPG"_qs, u"IMG_0003.JPG"_qs, u"IMG_0004.JPG"_qs }));
    f.reader.answers = { { u"IMG_0001.JPG"_qs, u"Zo\u00EB"_qs }, { u"IMG_0003.JPG"_qs, u"Zed"_qs } };
    // Decomposed on the roster, composed on the card; a repeat and a blank line.
    QVERIFY(f.writeList(u"roster.txt"_qs, u"Zoe\u0308\nBen\n\n  Zoe\u0308 \n"_qs.toUtf8()));
    f.dialogs.roster = { f.path(u"roster.txt"_qs), {} };
    f.state->trigger(Command::LoadRoster);
    QTRY_VERIFY(f.state->roster.has_value());
    QCOMPARE(f.state->roster->entries, (QStringList { u"Zoe\u0308"_qs, u"Ben"_qs }));
    // Before a run the roster has nothing to meet.
    QVERIFY(!f.state->rosterCheck());

    QVERIFY(f.run(true));
    const std::optional<RosterCheck> check = f.state->rosterCheck();
    QVERIFY(check);
    QCOMPARE(check->withPhotos, 1);
    QCOMPARE(check->missing, (QList<RosterCount> { { u"Ben"_qs, 0, 0 } }));
    QCOMPARE(check->notOnRoster, (QList<RosterCount> { { u"Zed"_qs, 1, 1 } }));
    QCOMPARE(f.state->summary().plainText(),
        u"Preview \u00B7 4 would be renamed \u00B7 0 unchanged \u00B7 2 cards \u00B7 1 of 2 on the roster have "
        u"photos \u00B7 0 failed"_qs);

    f.state->trigger(Command::CloseRoster);
    QVERIFY(!f.state->roster);
    QVERIFY(!f.state->summary().plainText().contains(u"roster"_qs));
}

void TestShootTools::rosterThatCannotBeRead()
{
    ToolsFixture f;
    QVERIFY(f.writeList(u"good.txt"_qs, "Ann\n"));
    f.dialogs.roster = { f.path(u"good.txt"_qs), {} };
    f.state->trigger(Command::LoadRoster);
    QTRY_VERIFY(f.state->roster.has_value());

    QVERIFY(f.writeList(u"pupils.csv"_qs, "Name\nAnn\n"));
    f.dialogs.roster = { f.path(u"pupils.csv"_qs), u"Pupil"_qs };
    f.state->trigger(Command::LoadRoster);
    QTRY_VERIFY(f.state->toolNotice.failed);
    QCOMPARE(f.state->toolNotice.text,
        u"No roster: "_qs + f.path(u"pupils.csv"_qs) + u": no column \u201CPupil\u201D (the columns are Name)"_qs);
    // The roster before stays.
    QCOMPARE(f.state->roster->path, f.path(u"good.txt"_qs));
}

void TestShootTools::reportWaitsForRenamesInFlight()
{
    ToolsFixture f;
    QVERIFY(f.load({ u"IMG_0001.JPG"_qs, u"IMG_0002.JPG"_qs, u"IMG_0003.JPG"_qs }));
    f.reader.answers = { { u"IMG_0002.JPG"_qs, u"Ann"_qs } };
    // The run's renames wait at the gate; Stop ends the run's reading, and
    // the photo before the card is the one file handled so far.
    f.disk->hold();
    f.state->trigger(Command::ToggleRunning);
    QTRY_COMPARE(f.disk->waiting(), 1);
    f.state->trigger(Command::ToggleRunning);
    QVERIFY(!f.state->running);
    QVERIFY(f.state->canSaveReport());

    // A report asked for now tells where each file is once its rename's
    // outcome is in, not before.
    f.dialogs.savePath = f.path(u"report.csv"_qs);
    f.state->trigger(Command::SaveReport);
    QCOMPARE(f.dialogs.extension, u"csv"_qs);
    QVERIFY(f.state->savingReport);
    QVERIFY(!f.state->canSaveReport());
    QTest::qWait(100);
    QVERIFY(!QFile::exists(f.dialogs.savePath));

    f.disk->release();
    QTRY_VERIFY(!f.state->savingReport);
    QCOMPARE(f.state->toolNotice.text, u"Report saved: "_qs + f.dialogs.savePath);
    QVERIFY(!f.state->toolNotice.failed);
    QFile report(f.dialogs.savePath);
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray written = report.readAll();
    QCOMPARE(written, RenameReport::csvOf(f.state->files));
    QVERIFY(written.contains("\r\nIMG_0002.JPG,Ann IMG_0002.JPG,Ann,IMG_0002.JPG,renamed,,"));
    QVERIFY(QFile::exists(f.path(u"Ann IMG_0002.JPG"_qs)));
}

void TestShootTools::reportRefused()
{
    ToolsFixture f;
    QVERIFY(f.load({ u"IMG_0001.JPG"_qs }));
    QVERIFY(f.run(true));
    // A name the user typed over a photo: refused, the photo as it was.
    f.dialogs.savePath = f.path(u"IMG_0001.JPG"_qs);
    f.state->trigger(Command::SaveReport);
    QTRY_VERIFY(f.state->toolNotice.failed);
    QCOMPARE(f.state->toolNotice.text,
        u"No report: "_qs + f.path(u"IMG_0001.JPG"_qs) + u": not a .csv file; choose a name that ends in .csv"_qs);
    QCOMPARE(Fixture::contentOf(f.path(u"IMG_0001.JPG"_qs)), u"IMG_0001.JPG"_qs);
    QCOMPARE(Fixture::namesIn(f.dir.path()), QStringList { u"IMG_0001.JPG"_qs });
}

void TestShootTools::reportTargets_data()
{
    QTest::addColumn<QString>("target");
    // What is at the target before, as Fixture::putAt takes it.
    QTest::addColumn<QString>("before");
    // Why the report was refused, after its path; empty when it was saved.
    QTest::addColumn<QString>("why");
    const QString report = u"report.csv"_qs;
    // Windows's links want rights a test does not have; its shortcuts end in .lnk.
#ifdef Q_OS_UNIX
    const QString link = u"a link; the tools never write through a link"_qs;
    QTest::newRow("a link to a photo") << report << u"link:IMG_0001.JPG"_qs << link;
    QTest::newRow("a link to nothing") << report << u"link:gone.csv"_qs << link;
#endif
    QTest::newRow("a loaded photo") << u"notes.csv"_qs << u"file:notes.csv"_qs << u"a loaded photo"_qs;
    QTest::newRow("the roster") << u"roster.csv"_qs << u"file:Name\nAnn\n"_qs
                                << u"a list being read; choose another name"_qs;
    QTest::newRow("a folder") << report << u"folder"_qs << u"a folder"_qs;
    // The save dialog asked before it let the user pick a file already there.
    QTest::newRow("a file the dialog let replace") << report << u"file:old"_qs << QString();
    QTest::newRow("a new file") << report << QString() << QString();
}

// Save Report… writes only a file of its own: never through a link, over a
// loaded photo, whatever its name, or over the roster.
void TestShootTools::reportTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, before);
    QFETCH(QString, why);
    ToolsFixture f;
    const QString path = f.path(target);
    QVERIFY(Fixture::putAt(path, before));
    QVERIFY(f.load({ u"IMG_0001.JPG"_qs, u"IMG_0002.JPG"_qs }));
    if (target == u"notes.csv"_qs) {
        // A photo is whatever the user loads, named as it may be.
        QList<UIFile> photos = f.state->files;
        photos.append(
            FolderReader::load({ FolderReader::Request::Kind::Files, { f.path(u"notes.csv"_qs) } }, {}).files);
        f.state->engine().replaceFiles(photos);
    }
    f.reader.answers = { { u"IMG_0001.JPG"_qs, u"Ann"_qs } };
    if (target == u"roster.csv"_qs) {
        f.dialogs.roster = { path, u"Name"_qs };
        f.state->trigger(Command::LoadRoster);
        QTRY_VERIFY(f.state->roster.has_value());
    }
    QVERIFY(f.run(true));

    f.dialogs.savePath = path;
    f.state->trigger(Command::SaveReport);
    QTRY_VERIFY(!f.state->savingReport);
    for (const UIFile& photo : std::as_const(f.state->files))
        QCOMPARE(Fixture::contentOf(photo.path()), photo.name);
    const QFileInfo written(path);
    if (!why.isEmpty()) {
        QCOMPARE(f.state->toolNotice.text, u"No report: "_qs + path + u": "_qs + why);
        QVERIFY(f.state->toolNotice.failed);
        if (before.startsWith(u"link:"_qs)) {
            QCOMPARE(written.symLinkTarget(), f.path(before.mid(5)));
            QVERIFY(!QFile::exists(f.path(u"gone.csv"_qs)));
        } else if (before.startsWith(u"file:"_qs)) {
            QCOMPARE(Fixture::contentOf(path), before.mid(5));
        } else {
            QVERIFY(written.isDir());
        }
        return;
    }
    QCOMPARE(f.state->toolNotice.text, u"Report saved: "_qs + path);
    QVERIFY(written.isFile() && !written.isSymLink());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), RenameReport::csvOf(f.state->files));
}

void TestShootTools::cardSheet_data()
{
    QTest::addColumn<QString>("outName");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("failed");
    // {out} stands for the full path, which is known only once the test has its temporary folder.
    QTest::newRow("saved") << u"cards.pdf"_qs << QString() << QString()
                           << u"Card sheet saved: 12 cards on 3 pages (Letter, 4 a page): {out}"_qs << false;
    // A sheet that was saved with a warning still counts as failed, so the notice carries both the
    // success and the warning.
    QTest::newRow("saved, with boxes") << u"cards.pdf"_qs << QString() << u"list.txt: no installed font"_qs
                                       << u"Card sheet saved: 12 cards on 3 pages (Letter, 4 a page): {out}. list.txt: "
                                          u"no installed font"_qs
                                       << true;
    QTest::newRow("not written") << u"cards.pdf"_qs << u"list.txt: entry 3 is too long"_qs << QString()
                                 << u"No card sheet: list.txt: entry 3 is too long"_qs << true;
    QTest::newRow("cancelled") << QString() << QString() << QString() << QString() << false;
}

void TestShootTools::cardSheet()
{
    QFETCH(QString, outName);
    QFETCH(QString, error);
    QFETCH(QString, warning);
    QFETCH(QString, notice);
    QFETCH(bool, failed);
    ToolsFixture f;
    f.sheetResult = { 0, 0, error, warning };
    const QString out = outName.isEmpty() ? QString() : f.path(outName);
    f.dialogs.cardSheet = { { f.path(u"list.txt"_qs), {} }, 4, Paper::Letter, out };
    QVERIFY(f.load({ u"IMG_0001.JPG"_qs }));
    QSignalSpy changes(f.state.get(), &MyHomePageState::changed);
    f.state->trigger(Command::MakeCardSheet);
    QCOMPARE(f.dialogs.opened, 1);
    if (out.isEmpty()) {
        QTest::qWait(50);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(f.writerThread, nullptr);
        return;
    }
    QVERIFY(f.state->makingCardSheet);
    QVERIFY(!f.state->canMakeCardSheet());
    QTRY_VERIFY(!f.state->makingCardSheet);
    QCOMPARE(f.state->toolNotice.text, QString(notice).replace(u"{out}"_qs, out));
    QCOMPARE(f.state->toolNotice.failed, failed);
    QVERIFY(f.writerThread && f.writerThread != QThread::currentThread());
    // The sheet may replace a file the save dialog asked about, never a loaded photo.
    QVERIFY(f.sheetRequest.replace);
    QCOMPARE(f.sheetRequest.photos, QStringList { f.path(u"IMG_0001.JPG"_qs) });
}

// Cards… opens on the roster loaded, keyed as it is.
void TestShootTools::cardSheetOffersTheRoster()
{
    ToolsFixture f;
    QVERIFY(f.writeList(u"pupils.csv"_qs, "ID,First\n1,Ann\n"));
    f.dialogs.roster = { f.path(u"pupils.csv"_qs), u"ID"_qs };
    f.state->trigger(Command::LoadRoster);
    QTRY_VERIFY(f.state->roster.has_value());
    f.state->trigger(Command::MakeCardSheet);
    QCOMPARE(f.dialogs.rosterOffered.path, f.path(u"pupils.csv"_qs));
    QCOMPARE(f.dialogs.rosterOffered.column, u"ID"_qs);
}

// Export PSPA… after a real run with a roster: the first photo after each
// card, or the one the viewer chose, beside INDEX.TXT, written off the UI
// thread once the renames are in.
void TestShootTools::exportPspa()
{
    ToolsFixture f;
    QVERIFY(
        f.load({ u"IMG_0001.JPG"_qs, u"IMG_0002.JPG"_qs, u"IMG_0003.JPG"_qs, u"IMG_0004.JPG"_qs, u"IMG_0005.JPG"_qs }));
    f.reader.answers = { { u"IMG_0001.JPG"_qs, u"10234"_qs }, { u"IMG_0004.JPG"_qs, u"10240"_qs } };
    QVERIFY(f.writeList(u"pupils.csv"_qs, "ID;First;Last;Class\n10234;Anna;Smith;5B\n10240;Ben;Cole;5C\n"));
    f.dialogs.roster = { f.path(u"pupils.csv"_qs), u"ID"_qs };
    f.state->trigger(Command::LoadRoster);
    QTRY_VERIFY(f.state->roster.has_value());
    f.state->formatController.setText(u"{roster:Class}/{roster:Last}_{roster:First}_{seq:3}"_qs);
    QVERIFY(!f.state->canExportPspa());
    // A dry run renames nothing to export.
    QVERIFY(f.run(true));
    QVERIFY(!f.state->canExportPspa());
    QVERIFY(f.run(false));
    QVERIFY(f.state->canExportPspa());

    // In the viewer, Anna's third photo becomes her portrait; her card cannot.
    f.state->trigger(Command::SelectRow, qsizetype(0));
    f.state->trigger(Command::OpenViewer);
    QVERIFY(f.state->isAvailable(Command::UseForIndex));
    f.state->trigger(Command::SelectRow, qsizetype(2));
    f.state->trigger(Command::UseForIndex);
    QVERIFY(f.state->isIndexPhoto(2));
    QVERIFY(!f.state->isIndexPhoto(1));

    QTemporaryDir outside;
    const QString out = outside.filePath(u"PSPA"_qs);
    f.dialogs.pspa = { out, PspaIndex::likelyMapping(f.state->roster->columns) };
    f.state->trigger(Command::ExportPspa);
    QCOMPARE(f.dialogs.exportColumns, (QStringList { u"ID"_qs, u"First"_qs, u"Last"_qs, u"Class"_qs }));
    QTRY_VERIFY(!f.state->exportingPspa);
    QCOMPARE(
        f.state->toolNotice.text, u"PSPA folder written: 2 portraits (2 linked): "_qs + QDir::toNativeSeparators(out));
    QFile index(QDir(out).filePath(u"INDEX.TXT"_qs));
    QVERIFY(index.open(QIODevice::ReadOnly));
    QCOMPARE(index.readAll(),
        QByteArray("VOL1\t5B\tSmith_Anna_003.JPG\t\tSmith\tAnna\t5B\t\t\t\t\t\t\r\n"
                   "VOL1\t5C\tCole_Ben_002.JPG\t\tCole\tBen\t5C\t\t\t\t\t\t\r\n"));
    QVERIFY(QFile::exists(QDir(out).filePath(u"5B/Smith_Anna_003.JPG"_qs)));
    QVERIFY(QFile::exists(QDir(out).filePath(u"5C/Cole_Ben_002.JPG"_qs)));

    // The same folder again: it is no longer empty, and stays as it is.
    f.state->trigger(Command::ExportPspa);
    QTRY_VERIFY(!f.state->exportingPspa);
    QVERIFY(f.state->toolNotice.failed);
    QVERIFY(f.state->toolNotice.text.endsWith(u"not empty; choose an empty folder or a new one"_qs));
}

// A core application without a GUI is enough, since the dialogs are fakes; it still supplies the
// event loop the waits depend on.
QTEST_GUILESS_MAIN(TestShootTools)
#include "tst_shoottools.moc"
