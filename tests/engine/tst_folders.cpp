/*
 * Checks that a rename format with path separators sorts photos into folders, that the preview
 * matches the result, and that Undo restores the tree. Apart from the pure format checks, the
 * tests share one path: a RunFixture is filled with photos, the fake reader gets its answers, the
 * format is set, and then the run and Undo are compared with listings of the folder. In those
 * listings a folder ends in "/" and a file reads "path=content". A photo's content is the name it
 * started with, so the listing shows which photo went where. A photo without an answer takes the
 * value of the one before it.
 */
#include "FolderTree.h"
#include "RunFixture.h"

#include "rename/FolderFormat.h"

#include <QStandardPaths>

// Formats that sort photos into folders inside their own ("{qr}/{file-name}"),
// run, previewed and taken back on a real folder.
class TestFolders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    // Qt Test calls a _data slot first to fill the table, then the slot of the same name once per
    // row. The QFETCH names must match the column names.
    void folderSteps_data();
    void folderSteps();
    void runAndUndo_data();
    void runAndUndo();
    void cardPhotos_data();
    void cardPhotos();
    void refusedFormats_data();
    void refusedFormats();
    void undoLeavesFoldersThatAreNotEmptyOrNotTheRuns();
    void undoThatCannotMoveAPhotoBackTriesItsFolderAgain();
    void failedRenameTakesBackItsFolder();
    void secondRunOverASortedFolderLeavesItAlone();
    void undoAfterARestartRemovesTheFolders();
};

// Lists the new names in the order of the photos, not of the disk. A photo that gets no new name
// stays in the list as an empty string, so the indexes still match the rows.
static QStringList shownNames(const QList<UIFile>& files)
{
    QStringList names;
    for (const UIFile& file : files)
        names.append(file.newName());
    return names;
}

void TestFolders::initTestCase()
{
    // Keeps QStandardPaths away from the user's real settings and data. It has to be set before
    // the first fixture is built.
    QStandardPaths::setTestModeEnabled(true);
}

void TestFolders::folderSteps_data()
{
    using P = PlatformName::Platform;
    using E = FolderFormat::Exit;
    // The two enums travel as int, which needs no metatype registration, and folderSteps casts
    // them back. The last two columns are independent: a format may leave the folder without
    // making one, or make one without leaving.
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("exit");
    QTest::addColumn<bool>("makesFolders");

    QTest::newRow("no folder") << u"{qr} {file-name}"_qs << int(P::Linux) << int(E::None) << false;
    QTest::newRow("a folder per value") << u"{qr}/{file-name}"_qs << int(P::Linux) << int(E::None) << true;
    QTest::newRow("two levels") << u"sorted/{qr}/{file-number}"_qs << int(P::MacOS) << int(E::None) << true;
    // Only a whole step of two dots is a parent step. Here the steps are "...{qr}" and "..x", both
    // plain names on Linux.
    QTest::newRow("dots that are a name") << u"...{qr}/..x"_qs << int(P::Linux) << int(E::None) << true;
    QTest::newRow("a dot step stays") << u"./{qr}"_qs << int(P::Linux) << int(E::None) << true;
    // The C++ escape leaves one backslash. Linux does not split there, so the format is a single
    // file name; the same text on Windows is a parent step, as a row below expects.
    QTest::newRow("backslash is a name on Linux") << u"..\\{qr}"_qs << int(P::Linux) << int(E::None) << false;
    QTest::newRow("backslash is a folder on Windows")
        << u"{qr}\\{file-name}"_qs << int(P::Windows) << int(E::None) << true;
    QTest::newRow("parent first") << u"../{qr}"_qs << int(P::Linux) << int(E::Parent) << true;
    QTest::newRow("parent in the middle") << u"{qr}/../../x"_qs << int(P::MacOS) << int(E::Parent) << true;
    // This path would end in the photo's own folder again, one step down and one up, yet it still
    // counts as leaving. A parent step is not weighed against the steps before it.
    QTest::newRow("parent last") << u"{qr}/.."_qs << int(P::Linux) << int(E::Parent) << true;
    QTest::newRow("parent alone") << u".."_qs << int(P::Linux) << int(E::Parent) << false;
    QTest::newRow("parent with backslash on Windows") << u"..\\{qr}"_qs << int(P::Windows) << int(E::Parent) << true;
    // The middle step is three dots and a space, not literally "..". Comparing steps with ".."
    // alone would let it through.
    QTest::newRow("parent with a dot or space Windows drops")
        << u"{qr}\\... \\x"_qs << int(P::Windows) << int(E::Parent) << true;
    QTest::newRow("root") << u"/tmp/{qr}"_qs << int(P::Linux) << int(E::Root) << true;
    QTest::newRow("root on Windows") << u"\\{qr}"_qs << int(P::Windows) << int(E::Root) << true;
    QTest::newRow("network share") << u"\\\\server\\share\\{qr}"_qs << int(P::Windows) << int(E::Root) << true;
    // On Windows "D:name" is relative to the current folder of drive D, so it leaves the photo's
    // folder although it holds no separator. That is why exit is Root while makesFolders is false.
    QTest::newRow("drive") << u"D:{qr}"_qs << int(P::Windows) << int(E::Root) << false;
    QTest::newRow("drive letter is a name on Linux") << u"D:{qr}"_qs << int(P::Linux) << int(E::None) << false;
}

void TestFolders::folderSteps()
{
    QFETCH(QString, format);
    QFETCH(int, platform);
    QFETCH(int, exit);
    QFETCH(bool, makesFolders);
    const auto on = PlatformName::Platform(platform);
    QCOMPARE(int(FolderFormat::exitOf(format, on)), exit);
    QCOMPARE(FolderFormat::makesFolders(format, on), makesFolders);
}

void TestFolders::runAndUndo_data()
{
    // "anna" is what the reader finds in IMG_1, "before" the files that are there ahead of the
    // run, "shown" the previewed names in photo order, and "after" the whole tree in sorted order.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("anna");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("after");

    const QStringList photos { u"IMG_1.jpg=IMG_1.jpg"_qs, u"IMG_2.jpg=IMG_2.jpg"_qs, u"IMG_3.jpg=IMG_3.jpg"_qs,
        u"IMG_4.jpg=IMG_4.jpg"_qs };
    QTest::newRow("a folder per value") << u"{qr}/{file-name}"_qs << u"Anna"_qs << QStringList()
                                        << QStringList { u"Anna/IMG_1.jpg"_qs, u"Anna/IMG_2.jpg"_qs,
                                               u"Ben/IMG_3.jpg"_qs, u"Ben/IMG_4.jpg"_qs }
                                        << QStringList { u"Anna/"_qs, u"Anna/IMG_1.jpg=IMG_1.jpg"_qs,
                                               u"Anna/IMG_2.jpg=IMG_2.jpg"_qs, u"Ben/"_qs,
                                               u"Ben/IMG_3.jpg=IMG_3.jpg"_qs, u"Ben/IMG_4.jpg=IMG_4.jpg"_qs };
    // Copy numbers are counted per folder: IMG_2 becomes "photo (2)" in Anna, and IMG_3 starts
    // again with "photo" in Ben. In "after" the copy comes first, because a space sorts before a
    // dot.
    QTest::newRow("names alike inside a new folder")
        << u"{qr}/photo"_qs << u"Anna"_qs << QStringList()
        << QStringList { u"Anna/photo.jpg"_qs, u"Anna/photo (2).jpg"_qs, u"Ben/photo.jpg"_qs, u"Ben/photo (2).jpg"_qs }
        << QStringList { u"Anna/"_qs, u"Anna/photo (2).jpg=IMG_2.jpg"_qs, u"Anna/photo.jpg=IMG_1.jpg"_qs, u"Ben/"_qs,
               u"Ben/photo (2).jpg=IMG_4.jpg"_qs, u"Ben/photo.jpg=IMG_3.jpg"_qs };
    // Ben/photo.jpg is there already, so IMG_3 gets (2) and IMG_4 gets (3). The entry
    // "Ben/photo.jpg=photo.jpg" proves that the earlier file was not overwritten. Ben must also
    // outlast Undo, as it is part of the starting tree.
    QTest::newRow("a name taken in a folder that was there")
        << u"{qr}/photo"_qs << u"Anna"_qs << QStringList { u"Ben/photo.jpg"_qs }
        << QStringList { u"Anna/photo.jpg"_qs, u"Anna/photo (2).jpg"_qs, u"Ben/photo (2).jpg"_qs,
               u"Ben/photo (3).jpg"_qs }
        << QStringList { u"Anna/"_qs, u"Anna/photo (2).jpg=IMG_2.jpg"_qs, u"Anna/photo.jpg=IMG_1.jpg"_qs, u"Ben/"_qs,
               u"Ben/photo (2).jpg=IMG_3.jpg"_qs, u"Ben/photo (3).jpg=IMG_4.jpg"_qs, u"Ben/photo.jpg=photo.jpg"_qs };
    // Both values share "sorted", so Undo can remove it only once Anna and Ben are both gone from
    // it.
    QTest::newRow("two levels, one of them shared")
        << u"sorted/{qr}/{file-number}"_qs << u"Anna"_qs << QStringList()
        << QStringList { u"sorted/Anna/1.jpg"_qs, u"sorted/Anna/2.jpg"_qs, u"sorted/Ben/3.jpg"_qs,
               u"sorted/Ben/4.jpg"_qs }
        << QStringList { u"sorted/"_qs, u"sorted/Anna/"_qs, u"sorted/Anna/1.jpg=IMG_1.jpg"_qs,
               u"sorted/Anna/2.jpg=IMG_2.jpg"_qs, u"sorted/Ben/"_qs, u"sorted/Ben/3.jpg=IMG_3.jpg"_qs,
               u"sorted/Ben/4.jpg=IMG_4.jpg"_qs };
    // Only separators typed in the format make folders. The slash inside the value "Anna/B" turns
    // into "_", giving Anna_B rather than B inside Anna.
    QTest::newRow("a value with a slash stays one folder")
        << u"{qr}/{file-name}"_qs << u"Anna/B"_qs << QStringList()
        << QStringList { u"Anna_B/IMG_1.jpg"_qs, u"Anna_B/IMG_2.jpg"_qs, u"Ben/IMG_3.jpg"_qs, u"Ben/IMG_4.jpg"_qs }
        << QStringList { u"Anna_B/"_qs, u"Anna_B/IMG_1.jpg=IMG_1.jpg"_qs, u"Anna_B/IMG_2.jpg=IMG_2.jpg"_qs, u"Ben/"_qs,
               u"Ben/IMG_3.jpg=IMG_3.jpg"_qs, u"Ben/IMG_4.jpg=IMG_4.jpg"_qs };
}

void TestFolders::runAndUndo()
{
    QFETCH(QString, format);
    QFETCH(QString, anna);
    QFETCH(QStringList, before);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, after);

    // Each mode gets a fixture of its own, so the real run does not start from anything the dry
    // run left in memory.
    for (bool dryRun : { true, false }) {
        RunFixture f;
        for (const QString& name : before) {
            QVERIFY(QDir().mkpath(PathTerms::directoryPart(f.path(name))));
            QVERIFY(Fixture::touch(f.path(name)));
        }
        QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs }));
        // Taken after loading, so it holds the photos as well as the "before" files. Undo has to
        // bring back exactly this tree, folders included.
        const QStringList start = Fixture::treeOf(f.dir.path());
        // Only IMG_1 and IMG_3 read as cards. IMG_2 and IMG_4 have no answer and carry on the
        // value before them.
        f.reader.answers = { { u"IMG_1.jpg"_qs, anna }, { u"IMG_3.jpg"_qs, u"Ben"_qs } };
        f.state->formatController.setText(format);
        f.state->dryRun = dryRun;

        QVERIFY(f.run());
        // The preview shows the folder part, the same in a dry run as in a real one.
        QCOMPARE(shownNames(f.state->files), shown);
        for (const UIFile& file : std::as_const(f.state->files))
            QVERIFY2(!file.outcome.reason.isSet(), qPrintable(ReasonText::of(file.outcome.reason, dryRun)));
        QCOMPARE(Fixture::treeOf(f.dir.path()), dryRun ? start : after);

        // Undo is called after the dry run too: it must succeed there and still leave the disk as
        // it was.
        QVERIFY(f.undo());
        QCOMPARE(Fixture::treeOf(f.dir.path()), start);
    }
}

// The photos of the cards renamed, left, or put in a folder of their own,
// and taken back.
void TestFolders::cardPhotos_data()
{
    QTest::addColumn<int>("cardPhotos");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("after");

    // IMG_1 and IMG_3 are the cards. Left alone, they have no new name, hence the empty strings,
    // and keep their old names in "after".
    QTest::newRow("left as they are") << int(CardPhotos::Leave) << u"{qr} {file-name}"_qs
                                      << QStringList { QString(), u"Anna IMG_2.jpg"_qs, QString(), u"Ben IMG_4.jpg"_qs }
                                      << QStringList { u"Anna IMG_2.jpg=IMG_2.jpg"_qs, u"Ben IMG_4.jpg=IMG_4.jpg"_qs,
                                             u"IMG_1.jpg=IMG_1.jpg"_qs, u"IMG_3.jpg=IMG_3.jpg"_qs };
    // The underscore sorts after capital letters, so _cards comes last in "after", behind the
    // photos named Anna and Ben.
    QTest::newRow("into _cards, named as the format names them")
        << int(CardPhotos::MoveToCardsFolder) << u"{qr} {file-name}"_qs
        << QStringList { u"_cards/Anna IMG_1.jpg"_qs, u"Anna IMG_2.jpg"_qs, u"_cards/Ben IMG_3.jpg"_qs,
               u"Ben IMG_4.jpg"_qs }
        << QStringList { u"Anna IMG_2.jpg=IMG_2.jpg"_qs, u"Ben IMG_4.jpg=IMG_4.jpg"_qs, u"_cards/"_qs,
               u"_cards/Anna IMG_1.jpg=IMG_1.jpg"_qs, u"_cards/Ben IMG_3.jpg=IMG_3.jpg"_qs };
    // Of the format only the part after the last separator names a card: IMG_1 goes to
    // _cards/IMG_1.jpg, not to _cards/Anna/IMG_1.jpg. The other photos still get their Anna and
    // Ben folders.
    QTest::newRow("into _cards, without the format's folders")
        << int(CardPhotos::MoveToCardsFolder) << u"{qr}/{file-name}"_qs
        << QStringList { u"_cards/IMG_1.jpg"_qs, u"Anna/IMG_2.jpg"_qs, u"_cards/IMG_3.jpg"_qs, u"Ben/IMG_4.jpg"_qs }
        << QStringList { u"Anna/"_qs, u"Anna/IMG_2.jpg=IMG_2.jpg"_qs, u"Ben/"_qs, u"Ben/IMG_4.jpg=IMG_4.jpg"_qs,
               u"_cards/"_qs, u"_cards/IMG_1.jpg=IMG_1.jpg"_qs, u"_cards/IMG_3.jpg=IMG_3.jpg"_qs };
}

void TestFolders::cardPhotos()
{
    QFETCH(int, cardPhotos);
    QFETCH(QString, format);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, after);

    for (bool dryRun : { true, false }) {
        RunFixture f;
        QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs }));
        const QStringList start = Fixture::treeOf(f.dir.path());
        f.reader.answers = { { u"IMG_1.jpg"_qs, u"Anna"_qs }, { u"IMG_3.jpg"_qs, u"Ben"_qs } };
        f.state->formatController.setText(format);
        f.state->shootOptions.cardPhotos = CardPhotos(cardPhotos);
        f.state->dryRun = dryRun;

        QVERIFY(f.run());
        QCOMPARE(shownNames(f.state->files), shown);
        // The value carries on from a card set aside as from any other.
        QCOMPARE(f.state->files[1].outcome.qr, u"Anna"_qs);
        // Only a card that is left carries a reason; one moved to _cards counts as an ordinary
        // rename, so its text is empty.
        const bool left = CardPhotos(cardPhotos) == CardPhotos::Leave;
        QCOMPARE(ReasonText::of(f.state->files[0].outcome.reason, dryRun),
            left ? u"A card: card photos are left as they are"_qs : QString());
        QCOMPARE(Fixture::treeOf(f.dir.path()), dryRun ? start : after);

        QVERIFY(f.undo());
        QCOMPARE(Fixture::treeOf(f.dir.path()), start);
    }
}

void TestFolders::refusedFormats_data()
{
    // Kind and detail are compared together as one Reason, so a row also fixes the empty detail of
    // a format refused as a whole.
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("detail");

    using K = Reason::Kind;
    QTest::newRow("a parent step") << u"../{qr}"_qs << int(K::FormatLeavesFolder) << QString();
    QTest::newRow("a parent step further down")
        << u"{qr}/../../{file-name}"_qs << int(K::FormatLeavesFolder) << QString();
    QTest::newRow("a root") << QDir::rootPath() + u"tmp/{qr}"_qs << int(K::FormatLeavesFolder) << QString();
    // The format is fine as typed; the name made of it is not.
    QTest::newRow("a parent step made by an empty number")
        << u".{file-number}./{qr}"_qs << int(K::RenameFailed) << u"The new name leads out of the photo's folder."_qs;
}

void TestFolders::refusedFormats()
{
    QFETCH(QString, format);
    QFETCH(int, kind);
    QFETCH(QString, detail);

    for (bool dryRun : { true, false }) {
        RunFixture f;
        // The photos lie one level down, so that a name such as "../Anna" would still land inside
        // the fixture's folder, where the tree comparison would notice it.
        const QString inner = f.path(u"shoot"_qs);
        QVERIFY(QDir().mkpath(inner));
        // Neither name holds a digit, so {file-number} is empty and ".{file-number}./{qr}" becomes
        // "../Anna". The format itself has no parent step, so this shows up only once the name is
        // made.
        for (const QString& name : { u"card.jpg"_qs, u"photo.jpg"_qs })
            QVERIFY(Fixture::touch(inner + u'/' + name));
        f.state->engine().replaceFiles(
            FolderReader::load({ FolderReader::Request::Kind::Directory, { inner } }, { u"jpg"_qs }).files);
        f.reader.answers = { { u"card.jpg"_qs, u"Anna"_qs } };
        f.state->formatController.setText(format);
        f.state->dryRun = dryRun;
        const QStringList start = Fixture::treeOf(f.dir.path());

        // One ignoreMessage covers one message, and the test fails if that message does not come.
        // Two photos fail in the real run, so two are announced.
        if (kind == int(Reason::Kind::RenameFailed) && !dryRun)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"failed"_qs));
        if (kind == int(Reason::Kind::RenameFailed) && !dryRun)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"failed"_qs));
        // The run itself counts as successful even when every photo is refused; the refusal is
        // told per photo, in its outcome.
        QVERIFY(f.run());
        for (const UIFile& file : std::as_const(f.state->files)) {
            QCOMPARE(file.outcome.reason, (Reason { Reason::Kind(kind), detail }));
            QVERIFY(file.newPath().isEmpty());
        }
        QCOMPARE(Fixture::treeOf(f.dir.path()), start);
        // Undo after a run that moved nothing must succeed as well, without touching the tree.
        QVERIFY(f.undo());
        QCOMPARE(Fixture::treeOf(f.dir.path()), start);
    }
}

// Undo removes a folder only if the run made it and it is empty by then. Ben fails the first
// condition, since it was there before the run, and Anna the second.
void TestFolders::undoLeavesFoldersThatAreNotEmptyOrNotTheRuns()
{
    RunFixture f;
    QVERIFY(QDir().mkpath(f.path(u"Ben"_qs)));
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"Anna"_qs }, { u"IMG_2.jpg"_qs, u"Ben"_qs } };
    f.state->formatController.setText(u"{qr}/{file-name}"_qs);
    QVERIFY(f.run());
    // The full path of a new folder is recorded with the photo whose rename needed it. IMG_2 went
    // into a folder that existed, so its list stays empty.
    QCOMPARE(f.state->files[0].outcome.foldersMade, QStringList { f.path(u"Anna"_qs) });
    QCOMPARE(f.state->files[1].outcome.foldersMade, QStringList());
    // The user's own file in a folder the run made keeps that folder.
    QVERIFY(Fixture::touch(f.path(u"Anna/notes.txt"_qs)));

    QVERIFY(f.undo());
    QCOMPARE(Fixture::treeOf(f.dir.path()),
        (QStringList { u"Anna/"_qs, u"Anna/notes.txt=notes.txt"_qs, u"Ben/"_qs, u"IMG_1.jpg=IMG_1.jpg"_qs,
            u"IMG_2.jpg=IMG_2.jpg"_qs }));
    // The record is cleared even though Anna is still on disk: once left to the user, the folder
    // is no longer the run's to remove.
    for (const UIFile& file : std::as_const(f.state->files))
        QVERIFY(file.outcome.foldersMade.isEmpty());
}

void TestFolders::undoThatCannotMoveAPhotoBackTriesItsFolderAgain()
{
    // Both photos go to Anna, but only IMG_1 gets home in the first Undo. What the run knows about
    // Anna must last until IMG_2 is back too, or the empty folder would stay behind.
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"Anna"_qs } };
    f.state->formatController.setText(u"{qr}/{file-name}"_qs);
    QVERIFY(f.run());
    // Another file now has IMG_2's old name: IMG_2 stays in Anna, and Anna with it.
    QFile other(f.path(u"IMG_2.jpg"_qs));
    QVERIFY(other.open(QIODevice::WriteOnly));
    // Content unlike any photo's own name lets the tree listing tell this file from the real
    // IMG_2, and shows that Undo did not overwrite it.
    other.write("other");
    other.close();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"failed"_qs));
    QVERIFY(f.undo());
    QCOMPARE(Fixture::treeOf(f.dir.path()),
        (QStringList {
            u"Anna/"_qs, u"Anna/IMG_2.jpg=IMG_2.jpg"_qs, u"IMG_1.jpg=IMG_1.jpg"_qs, u"IMG_2.jpg=other"_qs }));
    QCOMPARE(f.state->files[1].outcome.reason.kind, Reason::Kind::NotRenamedBack);
    // The photo keeps its new name in the list, since that is where it still is; the second Undo
    // starts from there.
    QCOMPARE(f.state->files[1].newName(), u"Anna/IMG_2.jpg"_qs);

    // Once the way is clear, the next Undo takes the photo back and the folder away.
    QVERIFY(QFile::remove(f.path(u"IMG_2.jpg"_qs)));
    QVERIFY(f.undo());
    QCOMPARE(Fixture::treeOf(f.dir.path()), (QStringList { u"IMG_1.jpg=IMG_1.jpg"_qs, u"IMG_2.jpg=IMG_2.jpg"_qs }));
}

void TestFolders::failedRenameTakesBackItsFolder()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"Anna"_qs }, { u"IMG_2.jpg"_qs, u"Ben"_qs } };
    f.state->formatController.setText(u"{qr}/{file-name}"_qs);
    // Gone after loading: Ben's folder is made for it, then taken back.
    QVERIFY(QFile::remove(f.path(u"IMG_2.jpg"_qs)));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"failed"_qs));
    // One failed photo does not fail the run: Anna's photo is renamed as usual.
    QVERIFY(f.run());
    QCOMPARE(f.state->files[1].outcome.reason.kind, Reason::Kind::RenameFailed);
    // A folder taken back must leave the record too, or a later Undo would go after a folder this
    // run no longer has.
    QVERIFY(f.state->files[1].outcome.foldersMade.isEmpty());
    QCOMPARE(Fixture::treeOf(f.dir.path()), (QStringList { u"Anna/"_qs, u"Anna/IMG_1.jpg=IMG_1.jpg"_qs }));
}

void TestFolders::secondRunOverASortedFolderLeavesItAlone()
{
    // The shoot's own folder has the value in its name: that does not count.
    RunFixture f;
    // The folder name contains "Anna" on purpose. If it counted as holding the value, the first
    // run would leave the photos where they are.
    const QString shoot = f.path(u"Anna's shoot"_qs);
    QVERIFY(QDir().mkpath(shoot));
    for (const QString& name : { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs })
        QVERIFY(Fixture::touch(shoot + u'/' + name));
    // Reads the folder from disk anew and replaces the list, as opening it again would. The
    // reader's answers go by file name, so IMG_1 still reads as Anna after the second load.
    const auto load = [&](const QString& folder) {
        f.state->engine().replaceFiles(
            FolderReader::load({ FolderReader::Request::Kind::Directory, { folder } }, { u"jpg"_qs }).files);
    };
    load(shoot);
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"Anna"_qs } };
    f.state->formatController.setText(u"{qr}/{file-name}"_qs);
    QVERIFY(f.run());
    QCOMPARE(shownNames(f.state->files), (QStringList { u"Anna/IMG_1.jpg"_qs, u"Anna/IMG_2.jpg"_qs }));

    // The sorted folder opened again and run again: the photos are in the
    // folder the value gives, so they stay, not in Anna/Anna.
    load(shoot + u"/Anna"_qs);
    QVERIFY(f.run());
    // IMG_2 has no card of its own, but the carried value matches its folder as well, so both
    // photos stay for the same reason.
    for (const UIFile& file : std::as_const(f.state->files))
        QCOMPARE(file.outcome.reason, (Reason { Reason::Kind::NameHoldsValue, u"Anna"_qs }));
    QCOMPARE(Fixture::treeOf(f.dir.path()),
        (QStringList { u"Anna's shoot/"_qs, u"Anna's shoot/Anna/"_qs, u"Anna's shoot/Anna/IMG_1.jpg=IMG_1.jpg"_qs,
            u"Anna's shoot/Anna/IMG_2.jpg=IMG_2.jpg"_qs }));
}

// The journal keeps the folders a run made: Undo after the next start
// removes them as Undo in the same session would.
void TestFolders::undoAfterARestartRemovesTheFolders()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    const QStringList start = Fixture::treeOf(f.dir.path());
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"Anna"_qs }, { u"IMG_3.jpg"_qs, u"Ben"_qs } };
    // Two levels make Undo work from the inside out: sorted can go only after sorted/Anna and
    // sorted/Ben.
    f.state->formatController.setText(u"sorted/{qr}/{file-name}"_qs);
    QVERIFY(f.run());
    QCOMPARE(Fixture::treeOf(f.dir.path()),
        (QStringList { u"sorted/"_qs, u"sorted/Anna/"_qs, u"sorted/Anna/IMG_1.jpg=IMG_1.jpg"_qs,
            u"sorted/Anna/IMG_2.jpg=IMG_2.jpg"_qs, u"sorted/Ben/"_qs, u"sorted/Ben/IMG_3.jpg=IMG_3.jpg"_qs }));

    // From here on the list comes from the journal, not from the run above: photos, new names and
    // the folders made have to be rebuilt from it.
    QVERIFY(f.reopen());
    QCOMPARE(f.state->files.size(), 3);
    QCOMPARE(shownNames(f.state->files),
        (QStringList { u"sorted/Anna/IMG_1.jpg"_qs, u"sorted/Anna/IMG_2.jpg"_qs, u"sorted/Ben/IMG_3.jpg"_qs }));
    QVERIFY(f.undo());
    QCOMPARE(Fixture::treeOf(f.dir.path()), start);
    // A run taken back completely must not be offered for Undo again.
    QVERIFY(!f.hasRunToTakeBack());
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc file has to be
// included below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
