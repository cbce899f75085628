#pragma once

#include <QString>

// A second name for a file on its own disk: an export that takes no room
// and no time, and leaves the photo where it is.
namespace HardLink {

// Makes to a hard link to the file at from; false with why where the disk
// or the system takes none (another disk, FAT and exFAT, many shares) or to
// is taken. Never replaces anything.
bool make(const QString& from, const QString& to, QString* why);

} // namespace HardLink
