#include "SafeRename.h"
#include "SafeRenameFailure.h"

#include "files/PathTerms.h"

#include <QUuid>

namespace SafeRename {

Result failed(Reason reason)
{
    switch (reason) {
    case Reason::Taken:
        return { Status::Taken, QStringLiteral("Another file already has this name.") };
    case Reason::Vanished:
        return { Status::Failed, QStringLiteral("The file is no longer there.") };
    case Reason::FolderMissing:
        return { Status::Failed, QStringLiteral("The folder of the new name does not exist.") };
    case Reason::NoPermission:
        return { Status::Failed, QStringLiteral("No permission to rename in this folder.") };
    case Reason::ReadOnly:
        return { Status::Failed, QStringLiteral("The disk is read-only.") };
    case Reason::TooLong:
        return { Status::Failed, QStringLiteral("The new name is too long.") };
    case Reason::InUse:
        return { Status::Failed, QStringLiteral("The file is in use.") };
    case Reason::OtherDisk:
        return { Status::Failed, QStringLiteral("The new name is on another disk.") };
    }
    return { Status::Failed, {} };
}

Result failed(const QString& systemMessage)
{
    return { Status::Failed, systemMessage };
}

static bool differOnlyInCase(const QString& a, const QString& b)
{
    return a != b && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The disk sees the target as the file itself, so a direct no-replace rename
// would refuse it as taken: step aside through a temporary name instead.
static Result renameCaseOnly(const QString& from, const QString& to)
{
    const QString temporary = PathTerms::join(PathTerms::directoryPart(from),
        QStringLiteral(".velmora-%1.tmp").arg(QUuid::createUuid().toString(QUuid::Id128)));
    Result aside = renameNoReplace(from, temporary);
    if (!aside.ok()) return aside;
    Result result = renameNoReplace(temporary, to);
    if (!result.ok()) renameNoReplace(temporary, from);
    return result;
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

} // namespace SafeRename
