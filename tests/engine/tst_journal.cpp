#include "RunFixture.h"
#include "TestChild.h"

#include "FolderTree.h"

#include "rename/RunHistory.h"
#include "rename/RunJournal.h"
#include "rename/SafeRename.h"

#include <QEventLoop>
#include <QMap>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

// The journal of the last real run: a run killed halfway, and Undo killed
// halfway, can still be taken back at the next start, with every photo under
// its old name and with its own content.
class TestJournal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void survivesAKill_data();
    void survivesAKill();
    void photosMovedOrChangedSinceAreLeftAlone();
    void journalComesAndGoesWithTheRun();
    void folderOutOfReachKeepsTheJournal();
    void unwritableJournalRenamesNothing();
    void crashLeftoversGo_data();
    void crashLeftoversGo();
    void emptyFileOfSomeoneElseStays();
    void caseChangeStoppedHalfwayIsSettled();
    void retimedPhotoIsFoundByItsPictureData();
};

namespace {

constexpr char childVariable[] = "VELMORA_JOURNAL_CHILD";

// Eight photos, two cards: with format "{qr}" their new names keep nothing
// of the old ones, so only the journal knows them.
const QStringList photos { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs, u"IMG_5.jpg"_qs,
    u"IMG_6.jpg"_qs, u"IMG_7.jpg"_qs, u"IMG_8.jpg"_qs };
const QHash<QString, QString> cards { { u"IMG_1.jpg"_qs, u"Anna"_qs }, { u"IMG_5.jpg"_qs, u"Ben"_qs } };

// Name and content of every file in the folder.
QMap<QString, QString> folderOf(const QString& dir)
{
    QMap<QString, QString> folder;
    for (const QString& name : Fixture::namesIn(dir))
        folder.insert(name, Fixture::contentOf(dir + u'/' + name));
    return folder;
}

// The real disk, each rename made slow on demand, so that a kill lands
// between two of them; or dying right after it made a folder, or right
// before it removes one.
class SlowDisk : public RenameDisk
{
public:
    std::atomic<int> delayMs { 0 };
    QString dieAt;
    SafeRename::Result rename(const QString& from, const QString& to) override
    {
        QThread::msleep(delayMs);
        return RenameDisk::rename(from, to);
    }
    bool makeFolder(const QString& path) override
    {
        const bool made = RenameDisk::makeFolder(path);
        if (dieAt == u"makeFolder") ::kill(::getpid(), SIGKILL);
        return made;
    }
    bool removeFolder(const QString& path) override
    {
        if (dieAt == u"removeFolder") ::kill(::getpid(), SIGKILL);
        return RenameDisk::removeFolder(path);
    }
};

void waitUntilSettled(MyHomePageState& state)
{
    QEventLoop loop;
    QObject::connect(&state, &MyHomePageState::changed, &loop, [&] {
        if (!state.busy()) loop.quit();
    });
    if (state.busy()) loop.exec();
}

// The child: a real run with format "{qr}" over the folder, with the journal
// where the parent says, then Undo if asked. It dies where the parent says:
// at the third system call of one kind, or when the parent kills it; or it
// quits once three photos are renamed, as when the window is closed.
int childMain()
{
    const QString folder = qEnvironmentVariable("VELMORA_CHILD_FOLDER");
    const QString dieAt = qEnvironmentVariable("VELMORA_CHILD_DIE_AT");
    const int firstStep = qEnvironmentVariableIntValue("VELMORA_CHILD_FIRST_STEP");
    const bool undo = qEnvironmentVariableIsSet("VELMORA_CHILD_UNDO");
    static std::atomic<int> calls { 0 };
    SafeRename::setFaultForTesting([=](SafeRename::Call call, const QString&) {
        if (firstStep > 0 && call == SafeRename::Call::NoReplaceRename) return EINVAL;
        if (firstStep > 1 && call == SafeRename::Call::Link) return EPERM;
        const char* names[] = { "NoReplaceRename", "Link", "Unlink", "CreateExclusive", "PlainRename" };
        if (dieAt == QLatin1String(names[int(call)]) && ++calls == 3) ::kill(::getpid(), SIGKILL);
        return 0;
    });

    auto disk = std::make_shared<SlowDisk>();
    disk->delayMs = qEnvironmentVariableIntValue("VELMORA_CHILD_RUN_DELAY");
    // Dies there only during the run, or only during Undo.
    const QString dieOnDisk = dieAt == u"makeFolder" || dieAt == u"removeFolder" ? dieAt : QString();
    if (!undo) disk->dieAt = dieOnDisk;
    FakeQrReader reader;
    reader.answers = cards;
    MyHomePageState state(MyHomePageState::Services {
        nullptr, reader.function(), 1, disk, qEnvironmentVariable("VELMORA_CHILD_JOURNAL") });
    state.engine().replaceFiles(
        FolderReader::load({ FolderReader::Request::Kind::Directory, { folder } }, state.imageExtensions).files);
    // After the stored format, which would take its place.
    if (!QTest::qWaitFor([&] { return state.preferences.has_value(); })) return 1;
    const QString format = qEnvironmentVariable("VELMORA_CHILD_FORMAT");
    state.formatController.setText(format.isEmpty() ? u"{qr}"_qs : format);
    waitUntilSettled(state);
    state.trigger(Command::ToggleRunning);
    if (dieAt == u"quit") {
        // The state goes as the window's does, with renames on their way.
        QEventLoop loop;
        QObject::connect(&state, &MyHomePageState::changed, &loop, [&] {
            const auto renamed = [](const UIFile& file) { return !file.newPath().isEmpty(); };
            if (std::count_if(state.files.cbegin(), state.files.cend(), renamed) >= 3) loop.quit();
        });
        loop.exec();
        return 0;
    }
    waitUntilSettled(state);
    if (undo) {
        disk->delayMs = dieOnDisk.isEmpty() ? 100 : 0;
        disk->dieAt = dieOnDisk;
        state.trigger(Command::Undo);
        waitUntilSettled(state);
    }
    return 0;
}

} // namespace

void TestJournal::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestJournal::survivesAKill_data()
{
    QTest::addColumn<QString>("dieAt");
    QTest::addColumn<int>("firstStep");
    QTest::addColumn<bool>("undo");
    // What the crash leaves beside the eight photos: a second name, a placeholder.
    QTest::addColumn<int>("leftovers");
    QTest::newRow("killed from outside during the run") << QString() << 0 << false << 0;
    QTest::newRow("killed after a move's record, before the move") << u"NoReplaceRename"_qs << 0 << false << 0;
    QTest::newRow("killed between link and unlink") << u"Unlink"_qs << 1 << false << 1;
    QTest::newRow("killed after the placeholder, before the rename") << u"PlainRename"_qs << 2 << false << 1;
    QTest::newRow("killed from outside during Undo") << QString() << 0 << true << 0;
    QTest::newRow("quit during the run") << u"quit"_qs << 0 << false << 0;
}

void TestJournal::survivesAKill()
{
    QFETCH(QString, dieAt);
    QFETCH(int, firstStep);
    QFETCH(bool, undo);
    QFETCH(int, leftovers);
    RunFixture f;
    for (const QString& name : photos)
        QVERIFY(Fixture::touch(f.path(name)));
    const QMap<QString, QString> before = folderOf(f.dir.path());

    QProcessEnvironment environment;
    environment.insert(QString::fromLatin1(childVariable), u"1"_qs);
    environment.insert(u"VELMORA_CHILD_FOLDER"_qs, f.dir.path());
    environment.insert(u"VELMORA_CHILD_JOURNAL"_qs, f.journal());
    environment.insert(u"VELMORA_CHILD_DIE_AT"_qs, dieAt);
    environment.insert(u"VELMORA_CHILD_FIRST_STEP"_qs, QString::number(firstStep));
    const bool quits = dieAt == u"quit";
    environment.insert(u"VELMORA_CHILD_RUN_DELAY"_qs, (dieAt.isEmpty() && !undo) || quits ? u"100"_qs : u"0"_qs);
    if (undo) environment.insert(u"VELMORA_CHILD_UNDO"_qs, u"1"_qs);
    const std::unique_ptr<QProcess> child = TestChild::start({}, environment);
    QVERIFY(child->waitForStarted());
    if (dieAt.isEmpty()) {
        // Killed once three photos have moved: away from their names, or back.
        const auto moved = [&] {
            const QStringList names = f.onDisk();
            const qsizetype old = std::count_if(
                names.begin(), names.end(), [](const QString& name) { return name.startsWith(u"IMG_"_qs); });
            return undo ? old >= 3 && old < photos.size() : photos.size() - old >= 3;
        };
        QVERIFY(QTest::qWaitFor(moved, 20'000));
        child->kill();
    }
    QVERIFY(child->waitForFinished(20'000));
    QCOMPARE(child->exitStatus(), quits ? QProcess::NormalExit : QProcess::CrashExit);
    const QMap<QString, QString> killed = folderOf(f.dir.path());
    QVERIFY2(killed != before, "the child died before it renamed anything");
    // A kill from outside on a disk whose renames take a placeholder (FAT
    // through FUSE) may land between the placeholder and the rename.
    const bool placeholders = !FileIdentity::numbersHoldOn(f.dir.path());
    if (dieAt.isEmpty() && placeholders)
        QVERIFY(killed.size() == photos.size() || killed.size() == photos.size() + 1);
    else
        QCOMPARE(killed.size(), photos.size() + leftovers);

    // The next start, and Show: the list comes back as the run left it.
    QVERIFY(f.reopen());
    QCOMPARE(f.state->files.size(), photos.size());
    for (qsizetype row = 0; row < photos.size(); ++row) {
        const UIFile& file = f.state->files[row];
        QCOMPARE(file.name, photos[row]);
        QVERIFY(!file.outcome.reason.isSet());
        // Each record says where its photo is.
        QCOMPARE(Fixture::contentOf(file.outcome.processed ? file.newPath() : file.path()), file.name);
        if (file.outcome.processed) QCOMPARE(file.outcome.qr, row < 4 ? u"Anna"_qs : u"Ben"_qs);
    }
    // No photo has two names any more, no placeholder is left.
    QCOMPARE(f.onDisk().size(), photos.size());
    QVERIFY(f.state->canUndo());

    QVERIFY(f.undo());
    QCOMPARE(folderOf(f.dir.path()), before);
    QVERIFY(!f.hasRunToTakeBack());
}

// Since the run, one photo was replaced by another file and one was moved
// away: they are marked and left alone, and Undo takes back the rest.
void TestJournal::photosMovedOrChangedSinceAreLeftAlone()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    QVERIFY(f.run());
    QVERIFY(Fixture::touch(f.path(u"other.jpg"_qs)));
    QVERIFY(QFile::remove(f.path(u"X IMG_1.jpg"_qs)));
    QVERIFY(QFile::rename(f.path(u"other.jpg"_qs), f.path(u"X IMG_1.jpg"_qs)));
    QVERIFY(QFile::rename(f.path(u"X IMG_2.jpg"_qs), f.path(u"kept.jpg"_qs)));
    const QMap<QString, QString> changed = folderOf(f.dir.path());

    QVERIFY(f.reopen());
    QCOMPARE(f.state->files.size(), 3);
    const QString leftAlone = u"Not renamed back: moved or changed on disk since the run renamed it to %1"_qs;
    QCOMPARE(f.marks(),
        (QStringList { u"-|real||"_qs + leftAlone.arg(f.path(u"X IMG_1.jpg"_qs)),
            u"-|real||"_qs + leftAlone.arg(f.path(u"X IMG_2.jpg"_qs)), u"done|real|X|"_qs }));
    QCOMPARE(f.newNames(), (QStringList { QString(), QString(), u"X IMG_3.jpg"_qs }));

    QVERIFY(f.undo());
    QMap<QString, QString> expected = changed;
    expected.insert(u"IMG_3.jpg"_qs, expected.take(u"X IMG_3.jpg"_qs));
    QCOMPARE(folderOf(f.dir.path()), expected);
    QVERIFY(!f.hasRunToTakeBack());
}

// Written by a real run only, never into the photo folder; kept when Undo
// has brought everything back, as undone; a real run over another list is
// a run of its own, and the first stays as it was.
void TestJournal::journalComesAndGoesWithTheRun()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    f.state->trigger(Command::ToggleDryRun);
    QVERIFY(f.run());
    QVERIFY(RunHistory::ids(f.journal()).isEmpty());
    QVERIFY(f.undo());
    f.state->trigger(Command::ToggleDryRun);

    QVERIFY(f.run());
    QVERIFY(f.hasRunToTakeBack());
    QCOMPARE(f.onDisk(), (QStringList { u"X IMG_1.jpg"_qs, u"X IMG_2.jpg"_qs }));
    QVERIFY(f.undo());
    QVERIFY(!f.hasRunToTakeBack());
    QCOMPARE(RunHistory::ids(f.journal()), QStringList { u"1"_qs });

    // Run again, then a real run over another list: both are kept.
    QVERIFY(f.run());
    QTemporaryDir other;
    QVERIFY(Fixture::touch(other.filePath(u"IMG_9.jpg"_qs)));
    f.reader.answers.insert(u"IMG_9.jpg"_qs, u"Y"_qs);
    f.state->trigger(Command::CloseFiles);
    f.state->engine().replaceFiles(
        FolderReader::load({ FolderReader::Request::Kind::Directory, { other.path() } }, f.state->imageExtensions)
            .files);
    QVERIFY(f.run());
    const QByteArray written = f.journalText();
    QVERIFY(written.contains("IMG_9.jpg"));
    QVERIFY(!written.contains("IMG_1.jpg"));
    QCOMPARE(f.onDisk(), (QStringList { u"X IMG_1.jpg"_qs, u"X IMG_2.jpg"_qs }));
    const QList<RunHistory::PastRun> runs = RunHistory::list(f.journal());
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[0].folder, other.path());
    QCOMPARE(runs[1].folder, f.dir.path());
    QVERIFY(runs[0].undoable && runs[1].undoable && runs[2].undone());
    QCOMPARE(runs[1].photosAway, 2);
}

// A card that is not inserted when its run is shown: nothing opens, the
// line says why, and the run waits for the card.
void TestJournal::folderOutOfReachKeepsTheJournal()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    QVERIFY(f.run());
    const QString card = f.dir.path();
    const QString pulled = card + u"-pulled"_qs;
    QVERIFY(QDir().rename(card, pulled));

    const bool opened = f.reopen(300);
    QVERIFY(QDir().rename(pulled, card));
    QVERIFY(!opened);
    QVERIFY2(f.state->toolNotice.text.contains(u"cannot be reached now"_qs), qPrintable(f.state->toolNotice.text));
    QVERIFY(f.hasRunToTakeBack());

    QVERIFY(f.reopen());
    QCOMPARE(f.newNames(), (QStringList { u"X IMG_1.jpg"_qs, u"X IMG_2.jpg"_qs }));
    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
}

// Without its record a crash would lose the old name: no record, no rename.
void TestJournal::unwritableJournalRenamesNothing()
{
    RunFixture f;
    QVERIFY(Fixture::touch(f.appData.filePath(u"not-a-folder"_qs)));
    f.restart(f.appData.filePath(u"not-a-folder/runs"_qs));
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    QVERIFY(f.run());
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    for (const UIFile& file : std::as_const(f.state->files)) {
        QCOMPARE(file.outcome.reason.kind, Reason::Kind::RenameFailed);
        QVERIFY2(file.outcome.reason.detail.startsWith(u"The journal that keeps the old names could not be written"_qs),
            qPrintable(file.outcome.reason.detail));
        QVERIFY(file.newPath().isEmpty());
    }
}

void TestJournal::crashLeftoversGo_data()
{
    QTest::addColumn<QString>("dieAt");
    QTest::addColumn<bool>("undo");
    QTest::newRow("killed as the run made a folder") << u"makeFolder"_qs << false;
    QTest::newRow("killed as Undo removed the folders") << u"removeFolder"_qs << true;
}

// What a kill leaves of a run that sorts photos into folders goes at the
// next start: a folder made just before the kill, folders Undo did not get
// to remove. Nothing else.
void TestJournal::crashLeftoversGo()
{
    QFETCH(QString, dieAt);
    QFETCH(bool, undo);
    RunFixture f;
    for (const QString& name : photos)
        QVERIFY(Fixture::touch(f.path(name)));
    QVERIFY(QDir(f.dir.path()).mkdir(u"mine"_qs));
    const QStringList before = Fixture::treeOf(f.dir.path());

    QProcessEnvironment environment;
    environment.insert(QString::fromLatin1(childVariable), u"1"_qs);
    environment.insert(u"VELMORA_CHILD_FOLDER"_qs, f.dir.path());
    environment.insert(u"VELMORA_CHILD_JOURNAL"_qs, f.journal());
    environment.insert(u"VELMORA_CHILD_DIE_AT"_qs, dieAt);
    environment.insert(u"VELMORA_CHILD_FORMAT"_qs, u"{qr}/{file-name}"_qs);
    if (undo) environment.insert(u"VELMORA_CHILD_UNDO"_qs, u"1"_qs);
    const std::unique_ptr<QProcess> child = TestChild::start({}, environment);
    QVERIFY(child->waitForFinished(20'000));
    QCOMPARE(child->exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo(f.path(u"Anna"_qs)).isDir());

    f.restart();
    QTRY_VERIFY(!f.state->busy());
    QTRY_COMPARE(Fixture::treeOf(f.dir.path()), before);
    QVERIFY(!f.hasRunToTakeBack());
}

// A run killed after the record of a move, before the move: someone makes
// an empty file of that very name. It is theirs, and stays.
void TestJournal::emptyFileOfSomeoneElseStays()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs }));
    RunJournal journal(f.journal(), f.state->files, { {}, QDateTime::currentDateTime(), f.dir.path(), u"{qr}"_qs });
    QString why;
    QVERIFY2(journal.willMove(0, f.path(u"X.jpg"_qs), u"X"_qs, &why), qPrintable(why));
    QFile theirs(f.path(u"X.jpg"_qs));
    QVERIFY(theirs.open(QIODevice::WriteOnly));
    theirs.close();

    f.restart();
    QTRY_VERIFY(!f.state->busy());
    QTest::qWait(50);
    QTRY_VERIFY(!f.state->busy());
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"X.jpg"_qs }));
    QVERIFY(!f.hasRunToTakeBack());
}

// A change of letter case stopped by a kill on a disk without an atomic
// rename or links: the photo under its temporary name, an empty placeholder
// at its new one. The next start puts the photo back under its name, the
// placeholder goes, and Undo takes back the rest of the run.
void TestJournal::caseChangeStoppedHalfwayIsSettled()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.JPG"_qs, u"IMG_2.JPG"_qs }));
    RunJournal journal(f.journal(), f.state->files, { {}, QDateTime::currentDateTime(), f.dir.path(), u"{qr}"_qs });
    QString why;
    QVERIFY(journal.willMove(0, f.path(u"A.JPG"_qs), u"A"_qs, &why));
    QVERIFY(QFile::rename(f.path(u"IMG_1.JPG"_qs), f.path(u"A.JPG"_qs)));
    journal.moved(0, f.path(u"A.JPG"_qs), FileIdentity::withFingerprint(f.path(u"A.JPG"_qs), true), u"A"_qs);
    const QString aside = f.path(u"IMG_2.velmora-0a1b2c3d.JPG"_qs);
    QVERIFY(journal.willMove(1, f.path(u"img_2.JPG"_qs), u"img"_qs, &why));
    QVERIFY(journal.willStep(1, SafeRename::Step::Aside, aside, &why));
    QVERIFY(QFile::rename(f.path(u"IMG_2.JPG"_qs), aside));
    QVERIFY(journal.willStep(1, SafeRename::Step::Placeholder, f.path(u"img_2.JPG"_qs), &why));
    QFile placeholder(f.path(u"img_2.JPG"_qs));
    QVERIFY(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();

    QVERIFY(f.reopen());
    QCOMPARE(f.onDisk(), (QStringList { u"A.JPG"_qs, u"IMG_2.JPG"_qs }));
    QCOMPARE(f.newNames(), (QStringList { u"A.JPG"_qs, QString() }));
    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.JPG"_qs, u"IMG_2.JPG"_qs }));
    QCOMPARE(Fixture::contentOf(f.path(u"IMG_2.JPG"_qs)), u"IMG_2.JPG"_qs);
}

// A disk without file numbers that gives a renamed file the time of its
// rename (fusefat), and a kill between the rename and its record: the
// photo at its new name is known by its picture data.
void TestJournal::retimedPhotoIsFoundByItsPictureData()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs }));
    QList<UIFile> files = f.state->files;
    files[0].identity.numbersHold = false;
    RunJournal journal(f.journal(), files, { {}, QDateTime::currentDateTime(), f.dir.path(), u"{qr}"_qs });
    QString why;
    QVERIFY(journal.willMove(0, f.path(u"X.jpg"_qs), u"X"_qs, &why));
    QVERIFY(QFile::rename(f.path(u"IMG_1.jpg"_qs), f.path(u"X.jpg"_qs)));
    QFile renamed(f.path(u"X.jpg"_qs));
    QVERIFY(renamed.open(QIODevice::ReadWrite));
    QVERIFY(renamed.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    renamed.close();

    QVERIFY(f.reopen());
    QCOMPARE(f.newNames(), QStringList { u"X.jpg"_qs });
    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), QStringList { u"IMG_1.jpg"_qs });
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(childVariable)) return childMain();
    TestJournal test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journal.moc"
