#pragma once

#include <QByteArray>
#include <QString>

// The file calls of the run journals, each failing with the system's own
// cause and the path it is about ("Permission denied: ~/.local/share/..."),
// never a guess. A journal is read only from a regular file, never through a
// link, a pipe or a device, and without waiting on one; it is written whole
// or appended to, and forced to disk where that is asked.
namespace JournalFile {

struct Read
{
    QByteArray bytes;
    // Nothing is there.
    bool missing = false;
    // Why it could not be read; empty when it was.
    QString error;
    bool ok() const { return !missing && error.isEmpty(); }
};

// The whole regular file at path, of at most limit bytes.
Read readRegular(const QString& path, qint64 limit);
// Makes folder and the folders above it that are missing; empty when it is
// there, else why not.
QString makeFolder(const QString& folder);
// A new file at path, written beside it, forced to disk and renamed into
// place whole; empty, or why not.
QString writeWhole(const QString& path, const QByteArray& bytes);
// Adds bytes to the end of the regular file at path (never making one);
// durable: on the disk itself before this returns. Empty, or why not.
QString append(const QString& path, const QByteArray& bytes, bool durable);
// Renames path to the first free name of path + suffix (".damaged",
// ".damaged-2", ...), never replacing a file; the new path, or empty with why.
QString setAside(const QString& path, const QString& suffix, QString* why);

// Writes fail with the system's cause for errno error from now on (a full
// disk: ENOSPC), until it is set back to 0.
void setWriteFaultForTesting(int error);

} // namespace JournalFile
