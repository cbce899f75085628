#include "qr-reader-ffi/QRReaderFFI.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(ReadStatus)

// The program links a stand-in reader whose answer depends on the base name of
// the path it is given (tests/support/fake_reader.cpp).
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
    void answersNeverSwap();

private:
    ReadResult waitFor(QFuture<ReadResult> future);
    QTemporaryDir _dir;
};

ReadResult TestBridge::waitFor(QFuture<ReadResult> future)
{
    // Wait the way the UI does: on the event loop, not by blocking.
    ReadResult result;
    bool done = false;
    future.then(this, [&](const ReadResult& answer) {
        result = answer;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10'000)) qFatal("read did not answer");
    return result;
}

void TestBridge::initTestCase()
{
    QVERIFY(_dir.isValid());
    // An empty answer counts as "no code" only for a file that can be read.
    QFile empty(_dir.filePath(u"text:"_qs));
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

void TestBridge::answersNeverSwap()
{
    // The first read answers last; each future must still get its own answer.
    const QRReaderFFI reader;
    QFuture<ReadResult> slow = reader.read_qr(u"sleep:300:first"_qs, 1500);
    QFuture<ReadResult> fast = reader.read_qr(u"sleep:0:second"_qs, 1500);
    QCOMPARE(waitFor(fast).text, u"second"_qs);
    QVERIFY(!slow.isFinished());
    QCOMPARE(waitFor(slow).text, u"first"_qs);
}

QTEST_GUILESS_MAIN(TestBridge)
#include "tst_bridge.moc"
