// When a photo was taken, from its Exif in the forms cameras write it, and a
// folder ordered by it.
#include "files/CaptureTime.h"
#include "files/FolderReader.h"

#include "ExifFixture.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

using namespace Exif;

// Builds one box of the kind HEIF and CR3 files are made of: a big-endian size of four bytes, a
// type of four characters, the payload. The size counts its own head of eight bytes, so the
// payload "crx " gives 12.
QByteArray box(const char* type, const QByteArray& payload)
{
    const quint32 size = qToBigEndian(quint32(payload.size() + 8));
    return QByteArray(reinterpret_cast<const char*>(&size), 4) + type + payload;
}

// The text needs its Z: without an offset Qt would read it as local time, and the expected value
// would change with the machine's time zone.
qint64 utc(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

const QList<Entry> body { { 0x0110, "Canon EOS R6" } };
// Together these give 13:02:07.450 UTC: the clock's 14:02:07 less the offset of one hour, with 45
// read as a decimal fraction of a second, so 450 ms and not 45.
const QList<Entry> shot { { 0x9003, "2026:12:16 14:02:07" }, { 0x9291, "45" }, { 0x9011, "+01:00" },
    { 0xA431, "052021000123" } };

} // namespace

// Goes from bytes to order: CaptureTime::parse on heads built in memory, then sortByCaptureTime on
// records with their times already set, then FolderReader::load on real files.
class TestCaptureTime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsTheFormsCamerasWrite_data();
    void readsTheFormsCamerasWrite();
    void ordersTwoBodiesByTheirClocks();
    void folderLoadsInCaptureOrder();
};

void TestCaptureTime::readsTheFormsCamerasWrite_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<CaptureFacts>("expected");

    CaptureFacts full;
    full.taken = utc("2026-12-16T13:02:07.450Z");
    full.model = u"Canon EOS R6"_qs;
    full.serial = u"052021000123"_qs;
    CaptureFacts clockOnly;
    // With no offset recorded the camera's clock is taken as if it were UTC: 14:02:07 stays
    // 14:02:07.
    clockOnly.taken = utc("2026-12-16T14:02:07Z");
    clockOnly.model = u"ILCE-7M4"_qs;

    const QList<Entry> plainShot { { 0x9003, "2026:12:16 14:02:07" } };
    const QList<Entry> sony { { 0x0110, "ILCE-7M4" } };
    QTest::newRow("JPEG, little-endian") << jpegWith(tiff(true, body, shot)) << full;
    QTest::newRow("JPEG, big-endian") << jpegWith(tiff(false, body, shot)) << full;
    QTest::newRow("TIFF-based RAW") << tiff(true, sony, plainShot) << clockOnly;
    // The TIFF data starts only at byte 4010, after the filler, a length of 6 and the Exif mark.
    // QByteArray is given the lengths because these literals hold zero bytes, where it would
    // otherwise stop.
    QTest::newRow("HEIF: the Exif block after other boxes") << QByteArray(4000, 'x') + QByteArray("\0\0\0\x06", 4)
            + QByteArray("Exif\0\0", 6)
            + tiff(false, sony, plainShot) << clockOnly;
    // Neither block is enough alone: the model comes from the first, the time and the serial
    // number from the second, and parse has to join them.
    QTest::newRow("CR3: body in CMT1, Exif in CMT2")
        << box("ftyp", "crx ") + box("CMT1", tiff(true, body, {})) + box("CMT2", tiff(true, shot, {})) << full;

    CaptureFacts none;
    QTest::newRow("no Exif") << QByteArray("\xFF\xD8\xFF\xD9", 4) << none;
    QTest::newRow("nothing") << QByteArray() << none;
    CaptureFacts modelOnly;
    modelOnly.model = u"ILCE-7M4"_qs;
    QTest::newRow("a clock never set") << jpegWith(tiff(true, sony, { { 0x9003, "0000:00:00 00:00:00" } }))
                                       << modelOnly;
    // Cut in the middle of the Exif IFD: what is whole still counts, nothing
    // is read past the end.
    const QByteArray whole = jpegWith(tiff(true, sony, plainShot));
    QTest::newRow("cut short") << whole.left(whole.size() - 30) << modelOnly;
}

void TestCaptureTime::readsTheFormsCamerasWrite()
{
    QFETCH(QByteArray, head);
    QFETCH(CaptureFacts, expected);
    const CaptureFacts facts = CaptureTime::parse(head);
    QCOMPARE(facts.model, expected.model);
    QCOMPARE(facts.serial, expected.serial);
    // Compared first, since QCOMPARE leaves the test when it fails: past this line both times are
    // there or neither is, so the one below can be dereferenced.
    QCOMPARE(facts.taken.has_value(), expected.taken.has_value());
    if (expected.taken) QCOMPARE(*facts.taken, *expected.taken);
}

// A camera and a phone at one shoot, the phone's clock 90 s fast: ordered by
// file number, each card would carry onto the other body's photos.
void TestCaptureTime::ordersTwoBodiesByTheirClocks()
{
    const auto file = [](const char* name, const char* model, const char* time) {
        UIFile record(QString::fromLatin1(name));
        record.capture.model = QString::fromLatin1(model);
        if (time) record.capture.taken = utc(time);
        return record;
    };
    QList<UIFile> list { file("DSC_0001.JPG", "R6", "2026-12-16T10:00:00Z"),
        file("DSC_0002.JPG", "R6", "2026-12-16T10:02:00Z"), file("DSC_0003.JPG", "R6", nullptr),
        file("DSC_0004.JPG", "R6", "2026-12-16T10:04:00Z"), file("IMG_0001.HEIC", "Phone", "2026-12-16T10:02:30Z"),
        file("IMG_0002.HEIC", "Phone", "2026-12-16T10:02:30Z") };
    ClockOffsets offsets;
    // The offset is in seconds and is added to the camera's time, so a fast clock gets a negative
    // one. It is set for phone and has to reach the model Phone, so case does not count. R6 has no
    // entry and keeps its times.
    offsets.set(u"phone"_qs, -90);
    FolderReader::sortByCaptureTime(list, offsets);
    QStringList names;
    for (const UIFile& record : std::as_const(list))
        names.append(record.name);
    // The phone's shots fall at 10:01:00; the file without a time stays
    // after the one before it; equal times keep their order.
    QCOMPARE(names,
        QStringList({ u"DSC_0001.JPG"_qs, u"IMG_0001.HEIC"_qs, u"IMG_0002.HEIC"_qs, u"DSC_0002.JPG"_qs,
            u"DSC_0003.JPG"_qs, u"DSC_0004.JPG"_qs }));
}

void TestCaptureTime::folderLoadsInCaptureOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto write = [&](const char* name, const char* time) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jpegWith(tiff(true, body, { { 0x9003, time } })));
    };
    // The lower file number has the later time, by four seconds, so the two orders cannot be
    // mistaken for each other.
    write("IMG_0001.JPG", "2026:12:16 10:00:05");
    write("IMG_0002.JPG", "2026:12:16 10:00:01");
    FolderReader::Request request;
    request.kind = FolderReader::Request::Kind::Directory;
    request.paths = { dir.path() };
    QStringList names;
    for (const auto order : { FolderReader::Request::Order::FileNumber, FolderReader::Request::Order::CaptureTime }) {
        request.order = order;
        const FolderReader::Result result = FolderReader::load(request, { u"jpg"_qs });
        QVERIFY(result.ok());
        for (const UIFile& file : result.files)
            names.append(file.name);
    }
    // Both loads in a row: the first two names by file number, the last two by capture time.
    QCOMPARE(names, QStringList({ u"IMG_0001.JPG"_qs, u"IMG_0002.JPG"_qs, u"IMG_0002.JPG"_qs, u"IMG_0001.JPG"_qs }));
}

QTEST_GUILESS_MAIN(TestCaptureTime)
#include "tst_capturetime.moc"
