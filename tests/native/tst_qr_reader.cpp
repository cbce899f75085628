// The native reader end to end: real files of every format made by the test,
// both modes, files chosen by content, hostile files and concurrent callers.
#include "Cr3File.h"
#include "GrayImage.h"
#include "HeifFiles.h"
#include "QrReader.h"
#include "ReadPipe.h"
#include "TestImages.h"
#include "qr_reader_ffi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <map>
#include <thread>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace testimages;

namespace {
// The text most generated cards carry. Tests that must tell two pictures or two calls apart use
// texts of their own instead.
const std::string kText = "VELMORA-0017";

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Turns a null answer into "<null>", so a test that expects the empty string for "no code" fails
// on a null pointer instead of taking the two for the same. The text is copied into a std::string
// at once, because a later call on this thread may reuse the buffer behind the pointer.
std::string readQr(const QString& path, const char* limit)
{
    const char* answer = read_qr_ffi(utf8(path).c_str(), limit);
    return answer ? std::string(answer) : std::string("<null>");
}

// The bytes this process has read from files so far, as Linux counts them;
// nothing where the system does not say.
std::optional<qint64> bytesReadSoFar()
{
    // The counter covers the whole process and includes reads served from the page cache, so a
    // difference of two values shows what the reader asked for, however warm the cache is. Reading
    // this file adds a little to the count itself.
    QFile io(u"/proc/self/io"_qs);
    if (!io.open(QIODevice::ReadOnly)) return std::nullopt;
    // The prefix is 7 characters long, so "rchar: 12345" leaves "12345" for the conversion.
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar: ")) return line.mid(7).toLongLong();
    return std::nullopt;
}

// What read_qr_status_ffi answered, copied out of its buffers.
struct StatusAnswer
{
    // Starts at -1 so that an answer nobody filled in does not pass for a status.
    int status = -1;
    std::string text;
    std::string reason;
};

// The pointers in the answer stay good only until this thread calls the reader again, so both
// strings are copied here. As in readQr, a null comes back as "<null>" and matches neither an
// empty text nor an empty reason.
StatusAnswer readStatus(const QString& path, const char* limit)
{
    const qr_read_result answer = read_qr_status_ffi(utf8(path).c_str(), limit);
    return { answer.status, answer.text ? answer.text : "<null>", answer.reason ? answer.reason : "<null>" };
}

// Maps the format names used in the data tables to the writers of the test images. Names with
// variants are matched by prefix and then searched for the variant: "heic 10-bit" picks HEVC by
// its start and 10 bits by its content. A name without a match gives empty bytes, which callers
// that check for emptiness report as a failure.
Bytes encode(const QString& format, const RgbImage& image)
{
    if (format == u"jpeg") return toJpeg(image);
    if (format == u"progressive jpeg") return toJpeg(image, 90, true);
    if (format == u"png") return toPng(image);
    if (format == u"bmp") return toBmp(image);
    if (format == u"gif") return toGif(image);
    if (format == u"tga") return toTga(image, false);
    if (format == u"rle tga") return toTga(image, true);
    if (format == u"tiff") return toTiff(image);
    if (format == u"webp") return toWebp(image);
    // HEIF and AVIF at half the size: their encoders take seconds for a
    // picture of 6 megapixels. The half is as large as the default mode reads.
    if (format.startsWith(u"heic") || format.startsWith(u"avif"))
        return toHeif(resized(image, image.width / 2, image.height / 2),
            { .codec = format.startsWith(u"heic") ? HeifCodec::Hevc : HeifCodec::Av1,
                .bitDepth = format.contains(u"10-bit") ? 10 : 8 });
    // The preview as Canon writes it: 1620 pixels wide, the photo's shape.
    if (format == u"cr3") return toCr3(image, resized(image, 1620, image.height * 1620 / image.width));
    // The first picture is a tiny one, 160 x 106 for a scene of 3000 x 2000, and the second is the
    // scene itself at full size. The ending of the name decides whether the directory is written
    // last.
    if (format.startsWith(u"nef libraw cannot read"))
        return toRawLibRawCannotRead(
            resized(image, 160, image.height * 160 / image.width), image, format.endsWith(u"directory last"));
    return {};
}

// The encoder a format's writer lacks on this system, if any.
std::string missingEncoder(const QString& format)
{
    // An empty answer means the format can be written here. Formats other than HEIC and AVIF take
    // the last return, since their writers need no codec that may be absent.
    if (format.startsWith(u"heic")) return heifEncoderMissing(HeifCodec::Hevc);
    if (format.startsWith(u"avif")) return heifEncoderMissing(HeifCodec::Av1);
    return {};
}

// A linear congruential generator whose 32-bit state wraps around by itself. The top 8 bits of
// each state become the byte, as the low bits of such a generator repeat quickly. The same seed
// gives the same bytes, so a failure on a garbage file can be repeated.
Bytes randomBytes(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    for (auto& b : bytes)
        b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    return bytes;
}

// Writes the most significant byte first, as PNG and the HEIF and CR3 boxes store numbers: 100000
// is 0x000186A0 and becomes 00 01 86 A0. There is no bounds check, so the caller must have four
// bytes at the position.
void put32be(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}
} // namespace

// Runs the reader on files written into a temporary folder. Qt Test calls initTestCase first, then
// each slot in turn; a slot with a twin ending in _data runs once per row of the table that twin
// fills. Many _data slots write the files themselves and pass on paths, so the folder has to
// outlive the rows, and file names must differ between tests. Most tests go through the C
// functions in both modes, "1500" for the default and "0" for Maximize Accuracy; the later ones
// call the decoder directly to check sizes and pixels.
class TestQrReader : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    // Set once in initTestCase and only read after that; readsEveryFormat encodes it in each
    // format.
    RgbImage _scene;
    std::map<QString, QString> _scenePaths; // format -> file holding _scene

    // Aborts the whole run when the file cannot be written. QVERIFY is no use here, as it returns
    // without a value and this method has to return a path. A name may contain a folder, but that
    // folder must exist already.
    QString write(const QString& name, const Bytes& bytes)
    {
        const QString path = _dir.filePath(name);
        if (!writeFile(utf8(path), bytes)) qFatal("cannot write a fixture");
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the other tests, which could not write
        // their files without the folder.
        QVERIFY(_dir.isValid());
        // 3 px modules once the default mode has shrunk it to 1500 x 1000.
        _scene = sceneWithQr(kText, 3000, 2000, { .moduleSize = 6, .left = 0.7, .top = 0.2 });
    }

    void readsEveryFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QByteArray>("limit");
        // Pairs the name that encode understands with the name formatOf must give for the bytes.
        // Several variants share one decoder: both kinds of TGA go to "tga", and HEIC and AVIF at
        // both bit depths go to "heif".
        const std::pair<const char16_t*, const char16_t*> formats[]
            = { { u"jpeg", u"jpeg" }, { u"progressive jpeg", u"jpeg" }, { u"png", u"png" }, { u"bmp", u"bmp" },
                  { u"gif", u"gif" }, { u"tga", u"tga" }, { u"rle tga", u"tga" }, { u"tiff", u"tiff" },
                  { u"webp", u"webp" }, { u"heic", u"heif" }, { u"heic 10-bit", u"heif" }, { u"avif", u"heif" },
                  { u"avif 10-bit", u"heif" }, { u"cr3", u"cr3" }, { u"nef libraw cannot read", u"raw" },
                  { u"nef libraw cannot read, directory last", u"raw" } };
        // The two limits of a format follow one another, and the second row reads the file the
        // first one wrote.
        for (const auto& [format, decoder] : formats)
            for (const char* limit : { "1500", "0" })
                QTest::addRow("%s at %s", qPrintable(QString::fromUtf16(format)), limit)
                    << QString::fromUtf16(format) << QString::fromUtf16(decoder) << QByteArray(limit);
    }

    void readsEveryFormat()
    {
        QFETCH(QString, format);
        QFETCH(QString, decoder);
        QFETCH(QByteArray, limit);
        // Indexing the map adds an empty path for a new format, and an empty path means the file
        // is still to be written. The entry also stays empty after a skip, so the format's second
        // row is skipped in the same way.
        QString& path = _scenePaths[format];
        if (path.isEmpty()) {
            // Without an encoder the test has no file to read. That says nothing about the reader,
            // so the row is skipped and not failed.
            if (const std::string missing = missingEncoder(format); !missing.empty())
                QSKIP(qPrintable(u"libheif has no encoder "_qs + QString::fromStdString(missing)));
            const Bytes bytes = encode(format, _scene);
            QVERIFY(!bytes.empty());
            // Checks the choice of decoder apart from the decoding, so a wrong choice is reported
            // by name and not as an unread code.
            QCOMPARE(QString::fromUtf8(qrreader::formatOf(bytes.data(), bytes.size())), decoder);
            // The map already holds this format's entry, so numbering starts at 1 and no two
            // formats get the same number. The ending .img gives the reader no hint of the format.
            path = write(u"scene-%1.img"_qs.arg(_scenePaths.size()), bytes);
        }
        QCOMPARE(readQr(path, limit.constData()), kText);
    }

    void readsLargePhotograph_data()
    {
        QTest::addColumn<QByteArray>("limit");
        QTest::newRow("default mode") << QByteArray("1500");
        QTest::newRow("maximize accuracy") << QByteArray("0");
    }

    void readsLargePhotograph()
    {
        // The static path below is set by the first row that runs, so the costly 24 megapixel
        // picture is made and encoded once for both limits.
        QFETCH(QByteArray, limit);
        // 24 megapixels, as a camera writes them; 3 px modules at 1500 px.
        static const QString path = write(u"large.jpg"_qs,
            toJpeg(sceneWithQr("LARGE-24MP", 6000, 4000, { .moduleSize = 12, .left = 0.25, .top = 0.6 }, 7), 92));
        QCOMPARE(readQr(path, limit.constData()), std::string("LARGE-24MP"));
    }

    // Borrows the rows of the large photograph, as this test needs the same single column with the
    // two modes.
    void findsNothingWithoutCode_data() { readsLargePhotograph_data(); }

    void findsNothingWithoutCode()
    {
        QFETCH(QByteArray, limit);
        static const QString path = write(u"nocode.jpg"_qs, toJpeg(sceneWithoutQr(2000, 1500, 3)));
        // The answer has to be an empty string. A null pointer would arrive as "<null>" and fail.
        QCOMPARE(readQr(path, limit.constData()), std::string());
    }

    // Asks for a light code on a dark ground in the accurate mode alone; nothing is claimed here
    // about the default mode.
    void readsInvertedCodeWhenMaximizingAccuracy()
    {
        const QString path = write(u"inverted.png"_qs,
            toPng(sceneWithQr("LIGHT-ON-DARK", 1600, 1200, { .moduleSize = 5, .inverted = true }, 5)));
        QCOMPARE(readQr(path, "0"), std::string("LIGHT-ON-DARK"));
    }

    void readsLargeCodeOutOfFocus_data() { readsLargePhotograph_data(); }

    void readsLargeCodeOutOfFocus()
    {
        // The picture is 1500 pixels wide, so a limit of 1500 does not shrink it while decoding.
        // Both modes therefore start from the same size and have to make the reduced copy
        // themselves.
        QFETCH(QByteArray, limit);
        // At this blur the sharpened full picture yields no finder patterns;
        // only a reduced copy does.
        static const QString path = write(u"out-of-focus.png"_qs,
            toPng(sceneWithQr(
                "OUT-OF-FOCUS", 1500, 1000, { .moduleSize = 24, .left = 0.4, .top = 0.3, .blurRadius = 8 }, 3)));
        QCOMPARE(readQr(path, limit.constData()), std::string("OUT-OF-FOCUS"));
    }

    void readsSmallCodeOnCloserLook()
    {
        // At 1500 px its modules are 1.5 px wide and blurred: the first look
        // sees the code but cannot decode it; at full resolution it can.
        const Bytes photo = toJpeg(sceneWithQr("SMALL-CARD-0042", 6000, 4000,
                                       { .moduleSize = 6, .left = 0.6, .top = 0.3, .blurRadius = 3 }, 60),
            92);
        const QString path = write(u"small-card.jpg"_qs, photo);
        // Turns the second look off first, to show that the first look alone ends with a code seen
        // but not read. Without this step the test would still pass if the first look became able
        // to read the code, and the closer look would no longer be tested.
        QCOMPARE(int(qrreader::readQrStatusFromFile(utf8(path), 1500, { .closerLook = false }).status),
            int(QR_READ_CODE_UNREADABLE));
        // The same file and limit through the C function, where the closer look is left on, must
        // now give the text.
        const StatusAnswer answer = readStatus(path, "1500");
        QCOMPARE(answer.status, int(QR_READ_FOUND));
        QCOMPARE(answer.text, std::string("SMALL-CARD-0042"));
    }

    void readsCameraRaw_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("limit");
        // The code is only in the large preview, or only in the sensor data.
        const RgbImage blank = sceneWithoutQr(160, 120, 40);
        // The preview is 1800 pixels wide and the sensor picture only 600, without a code. The
        // text can come from nowhere but the preview, and it is expected in the accurate mode as
        // well.
        const QString fromPreview = write(u"preview.dng"_qs,
            toDng(sceneWithQr("FROM-PREVIEW", 1800, 1200, { .moduleSize = 4 }, 41), sceneWithoutQr(600, 400, 42)));
        // Here the preview is a blank 160 x 120 picture, far below the limit, so the reader has to
        // go on to the sensor data. That picture is 1200 pixels wide, less than 1500 itself, and
        // must be read all the same.
        const QString fromSensor = write(u"sensor.dng"_qs,
            toDng(blank, sceneWithQr("FROM-SENSOR", 1200, 900, { .moduleSize = 8, .left = 0.6 }, 43)));
        QTest::newRow("preview, default mode") << fromPreview << QByteArray("1500");
        QTest::newRow("preview, maximize accuracy") << fromPreview << QByteArray("0");
        QTest::newRow("sensor data, default mode") << fromSensor << QByteArray("1500");
        QTest::newRow("sensor data, maximize accuracy") << fromSensor << QByteArray("0");
    }

    void readsCameraRaw()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, limit);
        // The rows carry no expected text; the file name tells which of the two pictures holds the
        // code.
        const QString expected = path.endsWith(u"preview.dng") ? u"FROM-PREVIEW"_qs : u"FROM-SENSOR"_qs;
        QCOMPARE(QString::fromStdString(readQr(path, limit.constData())), expected);
    }

    // Tabulates when the preview may replace the photo. It must reach the limit, have the photo's
    // shape and lie where the index says. 1620 x 1080 passes, being 3:2 like the 3000 x 2000
    // photo; 960 x 640 is too small for 1500; 1620 x 1620 has another shape. Where the preview
    // does not qualify, the text of the photo is expected, so a poor preview costs nothing.
    void readsCameraJpegPreview_data()
    {
        QTest::addColumn<QByteArray>("photoText"); // empty: the photo holds no code
        QTest::addColumn<int>("previewWidth");
        QTest::addColumn<int>("previewHeight");
        QTest::addColumn<int>("offsetShift");
        QTest::addColumn<QByteArray>("limit");
        QTest::addColumn<QByteArray>("expected");
        // The photo reduces to 1500 x 1000; a 1620 x 1080 preview, as Sony
        // writes them, can stand in for it.
        QTest::newRow("preview, default mode")
            << QByteArray() << 1620 << 1080 << 0 << QByteArray("1500") << QByteArray("FROM-PREVIEW");
        // The photo holds no code and the preview does, so an empty answer shows that the accurate
        // mode did not take its result from the preview.
        QTest::newRow("maximize accuracy reads the photo")
            << QByteArray() << 1620 << 1080 << 0 << QByteArray("0") << QByteArray();
        QTest::newRow("preview below the limit")
            << QByteArray("FROM-PHOTO") << 960 << 640 << 0 << QByteArray("1500") << QByteArray("FROM-PHOTO");
        QTest::newRow("preview of another frame")
            << QByteArray("FROM-PHOTO") << 1620 << 1620 << 0 << QByteArray("1500") << QByteArray("FROM-PHOTO");
        // The shift is added to the place the index gives for the preview. A million bytes too far
        // leaves the file, and 4000 too few, in the next row, lands inside the photo's own data.
        // Neither may keep the photo from being read.
        QTest::newRow("index pointing past the end")
            << QByteArray("FROM-PHOTO") << 1620 << 1080 << 1'000'000 << QByteArray("1500") << QByteArray("FROM-PHOTO");
        QTest::newRow("index pointing into the photo")
            << QByteArray("FROM-PHOTO") << 1620 << 1080 << -4000 << QByteArray("1500") << QByteArray("FROM-PHOTO");
    }

    void readsCameraJpegPreview()
    {
        QFETCH(QByteArray, photoText);
        QFETCH(int, previewWidth);
        QFETCH(int, previewHeight);
        QFETCH(int, offsetShift);
        QFETCH(QByteArray, limit);
        QFETCH(QByteArray, expected);
        // Photo and preview carry different texts, so the answer tells which of them was read. An
        // empty photoText asks for a scene without a code.
        const RgbImage photo = photoText.isEmpty()
            ? sceneWithoutQr(3000, 2000, 50)
            : sceneWithQr(photoText.toStdString(), 3000, 2000, { .moduleSize = 8, .left = 0.2 }, 50);
        const RgbImage preview
            = sceneWithQr("FROM-PREVIEW", previewWidth, previewHeight, { .moduleSize = 5, .left = 0.8 }, 51);
        const Bytes bytes = toJpegWithPreview(photo, preview, offsetShift);
        const std::string wanted = expected.toStdString();
        // The file path reads only the head and the preview; the in-memory
        // path finds the same preview in the whole file.
        QCOMPARE(readQr(write(u"camera.jpg"_qs, bytes), limit.constData()), wanted);
        // Takes the limit as a number, so the text goes through parseLimit first. The expected
        // text is the same as for the file, as both ways must choose the same picture.
        QCOMPARE(
            qrreader::readQrFromMemory(bytes.data(), bytes.size(), qrreader::parseLimit(limit.constData())), wanted);
    }

    // A camera file with a smaller picture beside the photo, each showing a
    // code of its own: which one a mode reads. Read through the smaller
    // picture, a file is read only for its structure and that picture, as a
    // run on a camera card must.
    void readsTheSmallerPictureWhenLargeEnough_data()
    {
        // The limits are set on both sides of the smaller picture's long side. The CR3 preview has
        // 1620 pixels, so 1500 takes it and 1700 does not; the HEIC thumbnail has 900, between 800
        // and 1000; the NEF's small JPEG has 960, enough for 900. A limit of 0 goes to the full
        // photo each time.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("limit");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("cr3 preview, default mode") << u"cr3"_qs << QByteArray("1500") << QByteArray("FROM-PREVIEW");
        QTest::newRow("cr3 preview below the limit") << u"cr3"_qs << QByteArray("1700") << QByteArray("FROM-PHOTO");
        QTest::newRow("cr3, maximize accuracy") << u"cr3"_qs << QByteArray("0") << QByteArray("FROM-PHOTO");
        QTest::newRow("heic thumbnail") << u"heic"_qs << QByteArray("800") << QByteArray("FROM-PREVIEW");
        QTest::newRow("heic thumbnail below the limit") << u"heic"_qs << QByteArray("1000") << QByteArray("FROM-PHOTO");
        QTest::newRow("heic, maximize accuracy") << u"heic"_qs << QByteArray("0") << QByteArray("FROM-PHOTO");
        QTest::newRow("nef, the smallest jpeg reaching the limit")
            << u"nef"_qs << QByteArray("900") << QByteArray("FROM-PREVIEW");
        QTest::newRow("nef, maximize accuracy") << u"nef"_qs << QByteArray("0") << QByteArray("FROM-PHOTO");
    }

    void readsTheSmallerPictureWhenLargeEnough()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, limit);
        QFETCH(QByteArray, expected);
        // Keeps the files between rows, so that each format is encoded once. An empty path again
        // means not written yet, also after a skip.
        static std::map<QString, QString> paths;
        QString& path = paths[format];
        if (path.isEmpty()) {
            if (const std::string missing = missingEncoder(format); !missing.empty())
                QSKIP(qPrintable(u"libheif has no encoder "_qs + QString::fromStdString(missing)));
            Bytes bytes;
            if (format == u"cr3") {
                bytes = toCr3(sceneWithQr("FROM-PHOTO", 3000, 2000, { .moduleSize = 8, .left = 0.1 }, 80),
                    sceneWithQr("FROM-PREVIEW", 1620, 1080, { .moduleSize = 4, .left = 0.9 }, 81));
            } else if (format == u"heic") {
                // A named variable because the options below take its address, and it has to live
                // until toHeif returns. It starts at 1000 pixels, and thumbnailLongSide asks for
                // 900.
                const RgbImage thumbnail = sceneWithQr("FROM-PREVIEW", 1000, 667, { .moduleSize = 6, .left = 0.9 }, 82);
                bytes = toHeif(sceneWithQr("FROM-PHOTO", 1200, 800, { .moduleSize = 5, .left = 0.1 }, 83),
                    { .thumbnail = &thumbnail, .thumbnailLongSide = 900 });
            } else {
                // The smaller JPEG comes first and the photo second. As LibRaw cannot read this
                // file, both texts can only come from the embedded JPEGs.
                bytes
                    = toRawLibRawCannotRead(sceneWithQr("FROM-PREVIEW", 960, 640, { .moduleSize = 4, .left = 0.9 }, 84),
                        sceneWithQr("FROM-PHOTO", 2400, 1600, { .moduleSize = 6, .left = 0.1 }, 85));
            }
            QVERIFY(!bytes.empty());
            path = write(u"smaller-picture.%1"_qs.arg(format), bytes);
        }
        // The two counts stand directly around the read, so that encoding and writing the file are
        // not counted. Nothing else in the process should read files between them.
        const std::optional<qint64> before = bytesReadSoFar();
        QCOMPARE(readQr(path, limit.constData()), expected.toStdString());
        const std::optional<qint64> after = bytesReadSoFar();
        // This NEF is little besides its two pictures, whose heads LibRaw and
        // the walk of its directories read.
        if (before && after && expected == "FROM-PREVIEW" && format != u"nef") {
            const qint64 fileSize = QFileInfo(path).size();
            // A file of 4,000,000 bytes must be done with fewer than 3,000,000 read. The margin
            // leaves room for the box structure and the smaller picture, while a reader that loads
            // the whole file goes over it.
            QVERIFY2(*after - *before < fileSize * 3 / 4,
                qPrintable(u"read %1 of %2 bytes"_qs.arg(*after - *before).arg(fileSize)));
        }
    }

    // Camera files whose two modes end differently: the default mode reads a
    // picture that the file holds whole, Maximize Accuracy one it does not.
    void tellsHowACameraFileEnded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("defaultStatus");
        QTest::addColumn<int>("accuracyStatus");
        QTest::addColumn<QByteArray>("text");
        const RgbImage card = sceneWithQr(kText, 2400, 1600, { .moduleSize = 8, .left = 0.8 }, 90);
        const RgbImage plain = sceneWithoutQr(2400, 1600, 91);
        // In this file format a box size of 0 means that the box extends to the end of the file.
        // The walk over the boxes has to accept that, and in both modes the code must still be
        // found.
        Bytes wholeToTheEnd = encode(u"cr3"_qs, card);
        put32be(wholeToTheEnd, boxAt(wholeToTheEnd, "moov"), 0); // runs to the end of the file
        QTest::newRow("cr3 whose movie box runs to the end")
            << write(u"status-to-the-end.cr3"_qs, wholeToTheEnd) << int(QR_READ_FOUND) << int(QR_READ_FOUND)
            << QByteArray(kText.c_str());
        Bytes photoPastTheEnd = encode(u"cr3"_qs, plain);
        // The first offset stands 16 bytes into the box: 8 of size and name, 4 of version and
        // flags, 4 of entry count. With its high half set, the offset lies far beyond the length
        // of a real file. The default mode never needs it, because the preview is whole, and so
        // ends with no code; the accurate mode needs the photo and reports damage.
        const size_t chunks = boxAt(photoPastTheEnd, "co64");
        put32be(photoPastTheEnd, chunks + 16, 0x7FFFFFFF); // the 64-bit offset's high half
        QTest::newRow("cr3 without a code whose photo lies past the end")
            << write(u"status-photo-past-end.cr3"_qs, photoPastTheEnd) << int(QR_READ_NO_CODE)
            << int(QR_READ_IMAGE_DAMAGED) << QByteArray();
        // The larger of the two JPEGs is 640 pixels wide. Finding no code in so small a picture
        // does not prove that the photo has none, so the answer is "unsupported" and not "no
        // code".
        QTest::newRow("nef libraw cannot read, a small preview without a code")
            << write(u"status-small-preview.nef"_qs,
                   toRawLibRawCannotRead(sceneWithoutQr(160, 120, 92), sceneWithoutQr(640, 424, 93)))
            << int(QR_READ_UNSUPPORTED_IMAGE) << int(QR_READ_UNSUPPORTED_IMAGE) << QByteArray();
        // With an embedded JPEG 2400 pixels wide the search counts as done, and both modes may say
        // that there is no code.
        QTest::newRow("nef libraw cannot read, a large preview without a code")
            << write(u"status-large-preview.nef"_qs, toRawLibRawCannotRead(sceneWithoutQr(160, 120, 92), plain))
            << int(QR_READ_NO_CODE) << int(QR_READ_NO_CODE) << QByteArray();
        // These rows are left out when there is no HEVC encoder. A skip at this point would drop
        // the rows above as well, which do not need it.
        if (heifEncoderMissing(HeifCodec::Hevc).empty()) {
            // The code sits near the lower edge, and encode halves the scene to 320 x 240 for
            // HEIC.
            const Bytes heic = encode(u"heic"_qs, sceneWithQr(kText, 640, 480, { .moduleSize = 4, .top = 0.95 }, 94));
            QTest::newRow("heic cut in half")
                << write(u"status-cut.heic"_qs, Bytes(heic.begin(), heic.begin() + heic.size() / 2))
                << int(QR_READ_IMAGE_DAMAGED) << int(QR_READ_IMAGE_DAMAGED) << QByteArray();
            // The 8-byte box header and 4 bytes of version and flags put the width at 12 and the
            // height at 16. The coded picture stays small, so only the claimed size can lead to
            // the answer "too large".
            Bytes bomb = heic; // ispe: version and flags, then width and height
            const size_t ispe = boxAt(bomb, "ispe");
            put32be(bomb, ispe + 12, 100000), put32be(bomb, ispe + 16, 100000);
            QTest::newRow("heic claiming 100000 x 100000")
                << write(u"status-bomb.heic"_qs, bomb) << int(QR_READ_TOO_LARGE) << int(QR_READ_TOO_LARGE)
                << QByteArray();
        }
    }

    void tellsHowACameraFileEnded()
    {
        QFETCH(QString, path);
        QFETCH(int, defaultStatus);
        QFETCH(int, accuracyStatus);
        QFETCH(QByteArray, text);
        // Reads the same file at both limits, each with its own expected status; the text is the
        // same for both. A reason must be given exactly when the status is not "found".
        for (const auto& [limit, status] : { std::pair { "1500", defaultStatus }, std::pair { "0", accuracyStatus } }) {
            const StatusAnswer answer = readStatus(path, limit);
            QCOMPARE(answer.status, status);
            QCOMPARE(answer.text, text.toStdString());
            QCOMPARE(answer.reason.empty(), status == QR_READ_FOUND);
        }
    }

    // Each name points to the wrong format or to none. TIFF bytes named .nef are the closest case,
    // as NEF files are built on TIFF too.
    void choosesDecoderByContent_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("png named .jpg") << u"png"_qs << u"photo.jpg"_qs;
        QTest::newRow("jpeg named .png") << u"jpeg"_qs << u"photo.png"_qs;
        QTest::newRow("bmp named .tif") << u"bmp"_qs << u"photo.tif"_qs;
        QTest::newRow("tiff named .nef") << u"tiff"_qs << u"photo.nef"_qs;
        QTest::newRow("webp without extension") << u"webp"_qs << u"photo"_qs;
    }

    void choosesDecoderByContent()
    {
        QFETCH(QString, format);
        QFETCH(QString, name);
        const RgbImage small = sceneWithQr(kText, 900, 700, { .moduleSize = 4 }, 2);
        QCOMPARE(readQr(write(name, encode(format, small)), "1500"), kText);
    }

    void readsNonAsciiPath()
    {
        // The folder has to be made first, since write does not create folders. Folder name, file
        // name and code text all hold characters outside ASCII, so path and answer must both pass
        // through the C interface as UTF-8.
        QDir(_dir.path()).mkdir(u"Fotos \u00e9t\u00e9 \u65e5\u672c"_qs);
        const QString path = write(u"Fotos \u00e9t\u00e9 \u65e5\u672c/\u00e7a \u00e4\u00f6.jpg"_qs,
            toJpeg(sceneWithQr("\u00dcBER-\u00c7A", 800, 600, { .moduleSize = 4 }, 4)));
        QCOMPARE(readQr(path, "1500"), std::string("\u00dcBER-\u00c7A"));
    }

    // Writes files that are cut, empty, random or lie about their sizes and offsets, and adds
    // paths that are no regular files. The test asks for an empty answer from each in both modes,
    // and it has to come back: a crash, a hang or a null pointer is a failure too.
    void refusesHostileFiles_data()
    {
        QTest::addColumn<QString>("path");
        // With top at 0.95 the code lies in the last rows of the picture, so the cut files made
        // from it end before the code and cannot give the text.
        const RgbImage small = sceneWithQr(kText, 640, 480, { .moduleSize = 4, .top = 0.95 }, 9);
        const Bytes jpeg = toJpeg(small);
        const Bytes png = toPng(small);

        QTest::newRow("zero bytes") << write(u"empty.jpg"_qs, {});
        QTest::newRow("jpeg headers only") << write(u"head.jpg"_qs, Bytes(jpeg.begin(), jpeg.begin() + 620));
        QTest::newRow("jpeg cut before the code")
            << write(u"cut.jpg"_qs, Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 3));
        QTest::newRow("png cut in half") << write(u"cut.png"_qs, Bytes(png.begin(), png.begin() + png.size() / 2));
        QTest::newRow("random bytes") << write(u"noise.jpg"_qs, randomBytes(1 << 16, 11));
        QTest::newRow("text file") << write(u"notes.png"_qs, Bytes { 'h', 'e', 'l', 'l', 'o', '\n' });

        // Decompression bombs: headers promising more pixels than any camera makes.
        Bytes jpegBomb = jpeg;
        // Starts after the two bytes that open a JPEG and stops early enough that i + 8 stays
        // inside the file. Height and width both become 0xFDE8, which is 65000. Only the first
        // such marker is changed.
        for (size_t i = 2; i + 9 < jpegBomb.size(); ++i)
            if (jpegBomb[i] == 0xFF && jpegBomb[i + 1] == 0xC0) { // SOF0: height, width at +5, +7
                jpegBomb[i + 5] = jpegBomb[i + 7] = 0xFD, jpegBomb[i + 6] = jpegBomb[i + 8] = 0xE8;
                break;
            }
        QTest::newRow("jpeg claiming 65000 x 65000") << write(u"bomb.jpg"_qs, jpegBomb);
        Bytes pngBomb = png; // IHDR data at 16, its CRC at 29
        // The checksum covers the 4 bytes of the chunk's name and its 13 bytes of data, 17 from
        // offset 12. It is computed anew so that the file is refused for its size; with the old
        // checksum it would fail earlier and the size would go untested.
        put32be(pngBomb, 16, 100000), put32be(pngBomb, 20, 100000);
        put32be(pngBomb, 29, crc32(&pngBomb[12], 17));
        QTest::newRow("png claiming 100000 x 100000") << write(u"bomb.png"_qs, pngBomb);
        Bytes bmpBomb = toBmp(sceneWithoutQr(8, 8));
        // BMP stores numbers with the low byte first, so A0 86 01 and the zero already in the
        // fourth byte make 0x000186A0, or 100000. The width begins at 18 and the height at 22.
        bmpBomb[18] = 0xA0, bmpBomb[19] = 0x86, bmpBomb[20] = 0x01; // 100000
        bmpBomb[22] = 0xA0, bmpBomb[23] = 0x86, bmpBomb[24] = 0x01;
        QTest::newRow("bmp claiming 100000 x 100000") << write(u"bomb.bmp"_qs, bmpBomb);
        Bytes gifBomb = toGif(sceneWithoutQr(8, 8));
        // Bytes 6 to 9 hold the width and height of the GIF screen, two bytes each, so all ones
        // means 65535 for both.
        gifBomb[6] = gifBomb[7] = gifBomb[8] = gifBomb[9] = 0xFF;
        QTest::newRow("gif claiming 65535 x 65535") << write(u"bomb.gif"_qs, gifBomb);
        Bytes tgaBomb = toTga(sceneWithoutQr(8, 8), false);
        // In a TGA header the width is at 12 and the height at 14, low byte first.
        tgaBomb[12] = tgaBomb[13] = tgaBomb[14] = tgaBomb[15] = 0xFF;
        QTest::newRow("tga claiming 65535 x 65535") << write(u"bomb.tga"_qs, tgaBomb);
        // Within the pixel cap, but the bytes that follow cannot hold the pixels.
        for (const bool rle : { false, true }) {
            // 0x2710 is 10000 and 0x2EE0 is 12000, so the header asks for 120 megapixels while the
            // data still belongs to an 8 x 8 picture. The pixel cap does not stop this file; the
            // decoder has to notice that the data runs out, packed or not.
            Bytes tga = toTga(sceneWithoutQr(8, 8), rle);
            tga[12] = 0x10, tga[13] = 0x27; // 10000
            tga[14] = 0xE0, tga[15] = 0x2E; // 12000
            QTest::newRow(rle ? "rle tga 10000 x 12000, a few packets" : "tga 10000 x 12000, a few pixels")
                << write(rle ? u"short-rle.tga"_qs : u"short.tga"_qs, tga);
        }
        // Built by hand. Each entry has 12 bytes, low byte first: 2 of tag, 2 of type, 4 of count,
        // 4 of value. The first reads as tag 0x0100, type 4, one value, 100000. The four zeros at
        // the end say that no further directory follows.
        const Bytes tiffBomb = { 'I', 'I', 42, 0, 8, 0, 0, 0, // header, IFD at 8
            4, 0, // four entries: width, length, bits per sample, strip offsets
            0x00, 0x01, 4, 0, 1, 0, 0, 0, 0xA0, 0x86, 0x01, 0, //
            0x01, 0x01, 4, 0, 1, 0, 0, 0, 0xA0, 0x86, 0x01, 0, //
            0x02, 0x01, 3, 0, 1, 0, 0, 0, 8, 0, 0, 0, //
            0x11, 0x01, 4, 0, 1, 0, 0, 0, 8, 0, 0, 0, //
            0, 0, 0, 0 };
        QTest::newRow("tiff claiming 100000 x 100000") << write(u"bomb.tif"_qs, tiffBomb);
        // The canvas sides are stored less one in three bytes each: FF 3F 00 is 16383 and means
        // 16384. The size 22 counts what follows it, 4 bytes of "WEBP", 8 of chunk header and 10
        // of chunk data, so the container itself is consistent.
        Bytes webpBomb = { 'R', 'I', 'F', 'F', 22, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0, 0, 0,
            0, 0, 0xFF, 0x3F, 0, 0xFF, 0x3F, 0 }; // 16384 x 16384 canvas
        QTest::newRow("webp claiming 16384 x 16384") << write(u"bomb.webp"_qs, webpBomb);

        // Camera RAW look-alikes: right magic, garbage body.
        Bytes raf = randomBytes(4096, 5);
        std::copy_n("FUJIFILMCCD-RAW 0201FF383501", 28, raf.begin());
        QTest::newRow("raf header, garbage body") << write(u"garbage.raf"_qs, raf);
        Bytes orf = randomBytes(4096, 6);
        // The length is given by hand because the header contains zero bytes, at which a C string
        // would end.
        std::copy_n("IIRO\x08\0\0\0", 8, orf.begin());
        QTest::newRow("orf header, garbage body") << write(u"garbage.orf"_qs, orf);
        Bytes nef = randomBytes(4096, 7);
        // A big-endian TIFF header that puts the first directory at offset 8, exactly where the
        // random bytes begin. The entry count and all entries are therefore noise.
        std::copy_n("MM\0*\0\0\0\x08", 8, nef.begin());
        QTest::newRow("tiff-based raw header, garbage body") << write(u"garbage.nef"_qs, nef);

        // CR3 boxes that lie: every one of them stands before both JPEGs.
        const Bytes cr3 = encode(u"cr3"_qs, sceneWithQr(kText, 1800, 1200, { .moduleSize = 6 }, 95));
        // Position of the box's size field, 4 bytes before its name. The cases below change this
        // field or cut the file just after it.
        const size_t movie = boxAt(cr3, "moov");
        QTest::newRow("cr3 cut inside its movie box")
            << write(u"cut.cr3"_qs, Bytes(cr3.begin(), cr3.begin() + std::ptrdiff_t(movie + 200)));
        Bytes cr3Huge = cr3;
        put32be(cr3Huge, movie, 0xFFFFFFF0);
        QTest::newRow("cr3 box claiming 4 GB") << write(u"huge-box.cr3"_qs, cr3Huge);
        Bytes cr3Wrap = cr3; // a 64-bit size that brings the next box back to the file's start
        // A size of 1 means that the real size follows the name in 8 bytes, and the insert makes
        // room for them. The value is 2^64 - 16: added to the box's position in 64 bits it gives a
        // place 16 bytes before the box, so a walk that does not check for this goes back and
        // meets the same box again.
        cr3Wrap.insert(cr3Wrap.begin() + std::ptrdiff_t(movie + 8), 8, 0);
        put32be(cr3Wrap, movie, 1), put32be(cr3Wrap, movie + 8, 0xFFFFFFFF), put32be(cr3Wrap, movie + 12, 0xFFFFFFF0);
        QTest::newRow("cr3 box whose 64-bit size wraps around") << write(u"wrap.cr3"_qs, cr3Wrap);
        Bytes cr3Loop = cr3;
        put32be(cr3Loop, movie, 4); // shorter than its own header: a walk would stand still
        QTest::newRow("cr3 box shorter than its header") << write(u"loop.cr3"_qs, cr3Loop);
        Bytes cr3PastEnd = cr3;
        put32be(cr3PastEnd, boxAt(cr3PastEnd, "co64") + 16, 0x7FFFFFFF);
        // Photo and preview both show the code, so both have to be put out of reach. The photo
        // gets an offset past the end, the preview a length that no file of this size can hold.
        const size_t preview = boxAt(cr3PastEnd, "PRVW");
        put32be(cr3PastEnd, preview + 20, 0x7FFFFFFF); // the preview's JPEG length
        QTest::newRow("cr3 offsets past the end") << write(u"past-end.cr3"_qs, cr3PastEnd);
        // A camera RAW file LibRaw cannot read whose JPEG offsets lie.
        Bytes lyingNef = toRawLibRawCannotRead(sceneWithoutQr(160, 120, 96), sceneWithQr(kText, 1600, 1200, {}, 97));
        // Looks through the start of the file, where the directories stand, in steps of two bytes.
        // The tag's bytes 01 02 show that the low byte comes first, so setting three bytes of the
        // value at i + 8 gives an offset of at least 16,777,215. There is no break, as both
        // embedded JPEGs have such an entry.
        for (size_t i = 8; i + 12 < 400; i += 2)
            if (lyingNef[i] == 0x01 && lyingNef[i + 1] == 0x02) // JPEGInterchangeFormat: past the end
                lyingNef[i + 8] = lyingNef[i + 9] = lyingNef[i + 10] = 0xFF;
        QTest::newRow("raw whose embedded jpegs lie past the end") << write(u"past-end.nef"_qs, lyingNef);

        // A folder whose name ends like a picture's: the name must not lead the reader to treat it
        // as a file.
        const QString folder = _dir.filePath(u"folder.jpg"_qs);
        QDir().mkpath(folder);
        QTest::newRow("directory") << folder;
        QTest::newRow("missing file") << _dir.filePath(u"missing.jpg"_qs);
#ifndef Q_OS_WIN
        // Opened like a file, a pipe without a writer would block the read for ever.
        const QString pipe = _dir.filePath(u"pipe.jpg"_qs);
        // Made without anyone to write to it, so the reader has to find out what kind of file it
        // is before it waits on it.
        QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QTest::newRow("named pipe") << pipe;
#endif
    }

    void refusesHostileFiles()
    {
        QFETCH(QString, path);
        // Both modes are asked, as they may take different ways through the same file.
        QCOMPARE(readQr(path, "1500"), std::string());
        QCOMPARE(readQr(path, "0"), std::string());
    }

    // Gives each way a read can end its own status. It keeps apart cases that look alike to a
    // user: an empty file is damaged, an absent one or a folder is unreadable, a text file is
    // unsupported. The status here is the same in both modes; files for which the modes differ are
    // in tellsHowACameraFileEnded.
    void tellsHowTheReadEnded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("text");
        // The code sits at the bottom, so the first half of the file shows none.
        const RgbImage card = sceneWithQr(kText, 640, 480, { .moduleSize = 4, .top = 0.95 }, 9);
        const Bytes jpeg = toJpeg(card);
        const Bytes png = toPng(card);
        QTest::newRow("card") << write(u"status-card.png"_qs, png) << int(QR_READ_FOUND) << QByteArray(kText.c_str());
        QTest::newRow("photo without a code") << write(u"status-photo.jpg"_qs, toJpeg(sceneWithoutQr(900, 600, 12)))
                                              << int(QR_READ_NO_CODE) << QByteArray();
        // Alphanumeric text long enough for a version 3 symbol.
        const RgbImage damaged = sceneWithQr("VELMORA-DAMAGED-CARD-0042-ITS-DATA-AREA-IS-OVERWRITTEN-ON-PURPOSE", 1200,
            900, { .moduleSize = 6, .left = 0.4, .damaged = true }, 13);
        QTest::newRow("code seen, not decodable")
            << write(u"status-damaged.png"_qs, toPng(damaged)) << int(QR_READ_CODE_UNREADABLE) << QByteArray();
        // A cut file still gives the rows it holds, and this card is in them.
        const Bytes topCard = toJpeg(sceneWithQr(kText, 640, 480, { .moduleSize = 4, .top = 0.05 }, 9));
        QTest::newRow("jpeg cut below the code")
            << write(u"status-cut-below.jpg"_qs, Bytes(topCard.begin(), topCard.begin() + topCard.size() * 2 / 3))
            << int(QR_READ_FOUND) << QByteArray(kText.c_str());
        QTest::newRow("jpeg cut before the code")
            << write(u"status-cut.jpg"_qs, Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 3))
            << int(QR_READ_IMAGE_DAMAGED) << QByteArray();
        QTest::newRow("png cut in half") << write(
            u"status-cut.png"_qs, Bytes(png.begin(), png.begin() + png.size() / 2))
                                         << int(QR_READ_IMAGE_DAMAGED) << QByteArray();
        QTest::newRow("empty file") << write(u"status-empty.jpg"_qs, {}) << int(QR_READ_IMAGE_DAMAGED) << QByteArray();
        QTest::newRow("missing file") << _dir.filePath(u"status-missing.jpg"_qs) << int(QR_READ_FILE_UNREADABLE)
                                      << QByteArray();
        const QString folder = _dir.filePath(u"status-folder.jpg"_qs);
        QDir().mkpath(folder);
        QTest::newRow("folder") << folder << int(QR_READ_FILE_UNREADABLE) << QByteArray();
        QTest::newRow("text file") << write(u"status-notes.jpg"_qs, Bytes { 'h', 'e', 'l', 'l', 'o', '\n' })
                                   << int(QR_READ_UNSUPPORTED_IMAGE) << QByteArray();
        // The compression field stands at offset 30. The file is otherwise well formed, so the
        // answer has to be "unsupported" and not "damaged".
        Bytes rleBmp = toBmp(sceneWithoutQr(8, 8));
        rleBmp[30] = 1; // BI_RLE8
        QTest::newRow("compressed bmp") << write(u"status-rle.bmp"_qs, rleBmp) << int(QR_READ_UNSUPPORTED_IMAGE)
                                        << QByteArray();
        // The same change as in refusesHostileFiles_data, here to check the status: the size is
        // refused as too large, and the lack of matching pixel data is not reported as damage.
        Bytes pngBomb = png; // IHDR data at 16, its CRC at 29
        put32be(pngBomb, 16, 100000), put32be(pngBomb, 20, 100000);
        put32be(pngBomb, 29, crc32(&pngBomb[12], 17));
        QTest::newRow("png claiming 100000 x 100000")
            << write(u"status-bomb.png"_qs, pngBomb) << int(QR_READ_TOO_LARGE) << QByteArray();
        // Progressive, 52 megapixels in a few kilobytes: its decoder would
        // zero and touch 156 MB of coefficients, the fuzzer found.
        Bytes progressiveBomb = toJpeg(sceneWithoutQr(64, 48), 90, true);
        // 790 x 65486 is 51.7 megapixels, while the data is that of a 64 x 48 picture. The size is
        // written high byte first, as JPEG does, with the height before the width.
        for (size_t i = 2; i + 9 < progressiveBomb.size(); ++i)
            if (progressiveBomb[i] == 0xFF && progressiveBomb[i + 1] == 0xC2) { // SOF2: height, width at +5, +7
                progressiveBomb[i + 5] = 0x03, progressiveBomb[i + 6] = 0x16; // 790
                progressiveBomb[i + 7] = 0xFF, progressiveBomb[i + 8] = 0xCE; // 65486
                break;
            }
        // A photograph saved progressive is read in both modes, also above the
        // 13 MP whose coefficients pass the default mode's usual budget.
        QTest::newRow("progressive photo of 15 MP") << write(u"status-progressive-photo.jpg"_qs,
            toJpeg(sceneWithQr(kText, 5000, 3000, { .moduleSize = 24 }, 15), 90, true))
                                                    << int(QR_READ_FOUND) << QByteArray(kText.c_str());
        QTest::newRow("progressive jpeg of 52 MP in a few KB")
            << write(u"status-progressive.jpg"_qs, progressiveBomb) << int(QR_READ_TOO_LARGE) << QByteArray();
        // A readable JPEG, then zeros up to 600 MB: sparse, so it costs no disk.
        const QString huge = write(u"status-huge.jpg"_qs, jpeg);
        // 600 MB is 629,145,600 bytes. The picture at the start is whole and holds a code, so the
        // answer "too large" can only come from the length of the file.
        QVERIFY(QFile(huge).resize(600ll * 1024 * 1024));
        QTest::newRow("jpeg file of 600 MB") << huge << int(QR_READ_TOO_LARGE) << QByteArray();
    }

    void tellsHowTheReadEnded()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, text);
        // The files are read by both C functions at each limit, and readQr has to give the same
        // text as the status answer, which is empty unless a code was found.
        for (const char* limit : { "1500", "0" }) {
            const StatusAnswer answer = readStatus(path, limit);
            QCOMPARE(answer.status, status);
            QCOMPARE(answer.text, text.toStdString());
            // A reason for everything but a code found, and never for one.
            QCOMPARE(answer.reason.empty(), status == QR_READ_FOUND);
            QCOMPARE(readQr(path, limit), text.toStdString());
        }
    }

    // Cards as a bad shot leaves them: no code can be read, but each photo
    // must stop the carry. A sharp card reads, whatever else the photo shows.
    void tellsABadlyShotCard_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("defaultStatus");
        QTest::addColumn<int>("accuracyStatus");
        const std::string text = "Lena M\u00fcller";
        // Puts the same name on a card in a 3000 x 2000 scene, so the rows differ only in how the
        // shot went wrong and in the seed of the scene.
        const auto card = [&](const char* name, QrPlacement placement, uint32_t seed) {
            return write(QString::fromLatin1(name), toJpeg(sceneWithQr(text, 3000, 2000, placement, seed), 90));
        };
        // Uses the same seed, place, size and blur as the black square further down, which differs
        // only in being solid. Together the two rows show that the blurred pattern of a code
        // raises the alarm and a dark blurred square does not.
        QTest::newRow("out of focus beyond any reader")
            << card("bad-blur.jpg", { .moduleSize = 12, .left = 0.3, .blurRadius = 14, .margin = 3 }, 61)
            << int(QR_READ_LOOKS_LIKE_CARD) << int(QR_READ_LOOKS_LIKE_CARD);
        QTest::newRow("glare over a corner")
            << card("bad-glare.jpg", { .moduleSize = 10, .glare = true, .margin = 3 }, 62)
            << int(QR_READ_LOOKS_LIKE_CARD) << int(QR_READ_LOOKS_LIKE_CARD);
        QTest::newRow("half out of the frame")
            << card("bad-cut.jpg", { .moduleSize = 10, .top = 0.5, .margin = 3, .outOfFrame = 0.5 }, 63)
            << int(QR_READ_LOOKS_LIKE_CARD) << int(QR_READ_LOOKS_LIKE_CARD);
        QTest::newRow("a thumb over it") << card(
            "bad-thumb.jpg", { .moduleSize = 10, .top = 0.3, .margin = 3, .thumb = true }, 64)
                                         << int(QR_READ_LOOKS_LIKE_CARD) << int(QR_READ_LOOKS_LIKE_CARD);
        // What is no card: a square of ink on the same card, the scene alone.
        QTest::newRow("a printed black square") << card(
            "black-square.jpg", { .moduleSize = 12, .left = 0.3, .blurRadius = 14, .margin = 3, .solid = true }, 61)
                                                << int(QR_READ_NO_CODE) << int(QR_READ_NO_CODE);
        QTest::newRow("a sharp card reads")
            << card("sharp.jpg", { .moduleSize = 10, .margin = 3 }, 66) << int(QR_READ_FOUND) << int(QR_READ_FOUND);
    }

    void tellsABadlyShotCard()
    {
        QFETCH(QString, path);
        QFETCH(int, defaultStatus);
        QFETCH(int, accuracyStatus);
        // The text is compared with what read_qr_ffi gives and not with a fixed value, so that
        // both functions agree on cards that were read and on those that were not.
        for (const auto& [limit, status] : { std::pair { "1500", defaultStatus }, std::pair { "0", accuracyStatus } }) {
            const StatusAnswer answer = readStatus(path, limit);
            QCOMPARE(answer.status, status);
            QCOMPARE(answer.reason.empty(), status == QR_READ_FOUND);
            QCOMPARE(readQr(path, limit), answer.text);
        }
    }

    // Every code of a photo, each text once, the first the one read_qr_ffi gives.
    void readsEveryCode_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("texts");
        // Card i is placed at 0.1 + 0.8 i across and 0.3 + 0.4 i down: the first at 0.1 and 0.3,
        // the second at 0.9 and 0.7. That keeps two cards well apart; a third would land at 1.7,
        // outside the frame.
        const auto photo = [&](const char* name, const std::vector<std::string>& texts) {
            RgbImage scene = sceneWithoutQr(3000, 2000, 67);
            for (size_t i = 0; i < texts.size(); ++i)
                addQrCard(
                    scene, texts[i], { .moduleSize = 8, .left = 0.1 + 0.8 * double(i), .top = 0.3 + 0.4 * double(i) });
            return write(QString::fromLatin1(name), toJpeg(scene, 92));
        };
        QTest::newRow("two children") << photo("codes-two.jpg", { "Anna", "Ben" })
                                      << QStringList { u"Anna"_qs, u"Ben"_qs };
        // Two cards with the same text must give a single entry.
        QTest::newRow("one card twice") << photo("codes-twice.jpg", { "Anna", "Anna" }) << QStringList { u"Anna"_qs };
        QTest::newRow("one card") << photo("codes-one.jpg", { "Anna" }) << QStringList { u"Anna"_qs };
        QTest::newRow("no card") << photo("codes-none.jpg", {}) << QStringList();
        QTest::newRow("no file") << _dir.filePath(u"codes-missing.jpg"_qs) << QStringList();
    }

    void readsEveryCode()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, texts);
        for (const char* limit : { "1500", "0" }) {
            const qr_read_codes codes = read_qr_codes_ffi(utf8(path).c_str(), limit);
            // Both pointers must be set whatever the outcome, also for the file that does not
            // exist, so a caller can read them without a check for null.
            QVERIFY(codes.texts && codes.reason);
            QStringList got;
            for (int i = 0; i < codes.count; ++i)
                got.append(QString::fromUtf8(codes.texts[i]));
            // The list ends with a null entry after the last text. With no codes that is the first
            // entry, so a caller may go by the count or by the null.
            QCOMPARE(codes.texts[codes.count], nullptr);
            QCOMPARE(codes.reason[0] == '\0', codes.status == QR_READ_FOUND);
            // Copied out before the next call, like the texts in got, because that call reuses the
            // buffers.
            const int status = codes.status;
            // The next read takes the buffers back: what the codes were is in got.
            const StatusAnswer one = readStatus(path, limit);
            QCOMPARE(status, one.status);
            // value(0) gives an empty string for an empty list, which matches the empty text of a
            // read that found nothing. This has to come before the sort below, which loses the
            // order found.
            QCOMPARE(got.value(0).toStdString(), one.text);
            // In the order found: which of two cards comes first is zxing-cpp's business.
            got.sort(), texts.sort();
            QCOMPARE(got, texts);
        }
    }

#if !defined(_WIN32)
    void tellsFileWithoutPermission()
    {
        const QString path = write(u"locked.png"_qs, toPng(sceneWithQr(kText, 600, 500, { .moduleSize = 4 }, 14)));
        // Takes all permissions away, so opening the file fails for its owner too, though not for
        // root.
        QVERIFY(QFile::setPermissions(path, {}));
        // root reads every file: the read runs in a child that has given up root.
        int answerPipe[2];
        QCOMPARE(pipe(answerPipe), 0);
        // Made before the fork, so that the child can use the finished text.
        const std::string pathText = utf8(path);
        const pid_t child = fork();
        if (child == 0) {
            close(answerPipe[0]);
            // The group goes first: once the process is no longer root it may not change its group
            // any more. Exit code 2 marks a failure here, apart from 3 for a failed write.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
            const qr_read_result answer = read_qr_status_ffi(pathText.c_str(), "1500");
            const std::string message = std::to_string(answer.status) + '\n' + answer.reason;
            // _exit ends the child without exit handlers or flushing copied output buffers, which
            // belong to the parent's test run. The :: is needed because the class has a write of
            // its own that hides the system call.
            _exit(::write(answerPipe[1], message.data(), message.size()) == ssize_t(message.size()) ? 0 : 3);
        }
        // The parent has to close its copy of the writing end, or the read below would never see
        // the end of the pipe and would wait for ever.
        close(answerPipe[1]);
        // Reads until the child is done and only then waits for it. The other way round, a child
        // with more to write than the pipe holds would block while the parent waits for its exit.
        const std::string message = readToEnd(answerPipe[0]);
        close(answerPipe[0]);
        int exitStatus = 0;
        QCOMPARE(waitpid(child, &exitStatus, 0), child);
        QVERIFY(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0);
        // The reason for an unreadable file is the system's own message, so the expected text is
        // taken from strerror and holds in any language setting.
        QCOMPARE(QString::fromStdString(message),
            QString::number(QR_READ_FILE_UNREADABLE) + u'\n' + QString::fromLocal8Bit(std::strerror(EACCES)));
    }
#endif

    void keepsStatusAnswerUntilSameThreadCallsAgain()
    {
        const QString first
            = write(u"status-first.png"_qs, toPng(sceneWithQr("FIRST", 600, 500, { .moduleSize = 4 }, 30)));
        const QString missing = _dir.filePath(u"status-none.png"_qs);
        // This answer is deliberately left in the reader's buffers: the checks below look at it
        // after another thread has made a call that ends differently.
        const qr_read_result answer = read_qr_status_ffi(utf8(first).c_str(), "1500");
        std::thread other(
            [&] { QCOMPARE(read_qr_status_ffi(utf8(missing).c_str(), "1500").status, int(QR_READ_FILE_UNREADABLE)); });
        // Waits for the other call to finish, so the checks after it run when any harm to this
        // thread's answer would have been done.
        other.join();
        QCOMPARE(answer.status, int(QR_READ_FOUND));
        QCOMPARE(std::string_view(answer.text), std::string_view("FIRST"));
        QCOMPARE(std::string_view(answer.reason), std::string_view(""));
        // The next call of either function on this thread takes the buffers back.
        const qr_read_result next = read_qr_status_ffi(utf8(missing).c_str(), "0");
        QCOMPARE(std::string_view(next.text), std::string_view(""));
        QVERIFY(!std::string_view(next.reason).empty());
    }

    void answersEachThreadItsOwnCode()
    {
        // Four formats, so that the threads run different decoders at the same time.
        const QString formats[] = { u"jpeg"_qs, u"png"_qs, u"webp"_qs, u"bmp"_qs };
        std::vector<std::string> texts;
        std::vector<QString> paths;
        for (int i = 0; i < 4; ++i) {
            texts.push_back("THREAD-" + std::to_string(i));
            paths.push_back(write(u"thread-%1"_qs.arg(i),
                encode(
                    formats[i], sceneWithQr(texts.back(), 1000, 800, { .moduleSize = 4, .left = 0.2 * i }, 20 + i))));
        }
        // Sized before the threads start. Each thread then appends to the vector with its own
        // number and to no other, so no lock is needed.
        std::vector<std::vector<std::string>> answers(4);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < 4; ++i)
            threads.emplace_back([&, i] {
                const std::string path = utf8(paths[i]);
                // The rounds use the limits 1500, 0 and 1500, so each thread changes mode while
                // the others are reading. All three answers must be its own text.
                for (int round = 0; round < 3; ++round)
                    answers[i].push_back(read_qr_ffi(path.c_str(), round % 2 ? "0" : "1500"));
            });
        for (auto& thread : threads)
            thread.join();
        for (size_t i = 0; i < 4; ++i)
            QCOMPARE(answers[i], std::vector<std::string>(3, texts[i]));
    }

    void keepsAnswerUntilSameThreadCallsAgain()
    {
        const QString first = write(u"first.png"_qs, toPng(sceneWithQr("FIRST", 600, 500, { .moduleSize = 4 }, 30)));
        const QString second = write(u"second.png"_qs, toPng(sceneWithQr("SECOND", 600, 500, { .moduleSize = 4 }, 31)));
        // The counterpart of the status test for read_qr_ffi: the pointer is kept, another thread
        // reads a different code, and the text behind the pointer must not change.
        const char* answer = read_qr_ffi(utf8(first).c_str(), "1500");
        std::thread other([&] { QCOMPARE(read_qr_ffi(utf8(second).c_str(), "1500"), std::string_view("SECOND")); });
        other.join();
        QCOMPARE(std::string_view(answer), std::string_view("FIRST"));
        QCOMPARE(std::string_view(read_qr_ffi(utf8(second).c_str(), "1500")), std::string_view("SECOND"));
    }

    void parsesLimit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("limit");
        QTest::newRow("default mode") << QByteArray("1500") << 1500;
        QTest::newRow("maximize accuracy") << QByteArray("0") << 0;
        QTest::newRow("other size") << QByteArray("800") << 800;
        // Too large for 32 bits; the result is held at kMaxSide and must not wrap to a small or
        // negative number.
        QTest::newRow("beyond any picture") << QByteArray("99999999999") << qrreader::kMaxSide;
        // Text that is not wholly a plain number gives the default limit. The number at the front
        // of "1500px" is not used, and " 0" does not switch to the accurate mode, though strtol
        // would accept both.
        QTest::newRow("negative") << QByteArray("-5") << qrreader::kDefaultLimit;
        QTest::newRow("empty") << QByteArray("") << qrreader::kDefaultLimit;
        QTest::newRow("trailing text") << QByteArray("1500px") << qrreader::kDefaultLimit;
        QTest::newRow("leading space") << QByteArray(" 0") << qrreader::kDefaultLimit;
    }

    void parsesLimit()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, limit);
        QCOMPARE(qrreader::parseLimit(text.constData()), limit);
    }

    void decodesAtSmallestSizeAboveLimit_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QSize>("size");
        // JPEG scales by eighths: 800 x 600 at 3/8 is 300 x 225.
        QTest::newRow("jpeg, full size") << u"jpeg"_qs << 0 << QSize(800, 600);
        // 300 is exactly 3/8 of 800 and is allowed, since the result may equal the limit. One
        // more, 301 in the next row, needs the next step, 4/8, which gives 400 x 300.
        QTest::newRow("jpeg, 3/8") << u"jpeg"_qs << 300 << QSize(300, 225);
        QTest::newRow("jpeg, 1/2") << u"jpeg"_qs << 301 << QSize(400, 300);
        // A limit above the picture's size leaves it as it is; nothing is enlarged.
        QTest::newRow("jpeg, limit above size") << u"jpeg"_qs << 2000 << QSize(800, 600);
        QTest::newRow("webp, exact") << u"webp"_qs << 500 << QSize(500, 375);
        // Without reduced decoding: a whole-factor box shrink.
        QTest::newRow("png, halved") << u"png"_qs << 400 << QSize(400, 300);
        // The factor is 800 / 401 rounded down, which is 1, so the picture keeps its size: halving
        // would give 400, below the limit.
        QTest::newRow("png, not a whole factor") << u"png"_qs << 401 << QSize(800, 600);
        // 800 / 250 rounded down is 3. The width of 800 / 3 is cut to 266, and 600 / 3 is 200.
        QTest::newRow("bmp, a third") << u"bmp"_qs << 250 << QSize(266, 200);
    }

    void decodesAtSmallestSizeAboveLimit()
    {
        QFETCH(QString, format);
        QFETCH(int, limit);
        QFETCH(QSize, size);
        const Bytes bytes = encode(format, sceneWithoutQr(800, 600));
        const auto image = qrreader::decodeForSearch(bytes.data(), bytes.size(), limit);
        QVERIFY(image);
        QCOMPARE(QSize(image->width, image->height), size);
        // One byte for each pixel and no padding between rows.
        QCOMPARE(image->pixels.size(), size_t(size.width()) * size_t(size.height()));
    }

    void decodesEveryLayoutAlike_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("limit");
        // At 0 the rows are placed at full size. At 400 the scene of 2000 x 1500 comes down to 400
        // x 300, so rows that arrive out of order have to be added to the right averages too.
        for (const int limit : { 0, 400 }) {
            for (const char16_t* format : { u"interlaced png", u"interlaced gif", u"tiff in one strip", u"tiled tiff" })
                QTest::addRow("%s at %d", qPrintable(QString::fromUtf16(format)), limit)
                    << QString::fromUtf16(format) << limit;
        }
    }

    // Rows that arrive interlaced, in one large strip or in tiles go into the
    // picture exactly where the plain layout puts them.
    void decodesEveryLayoutAlike()
    {
        QFETCH(QString, format);
        QFETCH(int, limit);
        // Large enough that one strip of it is decoded a row at a time.
        static const RgbImage scene = sceneWithoutQr(2000, 1500, 70);
        Bytes plain, other;
        if (format == u"interlaced png") {
            plain = toPng(scene), other = toPng(scene, true);
        } else if (format == u"interlaced gif") {
            plain = toGif(scene), other = toGif(scene, true);
        } else {
            plain = toTiff(scene);
            other = toTiff(scene, format == u"tiled tiff" ? TiffLayout::Tiles : TiffLayout::OneStrip);
        }
        QVERIFY(!plain.empty() && !other.empty());
        // The two layouts are compared with each other and not with the scene. Whatever a format
        // does to the colours happens to both, so the pixels must match exactly.
        const auto expected = qrreader::decodeForSearch(plain.data(), plain.size(), limit);
        const auto actual = qrreader::decodeForSearch(other.data(), other.size(), limit);
        QVERIFY(expected && actual);
        QCOMPARE(QSize(actual->width, actual->height), QSize(expected->width, expected->height));
        QVERIFY(actual->pixels == expected->pixels);
    }

    // libheif turns and mirrors the picture as its file says (the irot and
    // imir boxes): the reader gets the picture as it is shown.
    void turnsHeifAsItsFileSays_data()
    {
        QTest::addColumn<int>("orientation"); // as in Exif
        QTest::newRow("upright") << 1;
        QTest::newRow("upside down") << 3;
        QTest::newRow("a quarter clockwise") << 6;
        QTest::newRow("mirrored, a quarter clockwise") << 7;
        QTest::newRow("a quarter anticlockwise") << 8;
    }

    void turnsHeifAsItsFileSays()
    {
        QFETCH(int, orientation);
        if (const std::string missing = heifEncoderMissing(HeifCodec::Hevc); !missing.empty())
            QSKIP(qPrintable(u"libheif has no encoder "_qs + QString::fromStdString(missing)));
        const RgbImage stored = sceneWithQr("UPRIGHT", 480, 320, { .moduleSize = 4 }, 98);
        const Bytes bytes = toHeif(stored, { .orientation = orientation });
        QVERIFY(!bytes.empty());
        const auto shown = qrreader::decodeForSearch(bytes.data(), bytes.size(), 0);
        QVERIFY(shown);
        // Exif orientations from 5 up include a quarter turn, so width and height change places:
        // the stored 480 x 320 is shown as 320 x 480.
        const bool sideways = orientation >= 5;
        const int w = stored.width, h = stored.height;
        QCOMPARE(QSize(shown->width, shown->height), sideways ? QSize(h, w) : QSize(w, h));
        // Where each pixel shown was stored.
        const auto storedAt = [&](int x, int y) -> std::pair<int, int> {
            // For 6, with w = 480 and h = 320, the pixel shown at (0, 0) comes from (0, 319): a
            // quarter turn clockwise brings the lower left corner to the upper left. For 8 it
            // comes from (479, 0), the upper right corner.
            switch (orientation) {
            case 3:
                return { w - 1 - x, h - 1 - y };
            case 6:
                return { y, h - 1 - x };
            case 7:
                return { w - 1 - y, h - 1 - x };
            case 8:
                return { w - 1 - y, x };
            default:
                return { x, y };
            }
        };
        // Up to the coding's loss, the stored pixels.
        int64_t difference = 0;
        for (int y = 0; y < shown->height; ++y)
            for (int x = 0; x < shown->width; ++x) {
                const auto [sx, sy] = storedAt(x, y);
                // The scene has three bytes per pixel, row after row in its stored width w, not in
                // the width shown. Its colours go through the reader's own luma, so that only the
                // coding's loss and a wrong turn can make a difference.
                const uint8_t* rgb = &stored.rgb[3 * (size_t(sy) * size_t(w) + size_t(sx))];
                difference += std::abs(int(shown->row(y)[x]) - int(qrreader::luma(rgb[0], rgb[1], rgb[2])));
            }
        // The mean difference per pixel, on the scale of 0 to 255. A limit on the mean and not on
        // single pixels allows for larger errors at the hard edges of the code.
        QCOMPARE_LT(difference / int64_t(shown->pixels.size()), 8);
    }

    void shrinksByAveraging()
    {
        qrreader::GrayImage image = qrreader::makeGrayImage(4, 2);
        // A limit of 2 halves the 4 x 2 picture, so each result is the mean of a 2 x 2 block. The
        // left block is (0 + 100 + 50 + 150) / 4 = 75; the right one is (200 + 255 + 255 + 255) /
        // 4 = 241.25, stored as 241.
        image.pixels = { 0, 100, 200, 255, 50, 150, 255, 255 };
        const qrreader::GrayImage half = qrreader::shrinkToLimit(image, 2);
        QCOMPARE(half.width, 2);
        QCOMPARE(half.height, 1);
        QCOMPARE(half.pixels, (std::vector<uint8_t> { 75, 241 }));
    }
};

// Starts without a GUI, so the test runs on machines without a display. The .moc file is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestQrReader)
#include "tst_qr_reader.moc"
