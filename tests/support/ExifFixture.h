#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

// Exif as cameras write it, made in the tests: a TIFF structure of texts,
// and a JPEG that holds it.
namespace Exif {

struct Entry
{
    quint16 tag;
    QByteArray text;
};

// A TIFF structure of ASCII entries in IFD0 and, where exif is not empty, in
// an Exif IFD that IFD0 points to: what a camera writes, but nothing else.
inline QByteArray tiff(bool little, const QList<Entry>& ifd0, const QList<Entry>& exif)
{
    QByteArray out = little ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4);
    const auto put16 = [&](quint16 v) {
        if (little)
            v = qToLittleEndian(v);
        else
            v = qToBigEndian(v);
        out.append(reinterpret_cast<const char*>(&v), 2);
    };
    const auto put32 = [&](quint32 v) {
        if (little)
            v = qToLittleEndian(v);
        else
            v = qToBigEndian(v);
        out.append(reinterpret_cast<const char*>(&v), 4);
    };
    put32(8);
    // Each IFD is followed by its texts; an entry points past the IFD.
    const auto writeIfd = [&](const QList<Entry>& entries, bool withExif) {
        const quint16 count = quint16(entries.size() + (withExif ? 1 : 0));
        const quint32 start = quint32(out.size());
        quint32 textAt = start + 2 + 12 * count + 4;
        QByteArray texts;
        put16(count);
        for (const Entry& entry : entries) {
            const QByteArray text = entry.text + '\0';
            put16(entry.tag);
            put16(2);
            put32(quint32(text.size()));
            if (text.size() <= 4) {
                out.append(text.leftJustified(4, '\0'));
            } else {
                put32(textAt + quint32(texts.size()));
                texts.append(text);
            }
        }
        if (withExif) {
            put16(0x8769);
            put16(4);
            put32(1);
            put32(textAt + quint32(texts.size()));
        }
        put32(0);
        out.append(texts);
    };
    writeIfd(ifd0, !exif.isEmpty());
    if (!exif.isEmpty()) writeIfd(exif, false);
    return out;
}

inline QByteArray jpegWith(const QByteArray& exif)
{
    QByteArray app1 = QByteArray("Exif\0\0", 6) + exif;
    QByteArray out("\xFF\xD8\xFF\xE1", 4);
    const quint16 size = qToBigEndian(quint16(app1.size() + 2));
    out.append(reinterpret_cast<const char*>(&size), 2);
    return out + app1 + QByteArray("\xFF\xD9", 2);
}

// A JPEG's head as a body takes it: its model, and when the shot was taken
// ("2026:12:16 10:00:05").
inline QByteArray jpegShot(const QByteArray& model, const QByteArray& taken)
{
    return jpegWith(tiff(true, { { 0x0110, model } }, { { 0x9003, taken } }));
}

} // namespace Exif
