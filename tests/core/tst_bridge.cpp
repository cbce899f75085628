/*
 * Checks what the bridge makes of the answers a reader can give: text, no text, several codes, a
 * numbered status or no result at all. A read goes one of two ways, straight through the static
 * read_qr_ffi or through read_qr on a QRReaderFFI, which gives a future that waitFor turns into a
 * plain ReadResult. A test with a _data partner runs once a row, and the path in the row tells the
 * reader what to answer. Rows that need a real file or folder use _dir, which initTestCase fills
 * before the tables are built.
 */
#include "qr-reader-ffi/QRReaderFFI.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(ReadStatus)

// The program links a stand-in reader whose answer depends on the base name of
// the path it is given (tests/support/fake_reader.cpp). Built three times:
// with a reader that answers every code with a status, with one that answers
// one code with a status (STATUS_ONLY_READER), and with one that answers text
// alone (TEXT_ONLY_READER), which the bridge must still tell apart from no
// code.
class TestBridge : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void loadsFromTheProgramItself();
    void answers_data();
    void answers();
    void failedReads_data();
    void failedReads();
    void statuses_data();
    void statuses();
    void severalCodes_data();
    void severalCodes();
    void answersNeverSwap();

private:
    ReadResult waitFor(QFuture<ReadResult> future);
    QTemporaryDir _dir;
};

ReadResult TestBridge::waitFor(QFuture<ReadResult> future)
{
    // Wait the way the UI does: on the event loop, not by blocking.
    ReadResult result;
    // A flag of its own, because a ReadResult as constructed could pass for an answer.
    bool done = false;
    // With this as context the answer is taken on the test's own thread, while qWaitFor runs the
    // events, so the locals need no lock.
    future.then(this, [&](const ReadResult& answer) {
        result = answer;
        done = true;
    });
    // Giving up ends the whole program: a return here would leave the continuation with references
    // to locals that are gone.
    if (!QTest::qWaitFor([&] { return done; }, 10'000)) qFatal("read did not answer");
    return result;
}

void TestBridge::initTestCase()
{
    QVERIFY(_dir.isValid());
    // An empty answer counts as "no code" only for a file that can be read.
    QFile empty(_dir.filePath(u"text:"_qs));
    // Nothing follows the colon in this name, so the reader answers empty text. The row "file
    // missing" uses the same name in a folder that does not exist, and there the same answer is a
    // failure.
    QVERIFY(empty.open(QIODevice::WriteOnly));
    QVERIFY(QDir(_dir.path()).mkdir(u"folder"_qs));
}

void TestBridge::loadsFromTheProgramItself()
{
    const QRReaderFFI reader;
    QVERIFY2(reader.isLoaded(), qPrintable(reader.loadError()));
    QVERIFY(reader.loadError().isEmpty());
}

void TestBridge::answers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("answer");

    // The echo answer is the path and the limit joined by a bar, so these rows show that both
    // reach the reader unchanged, a limit of 0 included.
    QTest::newRow("limit 0") << u"/photos/echo:a.jpg"_qs << qint64(0) << u"/photos/echo:a.jpg|0"_qs;
    QTest::newRow("limit 1500") << u"/photos/echo:a.jpg"_qs << qint64(1500) << u"/photos/echo:a.jpg|1500"_qs;
    QTest::newRow("non-ASCII path arrives as UTF-8")
        << u"/Fotos/Übersicht 日本 😀/echo:a.jpg"_qs << qint64(1500) << u"/Fotos/Übersicht 日本 😀/echo:a.jpg|1500"_qs;
    QTest::newRow("white space is kept") << u"text:  Box 17 \n"_qs << qint64(0) << u"  Box 17 \n"_qs;
    QTest::newRow("no code in a readable file") << _dir.filePath(u"text:"_qs) << qint64(0) << QString();
    QTest::newRow("cut at the first NUL") << u"nul"_qs << qint64(0) << u"before"_qs;
}

void TestBridge::answers()
{
    QFETCH(QString, path);
    QFETCH(qint64, limit);
    QFETCH(QString, answer);

    const QRReaderFFI reader;
    const ReadResult result = waitFor(reader.read_qr(path, limit));
    // Read covers a picture without a code too: that row expects this status with an empty text
    // and no error.
    QCOMPARE(result.status, ReadStatus::Read);
    QCOMPARE(result.text, answer);
    QVERIFY(result.error.isEmpty());
}

void TestBridge::failedReads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<QString>("reason");

    QTest::newRow("invalid UTF-8") << u"invalid-utf8"_qs << ReadStatus::InvalidUtf8 << u"not valid UTF-8"_qs;
    QTest::newRow("null result") << u"null"_qs << ReadStatus::ReaderFailed << u"no result"_qs;
    QTest::newRow("file missing") << _dir.filePath(u"gone/text:"_qs) << ReadStatus::FileUnreadable
                                  << u"No such file"_qs;
    QTest::newRow("a folder") << _dir.filePath(u"folder"_qs) << ReadStatus::FileUnreadable << u"directory"_qs;
}

void TestBridge::failedReads()
{
    QFETCH(QString, path);
    QFETCH(ReadStatus, status);
    QFETCH(QString, reason);

    // The static call gives its result first; its error is what the worker's read is held against
    // below.
    const ReadResult direct = QRReaderFFI::read_qr_ffi(path, 0);
    QCOMPARE(direct.status, status);
    QVERIFY(direct.text.isEmpty());
    QVERIFY2(direct.error.contains(reason), qPrintable(direct.error));

    // Through the worker the read answers with the same result, and logs why.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(reason));
    const QRReaderFFI reader;
    const ReadResult result = waitFor(reader.read_qr(path, 0));
    QCOMPARE(result.status, status);
    QCOMPARE(result.error, direct.error);
}

void TestBridge::statuses_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<QString>("reason");

    // The path spells out the status number and the reason. Status 1 counts as a read, and its
    // reason is dropped: no error is left.
    QTest::newRow("no code") << u"status:1:no QR code found"_qs << ReadStatus::Read << QString();
    QTest::newRow("code seen, not decoded")
        << u"status:2:a QR code is seen but could not be decoded"_qs << ReadStatus::CodeUnreadable
        << u"a QR code is seen but could not be decoded"_qs;
    QTest::newRow("file unreadable") << u"status:3:Permission denied"_qs << ReadStatus::FileUnreadable
                                     << u"Permission denied"_qs;
    QTest::newRow("not an image") << u"status:4:not a picture"_qs << ReadStatus::UnsupportedImage
                                  << u"not a picture"_qs;
    QTest::newRow("damaged") << u"status:5:cut short"_qs << ReadStatus::ImageDamaged << u"cut short"_qs;
    QTest::newRow("too large") << u"status:6:over 120 MP"_qs << ReadStatus::TooLarge << u"over 120 MP"_qs;
    QTest::newRow("looks like a card") << u"status:7:a light square around a dark patch"_qs << ReadStatus::LooksLikeCard
                                       << u"a light square around a dark patch"_qs;
    // A newer library's status is never taken for "no code".
    QTest::newRow("unknown status") << u"status:99:new"_qs << ReadStatus::ReaderFailed << u"new"_qs;
    // With nothing after the second colon the bridge words the reason itself, from the number.
    QTest::newRow("status without a reason")
        << u"status:2:"_qs << ReadStatus::CodeUnreadable << u"the reader gave status 2"_qs;
}

void TestBridge::statuses()
{
#ifdef TEXT_ONLY_READER
    // Without statuses there is nothing to map; the rows are still built, and each one is skipped.
    QSKIP("the reader answers text alone");
#endif
    QFETCH(QString, path);
    QFETCH(ReadStatus, status);
    QFETCH(QString, reason);

    const ReadResult result = QRReaderFFI::read_qr_ffi(path, 1500);
    QCOMPARE(result.status, status);
    QVERIFY(result.text.isEmpty());
    QCOMPARE(result.error, reason);
}

void TestBridge::severalCodes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("others");
    QTest::newRow("one code") << u"codes:Anna"_qs << u"Anna"_qs << QStringList();
    // Of codes:Anna|Bob the first code becomes the text and the other goes to otherCodes, so a
    // single code leaves that list empty.
    QTest::newRow("two codes") << u"codes:Anna|Bob"_qs << u"Anna"_qs << QStringList { u"Bob"_qs };
    QTest::newRow("white space kept") << u"codes: Anna |Bob\n"_qs << u" Anna "_qs << QStringList { u"Bob\n"_qs };
    QTest::newRow("a status answer") << u"text:Carl"_qs << u"Carl"_qs << QStringList();
}

void TestBridge::severalCodes()
{
#if defined(TEXT_ONLY_READER) || defined(STATUS_ONLY_READER)
    QSKIP("the reader answers one code at most");
#endif
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QStringList, others);
    const QRReaderFFI reader;
    const ReadResult result = waitFor(reader.read_qr(path, 1500));
    QCOMPARE(result.status, ReadStatus::Read);
    QCOMPARE(result.text, text);
    QCOMPARE(result.otherCodes, others);
}

void TestBridge::answersNeverSwap()
{
    // The first read answers last; each future must still get its own answer.
    const QRReaderFFI reader;
    QFuture<ReadResult> slow = reader.read_qr(u"sleep:300:first"_qs, 1500);
    QFuture<ReadResult> fast = reader.read_qr(u"sleep:0:second"_qs, 1500);
    QCOMPARE(waitFor(fast).text, u"second"_qs);
    // Shows that the second read overtook the first. Were reads handled one after the other, slow
    // would be finished by now and a swap could not come up. It has to stand before the wait for
    // slow.
    QVERIFY(!slow.isFinished());
    QCOMPARE(waitFor(slow).text, u"first"_qs);
}

QTEST_GUILESS_MAIN(TestBridge)
#include "tst_bridge.moc"
