#pragma once

#include <QString>
#include <QtGlobal>

// What makes a file the one that was loaded: its kind, size and modification
// time, and where the disk keeps it (device and inode, or volume and file
// index on Windows). A rename keeps all of these, so the same identity at a
// file's new path means the run's own photo is still there.
struct FileIdentity
{
    enum class Kind { Missing, File, Folder, Link, Other };

    Kind kind = Kind::Missing;
    qint64 size = -1;
    // Nanoseconds since the epoch.
    qint64 modified = 0;
    quint64 device = 0;
    quint64 inode = 0;
    // FAT, exFAT, SMB shares and FUSE disks make their file numbers up as they
    // go, so a number seen there says nothing about the file a moment later.
    bool numbersHold = false;

    // The entry at path itself, a link not followed. A path with nothing
    // there gives Kind::Missing.
    static FileIdentity of(const QString& path);
    // The same, for a path on a disk whose numbersHold is already known.
    static FileIdentity of(const QString& path, bool numbersHold);
    // Whether the disk that holds path keeps its file numbers.
    static bool numbersHoldOn(const QString& path);

    bool exists() const { return kind != Kind::Missing; }
    // Whether this is the file other was: nothing missing, same kind, size and
    // time, and the same numbers where both disks keep them.
    bool isSameFileAs(const FileIdentity& other) const;
    // Whether both carry the numbers of one entry on one disk; meaningful only
    // where numbersHold.
    bool hasNumbersOf(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};
