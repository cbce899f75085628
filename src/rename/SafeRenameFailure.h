#pragma once

#include "SafeRename.h"

// Shared by the platform units: one wording for each kind of failure, and the
// steps that only the platform can take.
namespace SafeRename {

enum class Reason {
    Taken,
    Vanished,
    FolderMissing,
    FileLocked,
    FolderNotWritable,
    OwnerOnly,
    NameRefused,
    NoPermission,
    ReadOnly,
    DiskFull,
    TooLong,
    InUse,
    OtherDisk,
};

// folder: the folder the failure is about, for the reasons that name one.
Result failed(Reason reason, const QString& folder = {});
// A failure the platform reported in its own words.
Result failed(const QString& systemMessage);

// Whether the folder holds an entry spelled exactly name, case and all.
bool listsExactly(const QString& folder, const QString& name);

// A change of case of one file, from and to naming the same file.
Result renameCaseOnly(const QString& from, const QString& to);
// The same, stepping aside through a temporary name; for systems that cannot
// change the case of a name directly.
Result renameThroughTemporaryName(const QString& from, const QString& to);

// Asks the thread's step watch, if any, whether the rename may take step
// to path; empty when it may, else why not.
QString refusedStep(Step step, const QString& path);

#ifdef Q_OS_UNIX
// The errno that the fault set for testing gives call on path; 0 when none.
int forcedError(Call call, const QString& path);

// The platform's atomic no-replace rename: 0, or the errno it failed with.
int atomicNoReplace(const QByteArray& from, const QByteArray& to);
// Whether the atomic rename failed only because the disk does not know it.
bool atomicUnsupported(int error);
// Whether the file carries an immutable or append-only flag.
bool isLocked(const QString& path);

// The result for a rename of from to to that failed with errno error;
// creating: the failed call was the exclusive create of to.
Result failure(int error, const QString& from, const QString& to, bool creating = false);
#endif

} // namespace SafeRename
