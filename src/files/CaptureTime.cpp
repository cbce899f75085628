#include "CaptureTime.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <array>

namespace CaptureTime {

namespace {

enum Tag : quint16 {
    Model = 0x0110,
    ExifIfd = 0x8769,
    DateTimeOriginal = 0x9003,
    OffsetTimeOriginal = 0x9011,
    SubSecTimeOriginal = 0x9291,
    BodySerialNumber = 0xA431,
};

enum Type : quint16 { Ascii = 2, Long = 4 };

// The texts a TIFF structure gives, as far as they were found.
struct Found
{
    QByteArray model, serial, dateTime, subSeconds, offset;
};

// One TIFF structure in the head: offsets count from its own start and are
// checked against the head's end at every step.
class Tiff
{
public:
    Tiff(QByteArrayView head, qsizetype start) : _data(head.sliced(start)), _little(!_data.isEmpty() && _data.at(0) == 'I') {}

    // The IFD0 offset of a TIFF header at the start, or nothing where there
    // is none. Panasonic and Olympus raw files vary the magic number.
    std::optional<quint32> firstIfd() const
    {
        if (_data.size() < 8 || _data.at(0) != _data.at(1) || (_data.at(0) != 'I' && _data.at(0) != 'M'))
            return std::nullopt;
        static constexpr std::array<quint16, 4> magics { 0x2A, 0x55, 0x4F52, 0x5352 };
        if (std::find(magics.begin(), magics.end(), u16(2)) == magics.end()) return std::nullopt;
        return u32(4);
    }

    // Reads the tags of the IFD at offset into found; its Exif IFD too, once.
    void readIfd(quint32 offset, Found& found, bool followExif = true) const
    {
        if (!fits(offset, 2)) return;
        const quint16 count = u16(offset);
        for (quint32 i = 0; i < count; ++i) {
            const quint32 entry = offset + 2 + 12 * i;
            if (!fits(entry, 12)) return;
            const quint16 tag = u16(entry);
            const quint16 type = u16(entry + 2);
            const quint32 size = u32(entry + 4);
            if (tag == ExifIfd && type == Long && followExif && size == 1) {
                readIfd(u32(entry + 8), found, false);
                continue;
            }
            if (type != Ascii) continue;
            QByteArray* text = textFor(tag, found);
            if (!text || !text->isEmpty()) continue;
            // Four bytes or fewer stand in the entry itself.
            const quint32 at = size <= 4 ? entry + 8 : u32(entry + 8);
            // Cameras end a text with a NUL and pad it with more, or spaces.
            if (fits(at, size)) *text = QByteArray(_data.data() + at, qstrnlen(_data.data() + at, size)).trimmed();
        }
    }

private:
    static QByteArray* textFor(quint16 tag, Found& found)
    {
        switch (tag) {
        case Model:
            return &found.model;
        case BodySerialNumber:
            return &found.serial;
        case DateTimeOriginal:
            return &found.dateTime;
        case SubSecTimeOriginal:
            return &found.subSeconds;
        case OffsetTimeOriginal:
            return &found.offset;
        default:
            return nullptr;
        }
    }

    bool fits(quint64 offset, quint64 size) const { return offset + size <= quint64(_data.size()); }
    quint8 byte(quint32 at) const { return quint8(_data.at(at)); }
    quint16 u16(quint32 at) const
    {
        return _little ? quint16(byte(at) | byte(at + 1) << 8) : quint16(byte(at) << 8 | byte(at + 1));
    }
    quint32 u32(quint32 at) const
    {
        return _little ? quint32(u16(at)) | quint32(u16(at + 2)) << 16 : quint32(u16(at)) << 16 | u16(at + 2);
    }

    QByteArrayView _data;
    bool _little;
};

void readTiffAt(QByteArrayView head, qsizetype start, Found& found)
{
    const Tiff tiff(head, start);
    if (const std::optional<quint32> ifd = tiff.firstIfd()) tiff.readIfd(*ifd, found);
}

// Where the TIFF structures of a head start: the head itself, after each
// "Exif\0\0" (JPEG's APP1, HEIF's Exif item, a RAF's preview), and after a
// CR3's CMT1 (the body) and CMT2 (the Exif) boxes.
QList<qsizetype> tiffStarts(QByteArrayView head)
{
    QList<qsizetype> starts { 0 };
    for (const QByteArrayView marker :
        { QByteArrayView("Exif\0\0", 6), QByteArrayView("CMT1"), QByteArrayView("CMT2") }) {
        for (qsizetype at = head.indexOf(marker); at >= 0; at = head.indexOf(marker, at + 1)) {
            starts.append(at + marker.size());
            // A JPEG has one Exif block; HEIF may name "Exif" in its item
            // table before the block itself, so a few are looked at.
            if (starts.size() > 8) break;
        }
    }
    return starts;
}

// "2026:12:16 14:02:07" with "045" and "+01:00" in milliseconds since the
// epoch, in UTC when the offset is known.
std::optional<qint64> timeOf(const Found& found)
{
    const QDateTime local = QDateTime::fromString(
        QString::fromLatin1(found.dateTime.left(19)), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!local.isValid()) return std::nullopt;
    QDateTime taken(local.date(), local.time(), Qt::UTC);
    const QByteArray digits = found.subSeconds.left(3);
    bool isNumber = false;
    const int fraction = digits.toInt(&isNumber);
    if (isNumber && fraction >= 0) taken = taken.addMSecs(fraction * (digits.size() == 1 ? 100 : digits.size() == 2 ? 10 : 1));
    const QTime offset = QTime::fromString(QString::fromLatin1(found.offset.mid(1, 5)), QStringLiteral("HH:mm"));
    if (offset.isValid() && (found.offset.startsWith('+') || found.offset.startsWith('-'))) {
        const qint64 seconds = offset.msecsSinceStartOfDay() / 1000;
        taken = taken.addSecs(found.offset.startsWith('+') ? -seconds : seconds);
    }
    return taken.toMSecsSinceEpoch();
}

} // namespace

CaptureFacts parse(QByteArrayView head)
{
    Found found;
    for (const qsizetype start : tiffStarts(head)) {
        readTiffAt(head, start, found);
        if (!found.dateTime.isEmpty() && !found.model.isEmpty()) break;
    }
    CaptureFacts facts;
    facts.taken = timeOf(found);
    facts.model = QString::fromUtf8(found.model);
    facts.serial = QString::fromUtf8(found.serial);
    return facts;
}

CaptureFacts read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // A JPEG's Exif is in its first 64 KB; only other files may need more.
    QByteArray head = file.read(headSize / 4);
    CaptureFacts facts = parse(head);
    if (facts.taken || head.size() < headSize / 4) return facts;
    head += file.read(headSize - head.size());
    return parse(head);
}

} // namespace CaptureTime
