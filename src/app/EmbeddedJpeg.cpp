#include "EmbeddedJpeg.h"

#include <QFile>

namespace EmbeddedJpeg {

namespace {

constexpr uchar marker = 0xFF;
constexpr uchar startOfImage = 0xD8;
constexpr uchar endOfImage = 0xD9;
constexpr uchar startOfScan = 0xDA;

bool standsAlone(uchar code)
{
    // Restart markers and TEM carry no length.
    return (code >= 0xD0 && code <= 0xD7) || code == 0x01;
}

// Past the entropy-coded data that starts at at: the offset of the next
// marker that is not a stuffed byte or a restart marker; -1 when the data
// runs to the end.
qsizetype endOfScanData(QByteArrayView bytes, qsizetype at)
{
    for (qsizetype i = at; i + 1 < bytes.size(); ++i) {
        if (uchar(bytes[i]) != marker) continue;
        const uchar next = uchar(bytes[i + 1]);
        if (next == 0x00 || next == marker || (next >= 0xD0 && next <= 0xD7)) continue;
        return i;
    }
    return -1;
}

// The length of the whole JPEG that starts at start (at its SOI), following
// its segments to the EOI; 0 when it breaks off or is no JPEG.
qsizetype jpegLengthAt(QByteArrayView bytes, qsizetype start)
{
    qsizetype at = start + 2;
    bool scanned = false;
    while (at + 1 < bytes.size()) {
        if (uchar(bytes[at]) != marker) return 0;
        const uchar code = uchar(bytes[at + 1]);
        if (code == marker) { // fill byte
            ++at;
            continue;
        }
        if (code == endOfImage) return scanned ? at + 2 - start : 0;
        if (standsAlone(code)) {
            at += 2;
            continue;
        }
        if (code == startOfImage || at + 3 >= bytes.size()) return 0;
        const qsizetype length = (qsizetype(uchar(bytes[at + 2])) << 8) | uchar(bytes[at + 3]);
        if (length < 2) return 0;
        at += 2 + length;
        if (code == startOfScan) {
            scanned = true;
            at = endOfScanData(bytes, at);
            if (at < 0) return 0;
        }
    }
    return 0;
}

} // namespace

QByteArray largestIn(QByteArrayView bytes, int maxCandidates)
{
    qsizetype bestStart = -1;
    qsizetype bestLength = 0;
    int candidates = 0;
    for (qsizetype at = 0; at + 3 < bytes.size() && candidates < maxCandidates; ++at) {
        if (uchar(bytes[at]) != marker || uchar(bytes[at + 1]) != startOfImage || uchar(bytes[at + 2]) != marker)
            continue;
        ++candidates;
        const qsizetype length = jpegLengthAt(bytes, at);
        if (length == 0) continue;
        if (length > bestLength) {
            bestStart = at;
            bestLength = length;
        }
        // A thumbnail inside this JPEG's own segments is no rival: go past it.
        at += length - 1;
    }
    return bestStart < 0 ? QByteArray() : bytes.sliced(bestStart, bestLength).toByteArray();
}

QByteArray largestInFile(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qint64 size = qMin(file.size(), maxBytes);
    if (size <= 0) return {};
    if (uchar* mapped = file.map(0, size)) {
        QByteArray found = largestIn(QByteArrayView(reinterpret_cast<const char*>(mapped), size));
        file.unmap(mapped);
        return found;
    }
    return largestIn(file.read(size));
}

} // namespace EmbeddedJpeg
