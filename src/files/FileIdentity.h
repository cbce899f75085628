#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What makes a file the one that was loaded: its kind, size and modification
// time, where the disk keeps it (device and inode, or volume and file index
// on Windows) with its birth time where the system gives one, and a
// fingerprint of its picture data. A rename keeps all of these, so the same
// identity at a file's new path means the run's own photo is still there;
// match() tells an edited photo from another file.
struct FileIdentity
{
    enum class Kind { Missing, File, Folder, Link, Other };

    // How a file found at a path meets the one recorded there.
    enum class Match {
        // The very file, as it was.
        Same,
        // The very file by its numbers, with another size or time: edited in
        // place (a rotation, a `touch`, IPTC written into it); where the disk
        // keeps no numbers, its size and picture data as they were and only
        // its time moved.
        Edited,
        // The same picture data, but nothing to tell it is the very file: it
        // has another file number (a tool wrote it beside and renamed it
        // over), or the disk keeps none and its size changed.
        ProbablyEdited,
        // Gone, something else in its place, or other picture data.
        Other,
    };

    // How much of a file's end the fingerprint covers: the end of the picture
    // data, which metadata tools leave alone.
    static constexpr qint64 fingerprintSpan = 64 * 1024;

    Kind kind = Kind::Missing;
    qint64 size = -1;
    // Nanoseconds since the epoch.
    qint64 modified = 0;
    quint64 device = 0;
    quint64 inode = 0;
    // When the file was made, in nanoseconds since the epoch; 0 where the
    // system does not say. A file number reused for a new file has a new one.
    qint64 born = 0;
    // FAT, exFAT, SMB shares and FUSE disks make their file numbers up as they
    // go, so a number seen there says nothing about the file a moment later.
    bool numbersHold = false;
    // A hash of the file's last fingerprintSpan bytes (of all of a smaller
    // one); empty where it was not taken or could not be read.
    QByteArray fingerprint {};

    // The entry at path itself, a link not followed. A path with nothing
    // there gives Kind::Missing. Never reads the file.
    static FileIdentity of(const QString& path);
    // The same, for a path on a disk whose numbersHold is already known.
    static FileIdentity of(const QString& path, bool numbersHold);
    // The same, with the fingerprint of a regular file: reads its end.
    static FileIdentity withFingerprint(const QString& path, bool numbersHold);
    // Whether the disk that holds path keeps its file numbers.
    static bool numbersHoldOn(const QString& path);
    // The fingerprint of the regular file at path (never a link, a pipe or a
    // device, and without waiting on one); empty when it cannot be read.
    static QByteArray fingerprintOf(const QString& path);
    // The hash itself, of the end of a file's bytes.
    static QByteArray fingerprintOfEnd(const QByteArray& end);

    bool exists() const { return kind != Kind::Missing; }
    // How this identity, found at a path, meets recorded, the file expected
    // there. Where the disk keeps numbers, the numbers decide and the
    // fingerprint only recognises a rewritten file; where it keeps none,
    // kind, size, time and fingerprint do, and a file whose fingerprint
    // differs is never the same.
    Match match(const FileIdentity& recorded) const;
    // Whether match(recorded) would look at this identity's fingerprint, so
    // that a check reads the file's end only when it needs it.
    bool needsFingerprintFor(const FileIdentity& recorded) const;
    // match() says Same.
    bool isSameFileAs(const FileIdentity& other) const { return match(other) == Match::Same; }
    // Whether both carry the numbers of one entry on one disk; meaningful only
    // where numbersHold.
    bool hasNumbersOf(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};
