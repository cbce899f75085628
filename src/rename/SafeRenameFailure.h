#pragma once

#include "SafeRename.h"

// Shared by the platform units: one wording for each kind of failure.
namespace SafeRename {

enum class Reason { Taken, Vanished, FolderMissing, NoPermission, ReadOnly, TooLong, InUse, OtherDisk };

Result failed(Reason reason);
// A failure the platform reported in its own words.
Result failed(const QString& systemMessage);

#ifndef Q_OS_WIN
// The result for a rename of from that failed with errno error.
Result failure(int error, const QString& from);
#endif

} // namespace SafeRename
