#include "FakeDialogs.h"
#include "RunFixture.h"
#ifdef Q_OS_UNIX
#include "Unprivileged.h"
#endif

#include "rename/SafeRename.h"

#include <QSignalSpy>
#include <QStandardPaths>

#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Runs and Undo against a real folder: names that are taken, renames that
// fail, QR texts that try to leave the folder.
class TestRenameDisk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void takenNameGetsNextFree();
    void filesNamedAlikeInOneRun_data();
    void filesNamedAlikeInOneRun();
    void dryRunShowsTheSameCopies();
    void changesCaseOnly();
#ifdef Q_OS_UNIX
    // Through the no-replace ladder's faults and a second link.
    void caseChangeStoppedHalfwayIsShownAndUndone();
#endif
    void nameTakenAfterPlanning();
    void failedRenameKeepsOldName_data();
    void failedRenameKeepsOldName();
#ifdef Q_OS_UNIX
    // POSIX permissions, tried as nobody when the test runs as root.
    void readOnlyFolder();
#endif
    void qrTextNeverLeavesTheFolder();
    void valueThatFitsNowhereLeavesTheFile();
    void fileThatHasItsNewNameKeepsIt();
    void movesOnlyTheFileItLoaded_data();
    void movesOnlyTheFileItLoaded();
    void aPhotoEditedSinceLoadingIsRenamed();

    void undoAfterDryRun();
    void undoAfterRealRun();
    void undoLeavesFileWhoseOldNameIsTaken();
    void diskThatRetimesRenamedFiles();
    void undoWaitsForAStoppedRunsLastRename();
    void runAfterStopWaitsForTheLastRename();
    void closingWaitsForUndo();
    void pressesWhileRenamesAreOnTheirWay_data();
    void pressesWhileRenamesAreOnTheirWay();
    void reportsForAClosedListGoNowhere();
};

void TestRenameDisk::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestRenameDisk::takenNameGetsNextFree()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs }));
    QVERIFY(Fixture::touch(f.path(u"X IMG_1.jpg"_qs)));
    QVERIFY(Fixture::touch(f.path(u"notes.txt"_qs)));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };

    QVERIFY(f.run());
    QCOMPARE(f.newNames(), QStringList { u"X IMG_1 (2).jpg"_qs });
    QCOMPARE(f.onDisk(), (QStringList { u"X IMG_1 (2).jpg"_qs, u"X IMG_1.jpg"_qs, u"notes.txt"_qs }));
    QCOMPARE(Fixture::contentOf(f.path(u"X IMG_1.jpg"_qs)), u"X IMG_1.jpg"_qs);
    QCOMPARE(Fixture::contentOf(f.path(u"X IMG_1 (2).jpg"_qs)), u"IMG_1.jpg"_qs);
}

void TestRenameDisk::filesNamedAlikeInOneRun_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("value only") << u"{qr}"_qs
                                << QStringList { u"X.jpg"_qs, u"X (2).jpg"_qs, u"X (3).jpg"_qs, u"X.png"_qs };
    QTest::newRow("value with extension")
        << u"{qr}.jpg"_qs << QStringList { u"X.jpg"_qs, u"X (2).jpg"_qs, u"X (3).jpg"_qs, u"X.jpg.png"_qs };
}

void TestRenameDisk::filesNamedAlikeInOneRun()
{
    QFETCH(QString, format);
    QFETCH(QStringList, names);
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.png"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    f.state->formatController.setText(format);

    QVERIFY(f.run());
    QCOMPARE(f.newNames(), names);
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(f.onDisk(), sorted);
    QCOMPARE(Fixture::contentOf(f.path(names[2])), u"IMG_3.jpg"_qs);
}

void TestRenameDisk::dryRunShowsTheSameCopies()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"X (2).jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs }, { u"X (2).jpg"_qs, u"Y"_qs } };
    f.state->formatController.setText(u"{qr}"_qs);
    f.state->trigger(Command::ToggleDryRun);
    QVERIFY(f.run());
    const QStringList dry = f.newNames();
    // The file named "X (2).jpg" is loaded first (number 2 ties, name orders).
    QCOMPARE(f.state->files[2].name, u"X (2).jpg"_qs);
    QCOMPARE(dry, (QStringList { u"X.jpg"_qs, u"X (3).jpg"_qs, u"Y.jpg"_qs, u"Y (2).jpg"_qs }));

    QVERIFY(f.undo());
    f.state->trigger(Command::ToggleDryRun);
    QVERIFY(f.run());
    QCOMPARE(f.newNames(), dry);
    QCOMPARE(f.onDisk(), (QStringList { u"X (3).jpg"_qs, u"X.jpg"_qs, u"Y (2).jpg"_qs, u"Y.jpg"_qs }));
}

void TestRenameDisk::changesCaseOnly()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.JPG"_qs }));
    f.reader.answers = { { u"IMG_1.JPG"_qs, u"img_1"_qs } };
    f.state->formatController.setText(u"{qr}"_qs);
    QVERIFY(f.run());
    QCOMPARE(f.newNames(), QStringList { u"img_1.JPG"_qs });
    QCOMPARE(f.onDisk(), QStringList { u"img_1.JPG"_qs });
    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), QStringList { u"IMG_1.JPG"_qs });
}

#ifdef Q_OS_UNIX
// Two faults in a row leave a change of case halfway, under the temporary
// name: the row shows that name and the reason, and Undo brings it back.
void TestRenameDisk::caseChangeStoppedHalfwayIsShownAndUndone()
{
    RunFixture f;
    const QString from = f.path(u"IMG_1.JPG"_qs);
    const QString to = f.path(u"img_1.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    f.state->engine().replaceFiles(FolderReader::load({ FolderReader::Request::Kind::Files, { from } }, {}).files);
    // A second link looks like the same file under a name that differs in case.
    QCOMPARE(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    f.reader.answers = { { u"IMG_1.JPG"_qs, u"img_1"_qs } };
    f.state->formatController.setText(u"{qr}"_qs);
    SafeRename::setFaultForTesting([&](SafeRename::Call call, const QString& at) {
        return call == SafeRename::Call::NoReplaceRename && (at == to || at == from) ? EIO : 0;
    });
    const bool ran = f.run();
    SafeRename::setFaultForTesting({});
    QVERIFY(ran);

    const UIFile& file = f.state->files[0];
    const QString left = PathTerms::baseName(file.newPath());
    QVERIFY2(left.startsWith(u"IMG_1.velmora-"_qs), qPrintable(left));
    QCOMPARE(file.outcome.reason.kind, Reason::Kind::RenameFailed);
    QVERIFY2(file.outcome.reason.detail.startsWith(
                 u"Stopped halfway through a change of case, so the file is now named %1: "_qs.arg(left)),
        qPrintable(file.outcome.reason.detail));
    QVERIFY(file.outcome.processed);
    QCOMPARE(Fixture::contentOf(file.newPath()), u"IMG_1.JPG"_qs);

    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.JPG"_qs, u"img_1.JPG"_qs }));
    QVERIFY(!f.state->files[0].outcome.reason.isSet());
}
#endif

void TestRenameDisk::nameTakenAfterPlanning()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };

    // The name is free when the run looks; someone takes it before the rename.
    f.disk->hold();
    f.state->trigger(Command::ToggleRunning);
    QTRY_COMPARE(f.disk->waiting(), 1);
    QVERIFY(Fixture::touch(f.path(u"X IMG_1.jpg"_qs)));
    f.disk->release();
    QVERIFY(f.settle());

    QCOMPARE(f.newNames(), QStringList { u"X IMG_1 (2).jpg"_qs });
    QCOMPARE(Fixture::contentOf(f.path(u"X IMG_1 (2).jpg"_qs)), u"IMG_1.jpg"_qs);
    QCOMPARE(Fixture::contentOf(f.path(u"X IMG_1.jpg"_qs)), u"X IMG_1.jpg"_qs);
    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"X IMG_1.jpg"_qs }));
}

void TestRenameDisk::failedRenameKeepsOldName_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("deleteSecond");
    QTest::addColumn<QString>("error");
    QTest::newRow("file deleted after loading") << u"{qr} {file-name}"_qs << true << u"The file is no longer there."_qs;
    QTest::newRow("a file where the format's folder goes")
        << u"nowhere/{qr} {file-name}"_qs << false << u"A file has the name the new folder needs: nowhere"_qs;
}

void TestRenameDisk::failedRenameKeepsOldName()
{
    QFETCH(QString, format);
    QFETCH(bool, deleteSecond);
    QFETCH(QString, error);
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    f.state->formatController.setText(format);
    if (deleteSecond) {
        QVERIFY(QFile::remove(f.path(u"IMG_2.jpg"_qs)));
        QVERIFY(QDir().mkpath(f.path(u"nowhere"_qs)));
    } else {
        QVERIFY(Fixture::touch(f.path(u"nowhere"_qs)));
    }

    QVERIFY(f.run());
    const UIFile& failed = f.state->files[1];
    QVERIFY(failed.newPath().isEmpty());
    QCOMPARE(failed.outcome.reason, (Reason { Reason::Kind::RenameFailed, error }));
    QVERIFY(failed.outcome.processed);
    QVERIFY(!failed.outcome.wasDryRun);
    if (deleteSecond) {
        QCOMPARE(f.newNames(), (QStringList { u"X IMG_1.jpg"_qs, QString(), u"X IMG_3.jpg"_qs }));
        QVERIFY(!f.state->files[2].outcome.reason.isSet());
    }

    // Undo renames the others back and leaves the failed one alone.
    QVERIFY(f.undo());
    QCOMPARE(f.marks(), (QStringList { u"-|real|X|"_qs, u"-|real|X|"_qs, u"-|real|X|"_qs }));
    QVERIFY(f.onDisk().contains(u"IMG_1.jpg"_qs));
    QVERIFY(f.onDisk().contains(u"IMG_3.jpg"_qs));
    QCOMPARE(f.onDisk().contains(u"IMG_2.jpg"_qs), !deleteSecond);
}

#ifdef Q_OS_UNIX
void TestRenameDisk::readOnlyFolder()
{
    QString child;
    if (!Unprivileged::goOnHere(&child)) {
        QVERIFY2(child.isEmpty(), qPrintable(child));
        return;
    }
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    QFile folder(f.dir.path());
    const QFile::Permissions was = folder.permissions();
    QVERIFY(folder.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    const bool ran = f.run();
    folder.setPermissions(was);
    QVERIFY(ran);
    QCOMPARE(f.state->files[0].outcome.reason.detail, u"No permission to change the folder %1."_qs.arg(f.dir.path()));
    QCOMPARE(f.onDisk(), QStringList { u"IMG_1.jpg"_qs });
}
#endif

void TestRenameDisk::qrTextNeverLeavesTheFolder()
{
    QTemporaryDir outer;
    RunFixture f;
    const QString inner = f.path(u"in"_qs);
    QVERIFY(QDir().mkpath(inner));
    // Names without "_", which the cleaned values below are made of.
    QStringList names;
    for (int i = 1; i <= 8; ++i)
        names.append(QStringLiteral("p%1.jpg").arg(i));
    for (const QString& name : names)
        QVERIFY(Fixture::touch(inner + u'/' + name));
    f.state->engine().replaceFiles(FolderReader::load({ FolderReader::Request::Kind::Directory, { inner } }, {}).files);
    QVERIFY(f.state->files.isEmpty()); // no extensions given: nothing loads
    f.state->engine().replaceFiles(
        FolderReader::load({ FolderReader::Request::Kind::Directory, { inner } }, { u"jpg"_qs }).files);
    f.state->formatController.setText(u"{qr}"_qs);
    f.reader.answers = { { u"p1.jpg"_qs, u"../up"_qs }, { u"p2.jpg"_qs, u"a\\b:c"_qs },
        { u"p3.jpg"_qs, u"ctl\u0001\u001F\u007F"_qs }, { u"p4.jpg"_qs, u"\u202Egpj.exe"_qs },
        { u"p5.jpg"_qs, QString(300, u'x') }, { u"p6.jpg"_qs, u"."_qs }, { u"p7.jpg"_qs, u".."_qs },
        { u"p8.jpg"_qs, u"/abs/path"_qs } };

    QVERIFY(f.run());
    const QString longName = QString(251, u'x') + u".jpg"_qs;
    QCOMPARE(f.newNames(),
        (QStringList { u"_._up.jpg"_qs, u"a_b_c.jpg"_qs, u"ctl___.jpg"_qs, u"_gpj.exe.jpg"_qs, longName, u"_.jpg"_qs,
            u"_ (2).jpg"_qs, u"_abs_path.jpg"_qs }));
    QStringList expected = f.newNames();
    expected.sort();
    QCOMPARE(Fixture::namesIn(inner), expected);
    QCOMPARE(Fixture::namesIn(f.dir.path()), QStringList { u"in"_qs });
    for (const UIFile& file : std::as_const(f.state->files))
        QVERIFY(!file.outcome.reason.isSet());
}

// Format "{qr}" used to shorten a long value to nothing: hidden files named
// after their extension. The value keeps at least one character; where even
// that cannot fit, the file stays and says why.
void TestRenameDisk::valueThatFitsNowhereLeavesTheFile()
{
    RunFixture f;
    const QString longName = QString(248, u'n') + u"_3.jpg"_qs;
    QVERIFY(f.load({ u"IMG_2.png"_qs, longName }));
    f.reader.answers = { { u"IMG_2.png"_qs, QString(300, u'v') } };
    QVERIFY(f.run());
    QCOMPARE(f.newNames(), (QStringList { QString(245, u'v') + u" IMG_2.png"_qs, QString() }));
    QCOMPARE(f.state->files[1].outcome.reason,
        (Reason { Reason::Kind::RenameFailed,
            u"The new name would be too long even with only the first character of the QR value."_qs }));
    QVERIFY(f.onDisk().contains(longName));
}

// A value that expands to the file's own name: no rename, no copy number.
void TestRenameDisk::fileThatHasItsNewNameKeepsIt()
{
    RunFixture f;
    QVERIFY(f.load({ u"a1.jpg"_qs }));
    f.reader.answers = { { u"a1.jpg"_qs, u"{file-name}"_qs } };
    f.state->formatController.setText(u"{qr}"_qs);
    QVERIFY(f.run());
    QCOMPARE(f.newNames(), QStringList { QString() });
    QCOMPARE(f.marks(), QStringList { u"done|real|{file-name}|"_qs });
    QCOMPARE(f.onDisk(), QStringList { u"a1.jpg"_qs });
}

// What another program may put at a photo's path between loading and a
// rename.
enum class Impostor { File, Folder, Link };
Q_DECLARE_METATYPE(Impostor)

static bool putInPlace(Impostor impostor, const QString& path)
{
    const QString aside = path + u".other"_qs;
    switch (impostor) {
    case Impostor::File:
        // Made before the photo goes, so it cannot get the photo's file number.
        return Fixture::touch(aside) && QFile::remove(path) && QFile::rename(aside, path);
    case Impostor::Folder:
        return QFile::remove(path) && QDir().mkdir(path);
    case Impostor::Link:
        return Fixture::touch(aside) && QFile::remove(path) && QFile::link(aside, path);
    }
    return false;
}

void TestRenameDisk::movesOnlyTheFileItLoaded_data()
{
    QTest::addColumn<Impostor>("impostor");
    QTest::addColumn<bool>("undo");
    for (bool undo : { false, true }) {
        const char* when = undo ? "undo" : "run";
        QTest::addRow("%s: another file", when) << Impostor::File << undo;
        QTest::addRow("%s: a folder", when) << Impostor::Folder << undo;
        QTest::addRow("%s: a link", when) << Impostor::Link << undo;
    }
}

// Whatever stands at a photo's path when its turn comes is moved only when it
// is the photo that was loaded; anything else stays, and the row says why.
void TestRenameDisk::movesOnlyTheFileItLoaded()
{
    QFETCH(Impostor, impostor);
    QFETCH(bool, undo);
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    const QString swapped = undo ? f.path(u"X IMG_1.jpg"_qs) : f.path(u"IMG_1.jpg"_qs);
    if (undo) QVERIFY(f.run());
    QVERIFY(putInPlace(impostor, swapped));
    const QStringList before = f.onDisk();

    QVERIFY(undo ? f.undo() : f.run());
    const UIFile& first = f.state->files[0];
    QCOMPARE(first.outcome.reason,
        (Reason { undo ? Reason::Kind::ChangedSinceRenamed : Reason::Kind::ChangedSinceLoaded,
            QDir::toNativeSeparators(swapped) }));
    QCOMPARE(QFileInfo(swapped).isDir(), impostor == Impostor::Folder);
    QCOMPARE(QFileInfo(swapped).isSymLink(), impostor == Impostor::Link);
    // The other photo goes its way all the same.
    QStringList expected = before;
    expected.replace(
        expected.indexOf(undo ? u"X IMG_2.jpg"_qs : u"IMG_2.jpg"_qs), undo ? u"IMG_2.jpg"_qs : u"X IMG_2.jpg"_qs);
    expected.sort();
    QCOMPARE(f.onDisk(), expected);
    if (undo) {
        // Still on record where the run put it, so a later Undo can try again.
        QCOMPARE(first.newPath(), swapped);
        QVERIFY(first.outcome.processed);
    } else {
        QVERIFY(first.newPath().isEmpty());
    }
}

// A photo touched or edited in place between loading and Run is still the
// photo loaded: the run renames it, and Undo brings it back.
void TestRenameDisk::aPhotoEditedSinceLoadingIsRenamed()
{
    RunFixture f;
    // Larger than the fingerprint: an edit of its metadata leaves the end of
    // the picture data as it was.
    const QByteArray picture(100 * 1024, 'p');
    for (const QString& name : { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }) {
        QFile photo(f.path(name));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write(picture + name.toUtf8());
    }
    QVERIFY(f.reload());
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    QFile edited(f.path(u"IMG_2.jpg"_qs));
    QVERIFY(edited.open(QIODevice::ReadWrite));
    edited.write("EXIF");
    edited.close();
    QFile touched(f.path(u"IMG_3.jpg"_qs));
    QVERIFY(touched.open(QIODevice::ReadWrite));
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    touched.close();

    QVERIFY(f.run());
    QCOMPARE(f.onDisk(), (QStringList { u"X IMG_1.jpg"_qs, u"X IMG_2.jpg"_qs, u"X IMG_3.jpg"_qs }));
    QFile renamed(f.path(u"X IMG_2.jpg"_qs));
    QVERIFY(renamed.open(QIODevice::ReadOnly));
    QCOMPARE(renamed.read(4), "EXIF");
    renamed.close();
    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
}

void TestRenameDisk::undoAfterDryRun()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    f.state->dryRun = true;
    QVERIFY(f.run());
    QCOMPARE(f.state->progress, 100);

    QSignalSpy changed(f.state.get(), &MyHomePageState::changed);
    QVERIFY(f.undo());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(f.newNames(), (QStringList { QString(), QString() }));
    QCOMPARE(f.marks(), (QStringList { u"-|dry|X|"_qs, u"-|dry|X|"_qs }));
    QCOMPARE(f.state->progress, -1);
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
}

void TestRenameDisk::undoAfterRealRun()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    f.reader.answers = { { u"IMG_2.jpg"_qs, u"X"_qs } };
    QVERIFY(f.run());
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"X IMG_2.jpg"_qs, u"X IMG_3.jpg"_qs }));

    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    QCOMPARE(Fixture::contentOf(f.path(u"IMG_3.jpg"_qs)), u"IMG_3.jpg"_qs);
    QCOMPARE(f.marks(), (QStringList { u"-|real||"_qs, u"-|real|X|"_qs, u"-|real|X|"_qs }));
    QCOMPARE(f.state->progress, -1);

    // Nothing is skipped afterwards: every file is read and renamed again.
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"Y"_qs } };
    QVERIFY(f.run());
    QCOMPARE(f.reader.requests.size(), 6);
    QCOMPARE(f.onDisk(), (QStringList { u"Y IMG_1.jpg"_qs, u"Y IMG_2.jpg"_qs, u"Y IMG_3.jpg"_qs }));
}

void TestRenameDisk::undoLeavesFileWhoseOldNameIsTaken()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    QVERIFY(f.run());
    QVERIFY(Fixture::touch(f.path(u"IMG_1.jpg"_qs)));

    QVERIFY(f.undo());
    const UIFile& stuck = f.state->files[0];
    QCOMPARE(stuck.newPath(), f.path(u"X IMG_1.jpg"_qs));
    QVERIFY(stuck.outcome.processed);
    QVERIFY(!stuck.outcome.wasDryRun);
    QCOMPARE(
        stuck.outcome.reason, (Reason { Reason::Kind::NotRenamedBack, u"Another file already has this name."_qs }));
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"X IMG_1.jpg"_qs }));
    QCOMPARE(Fixture::contentOf(f.path(u"X IMG_1.jpg"_qs)), u"IMG_1.jpg"_qs);
    QVERIFY(f.state->files[1].newPath().isEmpty());

    // Once the way is clear, Undo takes the rest back.
    QVERIFY(QFile::remove(f.path(u"IMG_1.jpg"_qs)));
    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    QVERIFY(!f.state->files[0].outcome.reason.isSet());
}

// fusefat gives a renamed file the time of its rename. The photo a run moved
// is still the one Undo takes back, a run after Undo renames it again, and
// the list reopened from the journal at the next start can still be undone.
void TestRenameDisk::diskThatRetimesRenamedFiles()
{
    RunFixture f;
    f.disk->retimesRenamedFiles = true;
    const QStringList photos { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs };
    const QStringList renamed { u"X IMG_1.jpg"_qs, u"X IMG_2.jpg"_qs };
    QVERIFY(f.load(photos));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    QVERIFY(f.run());
    QCOMPARE(f.onDisk(), renamed);

    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), photos);
    QCOMPARE(f.marks(), (QStringList { u"-|real|X|"_qs, u"-|real|X|"_qs }));
    QVERIFY(f.run());
    QCOMPARE(f.onDisk(), renamed);

    QVERIFY(f.reopen());
    QCOMPARE(f.state->files.size(), photos.size());
    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), photos);
    for (const QString& photo : photos)
        QCOMPARE(Fixture::contentOf(f.path(photo)), photo);
}

void TestRenameDisk::undoWaitsForAStoppedRunsLastRename()
{
    RunFixture f(1);
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    f.reader.manual = true;
    f.state->trigger(Command::ToggleRunning);
    f.reader.answer(0, u"X"_qs);
    QTRY_VERIFY(f.state->files[0].outcome.processed);
    f.disk->hold();
    QTRY_COMPARE(f.reader.pending().size(), 1);
    f.reader.answer(1, QString());
    QTRY_COMPARE(f.disk->waiting(), 1);

    // Stopped while IMG_2 is on its way to its new name: Undo does nothing
    // until that rename is in, and then takes it back too.
    f.state->trigger(Command::ToggleRunning);
    QVERIFY(!f.state->running);
    QVERIFY(f.state->busy());
    f.state->trigger(Command::Undo);
    QCOMPARE(f.newNames(), (QStringList { u"X IMG_1.jpg"_qs, QString(), QString() }));
    f.disk->release();
    QTRY_VERIFY(!f.state->busy());
    QCOMPARE(f.newNames(), (QStringList { u"X IMG_1.jpg"_qs, u"X IMG_2.jpg"_qs, QString() }));
    QVERIFY(f.undo());

    QCOMPARE(f.marks(), (QStringList { u"-|real|X|"_qs, u"-|real|X|"_qs, u"-|real||"_qs }));
    QCOMPARE(f.newNames(), (QStringList { QString(), QString(), QString() }));
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    QCOMPARE(f.state->progress, -1);
}

void TestRenameDisk::runAfterStopWaitsForTheLastRename()
{
    RunFixture f(1);
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    f.disk->hold();
    f.state->trigger(Command::ToggleRunning);
    QTRY_COMPARE(f.disk->waiting(), 1);
    f.state->trigger(Command::ToggleRunning);
    const qsizetype readsBeforeStop = f.reader.requests.size();

    // Run does nothing while IMG_1 may still move.
    f.state->trigger(Command::ToggleRunning);
    QVERIFY(!f.state->running);
    QTest::qWait(20);
    QCOMPARE(f.reader.requests.size(), readsBeforeStop);
    f.disk->release();
    QTRY_VERIFY(!f.state->busy());

    // Once the stopped run has reported IMG_1, a run skips it.
    QVERIFY(f.run());
    QCOMPARE(f.reader.requestedNames().count(u"IMG_1.jpg"_qs), 1);
    QCOMPARE(f.onDisk(), (QStringList { u"X IMG_1.jpg"_qs, u"X IMG_2.jpg"_qs }));
    QCOMPARE(f.marks(), (QStringList { u"done|real|X|"_qs, u"done|real|X|"_qs }));
}

void TestRenameDisk::closingWaitsForUndo()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    QVERIFY(f.run());

    f.disk->hold();
    f.state->trigger(Command::Undo);
    f.state->trigger(Command::CloseFiles);
    QCOMPARE(f.state->files.size(), 2);
    f.disk->release();
    QTRY_VERIFY(!f.state->busy());
    QCOMPARE(f.state->files.size(), 2);
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));

    // Nothing on its way: the list closes at once.
    f.state->trigger(Command::CloseFiles);
    QVERIFY(f.state->files.isEmpty());
}

void TestRenameDisk::pressesWhileRenamesAreOnTheirWay_data()
{
    QTest::addColumn<bool>("afterUndo");
    QTest::addColumn<int>("press");
    const char* presses[] = { "Run", "Undo", "Close Files", "Open Folder", "drop" };
    for (bool afterUndo : { false, true }) {
        for (int press = 0; press < int(std::size(presses)); ++press)
            QTest::addRow("%s, then %s", afterUndo ? "Undo" : "Stop", presses[press]) << afterUndo << press;
    }
}

// While renames of a stopped run or of Undo are on their way, every press
// but Stop does nothing: no read of a file that may still move, no list
// replaced under its renames. Afterwards the press works, and a run reads
// every photo where Undo put it back.
void TestRenameDisk::pressesWhileRenamesAreOnTheirWay()
{
    QFETCH(bool, afterUndo);
    QFETCH(int, press);
    FakeDialogs dialogs;
    RunFixture f(1, &dialogs);
    QStringList names;
    for (int i = 1; i <= 6; ++i)
        names.append(QStringLiteral("IMG_%1.jpg").arg(i));
    QVERIFY(f.load(names));
    dialogs.directory = f.dir.path();
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"X"_qs } };
    if (afterUndo) QVERIFY(f.run());
    f.disk->hold();
    if (afterUndo) {
        f.state->trigger(Command::Undo);
    } else {
        f.state->trigger(Command::ToggleRunning);
        QTRY_COMPARE(f.disk->waiting(), 1);
        f.state->trigger(Command::ToggleRunning);
    }
    QTRY_COMPARE(f.disk->waiting(), 1);
    QVERIFY(f.state->busy());
    QVERIFY(!f.state->canRun() && !f.state->canUndo() && !f.state->canCloseFiles() && !f.state->canLoad());

    const QStringList marks = f.marks();
    const qsizetype reads = f.reader.requests.size();
    QSignalSpy changed(f.state.get(), &MyHomePageState::changed);
    const QVariant drop = QVariant::fromValue(QList<QUrl> { QUrl::fromLocalFile(f.dir.path()) });
    const std::pair<Command, QVariant> presses[] = {
        { Command::ToggleRunning, {} },
        { Command::Undo, {} },
        { Command::CloseFiles, {} },
        { Command::OpenFolder, {} },
        { Command::DropFiles, drop },
    };
    f.state->trigger(presses[press].first, presses[press].second);
    QVERIFY(!changed.wait(50));
    QVERIFY(!f.state->running);
    QCOMPARE(dialogs.opened, 0);
    QCOMPARE(f.reader.requests.size(), reads);
    QCOMPARE(f.marks(), marks);

    // The last outcome ends the busy spell in an update of its own.
    f.disk->release();
    QVERIFY(changed.wait());
    QTRY_VERIFY(!f.state->busy());
    QVERIFY(f.state->canRun() && f.state->canLoad());
    if (afterUndo) {
        QCOMPARE(f.onDisk(), names);
        QVERIFY(f.run());
        QCOMPARE(f.reader.requests.size(), reads + 6);
        QCOMPARE(f.newNames().count(QString()), 0);
    } else {
        QCOMPARE(f.newNames().first(), u"X IMG_1.jpg"_qs);
    }
}

void TestRenameDisk::reportsForAClosedListGoNowhere()
{
    RunFixture f;
    QVERIFY(Fixture::touch(f.path(u"IMG_1.jpg"_qs)));
    const auto dropFolder = [&] {
        f.state->trigger(Command::DropFiles, QVariant::fromValue(QList<QUrl> { QUrl::fromLocalFile(f.dir.path()) }));
        return QTest::qWaitFor([&] { return f.state->files.size() == 1; });
    };
    QVERIFY(dropFolder());
    const quint64 closed = f.state->engine().listNumber();
    f.state->trigger(Command::CloseFiles);
    QTRY_VERIFY(f.state->files.isEmpty());
    QVERIFY(dropFolder());

    // A late report names the list it was made for; a list loaded since,
    // even one with the same files, is not that list.
    HandledFile late;
    late.record = { closed, 0 };
    late.outcome.processed = true;
    late.outcome.qr = u"X"_qs;
    late.outcome.newPath = f.path(u"X IMG_1.jpg"_qs);
    late.done = late.count = 1;
    QSignalSpy changed(f.state.get(), &MyHomePageState::changed);
    f.state->engine().applyReport(late);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(f.marks(), QStringList { u"-|real||"_qs });

    late.record.list = f.state->engine().listNumber();
    f.state->engine().applyReport(late);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(f.newNames(), QStringList { u"X IMG_1.jpg"_qs });
}

QTEST_GUILESS_MAIN(TestRenameDisk)
#include "tst_renamedisk.moc"
