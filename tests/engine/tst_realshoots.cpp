// Shoots through the engine with the real reader, on photos made here the way
// a photographer's come out: a card read, a card shot too blurred to read, a
// photo of two children's cards. The run must never name a photo after the
// card before a card it could not read.
#include "EngineFixture.h"
#include "TestDisk.h"
#include "TestImages.h"

#include "files/FolderReader.h"
#include "qr-reader-ffi/QRReaderFFI.h"
#include "state/MyHomePageState.h"
#include "words/FileStatus.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace testimages;

namespace {
// What a photo of the shoot shows.
struct Shot
{
    enum Kind { Photo, Card, BlurredCard, TwoCards } kind;
    const char* text = "";
    const char* second = "";
};

RgbImage picture(const Shot& shot, uint32_t seed)
{
    constexpr int width = 2000, height = 1334;
    switch (shot.kind) {
    case Shot::Photo:
        return sceneWithoutQr(width, height, seed);
    case Shot::Card:
        return sceneWithQr(shot.text, width, height, { .moduleSize = 8, .left = 0.6, .margin = 3 }, seed);
    case Shot::BlurredCard:
        // Out of focus by a module and more: no reader gets the code back.
        return sceneWithQr(
            shot.text, width, height, { .moduleSize = 8, .left = 0.3, .blurRadius = 10, .margin = 3 }, seed);
    case Shot::TwoCards: {
        RgbImage image = sceneWithoutQr(width, height, seed);
        addQrCard(image, shot.text, { .moduleSize = 6, .left = 0.1, .margin = 3 });
        addQrCard(image, shot.second, { .moduleSize = 6, .left = 0.9, .top = 0.6, .margin = 3 });
        return image;
    }
    }
    return {};
}
} // namespace

Q_DECLARE_METATYPE(QList<Shot>)

class TestRealShoots : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void shoots_data();
    void shoots();
};

void TestRealShoots::shoots_data()
{
    QTest::addColumn<QList<Shot>>("shots");
    // Per photo: its status word and the value it is named after.
    QTest::addColumn<QStringList>("outcome");
    QTest::newRow("readable card") << QList<Shot> { { Shot::Card, "Anna" }, { Shot::Photo }, { Shot::Photo } }
                                   << QStringList { u"would be renamed Anna"_qs, u"would be renamed Anna"_qs,
                                          u"would be renamed Anna"_qs };
    QTest::newRow("unreadable card caught")
        << QList<Shot> { { Shot::Card, "Anna" }, { Shot::Photo }, { Shot::BlurredCard, "Ben" }, { Shot::Photo },
               { Shot::Card, "Cy" }, { Shot::Photo } }
        << QStringList { u"would be renamed Anna"_qs, u"would be renamed Anna"_qs, u"card? "_qs, u"after card? "_qs,
               u"would be renamed Cy"_qs, u"would be renamed Cy"_qs };
    QTest::newRow("two codes flagged") << QList<Shot> { { Shot::Card, "Anna" }, { Shot::TwoCards, "Ben", "Cy" },
        { Shot::Photo }, { Shot::Card, "Di" }, { Shot::Photo } }
                                       << QStringList { u"would be renamed Anna"_qs, u"codes? "_qs, u"after card? "_qs,
                                              u"would be renamed Di"_qs, u"would be renamed Di"_qs };
}

void TestRealShoots::shoots()
{
    QFETCH(QList<Shot>, shots);
    QFETCH(QStringList, outcome);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (qsizetype i = 0; i < shots.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("IMG_%1.JPG").arg(101 + i));
        QVERIFY(writeFile(path.toStdString(), toJpeg(picture(shots[i], uint32_t(300 + i)), 92)));
    }
    const QRReaderFFI reader;
    QVERIFY2(reader.isLoaded(), qPrintable(reader.loadError()));
    auto disk = std::make_shared<TestDisk>();
    MyHomePageState state({ nullptr, [&](const QString& path, qint64 limit) { return reader.read_qr(path, limit); }, 0,
        disk, dir.filePath(u"journal.jsonl"_qs) });
    FolderReader::Result loaded
        = FolderReader::load({ FolderReader::Request::Kind::Directory, { dir.path() } }, state.imageExtensions);
    QVERIFY(loaded.ok());
    state.engine().replaceFiles(std::move(loaded.files));
    state.dryRun = true;
    state.trigger(Command::ToggleRunning);
    QVERIFY(QTest::qWaitFor([&] { return !state.running && state.engine().renamesSettled(); }, 60'000));

    QStringList got;
    for (const UIFile& file : state.files) {
        const FileStatus status = statusOf(file);
        const bool named = status == FileStatus::WouldBeRenamed;
        got.append(statusWord(status) + u' ' + (named ? file.outcome.qr : QString()));
        // None held back is done: a second run reads it again.
        if (isHeldBack(status)) QVERIFY(!file.outcome.processed);
    }
    QCOMPARE(got, outcome);
}

QTEST_MAIN(TestRealShoots)
#include "tst_realshoots.moc"
