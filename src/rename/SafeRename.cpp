#include "SafeRename.h"
#include "SafeRenameFailure.h"

#include "files/FileIdentity.h"
#include "files/PathTerms.h"

#include <QDir>
#include <QDirIterator>
#include <QMutex>
#include <QRandomGenerator>

#include <atomic>

namespace SafeRename {

Result failed(Reason reason, const QString& folder)
{
    const QString where = QDir::toNativeSeparators(folder);
    switch (reason) {
    case Reason::Taken:
        return { Status::Taken, QStringLiteral("Another file already has this name."), {} };
    case Reason::Vanished:
        return { Status::Failed, QStringLiteral("The file is no longer there."), {} };
    case Reason::FolderMissing:
        return { Status::Failed, QStringLiteral("The folder of the new name does not exist."), {} };
    case Reason::FileLocked:
        return { Status::Failed, QStringLiteral("The file is locked (immutable or append-only)."), {} };
    case Reason::FolderNotWritable:
        return { Status::Failed, QStringLiteral("No permission to change the folder %1.").arg(where), {} };
    case Reason::OwnerOnly:
        return { Status::Failed, QStringLiteral("Only the file's owner may rename it in the folder %1.").arg(where),
            {} };
    case Reason::NameRefused:
        return { Status::Failed, QStringLiteral("The disk does not accept the new name."), {} };
    case Reason::NoPermission:
        return { Status::Failed, QStringLiteral("The system did not allow this rename."), {} };
    case Reason::ReadOnly:
        return { Status::Failed, QStringLiteral("The disk is read-only."), {} };
    case Reason::DiskFull:
        return { Status::Failed, QStringLiteral("The disk is full."), {} };
    case Reason::TooLong:
        return { Status::Failed, QStringLiteral("The new name is too long for this disk."), {} };
    case Reason::InUse:
        return { Status::Failed, QStringLiteral("The file is in use."), {} };
    case Reason::OtherDisk:
        return { Status::Failed, QStringLiteral("The new name is on another disk."), {} };
    }
    return { Status::Failed, {}, {} };
}

Result failed(const QString& systemMessage)
{
    return { Status::Failed, systemMessage, {} };
}

bool isTaken(const QString& path)
{
    return FileIdentity::of(path, false).exists();
}

static bool differOnlyInCase(const QString& a, const QString& b)
{
    return a != b && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool listsExactly(const QString& folder, const QString& name)
{
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        if (entries.nextFileInfo().fileName() == name) return true;
    }
    return false;
}

bool isSameFile(const QString& a, const QString& b)
{
    const FileIdentity first = FileIdentity::of(a);
    const FileIdentity second = FileIdentity::of(b);
    if (!first.exists() || !second.exists()) return false;
    if (first.numbersHold && second.numbersHold) return first.hasNumbersOf(second);
    // Numbers made up on the spot tell nothing; but when the folder lists only
    // the first of two spellings, a disk that ignores case found it under both.
    const QString folder = PathTerms::directoryPart(a);
    return differOnlyInCase(a, b) && folder == PathTerms::directoryPart(b)
        && listsExactly(folder, PathTerms::baseName(a)) && !listsExactly(folder, PathTerms::baseName(b));
}

static bool isCaseOnlyChange(const QString& from, const QString& to)
{
    return differOnlyInCase(from, to) && isTaken(to) && isSameFile(from, to);
}

bool isFreeFor(const QString& from, const QString& to)
{
    return !isTaken(to) || isCaseOnlyChange(from, to);
}

Result rename(const QString& from, const QString& to)
{
    if (isCaseOnlyChange(from, to)) return renameCaseOnly(from, to);
    return renameNoReplace(from, to);
}

// A visible name beside from that keeps its extension, so a file left there
// still loads as a photo and its row can say where it is.
static QString temporaryNameFor(const QString& from)
{
    const QString name = PathTerms::baseName(from);
    const QString extension = PathTerms::extension(name);
    return PathTerms::join(PathTerms::directoryPart(from),
        QStringLiteral("%1.velmora-%2%3")
            .arg(name.left(name.size() - extension.size()))
            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
            .arg(extension));
}

static thread_local const StepWatch* stepWatch = nullptr;

ScopedStepWatch::ScopedStepWatch(StepWatch watch) : _watch(std::move(watch)), _outer(stepWatch)
{
    stepWatch = &_watch;
}

ScopedStepWatch::~ScopedStepWatch()
{
    stepWatch = _outer;
}

QString refusedStep(Step step, const QString& path)
{
    QString why;
    if (stepWatch && *stepWatch && !(*stepWatch)(step, path, &why))
        return why.isEmpty() ? QStringLiteral("The step was refused.") : why;
    return {};
}

Result renameThroughTemporaryName(const QString& from, const QString& to)
{
    const QString temporary = temporaryNameFor(from);
    if (const QString why = refusedStep(Step::Aside, temporary); !why.isEmpty()) return failed(why);
    const Result aside = renameNoReplace(from, temporary);
    if (!aside.ok()) return aside;
    const Result result = renameNoReplace(temporary, to);
    if (result.ok() || renameNoReplace(temporary, from).ok()) return result;
    return { Status::Failed,
        QStringLiteral("Stopped halfway through a change of case, so the file is now named %1: %2")
            .arg(PathTerms::baseName(temporary), result.error),
        temporary };
}

#ifdef Q_OS_UNIX
static QBasicMutex faultMutex;
static FaultForTesting fault;
static std::atomic<bool> hasFault { false };

void setFaultForTesting(FaultForTesting newFault)
{
    QMutexLocker lock(&faultMutex);
    fault = std::move(newFault);
    hasFault = bool(fault);
}

int forcedError(Call call, const QString& path)
{
    if (!hasFault) return 0;
    FaultForTesting current;
    {
        QMutexLocker lock(&faultMutex);
        current = fault;
    }
    return current ? current(call, path) : 0;
}
#endif

} // namespace SafeRename
