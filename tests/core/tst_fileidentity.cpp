#include "files/FileIdentity.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

Q_DECLARE_METATYPE(FileIdentity)
Q_DECLARE_METATYPE(FileIdentity::Match)

// What makes a file found at a path the photo recorded there: its numbers
// where the disk keeps them, else kind, size, time and its fingerprint; and
// the fingerprint itself, read from the end of a regular file only.
class TestFileIdentity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void match_data();
    void match();
    void fingerprintIsTheEndOfThePicture();
    void fingerprintWaitsOnNothing();
};

namespace {

FileIdentity photo(bool numbersHold)
{
    FileIdentity identity;
    identity.kind = FileIdentity::Kind::File;
    identity.size = 8'000'000;
    identity.modified = 1'700'000'000'000'000'000;
    identity.device = 2049;
    identity.inode = 4711;
    identity.born = 1'600'000'000'000'000'000;
    identity.numbersHold = numbersHold;
    identity.fingerprint = QByteArray(16, 'a');
    return identity;
}

} // namespace

void TestFileIdentity::match_data()
{
    using M = FileIdentity::Match;
    QTest::addColumn<FileIdentity>("recorded");
    QTest::addColumn<FileIdentity>("found");
    QTest::addColumn<FileIdentity::Match>("match");
    QTest::addColumn<bool>("readsFingerprint");

    for (const bool numbers : { true, false }) {
        const QString disk = numbers ? u"numbers: "_qs : u"no numbers: "_qs;
        const auto row = [&](const char* name, FileIdentity found, M match, bool reads) {
            QTest::newRow(qPrintable(disk + QString::fromLatin1(name))) << photo(numbers) << found << match << reads;
        };
        FileIdentity same = photo(numbers);
        same.fingerprint.clear();
        row("as it was", same, M::Same, !numbers);
        FileIdentity touched = same;
        touched.modified += 1'000'000'000;
        row("touched", touched, M::Edited, !numbers);
        FileIdentity touchedPicture = photo(numbers);
        touchedPicture.modified += 1'000'000'000;
        row("touched, its picture as it was", touchedPicture, M::Edited, false);
        FileIdentity edited = photo(numbers);
        edited.size += 300;
        row("IPTC written into it", edited, numbers ? M::Edited : M::ProbablyEdited, false);
        FileIdentity rewritten = photo(numbers);
        rewritten.inode = 9999;
        rewritten.size += 300;
        row("written anew with its picture", rewritten, M::ProbablyEdited, false);
        FileIdentity other = rewritten;
        other.fingerprint = QByteArray(16, 'b');
        row("another picture in its place", other, M::Other, false);
        FileIdentity twin = photo(numbers);
        twin.inode = 9999;
        twin.fingerprint = QByteArray(16, 'b');
        // FAT and SMB: another file of the photo's exact size and time.
        row("another picture of its size and time", twin, M::Other, false);
        FileIdentity folder = photo(numbers);
        folder.kind = FileIdentity::Kind::Folder;
        row("a folder in its place", folder, M::Other, false);
        row("gone", FileIdentity {}, M::Other, false);
    }
    // A file number used again for a new file: its birth tells.
    FileIdentity reborn = photo(true);
    reborn.born += 1;
    reborn.fingerprint = QByteArray(16, 'b');
    QTest::newRow("numbers: its number used again") << photo(true) << reborn << M::Other << false;
    // What a journal of the time before fingerprints recorded.
    FileIdentity old = photo(false);
    old.fingerprint.clear();
    old.born = 0;
    FileIdentity same = photo(false);
    QTest::newRow("no numbers, no fingerprint recorded") << old << same << M::Same << false;
}

void TestFileIdentity::match()
{
    QFETCH(FileIdentity, recorded);
    QFETCH(FileIdentity, found);
    QFETCH(FileIdentity::Match, match);
    QFETCH(bool, readsFingerprint);
    QCOMPARE(found.needsFingerprintFor(recorded), readsFingerprint);
    if (readsFingerprint) found.fingerprint = recorded.fingerprint;
    QCOMPARE(found.match(recorded), match);
}

// A metadata tool rewrites a photo's start; its end, the picture data, stays.
void TestFileIdentity::fingerprintIsTheEndOfThePicture()
{
    QTemporaryDir dir;
    const QByteArray picture(200 * 1024, 'p');
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write(u"a.jpg"_qs, "EXIF" + picture));
    QVERIFY(write(u"b.jpg"_qs, "EXIF and a long XMP packet" + picture));
    QVERIFY(write(u"c.jpg"_qs, "EXIF" + picture + "x"));
    QVERIFY(write(u"small.jpg"_qs, "tiny"));
    const QByteArray a = FileIdentity::fingerprintOf(dir.filePath(u"a.jpg"_qs));
    QCOMPARE(a.size(), 16);
    QCOMPARE(FileIdentity::fingerprintOf(dir.filePath(u"b.jpg"_qs)), a);
    QVERIFY(FileIdentity::fingerprintOf(dir.filePath(u"c.jpg"_qs)) != a);
    QCOMPARE(FileIdentity::fingerprintOf(dir.filePath(u"small.jpg"_qs)), FileIdentity::fingerprintOfEnd("tiny"));
    QVERIFY(FileIdentity::fingerprintOf(dir.filePath(u"gone.jpg"_qs)).isEmpty());
    QVERIFY(FileIdentity::fingerprintOf(dir.path()).isEmpty());
    QCOMPARE(FileIdentity::withFingerprint(dir.filePath(u"a.jpg"_qs), true).fingerprint, a);
}

// A pipe or a device in the photo's place has no end to hash, and is never
// waited on.
void TestFileIdentity::fingerprintWaitsOnNothing()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString pipe = dir.filePath(u"IMG_1.jpg"_qs);
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(FileIdentity::fingerprintOf(pipe).isEmpty());
    QVERIFY(QFile::link(u"/dev/zero"_qs, dir.filePath(u"IMG_2.jpg"_qs)));
    QVERIFY(FileIdentity::fingerprintOf(dir.filePath(u"IMG_2.jpg"_qs)).isEmpty());
    QVERIFY(FileIdentity::fingerprintOf(u"/dev/zero"_qs).isEmpty());
#endif
}

QTEST_GUILESS_MAIN(TestFileIdentity)
#include "tst_fileidentity.moc"
