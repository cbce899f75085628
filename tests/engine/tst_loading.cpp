/*
 * Drives MyHomePageState through its open, drop, close and run commands and checks the list of
 * files that results, its order and the texts shown to the user. A test puts files into a
 * temporary folder, lets fakes answer the dialogs, triggers a command and waits for a signal,
 * because a load delivers its list only once the event loop runs. The signal spy has to exist
 * before the command is sent. init() gives each test and each data row a new folder, new dialog
 * answers and a new state; stored preferences outlive those, so it resets them as well.
 */
#include "EngineFixture.h"
#include "ExifFixture.h"
#include "FakeDialogs.h"
#include "FakeQrReader.h"
#include "FakeToolDialogs.h"

#include "engine/Preferences.h"
#include "files/FileIdentity.h"
#include "files/FolderReader.h"
#include "files/ImageFormats.h"
#include "state/MyHomePageState.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>

class TestLoading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void folderKeepsImagesOnlyInNumberOrder();
    void macOsCompanionsAreNoPhotos();
    void sortsByNumberThenName_data();
    void sortsByNumberThenName();
    void recordsKnowTheFileTheyWereLoadedFrom();
    void filesFromDialogAreNotFiltered();
    void dropLoadsFoldersAndFilesTogether();
    void droppedFolderWithoutImagesEmptiesFiles();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void unreadableFolderIsNamedAndKeepsPreviousFiles_data();
    void unreadableFolderIsNamedAndKeepsPreviousFiles();
    void hugeNumbersLoadAndSort();
    void laterLoadWins();
    void nothingLoadsWhileRunning();
    void closeKeepsProgress();
    void anotherOrderLoadsTheListAgain();

private:
    // Waits for the one state update that a load makes.
    QStringList loadedNames();
    void loadDirectory(const QString& directory);

    std::unique_ptr<QTemporaryDir> _dir;
    // The state holds a pointer to this object, so it is declared before _state and destroyed
    // after it.
    FakeDialogs _dialogs;
    std::unique_ptr<MyHomePageState> _state;
};

static QString inDir(const QTemporaryDir& dir, const QString& name)
{
    return dir.filePath(name);
}

void TestLoading::initTestCase()
{
    // Runs once before the first init(), so no Preferences or state object is made while
    // QStandardPaths still points at the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
}

void TestLoading::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    // Assigned in place: the state of the previous test is still alive here and keeps its pointer
    // to this same object.
    _dialogs = FakeDialogs();
    // An order a test chose is no order for the next.
    Preferences().setShootOptions({});
    _state = std::make_unique<MyHomePageState>(MyHomePageState::Services { &_dialogs, {} });
}

QStringList TestLoading::loadedNames()
{
    QStringList names;
    for (const UIFile& file : std::as_const(_state->files))
        names.append(file.name);
    return names;
}

// The checks at the end return from this helper only: after a failure the test is marked as
// failed, but its caller goes on to the next line.
void TestLoading::loadDirectory(const QString& directory)
{
    QSignalSpy changed(_state.get(), &MyHomePageState::changed);
    _dialogs.directory = directory;
    // The window opens a folder only while no file is loaded; over a loaded
    // list the engine loads all the same.
    if (_state->files.isEmpty())
        _state->trigger(Command::OpenFolder);
    else
        _state->engine().load({ FolderReader::Request::Kind::Directory, { directory } });
    // wait() counts only what is emitted while it runs, so this also shows that the load does not
    // report before the command returns.
    QVERIFY(changed.wait());
    QCOMPARE(changed.size(), 1);
}

// One folder holds a case for each rule: a file counts by its last extension, in either case,
// needs a name before that extension, and must not be a folder. Subfolders are not read.
void TestLoading::folderKeepsImagesOnlyInNumberOrder()
{
    for (const char* name : { "IMG_10.jpg", "IMG_9.JPG", "notes.png", "readme.txt", "archive.jpg.zip", ".jpg" })
        QVERIFY(Fixture::touch(inDir(*_dir, QString::fromLatin1(name))));
    QVERIFY(QDir(_dir->path()).mkdir(u"sub"_qs));
    QVERIFY(QDir(_dir->path()).mkdir(u"folder.jpg"_qs));
    QVERIFY(Fixture::touch(inDir(*_dir, u"sub/IMG_1.jpg"_qs)));
    // A link to an image is kept under its own name and number, here 11. The next link points at a
    // file that does not exist and is left out.
    QVERIFY(QFile::link(inDir(*_dir, u"IMG_9.JPG"_qs), inDir(*_dir, u"link_11.jpeg"_qs)));
    QVERIFY(QFile::link(inDir(*_dir, u"gone.jpg"_qs), inDir(*_dir, u"broken_12.jpg"_qs)));

    loadDirectory(_dir->path());

    // notes.png has no number and comes first; then 9, 10 and 11 by value, where text order would
    // put IMG_10 before IMG_9.
    QCOMPARE(loadedNames(), (QStringList { u"notes.png"_qs, u"IMG_9.JPG"_qs, u"IMG_10.jpg"_qs, u"link_11.jpeg"_qs }));
    QCOMPARE(_state->files.first().path(), QDir::toNativeSeparators(inDir(*_dir, u"notes.png"_qs)));
    QCOMPARE(_dialogs.opened, 1);
}

// Companions are told from photos by content: both "._" files here have the same kind of name, but
// only the one with the companion's bytes is left out.
void TestLoading::macOsCompanionsAreNoPhotos()
{
    // A card copied from a Mac: beside each photo its "._" companion.
    QVERIFY(Fixture::touch(inDir(*_dir, u"IMG_0001.JPG"_qs)));
    QFile companion(inDir(*_dir, u"._IMG_0001.JPG"_qs));
    QVERIFY(companion.open(QIODevice::WriteOnly));
    // The length of 24 is needed because the first byte is already a zero: without it the
    // QByteArray would end there and be empty.
    companion.write(QByteArray("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X        ", 24));
    companion.close();
    // A photo that only happens to be named so is a photo.
    QVERIFY(Fixture::touch(inDir(*_dir, u"._IMG_0002.JPG"_qs)));

    loadDirectory(_dir->path());
    QCOMPARE(loadedNames(), (QStringList { u"IMG_0001.JPG"_qs, u"._IMG_0002.JPG"_qs }));

    // Dropped by hand, a file is taken as it is.
    _state->trigger(Command::CloseFiles);
    QTRY_VERIFY(_state->files.isEmpty());
    _state->trigger(Command::DropFiles, QVariant::fromValue(QList<QUrl> { QUrl::fromLocalFile(companion.fileName()) }));
    QTRY_COMPARE(loadedNames(), QStringList { u"._IMG_0001.JPG"_qs });
}

void TestLoading::sortsByNumberThenName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("ordered");

    QTest::newRow("numbers as numbers") << QStringList { u"IMG_10.jpg"_qs, u"IMG_9.JPG"_qs, u"notes.png"_qs }
                                        << QStringList { u"notes.png"_qs, u"IMG_9.JPG"_qs, u"IMG_10.jpg"_qs };
    // Both numbers are 1, so the name decides, by character code: B is 0x42, a is 0x61.
    QTest::newRow("upper case first on equal numbers")
        << QStringList { u"a1.jpg"_qs, u"B1.jpg"_qs } << QStringList { u"B1.jpg"_qs, u"a1.jpg"_qs };
    // The number is 1 in all three. a1.jpg ends where a1.jpgx goes on, and both precede ab1.jpg
    // because the digit 1 sorts below b.
    QTest::newRow("prefix before longer name") << QStringList { u"ab1.jpg"_qs, u"a1.jpg"_qs, u"a1.jpgx"_qs }
                                               << QStringList { u"a1.jpg"_qs, u"a1.jpgx"_qs, u"ab1.jpg"_qs };
    // 0002 counts as 2 and 00 as 0. The names run the other way, so sorting by name alone would
    // give x, y, z.
    QTest::newRow("leading zeros count as value") << QStringList { u"x0002.jpg"_qs, u"y1.jpg"_qs, u"z00.jpg"_qs }
                                                  << QStringList { u"z00.jpg"_qs, u"y1.jpg"_qs, u"x0002.jpg"_qs };
    // The smallest is the largest signed 64-bit value; the others have 20 and 21 digits and do not
    // fit an unsigned one either. Compared as text, the 21-digit number would come first.
    QTest::newRow("beyond 64 bits") << QStringList { u"b100000000000000000000.jpg"_qs, u"a99999999999999999999.jpg"_qs,
        u"c9223372036854775807.jpg"_qs }
                                    << QStringList { u"c9223372036854775807.jpg"_qs, u"a99999999999999999999.jpg"_qs,
                                           u"b100000000000000000000.jpg"_qs };
}

void TestLoading::sortsByNumberThenName()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, ordered);

    QList<UIFile> list;
    for (const QString& name : names)
        list.append(UIFile(u"/p/"_qs + name));
    FolderReader::sortByFileNumber(list);
    QStringList result;
    for (const UIFile& file : list)
        result.append(file.name);
    QCOMPARE(result, ordered);
}

// A run and Undo move a file only when it is still the one that was loaded;
// loading notes what that file is, a link as the link itself.
void TestLoading::recordsKnowTheFileTheyWereLoadedFrom()
{
    // touch() writes 9 bytes, the size checked below. The replacement file gets the same 9, so its
    // size cannot give it away.
    QVERIFY(Fixture::touch(inDir(*_dir, u"IMG_1.jpg"_qs)));
    QVERIFY(QFile::link(inDir(*_dir, u"IMG_1.jpg"_qs), inDir(*_dir, u"link_2.jpg"_qs)));
    loadDirectory(_dir->path());
    QCOMPARE(loadedNames(), (QStringList { u"IMG_1.jpg"_qs, u"link_2.jpg"_qs }));
    const FileIdentity photo = _state->files[0].identity;
    QCOMPARE(photo.kind, FileIdentity::Kind::File);
    QCOMPARE(photo.size, qint64(9));
    QVERIFY(photo.isSameFileAs(FileIdentity::of(inDir(*_dir, u"IMG_1.jpg"_qs))));
    QCOMPARE(_state->files[1].identity.kind, FileIdentity::Kind::Link);
    QVERIFY(!_state->files[1].identity.isSameFileAs(photo));

    // Another file of the same length put in its place: made while the
    // first still exists, so the disk cannot hand it the same number.
    QVERIFY(Fixture::touch(inDir(*_dir, u"other.jpg"_qs)));
    // QFile::rename does not overwrite, so the first file has to go before the other can take its
    // name.
    QVERIFY(QFile::remove(inDir(*_dir, u"IMG_1.jpg"_qs)));
    QVERIFY(QFile::rename(inDir(*_dir, u"other.jpg"_qs), inDir(*_dir, u"IMG_1.jpg"_qs)));
    QVERIFY(!photo.isSameFileAs(FileIdentity::of(inDir(*_dir, u"IMG_1.jpg"_qs))));

    // A dropped file that is not there has no identity, so nothing matches it.
    QSignalSpy changed(_state.get(), &MyHomePageState::changed);
    _state->trigger(
        Command::DropFiles, QVariant::fromValue(QList<QUrl> { QUrl::fromLocalFile(inDir(*_dir, u"gone_3.jpg"_qs)) }));
    QVERIFY(changed.wait());
    QVERIFY(!_state->files[0].identity.exists());
    // Two empty identities must not match either, or one missing file would pass for another.
    QVERIFY(!_state->files[0].identity.isSameFileAs(FileIdentity {}));
}

void TestLoading::filesFromDialogAreNotFiltered()
{
    QSignalSpy changed(_state.get(), &MyHomePageState::changed);
    // None of the three is created on disk and one has no image extension; all are listed, because
    // the dialog's answer is taken as it comes.
    _dialogs.files = { inDir(*_dir, u"IMG_3.JPG"_qs), inDir(*_dir, u"notes.txt"_qs), inDir(*_dir, u"IMG_1.nef"_qs) };
    _state->trigger(Command::OpenFiles);
    QVERIFY(changed.wait());
    QCOMPARE(loadedNames(), (QStringList { u"notes.txt"_qs, u"IMG_1.nef"_qs, u"IMG_3.JPG"_qs }));
    QCOMPARE(_dialogs.filterSeen, _state->imageExtensions);
    QCOMPARE(_state->imageExtensions, ImageFormats::extensions());
}

void TestLoading::dropLoadsFoldersAndFilesTogether()
{
    const QString other = inDir(*_dir, u"other"_qs);
    QVERIFY(QDir().mkpath(other));
    QVERIFY(Fixture::touch(inDir(*_dir, u"IMG_2.jpg"_qs)));
    QVERIFY(Fixture::touch(inDir(*_dir, u"report 5.pdf"_qs)));
    QVERIFY(Fixture::touch(other + u"/IMG_3.jpg"_qs));
    QVERIFY(Fixture::touch(other + u"/IMG_1.jpg"_qs));

    QSignalSpy changed(_state.get(), &MyHomePageState::changed);
    // The folder gives IMG_1 and IMG_3, and IMG_1 is dropped once more by itself: duplicates stay,
    // so it is listed twice. vanished_4.jpg does not exist and is listed all the same. IMG_2 stays
    // out because its folder was not dropped.
    _state->trigger(Command::DropFiles,
        QVariant::fromValue(QList<QUrl> { QUrl::fromLocalFile(inDir(*_dir, u"report 5.pdf"_qs)),
            QUrl::fromLocalFile(other), QUrl::fromLocalFile(inDir(*_dir, u"vanished_4.jpg"_qs)),
            QUrl::fromLocalFile(other + u"/IMG_1.jpg"_qs) }));
    QVERIFY(changed.wait());
    QCOMPARE(loadedNames(),
        (QStringList { u"IMG_1.jpg"_qs, u"IMG_1.jpg"_qs, u"IMG_3.jpg"_qs, u"vanished_4.jpg"_qs, u"report 5.pdf"_qs }));

    // The folder that holds the pdf does not load it.
    _state->trigger(Command::DropFiles, QVariant::fromValue(QList<QUrl> { QUrl::fromLocalFile(_dir->path()) }));
    // The same spy serves again, since wait() returns at the next emission. The new list replaces
    // the old one, and the photos in the subfolder stay out.
    QVERIFY(changed.wait());
    QCOMPARE(loadedNames(), QStringList { u"IMG_2.jpg"_qs });
}

// A folder that can be read but holds no image gives an empty list, unlike one that cannot be
// read, which leaves the old list standing.
void TestLoading::droppedFolderWithoutImagesEmptiesFiles()
{
    QVERIFY(Fixture::touch(inDir(*_dir, u"IMG_2.jpg"_qs)));
    loadDirectory(_dir->path());
    QCOMPARE(_state->files.size(), 1);

    QTemporaryDir empty;
    QVERIFY(Fixture::touch(empty.filePath(u"notes.txt"_qs)));
    QSignalSpy changed(_state.get(), &MyHomePageState::changed);
    _state->trigger(Command::DropFiles, QVariant::fromValue(QList<QUrl> { QUrl::fromLocalFile(empty.path()) }));
    QVERIFY(changed.wait());
    QVERIFY(_state->files.isEmpty());
}

void TestLoading::cancelledDialogsChangeNothing_data()
{
    QTest::addColumn<bool>("folderDialog");
    QTest::newRow("files") << false;
    QTest::newRow("folder") << true;
}

void TestLoading::cancelledDialogsChangeNothing()
{
    QFETCH(bool, folderDialog);
    QVERIFY(Fixture::touch(inDir(*_dir, u"IMG_2.jpg"_qs)));
    loadDirectory(_dir->path());

    QSignalSpy changed(_state.get(), &MyHomePageState::changed);
    // loadDirectory() left its folder in the fake; empty answers stand for a cancelled dialog.
    _dialogs.directory.clear();
    _dialogs.files.clear();
    if (folderDialog)
        _state->trigger(Command::OpenFolder);
    else
        _state->trigger(Command::OpenFiles);
    // The timeout is the pass here: wait() returns false when nothing was emitted for 100 ms.
    QVERIFY(!changed.wait(100));
    QCOMPARE(loadedNames(), QStringList { u"IMG_2.jpg"_qs });
}

void TestLoading::unreadableFolderIsNamedAndKeepsPreviousFiles_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("why");
    QTest::newRow("gone") << u"no such folder"_qs << u"it is no longer there"_qs;
    QTest::newRow("a file") << u"IMG_2.jpg"_qs << u"it is not a folder"_qs;
}

void TestLoading::unreadableFolderIsNamedAndKeepsPreviousFiles()
{
    QFETCH(QString, chosen);
    QFETCH(QString, why);
    QVERIFY(Fixture::touch(inDir(*_dir, u"IMG_2.jpg"_qs)));
    loadDirectory(_dir->path());

    // The window offers Open Folder only while no file is loaded; the engine
    // itself loads over a list all the same.
    QSignalSpy changed(_state.get(), &MyHomePageState::changed);
    const QString folder = inDir(*_dir, chosen);
    // Has to be set before the load. It keeps the expected warning out of the output and fails the
    // test if no such warning comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Loading failed"_qs));
    _state->engine().load({ FolderReader::Request::Kind::Directory, { folder } });
    QVERIFY(changed.wait());
    // Both texts go into one arg() call, so a "%2" within the path would stay as it is.
    QCOMPARE(_state->loadError, u"Could not open the folder %1: %2."_qs.arg(QDir::toNativeSeparators(folder), why));
    QCOMPARE(loadedNames(), QStringList { u"IMG_2.jpg"_qs });

    // The next load that works takes the line away.
    loadDirectory(_dir->path());
    QVERIFY(_state->loadError.isEmpty());
}

void TestLoading::hugeNumbersLoadAndSort()
{
    for (const char* name : { "IMG_100000000000000000000.jpg", "IMG_99999999999999999999.jpg", "IMG_5.jpg" })
        QVERIFY(Fixture::touch(inDir(*_dir, QString::fromLatin1(name))));
    loadDirectory(_dir->path());
    QCOMPARE(loadedNames(),
        (QStringList { u"IMG_5.jpg"_qs, u"IMG_99999999999999999999.jpg"_qs, u"IMG_100000000000000000000.jpg"_qs }));
}

// Two loads overlap and only the second may deliver. The 200 files make it likely that the first
// is still being read when the second starts.
void TestLoading::laterLoadWins()
{
    QTemporaryDir first;
    for (int i = 0; i < 200; ++i)
        QVERIFY(Fixture::touch(first.filePath(QStringLiteral("IMG_%1.jpg").arg(i))));
    QVERIFY(Fixture::touch(inDir(*_dir, u"IMG_2.jpg"_qs)));

    QSignalSpy changed(_state.get(), &MyHomePageState::changed);
    _state->trigger(Command::DropFiles, QVariant::fromValue(QList<QUrl> { QUrl::fromLocalFile(first.path()) }));
    _state->trigger(Command::DropFiles, QVariant::fromValue(QList<QUrl> { QUrl::fromLocalFile(_dir->path()) }));
    QVERIFY(changed.wait());
    // Lets the work in the global pool end, then runs the event loop for another 100 ms, so that a
    // late result of the first load would show up as a second emission.
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(!changed.wait(100));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(loadedNames(), QStringList { u"IMG_2.jpg"_qs });
}

void TestLoading::nothingLoadsWhileRunning()
{
    QVERIFY(Fixture::touch(inDir(*_dir, u"IMG_2.jpg"_qs)));
    // The flag is set by hand, with no run behind it; each of the three commands below has to
    // leave the state untouched.
    _state->running = true;
    _dialogs.directory = _dir->path();
    QSignalSpy changed(_state.get(), &MyHomePageState::changed);
    _state->trigger(Command::OpenFolder);
    _state->trigger(Command::DropFiles, QVariant::fromValue(QList<QUrl> { QUrl::fromLocalFile(_dir->path()) }));
    _state->trigger(Command::CloseFiles);
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(!changed.wait(100));
    QVERIFY(_state->files.isEmpty());
}

void TestLoading::closeKeepsProgress()
{
    QVERIFY(Fixture::touch(inDir(*_dir, u"IMG_2.jpg"_qs)));
    loadDirectory(_dir->path());
    _state->progress = 100;
    _state->dryRun = true;
    QSignalSpy changed(_state.get(), &MyHomePageState::changed);
    _state->trigger(Command::CloseFiles);
    // Closing reports at once, inside trigger(), so there is nothing left to wait for; a wait()
    // here would time out.
    QCOMPARE(changed.size(), 1);
    QVERIFY(_state->files.isEmpty());
    QCOMPARE(_state->progress, 100);
    QVERIFY(_state->dryRun);
}

// The options' order loads the list again in that order, until a real run
// has renamed its photos; the bodies of a list in capture order are offered
// for their clocks, and the choice is kept for the next start.
void TestLoading::anotherOrderLoadsTheListAgain()
{
    FakeQrReader reader;
    FakeToolDialogs tools;
    MyHomePageState::Services services { &_dialogs, reader.function() };
    services.toolDialogs = &tools;
    services.journal = inDir(*_dir, u"journal.jsonl"_qs);
    _state = std::make_unique<MyHomePageState>(std::move(services));
    const QString shoot = inDir(*_dir, u"shoot"_qs);
    QVERIFY(QDir().mkpath(shoot));
    // The capture times run against the numbers: IMG_0002 was taken four seconds before IMG_0001.
    // Each QFile closes at the end of its round, so its bytes are written before the load reads
    // them.
    for (const auto& [name, taken] :
        { std::pair { "IMG_0001.JPG", "2026:12:16 10:00:05" }, std::pair { "IMG_0002.JPG", "2026:12:16 10:00:01" } }) {
        QFile photo(QDir(shoot).filePath(QString::fromLatin1(name)));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write(Exif::jpegShot("EOS R6", taken));
    }
    loadDirectory(shoot);
    QCOMPARE(loadedNames(), (QStringList { u"IMG_0001.JPG"_qs, u"IMG_0002.JPG"_qs }));

    ShootOptions byTime;
    byTime.order = ShootOptions::Order::CaptureTime;
    tools.shootOptions = byTime;
    QSignalSpy replaced(_state.get(), &MyHomePageState::listReplaced);
    _state->trigger(Command::ChooseShootOptions);
    QVERIFY(replaced.wait());
    QCOMPARE(loadedNames(), (QStringList { u"IMG_0002.JPG"_qs, u"IMG_0001.JPG"_qs }));
    // Empty, because the list was still in number order when the dialog opened. The next call,
    // over a list in capture order, offers the one body once for its two photos.
    QCOMPARE(tools.bodies, QStringList());
    QCOMPARE(Preferences().shootOptions().order, ShootOptions::Order::CaptureTime);

    tools.shootOptions = std::nullopt;
    _state->trigger(Command::ChooseShootOptions);
    QCOMPARE(tools.bodies, QStringList { u"EOS R6"_qs });

    // Renamed photos are no longer where the list was loaded from.
    reader.answers = { { u"IMG_0002.JPG"_qs, u"Ann"_qs } };
    _state->trigger(Command::ToggleRunning);
    QVERIFY(QTest::qWaitFor([this] { return !_state->running && _state->engine().renamesSettled(); }));
    QCOMPARE(_state->files[1].newName(), u"Ann IMG_0001.JPG"_qs);
    tools.shootOptions = ShootOptions();
    _state->trigger(Command::ChooseShootOptions);
    QVERIFY(!replaced.wait(200));
    // The list keeps its capture order, and its records keep the names they were loaded with
    // although the files have been renamed.
    QCOMPARE(loadedNames(), (QStringList { u"IMG_0002.JPG"_qs, u"IMG_0001.JPG"_qs }));
    QCOMPARE(_state->toolNotice.text, u"The new order holds from the next load: these photos have been renamed"_qs);
    QCOMPARE(_state->shootOptions.order, ShootOptions::Order::FileNumber);
}

// A core application is enough: the tests need an event loop for signals and timeouts, but no
// window.
QTEST_GUILESS_MAIN(TestLoading)
#include "tst_loading.moc"
