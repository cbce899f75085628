/*
 * Checks how records and paths are taken apart as text: the name and number that a UIFile derives
 * from its path, the PathTerms functions that split and rejoin a path, the order of file numbers,
 * and the new name as shown from the photo's folder. Each _data function fills a table, and Qt
 * Test calls the function of the same name once per row. The paths are plain strings and no files
 * are created for them.
 */
#include "files/PathTerms.h"
#include "files/UIFile.h"

#include <QDir>
#include <QTest>

class TestUIFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void derivesNameAndNumber_data();
    void derivesNameAndNumber();
    void newRecordIsUnmarked();
    void pathTerms_data();
    void pathTerms();
    void comparesNumbersOfAnyLength_data();
    void comparesNumbersOfAnyLength();
    void newNameSeenFromItsFolder_data();
    void newNameSeenFromItsFolder();
};

void TestUIFile::derivesNameAndNumber_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("numberText");

    // The number is the last run of digits in the name before its extension, kept as text so that
    // the zeros survive.
    QTest::newRow("leading zeros") << u"/photos/IMG_0042.JPG"_qs << u"IMG_0042.JPG"_qs << u"0042"_qs;
    QTest::newRow("date and time") << u"/p/2021-05-03 12.30.45.jpg"_qs << u"2021-05-03 12.30.45.jpg"_qs << u"45"_qs;
    QTest::newRow("no digits") << u"/p/scan.jpg"_qs << u"scan.jpg"_qs << QString();
    // Only .png is the extension, so the search covers "photo12.backup7" and the later run, 7,
    // wins over 12.
    QTest::newRow("digits in extension") << u"/p/photo12.backup7.png"_qs << u"photo12.backup7.png"_qs << u"7"_qs;
    QTest::newRow("copy suffix") << u"/p/IMG_1234 (2).jpg"_qs << u"IMG_1234 (2).jpg"_qs << u"2"_qs;
    // Digits in a folder's name must not leak into the number.
    QTest::newRow("directory digits") << u"/2023/scan.jpg"_qs << u"scan.jpg"_qs << QString();
    // A dot at the start opens a name, not an extension; otherwise 123 would be cut off and no
    // number found.
    QTest::newRow("dot first") << u"/p/.123"_qs << u".123"_qs << u"123"_qs;
    QTest::newRow("all zeros") << u"/p/000.jpg"_qs << u"000.jpg"_qs << u"000"_qs;
    QTest::newRow("no extension") << u"/p/scan7"_qs << u"scan7"_qs << u"7"_qs;
    // The name is found despite the last slash, while path() must still return the text with it.
    QTest::newRow("trailing separator") << u"/p/IMG_5.jpg/"_qs << u"IMG_5.jpg"_qs << u"5"_qs;
    // Unicode classes these characters as digits too, so a test such as QChar::isDigit() would
    // accept them. Only 0 to 9 may count.
    QTest::newRow("full-width digits do not count")
        << u"/p/IMG_\uFF11\uFF12.jpg"_qs << u"IMG_\uFF11\uFF12.jpg"_qs << QString();
    // This is the largest qint64. The rows after it go past that value or carry a long run of
    // zeros, and would change if the number were ever held as an integer.
    QTest::newRow("nineteen digits, largest value")
        << u"/p/IMG_9223372036854775807.jpg"_qs << u"IMG_9223372036854775807.jpg"_qs << u"9223372036854775807"_qs;
    QTest::newRow("one past the largest value")
        << u"/p/IMG_9223372036854775808.jpg"_qs << u"IMG_9223372036854775808.jpg"_qs << u"9223372036854775808"_qs;
    QTest::newRow("twenty nines") << u"/p/99999999999999999999.jpg"_qs << u"99999999999999999999.jpg"_qs
                                  << u"99999999999999999999"_qs;
    QTest::newRow("twenty-five zeros and a one")
        << u"/p/00000000000000000000000001.jpg"_qs << u"00000000000000000000000001.jpg"_qs
        << u"00000000000000000000000001"_qs;
#ifdef Q_OS_WIN
    QTest::newRow("windows separators") << u"C:\\Photos\\IMG_0042.JPG"_qs << u"IMG_0042.JPG"_qs << u"0042"_qs;
    QTest::newRow("windows directory digits") << u"C:\\2023\\scan.jpg"_qs << u"scan.jpg"_qs << QString();
#else
    // Outside Windows a backslash separates nothing, so it stays part of the name.
    QTest::newRow("backslash is a name character here") << u"/p/a\\IMG_3.jpg"_qs << u"a\\IMG_3.jpg"_qs << u"3"_qs;
#endif
}

void TestUIFile::derivesNameAndNumber()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, numberText);

    const UIFile file(path);
    QCOMPARE(file.path(), path);
    QCOMPARE(file.name, name);
    // QString compares null and empty as equal, so the rows without digits accept either.
    QCOMPARE(file.fileNumberText, numberText);
}

void TestUIFile::newRecordIsUnmarked()
{
    // The folder does not exist: a record can be made without its file, and it starts with nothing
    // planned, found or done.
    const UIFile file(u"/no/such/dir/IMG_1.JPG"_qs);
    QVERIFY(file.newPath().isEmpty());
    QVERIFY(file.outcome.qr.isEmpty());
    QVERIFY(!file.outcome.processed);
    QVERIFY(!file.outcome.wasDryRun);
    QVERIFY(!file.outcome.reason.isSet());
    QVERIFY(!file.outcome.codeFound);
    QVERIFY(file.outcome.source.isEmpty());
}

void TestUIFile::pathTerms_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("stem");
    // As loading gives paths: with the native separator.
    const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };

    // The extension keeps its dot, so stem and extension together give the name back: "IMG_0042"
    // and ".JPG".
    QTest::newRow("plain") << native(u"/photos/IMG_0042.JPG"_qs) << native(u"/photos"_qs) << u".JPG"_qs
                           << u"IMG_0042"_qs;
    QTest::newRow("two dots") << native(u"/p/photo.tar.jpg"_qs) << native(u"/p"_qs) << u".jpg"_qs << u"photo.tar"_qs;
    QTest::newRow("hidden") << native(u"/p/.hidden"_qs) << native(u"/p"_qs) << QString() << u".hidden"_qs;
    QTest::newRow("no extension") << native(u"/p/scan"_qs) << native(u"/p"_qs) << QString() << u"scan"_qs;
    // The root keeps its separator. Cut to an empty string, it would no longer say where the file
    // is.
    QTest::newRow("root") << native(u"/IMG_1.jpg"_qs) << native(u"/"_qs) << u".jpg"_qs << u"IMG_1"_qs;
#ifdef Q_OS_WIN
    // "C:" without the backslash means the current folder of that drive, not its root.
    QTest::newRow("drive root") << u"C:\\IMG_1.jpg"_qs << u"C:\\"_qs << u".jpg"_qs << u"IMG_1"_qs;
    // The cut is at the last separator of either kind, and what stands before it is left as
    // written.
    QTest::newRow("mixed separators") << u"C:/a\\b\\IMG_1.jpg"_qs << u"C:/a\\b"_qs << u".jpg"_qs << u"IMG_1"_qs;
#endif
}

void TestUIFile::pathTerms()
{
    QFETCH(QString, path);
    QFETCH(QString, directory);
    QFETCH(QString, extension);
    QFETCH(QString, stem);

    const QString base = PathTerms::baseName(path);
    QCOMPARE(PathTerms::directoryPart(path), directory);
    QCOMPARE(PathTerms::extension(base), extension);
    QCOMPARE(PathTerms::baseNameWithoutExtension(base), stem);
    // Splitting and joining must give the same path back. For "/" and "IMG_1.jpg" that means
    // adding no second separator.
    QCOMPARE(PathTerms::join(directory, base), path);
}

void TestUIFile::comparesNumbersOfAnyLength_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    // Compared as plain text, "9" would come after "10".
    QTest::newRow("9 before 10") << u"9"_qs << u"10"_qs << -1;
    QTest::newRow("leading zeros are equal") << u"0042"_qs << u"42"_qs << 0;
    // A file without digits has an empty number, which ranks level with zero.
    QTest::newRow("empty is zero") << QString() << u"000"_qs << 0;
    // Twenty digits against twenty-one, both too large for 64 bits: with no leading zeros, the
    // longer number is the larger.
    QTest::newRow("beyond qint64") << u"99999999999999999999"_qs << u"100000000000000000000"_qs << -1;
    // Both are just past the largest qint64. Capped at that value they would look equal, but the
    // last digit, 9 against 8, must still decide.
    QTest::newRow("beyond the largest value, still ordered")
        << u"9223372036854775809"_qs << u"9223372036854775808"_qs << 1;
}

void TestUIFile::comparesNumbersOfAnyLength()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);

    const int result = compareFileNumbers(a, b);
    // Reduces the result to -1, 0 or 1, since only its sign matters: 5 becomes 1 - 0 = 1.
    QCOMPARE((result > 0) - (result < 0), sign);
    const int reverse = compareFileNumbers(b, a);
    // Swapping the arguments must flip the sign, which sorting relies on.
    QCOMPARE((reverse > 0) - (reverse < 0), -sign);
}

void TestUIFile::newNameSeenFromItsFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("newPath");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << u"/p/IMG_1.jpg"_qs << QString() << QString();
    QTest::newRow("beside") << u"/p/IMG_1.jpg"_qs << u"/p/Anna IMG_1.jpg"_qs << u"Anna IMG_1.jpg"_qs;
    QTest::newRow("in a folder below") << u"/p/IMG_1.jpg"_qs << u"/p/Anna/IMG_1.jpg"_qs << u"Anna/IMG_1.jpg"_qs;
    QTest::newRow("two folders below") << u"/p/IMG_1.jpg"_qs << u"/p/s/Anna/1.jpg"_qs << u"s/Anna/1.jpg"_qs;
    // "/pa" begins with the letters of "/p" but is not inside it, so the match must include the
    // separator. A new path outside the folder shows its base name only.
    QTest::newRow("a folder that only starts alike") << u"/p/IMG_1.jpg"_qs << u"/pa/X.jpg"_qs << u"X.jpg"_qs;
    // The root already ends in a separator; adding another would give "//", which "/Anna" does not
    // start with.
    QTest::newRow("in the root") << u"/IMG_1.jpg"_qs << u"/Anna/IMG_1.jpg"_qs << u"Anna/IMG_1.jpg"_qs;
}

void TestUIFile::newNameSeenFromItsFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, newPath);
    QFETCH(QString, shown);
    UIFile file(path);
    file.setNewPath(newPath);
    QCOMPARE(file.newName(), shown);
}

QTEST_GUILESS_MAIN(TestUIFile)
#include "tst_uifile.moc"
