#pragma once

#include <QByteArray>
#include <QString>

// Camera RAW files carry JPEG previews of the photo (a small thumbnail, often
// a large one too). Finds them by their markers rather than by each maker's
// layout: walks every JPEG that starts in the file, segment by segment, and
// keeps the largest whole one.
namespace EmbeddedJpeg {

// The largest whole JPEG in bytes; empty when there is none. The work is
// bounded: one pass over at most maxBytes, at most maxCandidates starts.
QByteArray largestIn(QByteArrayView bytes, int maxCandidates = 64);

// The same for a file, read through a memory map where the platform allows.
QByteArray largestInFile(const QString& path, qint64 maxBytes = qint64(512) << 20);

} // namespace EmbeddedJpeg
