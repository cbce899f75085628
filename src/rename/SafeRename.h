#pragma once

#include <QString>

#include <functional>

// Renames that never destroy a file: no replacing, no truncating, no copying.
// The target must be free; when it is not, the rename fails with Taken.
namespace SafeRename {

enum class Status { Renamed, Taken, Failed };

struct Result
{
    Status status = Status::Failed;
    // Short, for the user; empty when renamed.
    QString error;
    // Where the file is now when a failed rename still moved it (a change of
    // case stopped halfway); empty when it stayed where it was.
    QString leftAt;
    bool ok() const { return status == Status::Renamed; }
};

// Renames from to to, or fails. A change of letter case only, on a disk that
// ignores case, is done directly where the system does it safely (Windows,
// macOS), else through a temporary name in the same folder.
Result rename(const QString& from, const QString& to);

// Whether anything (a file, a folder, even a broken link) has this path.
bool isTaken(const QString& path);

// Whether the two paths name one file (on a disk that ignores case, IMG_1.JPG
// and img_1.JPG do).
bool isSameFile(const QString& a, const QString& b);

// Whether from may be renamed to to: nothing else has that path.
bool isFreeFor(const QString& from, const QString& to);

// The no-replace rename without the case-only handling. On Windows one
// MoveFileExW; elsewhere a ladder whose next step is taken only when the disk
// refuses the one before as unsupported: the system's atomic no-replace
// rename, then link and unlink, then a placeholder made with an exclusive
// create and a rename over it (see ARCHITECTURE.md).
Result renameNoReplace(const QString& from, const QString& to);

// The names a rename gives a file, or makes, on its way to the new one: a
// temporary name a change of case steps aside to, an empty placeholder that
// claims the new name on a disk without an atomic no-replace rename or hard
// links. Whoever keeps track of where files are (the run journal) hears of
// each before it is taken, and may refuse it: the rename then fails there.
enum class Step { Aside, Placeholder };
using StepWatch = std::function<bool(Step step, const QString& path, QString* why)>;
// Watches the renames this thread makes while it lives.
class ScopedStepWatch
{
public:
    explicit ScopedStepWatch(StepWatch watch);
    ~ScopedStepWatch();
    ScopedStepWatch(const ScopedStepWatch&) = delete;
    ScopedStepWatch& operator=(const ScopedStepWatch&) = delete;

private:
    StepWatch _watch;
    const StepWatch* _outer;
};

#ifdef Q_OS_UNIX
// The system calls of a rename, for tests that have the disk refuse one.
enum class Call { NoReplaceRename, Link, Unlink, CreateExclusive, PlainRename };
// Asked before each call with the path it creates or removes (the target,
// or the name unlinked); a non-zero errno makes the call fail with it
// without being made. Refusing NoReplaceRename with EINVAL and Link with
// EPERM is a disk without either, as FAT through FUSE is. Empty: no faults.
using FaultForTesting = std::function<int(Call call, const QString& path)>;
void setFaultForTesting(FaultForTesting fault);
#endif

} // namespace SafeRename
