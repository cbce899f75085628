#include "app/MyHomePage.h"
#include "qr-reader-ffi/NativeLibrary.h"

#include <QLabel>
#include <QTest>

// This program carries no read_qr_ffi, as when the library is missing.
class TestMissingReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bridgeSaysWhereItLooked();
    void readsStillAnswer();
    void windowShowsTheMessage();
};

void TestMissingReader::bridgeSaysWhereItLooked()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be used"_qs));
    const QRReaderFFI reader;
    QVERIFY(!reader.isLoaded());
#if defined(Q_OS_WIN)
    QVERIFY(reader.loadError().contains(u"qr_reader_ffi.dll"_qs));
#elif defined(Q_OS_MACOS)
    QVERIFY(reader.loadError().contains(u"libqr_reader_ffi.dylib"_qs));
#else
    QVERIFY(reader.loadError().contains(u"libqr_reader_ffi.so"_qs));
#endif
    // Where it looked is the platform's own place: this program on Linux, its
    // folder on Windows, the loader's search path on macOS.
    const NativeLibrary::Lookup lookup = NativeLibrary::findReadQrFfi();
    QVERIFY(!lookup.location.isEmpty());
    QVERIFY2(reader.loadError().contains(lookup.location), qPrintable(reader.loadError()));
}

void TestMissingReader::readsStillAnswer()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be used"_qs));
    const QRReaderFFI reader;
    // The worker's own bridge says it again, and the read says why it failed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be used"_qs));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Reading .* failed"_qs));
    QFuture<ReadResult> read = reader.read_qr(u"/photos/a.jpg"_qs, 1500);
    QVERIFY(QTest::qWaitFor([&] { return read.isFinished(); }, 10'000));
    QCOMPARE(read.result().status, ReadStatus::LibraryMissing);
    QCOMPARE(read.result().error, reader.loadError());
}

void TestMissingReader::windowShowsTheMessage()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be used"_qs));
    MyHomePage window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bool shown = false;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains(u"qr_reader_ffi"_qs)) shown = true;
    }
    QVERIFY(shown);
}

QTEST_MAIN(TestMissingReader)
#include "tst_missing_reader.moc"
