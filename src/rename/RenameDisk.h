#pragma once

#include "SafeRename.h"
#include "files/FileIdentity.h"

// What renaming asks of the disk. Only the rename queue's thread calls it;
// tests put a double in its place to watch the calls or make them fail.
class RenameDisk
{
public:
    virtual ~RenameDisk() = default;

    // What is at path now, a link not followed.
    virtual FileIdentity identityOf(const QString& path) { return FileIdentity::of(path); }
    // Whether from may be renamed to to: nothing else has that path.
    virtual bool isFreeFor(const QString& from, const QString& to) { return SafeRename::isFreeFor(from, to); }
    // Renames without ever replacing a file.
    virtual SafeRename::Result rename(const QString& from, const QString& to) { return SafeRename::rename(from, to); }
};
