#pragma once

#include <QString>

// Renames that never destroy a file: no replacing, no truncating, no copying.
// The target must be free; when it is not, the rename fails with Taken.
namespace SafeRename {

enum class Status { Renamed, Taken, Failed };

struct Result
{
    Status status = Status::Failed;
    // Short, for the user; empty when renamed.
    QString error;
    bool ok() const { return status == Status::Renamed; }
};

// Renames from to to, or fails. A change of letter case only, on a disk that
// ignores case, goes through a temporary name in the same folder.
Result rename(const QString& from, const QString& to);

// Whether anything (a file, a folder, even a broken link) has this path.
bool isTaken(const QString& path);

// Whether the two paths name one file (on a disk that ignores case, IMG_1.JPG
// and img_1.JPG do).
bool isSameFile(const QString& a, const QString& b);

// Whether from may be renamed to to: nothing else has that path.
bool isFreeFor(const QString& from, const QString& to);

// The platform's own no-replace rename, without the case-only handling.
Result renameNoReplace(const QString& from, const QString& to);

#ifdef Q_OS_LINUX
// Makes renameNoReplace take its link-and-unlink path, as on file systems
// that refuse the no-replace flag.
void forceLinkFallbackForTesting(bool force);
#endif

} // namespace SafeRename
