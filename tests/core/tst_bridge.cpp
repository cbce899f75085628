#include "qr-reader-ffi/QRReaderFFI.h"

#include <QFuture>
#include <QTest>

// The program links a stand-in reader whose answer depends on the path it is
// given (tests/support/fake_reader.cpp).
class TestBridge : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsFromTheProgramItself();
    void answers_data();
    void answers();
    void failedReadsAnswerEmpty_data();
    void failedReadsAnswerEmpty();
    void answersNeverSwap();

private:
    QString waitFor(QFuture<QString> future);
};

QString TestBridge::waitFor(QFuture<QString> future)
{
    // Wait the way the UI does: on the event loop, not by blocking.
    QString answer;
    bool done = false;
    future.then(this, [&](const QString& text) {
        answer = text;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10'000)) qFatal("read did not answer");
    return answer;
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

    QTest::newRow("limit 0") << u"echo:/photos/a.jpg"_qs << qint64(0) << u"echo:/photos/a.jpg|0"_qs;
    QTest::newRow("limit 1500") << u"echo:/photos/a.jpg"_qs << qint64(1500) << u"echo:/photos/a.jpg|1500"_qs;
    QTest::newRow("non-ASCII path arrives as UTF-8")
        << u"echo:/Fotos/Übersicht 日本 😀.jpg"_qs << qint64(1500) << u"echo:/Fotos/Übersicht 日本 😀.jpg|1500"_qs;
    QTest::newRow("white space is kept") << u"text:  Box 17 \n"_qs << qint64(0) << u"  Box 17 \n"_qs;
    QTest::newRow("empty answer") << u"text:"_qs << qint64(0) << QString();
    QTest::newRow("cut at the first NUL") << u"nul"_qs << qint64(0) << u"before"_qs;
}

void TestBridge::answers()
{
    QFETCH(QString, path);
    QFETCH(qint64, limit);
    QFETCH(QString, answer);

    const QRReaderFFI reader;
    QCOMPARE(waitFor(reader.read_qr(path, limit)), answer);
}

void TestBridge::failedReadsAnswerEmpty_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    QTest::newRow("invalid UTF-8") << u"invalid-utf8"_qs << u"not valid UTF-8"_qs;
    QTest::newRow("null result") << u"null"_qs << u"no result"_qs;
}

void TestBridge::failedReadsAnswerEmpty()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);

    const ReadResult direct = QRReaderFFI::read_qr_ffi(path, 0);
    QVERIFY(direct.text.isEmpty());
    QVERIFY2(direct.error.contains(reason), qPrintable(direct.error));

    // Through the worker the read still answers, with the empty text, and logs why.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(reason));
    const QRReaderFFI reader;
    QCOMPARE(waitFor(reader.read_qr(path, 0)), QString());
}

void TestBridge::answersNeverSwap()
{
    // The first read answers last; each future must still get its own answer.
    const QRReaderFFI reader;
    QFuture<QString> slow = reader.read_qr(u"sleep:300:first"_qs, 1500);
    QFuture<QString> fast = reader.read_qr(u"sleep:0:second"_qs, 1500);
    QCOMPARE(waitFor(fast), u"second"_qs);
    QVERIFY(!slow.isFinished());
    QCOMPARE(waitFor(slow), u"first"_qs);
}

QTEST_GUILESS_MAIN(TestBridge)
#include "tst_bridge.moc"
