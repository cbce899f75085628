#include "RunFixture.h"
#include "Unprivileged.h"

#include "engine/Engine.h"
#include "rename/JournalFile.h"
#include "rename/RunHistory.h"
#include "rename/RunJournal.h"
#include "words/HistoryText.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The runs kept: one writer at a time, journals that are damaged or no
// journals at all, the journal of the time before the history, and photos
// edited since the run.
class TestHistory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void damagedJournalIsKeptAndNamed_data();
    void damagedJournalIsKeptAndNamed();
    void recordsAfterADamagedOneAreUsed_data();
    void recordsAfterADamagedOneAreUsed();
    void oneWriterAtATime();
    void journalOfTheLastRunIsRead();
    void photosEditedSinceTheRunComeBack_data();
    void photosEditedSinceTheRunComeBack();
    void theStartScreenOffersTheLastRun();
    void historyTakesARunBack();
    void theLastTwentyRunsAreKept();
    void fullDataFolderIsSaid();
    void readOnlyDataFolderIsSaid();
    void aSecondRunNamesNoPhotoAfterAnotherPerson_data();
    void aSecondRunNamesNoPhotoAfterAnotherPerson();
};

namespace {

const QStringList photos { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs };
const QHash<QString, QString> cards { { u"IMG_1.jpg"_qs, u"Anna"_qs }, { u"IMG_3.jpg"_qs, u"Ben"_qs } };

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A real run with format "{qr}" over the four photos: their new names keep
// nothing of the old ones, so only the journal knows them.
bool renameThePhotos(RunFixture& f)
{
    if (!f.load(photos)) return false;
    f.reader.answers = cards;
    f.state->formatController.setText(u"{qr}"_qs);
    return f.run()
        && f.onDisk() == QStringList { u"Anna (2).jpg"_qs, u"Anna.jpg"_qs, u"Ben (2).jpg"_qs, u"Ben.jpg"_qs };
}

// An engine of its own, as velmora-cli has, over the same journals.
Engine::Services otherServices(RunFixture& f, std::shared_ptr<RenameDisk> disk = nullptr)
{
    return { f.reader.function(), 1, std::move(disk), f.journal() };
}

// Reopens the newest run as velmora-cli undo does; whether it answered in time.
bool reopenInTime(Engine& engine, bool* reopened)
{
    bool answered = false;
    engine.reopenRun({}, [&](bool found) {
        answered = true;
        *reopened = found;
    });
    return QTest::qWaitFor([&] { return answered && !engine.busy(); }, 5'000);
}

} // namespace

void TestHistory::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestHistory::damagedJournalIsKeptAndNamed_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("cause");
    QTest::newRow("empty") << u"empty"_qs << u"it is empty"_qs;
    QTest::newRow("header cut short") << u"cut"_qs << u"its first line is damaged"_qs;
    QTest::newRow("random bytes") << u"random"_qs << u"its first line is damaged"_qs;
    QTest::newRow("NULs") << u"nuls"_qs << u"its first line is damaged"_qs;
    QTest::newRow("a pipe") << u"pipe"_qs << u"it is not a regular file"_qs;
    QTest::newRow("a link to a device") << u"device"_qs << u"it is a link, not a journal"_qs;
}

// A journal that cannot be read whole is never removed, and never hangs
// Undo: it is set aside, named in one sentence, and nothing moves.
void TestHistory::damagedJournalIsKeptAndNamed()
{
    QFETCH(QString, damage);
    QFETCH(QString, cause);
    RunFixture f;
    QVERIFY(renameThePhotos(f));
    const QString journal = f.newestJournal();
    const QByteArray written = contentOf(journal);
    QVERIFY(QFile::remove(journal));
    QByteArray bytes;
    if (damage == u"cut") bytes = written.left(40);
    if (damage == u"random") {
        for (int i = 0; i < 300; ++i)
            bytes.append(char(QRandomGenerator::global()->bounded(256)));
        bytes.append('\n');
    }
    if (damage == u"nuls") bytes = QByteArray(1000, '\0') + '\n';
    if (damage == u"pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
    else if (damage == u"device")
        QVERIFY(QFile::link(u"/dev/zero"_qs, journal));
    else
        QVERIFY(write(journal, bytes));
    const QStringList renamed = f.onDisk();

    Engine undo(otherServices(f));
    QSignalSpy problems(&undo, &Engine::journalProblem);
    bool reopened = true;
    QVERIFY(reopenInTime(undo, &reopened));
    QVERIFY(!reopened);
    QCOMPARE(problems.size(), 1);
    const QString problem = problems.first().first().toString();
    QVERIFY2(problem.contains(cause), qPrintable(problem));
    QVERIFY2(problem.contains(u"it is kept as "_qs + journal + u".damaged"_qs), qPrintable(problem));
    QCOMPARE(f.onDisk(), renamed);
    // Kept as it was, beside its old name.
    const QFileInfo aside(journal + u".damaged"_qs);
    QVERIFY(!QFileInfo::exists(journal) && !QFileInfo(journal).isSymLink());
    if (damage == u"device") {
        QCOMPARE(aside.symLinkTarget(), u"/dev/zero"_qs);
    } else if (damage == u"pipe") {
        struct stat info;
        QCOMPARE(::lstat(QFile::encodeName(aside.filePath()).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    } else {
        QCOMPARE(contentOf(aside.filePath()), bytes);
    }
    // Said once: the next Undo finds no journal to read.
    Engine again(otherServices(f));
    QSignalSpy more(&again, &Engine::journalProblem);
    QVERIFY(reopenInTime(again, &reopened));
    QVERIFY(!reopened);
    QCOMPARE(more.size(), 0);
}

void TestHistory::recordsAfterADamagedOneAreUsed_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("garbage inside a record") << u"inside"_qs;
    QTest::newRow("a line of garbage") << u"line"_qs;
    QTest::newRow("a record edited by hand") << u"edited"_qs;
}

// The records that check out are used all the same, the damaged one is left
// out and said, and the journal as it was is kept: every photo comes home
// with its own name, none swapped.
void TestHistory::recordsAfterADamagedOneAreUsed()
{
    QFETCH(QString, damage);
    RunFixture f;
    QVERIFY(renameThePhotos(f));
    const QString journal = f.newestJournal();
    QList<QByteArray> lines = contentOf(journal).split('\n');
    // The record after the second photo's move.
    const qsizetype after = std::find_if(lines.cbegin(), lines.cend(), [](const QByteArray& line) {
        return line.contains("\"at\"") && line.contains("\"row\":1}");
    }) - lines.cbegin();
    QVERIFY(after < lines.size());
    if (damage == u"inside") {
        QByteArray garbage;
        for (int i = 0; i < 200; ++i)
            garbage.append(char(QRandomGenerator::global()->bounded(32, 127)));
        lines[after].insert(lines[after].size() / 2, garbage);
    } else if (damage == u"line") {
        lines.insert(after, QByteArray(200, '#'));
    } else {
        // Another photo's new name: the record would swap two names.
        lines[after].replace("Anna (2).jpg", "Ben.jpg");
    }
    const QByteArray damaged = lines.join('\n');
    QVERIFY(write(journal, damaged));

    QVERIFY(f.reopen());
    QVERIFY2(f.state->toolNotice.text.contains(u"A record of the journal of the run of"_qs),
        qPrintable(f.state->toolNotice.text));
    QVERIFY2(f.state->toolNotice.text.contains(journal + u".damaged"_qs), qPrintable(f.state->toolNotice.text));
    QCOMPARE(contentOf(journal + u".damaged"_qs), damaged);
    QCOMPARE(f.newNames(), (QStringList { u"Anna.jpg"_qs, u"Anna (2).jpg"_qs, u"Ben.jpg"_qs, u"Ben (2).jpg"_qs }));
    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), photos);
    for (const QString& name : photos)
        QCOMPARE(Fixture::contentOf(f.path(name)), name);
    QVERIFY(!f.hasRunToTakeBack());
}

// The window and velmora-cli at the same moment: the second writer is told
// and renames nothing; once the first is done it goes on as usual.
void TestHistory::oneWriterAtATime()
{
    RunFixture f;
    QVERIFY(f.load(photos));
    f.reader.answers = cards;
    QTemporaryDir otherFolder;
    for (const QString& name : { u"DSC_1.jpg"_qs, u"DSC_2.jpg"_qs })
        QVERIFY(Fixture::touch(otherFolder.filePath(name)));
    f.reader.answers.insert(u"DSC_1.jpg"_qs, u"Carl"_qs);
    const QStringList otherPhotos = Fixture::namesIn(otherFolder.path());
    auto otherDisk = std::make_shared<TestDisk>();
    Engine cli(otherServices(f, otherDisk));
    cli.replaceFiles(
        FolderReader::load({ FolderReader::Request::Kind::Directory, { otherFolder.path() } }, f.state->imageExtensions)
            .files);
    QSignalSpy cliRefused(&cli, &Engine::writerBusy);
    const RunOptions real { u"{qr} {file-name}"_qs, 1500, false, 1 };

    // The window's run holds the lock while its renames are on their way.
    f.disk->hold();
    f.state->trigger(Command::ToggleRunning);
    QTRY_VERIFY(f.disk->waiting() > 0);
    QVERIFY(!cli.startRun(real));
    QCOMPARE(cliRefused.size(), 1);
    QVERIFY(!cli.busy());
    // A dry run writes nothing, and goes.
    QVERIFY(cli.startRun({ u"{qr} {file-name}"_qs, 1500, true, 1 }));
    QTRY_VERIFY(!cli.busy());
    QCOMPARE(Fixture::namesIn(otherFolder.path()), otherPhotos);
    f.disk->release();
    QVERIFY(f.settle());
    QCOMPARE(f.onDisk(),
        (QStringList { u"Anna IMG_1.jpg"_qs, u"Anna IMG_2.jpg"_qs, u"Ben IMG_3.jpg"_qs, u"Ben IMG_4.jpg"_qs }));

    // Now velmora-cli renames, and the window's Undo waits its turn.
    cli.replaceFiles(
        FolderReader::load({ FolderReader::Request::Kind::Directory, { otherFolder.path() } }, f.state->imageExtensions)
            .files);
    otherDisk->hold();
    QVERIFY(cli.startRun(real));
    QTRY_VERIFY(otherDisk->waiting() > 0);
    f.state->trigger(Command::Undo);
    QCOMPARE(f.state->toolNotice.text, HistoryText::anotherWriter());
    QVERIFY(f.state->files[0].outcome.isDone());
    QVERIFY(!f.state->busy());
    QCOMPARE(f.onDisk(),
        (QStringList { u"Anna IMG_1.jpg"_qs, u"Anna IMG_2.jpg"_qs, u"Ben IMG_3.jpg"_qs, u"Ben IMG_4.jpg"_qs }));
    otherDisk->release();
    QTRY_VERIFY(!cli.busy());
    QCOMPARE(Fixture::namesIn(otherFolder.path()), (QStringList { u"Carl DSC_1.jpg"_qs, u"Carl DSC_2.jpg"_qs }));

    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), photos);
    // Both runs are kept: the window's taken back, velmora-cli's still to be.
    const QList<RunHistory::PastRun> runs = RunHistory::list(f.journal());
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].folder, otherFolder.path());
    QVERIFY(runs[0].undoable);
    QVERIFY(runs[1].undone());
}

// What a run of the time before the history kept: one journal of the last
// run, UTF-8 JSON a line without checksums, beside the runs' folder. It is
// taken in as a run of the history and taken back as ever.
void TestHistory::journalOfTheLastRunIsRead()
{
    RunFixture f;
    QStringList names { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs };
    QJsonArray files;
    QByteArray records;
    const auto identityOf = [](const QString& path) {
        const FileIdentity identity = FileIdentity::of(path);
        return QJsonObject { { u"kind"_qs, u"file"_qs }, { u"size"_qs, QString::number(identity.size) },
            { u"modified"_qs, QString::number(identity.modified) }, { u"device"_qs, QString::number(identity.device) },
            { u"inode"_qs, QString::number(identity.inode) }, { u"numbersHold"_qs, identity.numbersHold } };
    };
    const auto line
        = [](const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n'; };
    for (qsizetype row = 0; row < names.size(); ++row) {
        const QString path = f.path(names[row]);
        QVERIFY(Fixture::touch(path));
        files.append(QJsonObject { { u"path"_qs, path }, { u"identity"_qs, identityOf(path) } });
        const QString to = f.path(u"X "_qs + names[row]);
        records += line({ { u"row"_qs, row }, { u"to"_qs, to }, { u"qr"_qs, u"X"_qs } });
        QVERIFY(QFile::rename(path, to));
        records += line({ { u"row"_qs, row }, { u"at"_qs, to }, { u"identity"_qs, identityOf(to) } });
    }
    const QString legacy = f.appData.filePath(u"last-run.jsonl"_qs);
    QVERIFY(write(legacy,
        line({ { u"journal"_qs, u"velmora-run-journal"_qs }, { u"version"_qs, 1 }, { u"files"_qs, files } })
            + records));

    QVERIFY(f.reopen());
    QCOMPARE(f.newNames(), (QStringList { u"X IMG_1.jpg"_qs, u"X IMG_2.jpg"_qs }));
    QCOMPARE(f.marks(), (QStringList { u"done|real|X|"_qs, u"done|real|X|"_qs }));
    QVERIFY(!QFile::exists(legacy));
    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), names);
    QVERIFY(!f.hasRunToTakeBack());
    // Kept in today's words, a checksum to each line.
    QVERIFY(!f.journalText().startsWith('{'));
}

void TestHistory::photosEditedSinceTheRunComeBack_data()
{
    QTest::addColumn<bool>("restart");
    QTest::addColumn<bool>("answer");
    QTest::newRow("same session, rewritten ones too") << false << true;
    QTest::newRow("same session, rewritten ones stay") << false << false;
    QTest::newRow("after a restart, rewritten ones too") << true << true;
    QTest::newRow("after a restart, rewritten ones stay") << true << false;
}

// Since the run, one photo was edited in place (a rotation, IPTC written
// into it), one touched, one written anew by a tool (beside it, then renamed
// over it, its picture data left as it was) and one replaced by another
// picture. Undo brings the first two back and says they were edited; it
// asks once about the one written anew; the other file stays.
void TestHistory::photosEditedSinceTheRunComeBack()
{
    QFETCH(bool, restart);
    QFETCH(bool, answer);
    RunFixture f;
    const QByteArray picture(100 * 1024, 'p');
    const QStringList names { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs, u"IMG_5.jpg"_qs };
    for (const QString& name : names)
        QVERIFY(write(f.path(name), picture + name.toUtf8()));
    QVERIFY(f.reload());
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"Anna"_qs } };
    QVERIFY(f.run());
    // Its metadata written again in place. (fusefat gives a written file no
    // new time, and breaks on a file cut short and written again.)
    QFile edited(f.path(u"Anna IMG_2.jpg"_qs));
    QVERIFY(edited.open(QIODevice::ReadWrite));
    edited.write("ROTATED");
    edited.close();
    const struct timespec tomorrow[2] = { { ::time(nullptr) + 86'400, 0 }, { ::time(nullptr) + 86'400, 0 } };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(f.path(u"Anna IMG_3.jpg"_qs)).constData(), tomorrow, 0), 0);
    const auto rewrite = [&](const QString& name, const QByteArray& bytes) {
        const QString beside = f.path(name + u"_exiftool_tmp"_qs);
        return write(beside, bytes) && ::rename(QFile::encodeName(beside), QFile::encodeName(f.path(name))) == 0;
    };
    QVERIFY(rewrite(u"Anna IMG_4.jpg"_qs, "IPTC" + picture + "IMG_4.jpg"));
    QVERIFY(rewrite(u"Anna IMG_5.jpg"_qs, "another picture"));
    f.history.answer = answer;

    // Without file numbers (a card, a share) its picture data and size
    // tell the photo; one written in place whose size and time stayed (as
    // fusefat leaves it) is the photo as it was.
    const bool numbers = FileIdentity::numbersHoldOn(f.dir.path());
    const QList<qsizetype> unsure { 3 };

    if (restart) QVERIFY(f.reopen());
    QVERIFY(f.undo());
    QTRY_COMPARE(
        f.history.questions, QStringList { u"1 photo changed since the run, probably edited: rename it back too?"_qs });
    QVERIFY(f.settle());
    QStringList expected { u"IMG_1.jpg"_qs, u"Anna IMG_5.jpg"_qs };
    for (qsizetype row = 1; row <= 3; ++row)
        expected.append(answer || !unsure.contains(row) ? names[row] : u"Anna "_qs + names[row]);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(f.onDisk(), expected);
    const QList<UIFile>& files = f.state->files;
    for (qsizetype row = 1; row <= 3; ++row) {
        if (!numbers && row == 1) {
            QVERIFY(!files[row].outcome.isDone());
        } else if (answer || !unsure.contains(row)) {
            QCOMPARE(ReasonText::of(files[row].outcome.reason, false), u"Renamed back; edited since the run"_qs);
        } else {
            QCOMPARE(files[row].outcome.reason.kind, Reason::Kind::ProbablyEditedSinceRun);
            QVERIFY(files[row].outcome.isDone());
        }
    }
    if (answer) QCOMPARE(contentOf(f.path(u"IMG_4.jpg"_qs)), "IPTC" + picture + "IMG_4.jpg");
    QCOMPARE(files[4].outcome.reason.kind, Reason::Kind::ChangedSinceRenamed);
    QCOMPARE(contentOf(f.path(u"Anna IMG_5.jpg"_qs)), "another picture");
}

// After a run, every start shows the drop box, with one line for the run
// that can be taken back, until the user dismisses it; Undo on the line takes
// it back; no key does.
void TestHistory::theStartScreenOffersTheLastRun()
{
    RunFixture f;
    QVERIFY(renameThePhotos(f));
    f.restart();
    QTRY_VERIFY(f.state->lastRunOffered.has_value());
    QVERIFY(f.state->files.isEmpty());
    QCOMPARE(HistoryText::lastRunLine(*f.state->lastRunOffered),
        u"Last run: 4 photos in "_qs + QDir(f.dir.path()).dirName() + u", "_qs
            + RunHistory::whenText(f.state->lastRunOffered->started));
    QVERIFY(!f.state->isAvailable(Command::Undo));
    QVERIFY(MyHomePageState::commandInfo(Command::UndoLastRun).shortcuts.isEmpty());

    f.state->trigger(Command::DismissLastRun);
    QVERIFY(!f.state->lastRunOffered);
    f.restart();
    QTest::qWait(100);
    QTRY_VERIFY(!f.state->busy());
    QVERIFY(!f.state->lastRunOffered);

    // A later run is offered again, and Undo on its line takes it back.
    QTemporaryDir other;
    QVERIFY(Fixture::touch(other.filePath(u"DSC_1.jpg"_qs)));
    f.state->engine().replaceFiles(
        FolderReader::load({ FolderReader::Request::Kind::Directory, { other.path() } }, f.state->imageExtensions)
            .files);
    f.reader.answers.insert(u"DSC_1.jpg"_qs, u"Carl"_qs);
    f.state->formatController.setText(u"{qr} {file-name}"_qs);
    QVERIFY(f.run());
    QCOMPARE(Fixture::namesIn(other.path()), QStringList { u"Carl DSC_1.jpg"_qs });
    f.restart();
    QTRY_VERIFY(f.state->lastRunOffered.has_value());
    QCOMPARE(f.state->lastRunOffered->photosAway, 1);
    f.state->trigger(Command::UndoLastRun);
    QTRY_VERIFY(!f.state->files.isEmpty() && !f.state->busy() && f.state->engine().renamesSettled());
    QCOMPARE(Fixture::namesIn(other.path()), QStringList { u"DSC_1.jpg"_qs });
    QVERIFY(!f.state->lastRunOffered);
}

// History… lists the runs newest first; a run a later run moved photos of
// is taken back only after that one.
void TestHistory::historyTakesARunBack()
{
    RunFixture f;
    QVERIFY(renameThePhotos(f));
    // A second run over the renamed photos, with another format.
    QVERIFY(f.reload());
    f.reader.answers = { { u"Anna.jpg"_qs, u"Z"_qs } };
    f.state->formatController.setText(u"{qr} {file-name}"_qs);
    QVERIFY(f.run());
    QVERIFY(f.onDisk().contains(u"Z Anna.jpg"_qs));
    f.state->trigger(Command::CloseFiles);
    QTRY_VERIFY(f.state->files.isEmpty() && !f.state->busy());

    f.history.choice = { HistoryDialogs::Choice::Action::Show, u"1"_qs };
    f.state->trigger(Command::ShowHistory);
    QTRY_COMPARE(f.history.shown.size(), 2);
    QCOMPARE(f.history.shown[0].id, u"2"_qs);
    QVERIFY(f.history.shown[0].undoable);
    QVERIFY(!f.history.shown[1].undoable);
    QCOMPARE(HistoryText::stateOf(f.history.shown[1]), u"after a later run"_qs);

    QTRY_VERIFY(!f.state->files.isEmpty() && !f.state->busy());
    // Shown, but the later run holds every photo of it.
    for (const UIFile& file : std::as_const(f.state->files))
        QCOMPARE(file.outcome.reason.kind, Reason::Kind::ChangedSinceRenamed);

    f.history.choice = { HistoryDialogs::Choice::Action::Undo, u"2"_qs };
    f.state->trigger(Command::ShowHistory);
    QTRY_COMPARE(f.onDisk(), (QStringList { u"Anna (2).jpg"_qs, u"Anna.jpg"_qs, u"Ben (2).jpg"_qs, u"Ben.jpg"_qs }));
    QTRY_VERIFY(!f.state->busy());
    f.history.choice = { HistoryDialogs::Choice::Action::Undo, u"1"_qs };
    f.history.shown.clear();
    f.state->trigger(Command::ShowHistory);
    QTRY_COMPARE(f.history.shown.size(), 2);
    QVERIFY(f.history.shown[1].undoable);
    QTRY_COMPARE(f.onDisk(), photos);
    QTRY_VERIFY(!f.state->busy());
    QVERIFY(!f.hasRunToTakeBack());
}

// Each real run is kept on its own, numbered in turn; the oldest goes once
// twenty newer ones are kept.
void TestHistory::theLastTwentyRunsAreKept()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs }));
    for (int run = 1; run <= RunHistory::kept + 1; ++run) {
        RunJournal journal(f.journal(), f.state->files, { {}, QDateTime::currentDateTime(), f.dir.path(), u"{qr}"_qs });
        QString why;
        QVERIFY2(journal.willMove(0, f.path(u"X.jpg"_qs), u"X"_qs, &why), qPrintable(why));
        QCOMPARE(journal.path(), RunHistory::pathOf(f.journal(), QString::number(run)));
    }
    const QStringList ids = RunHistory::ids(f.journal());
    QCOMPARE(ids.size(), RunHistory::kept);
    QCOMPARE(ids.first(), QString::number(RunHistory::kept + 1));
    QCOMPARE(ids.last(), u"2"_qs);
}

// A full data folder is said for what it is, and nothing is renamed.
void TestHistory::fullDataFolderIsSaid()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    JournalFile::setWriteFaultForTesting(ENOSPC);
    const bool ran = f.run();
    JournalFile::setWriteFaultForTesting(0);
    QVERIFY(ran);
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    for (const UIFile& file : std::as_const(f.state->files)) {
        QCOMPARE(ReasonText::of(file.outcome.reason, false),
            u"Rename failed: The journal that keeps the old names could not be written (No space left on device: "_qs
                + f.journal() + u"/1.jsonl)."_qs);
    }
}

// A data folder the user cannot write is said for what it is (not as a
// file that is not there), and nothing is renamed.
void TestHistory::readOnlyDataFolderIsSaid()
{
    QString child;
    if (!Unprivileged::goOnHere(&child)) {
        QVERIFY2(child.isEmpty(), qPrintable(child));
        return;
    }
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    QVERIFY(QFile::setPermissions(f.appData.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool ran = f.run();
    QFile::setPermissions(f.appData.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(ran);
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    for (const UIFile& file : std::as_const(f.state->files)) {
        QCOMPARE(ReasonText::of(file.outcome.reason, false),
            u"Rename failed: The journal that keeps the old names could not be written (Permission denied: "_qs
                + f.journal() + u")."_qs);
    }
}

void TestHistory::aSecondRunNamesNoPhotoAfterAnotherPerson_data()
{
    QTest::addColumn<QString>("firstFormat");
    QTest::addColumn<QString>("secondFormat");
    QTest::addColumn<QString>("card");
    // Loaded by a path from the current folder, as velmora-cli is given it.
    QTest::addColumn<bool>("relative");
    QTest::newRow("{qr}, then {qr}") << u"{qr}"_qs << u"{qr}"_qs << u"Anna"_qs << false;
    QTest::newRow("{qr}, then {qr} {file-name}") << u"{qr}"_qs << u"{qr} {file-name}"_qs << u"Anna"_qs << false;
    QTest::newRow("a card ? cleaned to _") << u"{qr} {file-name}"_qs << u"{qr} {file-name}"_qs << u"?"_qs << false;
    QTest::newRow("loaded from the current folder") << u"{qr}"_qs << u"{qr} {file-name}"_qs << u"Anna"_qs << true;
}

// A second run over the photos a run renamed: they are ordered by their
// names before it, not by the copy numbers it gave them, so each gets the
// value it had; and a photo that now reads as another card is not given that
// value without saying so.
void TestHistory::aSecondRunNamesNoPhotoAfterAnotherPerson()
{
    QFETCH(QString, firstFormat);
    QFETCH(QString, secondFormat);
    QFETCH(QString, card);
    QFETCH(bool, relative);
    RunFixture f;
    const QString current = QDir::currentPath();
    const auto restoreCurrent = qScopeGuard([&] { QDir::setCurrent(current); });
    const QStringList names { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs, u"IMG_5.jpg"_qs,
        u"IMG_6.jpg"_qs, u"IMG_7.jpg"_qs, u"IMG_8.jpg"_qs };
    QVERIFY(f.load(names));
    f.reader.answers = { { u"IMG_1.jpg"_qs, card }, { u"IMG_4.jpg"_qs, u"Bob"_qs }, { u"IMG_7.jpg"_qs, u"Carl"_qs } };
    f.state->formatController.setText(firstFormat);
    QVERIFY(f.run());
    const QStringList renamed = f.onDisk();
    QVERIFY(!renamed.contains(u"IMG_8.jpg"_qs));

    // Loaded again as Open Folder loads it; the cards read as before, but
    // the second photo of the first card now shows Dora's card.
    QSignalSpy replaced(&f.state->engine(), &Engine::listReplaced);
    QString folder = f.dir.path();
    if (relative) {
        QVERIFY(QDir::setCurrent(PathTerms::directoryPart(folder)));
        folder = PathTerms::baseName(folder);
    }
    f.state->engine().load({ FolderReader::Request::Kind::Directory, { folder } });
    QVERIFY(replaced.wait());
    QStringList before;
    for (const UIFile& file : std::as_const(f.state->files)) {
        QVERIFY2(file.namedByRun.has_value(), qPrintable(file.name));
        before.append(file.namedByRun->originalName);
    }
    QCOMPARE(before, names);
    const QList<UIFile> loaded = f.state->files;
    f.reader.answers = { { loaded[0].name, card }, { loaded[1].name, u"Dora"_qs }, { loaded[3].name, u"Bob"_qs },
        { loaded[6].name, u"Carl"_qs } };
    f.state->formatController.setText(secondFormat);
    QVERIFY(f.run());
    QCOMPARE(f.onDisk(), renamed);
    const QString day = QLocale(QLocale::English).toString(QDate::currentDate(), u"d MMM"_qs);
    for (qsizetype row = 0; row < names.size(); ++row) {
        const Reason& reason = f.state->files[row].outcome.reason;
        if (row == 1 || row == 2) {
            QCOMPARE(ReasonText::of(reason, false),
                u"Named after \u201C%1\u201D by the run of %2; this run would name it \u201CDora\u201D"_qs.arg(
                    card, day));
        } else {
            QCOMPARE(reason.kind, Reason::Kind::NameHoldsValue);
        }
    }
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestHistory test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_history.moc"
