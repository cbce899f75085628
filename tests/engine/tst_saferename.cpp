#include "EngineFixture.h"

#include "TestDisk.h"

#include "files/FileIdentity.h"
#include "files/PathTerms.h"
#include "files/UIFile.h"
#include "rename/NamePlanner.h"
#include "rename/RenameQueue.h"
#include "rename/SafeRename.h"

#include <QScopeGuard>
#include <QTest>

#ifdef Q_OS_UNIX
#include "ImmutableFlag.h"
#include "Unprivileged.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The steps of the no-replace ladder. Each case runs from each step, the ones
// before refused as a disk without them refuses them.
enum class Step { Atomic, Link, Placeholder };
Q_DECLARE_METATYPE(Step)

static const char* nameOf(Step step)
{
    switch (step) {
    case Step::Atomic:
        return "no-replace rename";
    case Step::Link:
        return "link and unlink";
    case Step::Placeholder:
        return "placeholder";
    }
    return "";
}

class TestSafeRename : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void renames_data();
    void renames();
    void neverReplaces_data();
    void neverReplaces();
    void reportsFailures_data();
    void reportsFailures();
    void caseOnlyStepAsideNeverDestroys_data();
    void caseOnlyStepAsideNeverDestroys();
#ifdef Q_OS_UNIX
    void unsupportedLeadsToTheNextStep_data();
    void unsupportedLeadsToTheNextStep();
    void failedUnlinkTakesTheNewNameBack();
    void failedUnlinkAndFailedTakeBackAreReported();
    void failedPlaceholderRenameRemovesThePlaceholder();
    void replacedPlaceholderIsNeverOverwritten();
    void refusalsOtherThanUnsupportedStopTheLadder_data();
    void refusalsOtherThanUnsupportedStopTheLadder();
    void caseChangeStoppedHalfwaySaysWhere();
#ifdef Q_OS_LINUX
    void caseChangeNeverRenamesOntoItself();
#endif
    void namesTheCause_data();
    void namesTheCause();
#endif

    void queueKeepsOrder();
    void queuePicksNextFreeName();
    void queueWaitsForIdle();

private:
    void addStepColumn();
    void useStep();
    QString path(const QString& name) const
    {
        return _dir->filePath(name);
    }
    std::unique_ptr<QTemporaryDir> _dir;
};

void TestSafeRename::init()
{
#ifdef Q_OS_UNIX
    // A child that gives root up works in its parent's folder: one it made
    // as root it could not remove.
    if (Unprivileged::isChild()) return;
#endif
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
}

void TestSafeRename::cleanup()
{
#ifdef Q_OS_UNIX
    SafeRename::setFaultForTesting({});
#endif
}

void TestSafeRename::addStepColumn()
{
    QTest::addColumn<Step>("step");
}

#ifdef Q_OS_UNIX
// The disk refuses every step before first as unsupported, as FUSE does: the
// atomic rename with EINVAL, hard links with EPERM; and answers the calls in
// faults with their errno.
static void refuseStepsBefore(Step first, QHash<SafeRename::Call, int> faults = {})
{
    if (first > Step::Atomic) faults.insert(SafeRename::Call::NoReplaceRename, EINVAL);
    if (first > Step::Link) faults.insert(SafeRename::Call::Link, EPERM);
    SafeRename::setFaultForTesting([faults](SafeRename::Call call, const QString&) { return faults.value(call); });
}
#endif

#ifdef Q_OS_UNIX
// The disk answers refused with error, and the atomic rename, unless that is
// the one refused, as unsupported (a disk without links has no atomic rename
// either); each call made is noted in calls.
static void refuseOne(SafeRename::Call refused, int error, QList<SafeRename::Call>* calls)
{
    SafeRename::setFaultForTesting([=](SafeRename::Call call, const QString&) {
        calls->append(call);
        if (call == refused) return error;
        return call == SafeRename::Call::NoReplaceRename ? EINVAL : 0;
    });
}
#endif

void TestSafeRename::useStep()
{
    QFETCH(Step, step);
#ifdef Q_OS_UNIX
    refuseStepsBefore(step);
#else
    if (step != Step::Atomic) QSKIP("Windows has one rename, MoveFileExW");
#endif
}

void TestSafeRename::renames_data()
{
    addStepColumn();
    QTest::addColumn<QString>("newName");
    for (Step step : { Step::Atomic, Step::Link, Step::Placeholder }) {
        QTest::addRow("%s", nameOf(step)) << step << u"Box 17 IMG_1.JPG"_qs;
        QTest::addRow("%s: case only", nameOf(step)) << step << u"img_1.JPG"_qs;
    }
}

void TestSafeRename::renames()
{
    useStep();
    QFETCH(QString, newName);
    const QString from = _dir->filePath(u"IMG_1.JPG"_qs);
    const QString to = _dir->filePath(newName);
    QVERIFY(Fixture::touch(from));
    QVERIFY(SafeRename::isFreeFor(from, to));

    const SafeRename::Result result = SafeRename::rename(from, to);
    QVERIFY(result.ok());
    QVERIFY(result.error.isEmpty());
    QCOMPARE(Fixture::namesIn(_dir->path()), QStringList { newName });
    QCOMPARE(Fixture::contentOf(to), u"IMG_1.JPG"_qs);
}

void TestSafeRename::neverReplaces_data()
{
    addStepColumn();
    for (Step step : { Step::Atomic, Step::Link, Step::Placeholder })
        QTest::addRow("%s", nameOf(step)) << step;
}

void TestSafeRename::neverReplaces()
{
    useStep();
    const QString from = _dir->filePath(u"IMG_1.JPG"_qs);
    const QString to = _dir->filePath(u"IMG_2.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    QVERIFY(Fixture::touch(to));

    const SafeRename::Result result = SafeRename::rename(from, to);
    QCOMPARE(result.status, SafeRename::Status::Taken);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(Fixture::contentOf(from), u"IMG_1.JPG"_qs);
    QCOMPARE(Fixture::contentOf(to), u"IMG_2.JPG"_qs);
    QVERIFY(!SafeRename::isFreeFor(from, to));
}

void TestSafeRename::reportsFailures_data()
{
    addStepColumn();
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("error");

    for (Step step : { Step::Atomic, Step::Link, Step::Placeholder }) {
        const char* way = nameOf(step);
        QTest::addRow("%s: file gone", way)
            << step << u"gone.jpg"_qs << u"new.jpg"_qs << u"The file is no longer there."_qs;
        QTest::addRow("%s: folder missing", way)
            << step << u"IMG_1.JPG"_qs << u"missing/new.jpg"_qs << u"The folder of the new name does not exist."_qs;
        QTest::addRow("%s: name too long", way)
            << step << u"IMG_1.JPG"_qs << QString(300, u'x') << u"The new name is too long for this disk."_qs;
    }
}

void TestSafeRename::reportsFailures()
{
    useStep();
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, error);
    QVERIFY(Fixture::touch(_dir->filePath(u"IMG_1.JPG"_qs)));

    const SafeRename::Result result = SafeRename::rename(_dir->filePath(from), _dir->filePath(to));
    QCOMPARE(result.status, SafeRename::Status::Failed);
    QCOMPARE(result.error, error);
    QCOMPARE(Fixture::namesIn(_dir->path()), QStringList { u"IMG_1.JPG"_qs });
}

void TestSafeRename::caseOnlyStepAsideNeverDestroys_data()
{
    neverReplaces_data();
}

// A second link of the same file looks to the rename like the one file seen
// through a disk that ignores case. The system does nothing with a rename
// onto a second link, so the rename steps aside through a temporary name;
// when the last step is refused, it steps back.
void TestSafeRename::caseOnlyStepAsideNeverDestroys()
{
#ifdef Q_OS_UNIX
    useStep();
    const QString from = _dir->filePath(u"IMG_1.JPG"_qs);
    const QString to = _dir->filePath(u"img_1.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    QCOMPARE(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    QVERIFY(SafeRename::isSameFile(from, to));

    const SafeRename::Result result = SafeRename::rename(from, to);
    QCOMPARE(result.status, SafeRename::Status::Taken);
    QCOMPARE(Fixture::namesIn(_dir->path()), (QStringList { u"IMG_1.JPG"_qs, u"img_1.JPG"_qs }));
    QCOMPARE(Fixture::contentOf(from), u"IMG_1.JPG"_qs);
#else
    QSKIP("Needs hard links");
#endif
}

#ifdef Q_OS_UNIX
void TestSafeRename::unsupportedLeadsToTheNextStep_data()
{
    QTest::addColumn<SafeRename::Call>("refused");
    QTest::addColumn<int>("error");
    QTest::addColumn<SafeRename::Call>("next");
    using C = SafeRename::Call;
    QTest::newRow("atomic rename: EINVAL, FUSE and SMB on Linux") << C::NoReplaceRename << EINVAL << C::Link;
    QTest::newRow("atomic rename: ENOTSUP, FAT and exFAT on macOS") << C::NoReplaceRename << ENOTSUP << C::Link;
    QTest::newRow("atomic rename: ENOSYS, a system without the call") << C::NoReplaceRename << ENOSYS << C::Link;
    QTest::newRow("link: EPERM, FAT through FUSE") << C::Link << EPERM << C::CreateExclusive;
    QTest::newRow("link: ENOTSUP") << C::Link << ENOTSUP << C::CreateExclusive;
    QTest::newRow("link: ENOSYS") << C::Link << ENOSYS << C::CreateExclusive;
}

// Each answer a disk gives for a call it does not know leads on to the next
// step, which renames the photo: a card whose disk answers otherwise than the
// system's own disks still gets every photo renamed.
void TestSafeRename::unsupportedLeadsToTheNextStep()
{
    QFETCH(SafeRename::Call, refused);
    QFETCH(int, error);
    QFETCH(SafeRename::Call, next);
    const QString from = path(u"IMG_1.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    QList<SafeRename::Call> calls;
    refuseOne(refused, error, &calls);

    const SafeRename::Result result = SafeRename::renameNoReplace(from, path(u"X.JPG"_qs));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(calls.contains(next));
    QCOMPARE(Fixture::namesIn(_dir->path()), QStringList { u"X.JPG"_qs });
    QCOMPARE(Fixture::contentOf(path(u"X.JPG"_qs)), u"IMG_1.JPG"_qs);
}

void TestSafeRename::failedUnlinkTakesTheNewNameBack()
{
    const QString from = path(u"IMG_1.JPG"_qs);
    const QString to = path(u"X.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    SafeRename::setFaultForTesting([&](SafeRename::Call call, const QString& at) {
        if (call == SafeRename::Call::NoReplaceRename) return EINVAL;
        return call == SafeRename::Call::Unlink && at == from ? EBUSY : 0;
    });

    const SafeRename::Result result = SafeRename::rename(from, to);
    QCOMPARE(result.status, SafeRename::Status::Failed);
    QCOMPARE(result.error, u"The file is in use."_qs);
    QVERIFY(result.leftAt.isEmpty());
    QCOMPARE(Fixture::namesIn(_dir->path()), QStringList { u"IMG_1.JPG"_qs });
    QCOMPARE(Fixture::contentOf(from), u"IMG_1.JPG"_qs);
}

void TestSafeRename::failedUnlinkAndFailedTakeBackAreReported()
{
    const QString from = path(u"IMG_1.JPG"_qs);
    const QString to = path(u"X.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    SafeRename::setFaultForTesting([&](SafeRename::Call call, const QString&) {
        if (call == SafeRename::Call::NoReplaceRename) return EINVAL;
        return call == SafeRename::Call::Unlink ? EBUSY : 0;
    });

    // The one outcome that leaves two names: it must say so, and which.
    const SafeRename::Result result = SafeRename::rename(from, to);
    QCOMPARE(result.status, SafeRename::Status::Failed);
    QCOMPARE(result.error,
        u"Not renamed, and the file now has a second name, X.JPG, that could not be removed: The file is in use."_qs);
    QCOMPARE(Fixture::namesIn(_dir->path()), (QStringList { u"IMG_1.JPG"_qs, u"X.JPG"_qs }));
    QVERIFY(SafeRename::isSameFile(from, to));
}

void TestSafeRename::failedPlaceholderRenameRemovesThePlaceholder()
{
    const QString from = path(u"IMG_1.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    refuseStepsBefore(Step::Placeholder, { { SafeRename::Call::PlainRename, ENOSPC } });

    const SafeRename::Result result = SafeRename::rename(from, path(u"X.JPG"_qs));
    QCOMPARE(result.status, SafeRename::Status::Failed);
    QCOMPARE(result.error, u"The disk is full."_qs);
    QCOMPARE(Fixture::namesIn(_dir->path()), QStringList { u"IMG_1.JPG"_qs });
    QCOMPARE(Fixture::contentOf(from), u"IMG_1.JPG"_qs);
}

// Another program swaps a file of its own in for the placeholder before the
// rename: the rename must not land on it.
void TestSafeRename::replacedPlaceholderIsNeverOverwritten()
{
    const QString from = path(u"IMG_1.JPG"_qs);
    const QString to = path(u"X.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    SafeRename::setFaultForTesting([&](SafeRename::Call call, const QString&) {
        if (call == SafeRename::Call::NoReplaceRename) return EINVAL;
        if (call == SafeRename::Call::Link) return EPERM;
        if (call == SafeRename::Call::PlainRename) {
            QFile::remove(to);
            Fixture::touch(to);
        }
        return 0;
    });

    const SafeRename::Result result = SafeRename::rename(from, to);
    QCOMPARE(result.status, SafeRename::Status::Taken);
    QCOMPARE(Fixture::contentOf(from), u"IMG_1.JPG"_qs);
    QCOMPARE(Fixture::contentOf(to), u"X.JPG"_qs);
}

void TestSafeRename::refusalsOtherThanUnsupportedStopTheLadder_data()
{
    QTest::addColumn<SafeRename::Call>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("atomic rename: name taken")
        << SafeRename::Call::NoReplaceRename << EEXIST << u"Another file already has this name."_qs;
    QTest::newRow("atomic rename: disk full") << SafeRename::Call::NoReplaceRename << ENOSPC << u"The disk is full."_qs;
    QTest::newRow("link: name taken") << SafeRename::Call::Link << EEXIST << u"Another file already has this name."_qs;
    QTest::newRow("link: read-only disk") << SafeRename::Call::Link << EROFS << u"The disk is read-only."_qs;
}

// Only a refusal as unsupported leads to the next step; a name that is taken
// ends the ladder where it is, and nothing is created on the way.
void TestSafeRename::refusalsOtherThanUnsupportedStopTheLadder()
{
    QFETCH(SafeRename::Call, call);
    QFETCH(int, error);
    QFETCH(QString, message);
    const QString from = path(u"IMG_1.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    QList<SafeRename::Call> calls;
    refuseOne(call, error, &calls);

    const SafeRename::Result result = SafeRename::renameNoReplace(from, path(u"X.JPG"_qs));
    QCOMPARE(result.error, message);
    QCOMPARE(calls.last(), call);
    QVERIFY(!calls.contains(SafeRename::Call::CreateExclusive));
    QCOMPARE(Fixture::namesIn(_dir->path()), QStringList { u"IMG_1.JPG"_qs });
}

// A change of case through a temporary name whose last step and whose step
// back both fail leaves the file under the temporary name: the result says
// which, so its row can show it and Undo can bring it back.
void TestSafeRename::caseChangeStoppedHalfwaySaysWhere()
{
    const QString from = path(u"IMG_1.JPG"_qs);
    const QString to = path(u"img_1.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    QCOMPARE(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    SafeRename::setFaultForTesting([&](SafeRename::Call call, const QString& at) {
        return call == SafeRename::Call::NoReplaceRename && (at == to || at == from) ? ENOSPC : 0;
    });

    const SafeRename::Result result = SafeRename::rename(from, to);
    QCOMPARE(result.status, SafeRename::Status::Failed);
    QVERIFY(!result.leftAt.isEmpty());
    const QString leftName = PathTerms::baseName(result.leftAt);
    QVERIFY2(leftName.startsWith(u"IMG_1.velmora-"_qs) && leftName.endsWith(u".JPG"_qs), qPrintable(leftName));
    QCOMPARE(result.error,
        u"Stopped halfway through a change of case, so the file is now named %1: The disk is full."_qs.arg(leftName));
    QCOMPARE(Fixture::namesIn(_dir->path()), (QStringList { leftName, u"img_1.JPG"_qs }));
    QCOMPARE(Fixture::contentOf(result.leftAt), u"IMG_1.JPG"_qs);
}
#endif

#ifdef Q_OS_LINUX
// A plain rename onto a name that is the file itself frees the file's
// clusters on fusefat: the photo is gone once the disk reuses them. On Linux
// a change of case goes through no-replace renames only.
void TestSafeRename::caseChangeNeverRenamesOntoItself()
{
    const QString from = path(u"IMG_1.JPG"_qs);
    const QString to = path(u"img_1.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    QCOMPARE(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    QList<SafeRename::Call> calls;
    SafeRename::setFaultForTesting([&](SafeRename::Call call, const QString&) {
        calls.append(call);
        return 0;
    });
    SafeRename::rename(from, to);
    QVERIFY(!calls.isEmpty());
    QVERIFY(!calls.contains(SafeRename::Call::PlainRename));
}
#endif

#ifdef Q_OS_UNIX
enum class Cause { FolderNotWritable, OthersFileInStickyFolder, ImmutableFile };
Q_DECLARE_METATYPE(Cause)

void TestSafeRename::namesTheCause_data()
{
    addStepColumn();
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<QString>("error");
    for (Step step : { Step::Atomic, Step::Link, Step::Placeholder }) {
        QTest::addRow("folder not writable, %s", nameOf(step))
            << step << Cause::FolderNotWritable << u"No permission to change the folder %1."_qs;
        QTest::addRow("sticky folder, another user's file, %s", nameOf(step))
            << step << Cause::OthersFileInStickyFolder << u"Only the file's owner may rename it in the folder %1."_qs;
        QTest::addRow("immutable file, %s", nameOf(step))
            << step << Cause::ImmutableFile << u"The file is locked (immutable or append-only)."_qs;
    }
}

// Each refusal says why, on every step of the ladder, and leaves the folder
// as it was: no second name, no placeholder. What root may do anyway is
// tried as nobody; only root can lock a file.
void TestSafeRename::namesTheCause()
{
    QFETCH(Cause, cause);
    QFETCH(QString, error);
    // Made by root, and passed on to the child that gives root up: the
    // folder and the photo belong to root.
    std::unique_ptr<QTemporaryDir> made;
    QString folder = Unprivileged::folderFromParent();
    if (!Unprivileged::isChild()) {
        made = std::make_unique<QTemporaryDir>();
        folder = made->path();
        QVERIFY(Fixture::touch(folder + u"/IMG_1.JPG"_qs));
    }
    const QString from = folder + u"/IMG_1.JPG"_qs;
    if (cause == Cause::ImmutableFile) {
        if (::geteuid() != 0) QSKIP("Only root can make a file immutable");
        if (!ImmutableFlag::set(from, true)) QSKIP("This file system has no immutable files");
    } else {
        if (!Unprivileged::isChild()) {
            QCOMPARE(::chmod(QFile::encodeName(from).constData(), 0666), 0);
            const mode_t mode = cause == Cause::FolderNotWritable ? 0555 : 01777;
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        }
        QString child;
        if (!Unprivileged::goOnHere(&child, folder)) {
            QVERIFY2(child.isEmpty(), qPrintable(child));
            return;
        }
    }
    const auto unlock = qScopeGuard([&] {
        if (cause == Cause::ImmutableFile) ImmutableFlag::set(from, false);
    });
    useStep();

    const SafeRename::Result result = SafeRename::rename(from, folder + u"/X.JPG"_qs);
    QCOMPARE(result.status, SafeRename::Status::Failed);
    QCOMPARE(result.error, error.arg(folder));
    QCOMPARE(Fixture::namesIn(folder), QStringList { u"IMG_1.JPG"_qs });
}
#endif

// A job that moves the file with identity from from to to.
static UndoRename renameBack(const QString& from, const QString& to, const FileIdentity& identity)
{
    UndoRename job;
    job.file.from = from;
    job.file.identity = identity;
    job.to = to;
    return job;
}

// A job that moves the file now at from.
static UndoRename renameBack(const QString& from, const QString& to)
{
    return renameBack(from, to, FileIdentity::of(from));
}

void TestSafeRename::queueKeepsOrder()
{
    RenameQueue queue;
    QStringList outcomes;
    // A chain that only works in order: each rename frees the name of the next.
    QVERIFY(Fixture::touch(_dir->filePath(u"a"_qs)));
    QVERIFY(Fixture::touch(_dir->filePath(u"b"_qs)));
    const QStringList steps { u"b"_qs, u"c"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"a"_qs };
    // The files the steps move: b, a, and b again.
    const FileIdentity a = FileIdentity::of(_dir->filePath(u"a"_qs));
    const FileIdentity b = FileIdentity::of(_dir->filePath(u"b"_qs));
    const FileIdentity moved[] = { b, a, b };
    // b -> c, a -> b, c -> a: swaps a and b through c.
    for (int i = 0; i + 1 < steps.size(); i += 2) {
        queue.enqueue(renameBack(_dir->filePath(steps[i]), _dir->filePath(steps[i + 1]), moved[i / 2]),
            [&](const RenameOutcome& outcome) { outcomes.append(outcome.ok() ? outcome.used : outcome.error); });
    }
    QVERIFY(!queue.isIdle());
    QTRY_VERIFY(queue.isIdle());
    QCOMPARE(outcomes, (QStringList { _dir->filePath(u"c"_qs), _dir->filePath(u"b"_qs), _dir->filePath(u"a"_qs) }));
    QCOMPARE(Fixture::contentOf(_dir->filePath(u"a"_qs)), u"b"_qs);
    QCOMPARE(Fixture::contentOf(_dir->filePath(u"b"_qs)), u"a"_qs);
}

void TestSafeRename::queuePicksNextFreeName()
{
    QVERIFY(Fixture::touch(_dir->filePath(u"IMG_1.JPG"_qs)));
    QVERIFY(Fixture::touch(_dir->filePath(u"X.JPG"_qs)));
    QVERIFY(Fixture::touch(_dir->filePath(u"X (2).JPG"_qs)));

    RenameQueue queue;
    RunRename job;
    job.file.record = { 7, 3 };
    job.file.from = _dir->filePath(u"IMG_1.JPG"_qs);
    job.file.identity = FileIdentity::of(job.file.from);
    job.newName = NewName(u"{qr}"_qs, u"X"_qs, UIFile(job.file.from));
    job.planner = std::make_shared<NamePlanner>(false);
    RenameOutcome got;
    queue.enqueue(job, [&](const RenameOutcome& outcome) { got = outcome; });
    // Undo's renames go to their one path or nowhere, and leave all as it was.
    RenameOutcome refused;
    queue.enqueue(renameBack(_dir->filePath(u"X (3).JPG"_qs), _dir->filePath(u"X.JPG"_qs), job.file.identity),
        [&](const RenameOutcome& outcome) { refused = outcome; });
    QTRY_VERIFY(queue.isIdle());

    QVERIFY(got.ok());
    QCOMPARE(got.record.list, quint64(7));
    QCOMPARE(got.record.row, 3);
    QCOMPARE(got.used, _dir->filePath(u"X (3).JPG"_qs));
    QCOMPARE(Fixture::contentOf(got.used), u"IMG_1.JPG"_qs);
    QCOMPARE(Fixture::contentOf(_dir->filePath(u"X.JPG"_qs)), u"X.JPG"_qs);
    QCOMPARE(refused.error, u"Another file already has this name."_qs);
    QVERIFY(refused.used.isEmpty());
    QCOMPARE(Fixture::contentOf(_dir->filePath(u"X (3).JPG"_qs)), u"IMG_1.JPG"_qs);
}

void TestSafeRename::queueWaitsForIdle()
{
    auto disk = std::make_shared<TestDisk>();
    RenameQueue queue(disk);
    int calls = 0;
    queue.whenIdle([&] { ++calls; });
    QCOMPARE(calls, 1);

    QVERIFY(Fixture::touch(_dir->filePath(u"a"_qs)));
    disk->hold();
    // A failing check must not leave the rename thread waiting for ever.
    const auto release = qScopeGuard([&] { disk->release(); });
    queue.enqueue(renameBack(_dir->filePath(u"a"_qs), _dir->filePath(u"b"_qs)), [](const RenameOutcome&) {});
    // A waiting step that asks for a rename of its own holds back the ones after it.
    queue.whenIdle([&] {
        ++calls;
        queue.enqueue(renameBack(_dir->filePath(u"b"_qs), _dir->filePath(u"c"_qs)), [](const RenameOutcome&) {});
    });
    queue.whenIdle([&] {
        QVERIFY(QFile::exists(_dir->filePath(u"c"_qs)));
        ++calls;
    });
    QCOMPARE(calls, 1);
    disk->release();
    QTRY_COMPARE(calls, 3);
    QVERIFY(queue.isIdle());
    QCOMPARE(Fixture::namesIn(_dir->path()), QStringList { u"c"_qs });
}

QTEST_GUILESS_MAIN(TestSafeRename)
#include "tst_saferename.moc"
