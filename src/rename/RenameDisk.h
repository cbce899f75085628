#pragma once

#include "SafeRename.h"
#include "files/FileIdentity.h"

#include <QDir>
#include <QFileInfo>

// What renaming asks of the disk. Only the rename queue's thread calls it;
// tests put a double in its place to watch the calls or make them fail.
class RenameDisk
{
public:
    virtual ~RenameDisk() = default;

    // What is at path now, a link not followed.
    virtual FileIdentity identityOf(const QString& path) { return FileIdentity::of(path); }
    // The fingerprint of the regular file at path; empty when it has none.
    virtual QByteArray fingerprintOf(const QString& path) { return FileIdentity::fingerprintOf(path); }
    // Whether from may be renamed to to: nothing else has that path.
    virtual bool isFreeFor(const QString& from, const QString& to) { return SafeRename::isFreeFor(from, to); }
    // Whether path is a folder (following links), so a new name can go there.
    virtual bool isFolder(const QString& path) { return QFileInfo(path).isDir(); }
    // Whether anything (a file, a folder, even a broken link) has this path.
    virtual bool isTaken(const QString& path) { return SafeRename::isTaken(path); }
    // Makes one folder, whose parent is there; false when it could not, also
    // when something already has its path.
    virtual bool makeFolder(const QString& path) { return QDir().mkdir(path); }
    // Removes a folder only when it is empty.
    virtual bool removeFolder(const QString& path) { return QDir().rmdir(path); }
    // Renames without ever replacing a file.
    virtual SafeRename::Result rename(const QString& from, const QString& to) { return SafeRename::rename(from, to); }

    // What is at path with its fingerprint, as a move leaves a file.
    FileIdentity identityWithFingerprintOf(const QString& path)
    {
        FileIdentity identity = identityOf(path);
        if (identity.kind == FileIdentity::Kind::File) identity.fingerprint = fingerprintOf(path);
        return identity;
    }
    // How what is at path meets recorded; reads the file's end only where
    // that decides. found, when given, gets what is there.
    FileIdentity::Match matchAt(const QString& path, const FileIdentity& recorded, FileIdentity* found = nullptr)
    {
        FileIdentity there = identityOf(path);
        if (there.needsFingerprintFor(recorded)) there.fingerprint = fingerprintOf(path);
        const FileIdentity::Match match = there.match(recorded);
        if (found) *found = std::move(there);
        return match;
    }
};
