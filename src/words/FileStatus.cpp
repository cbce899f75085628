/*
 * Sorts the outcome of a file's last run into one FileStatus, by reason first and then by failure,
 * new path and whether the run came to it, and gives each status its printed word.
 */
#include "FileStatus.h"

FileStatus statusOf(const UIFile& file)
{
    // These kinds go first so that a held-back photo keeps its own status and does not fall under
    // the broader tests below.
    switch (file.outcome.reason.kind) {
    case Reason::Kind::LooksLikeCard:
        return FileStatus::CardUnread;
    case Reason::Kind::SeveralCodes:
        return FileStatus::SeveralCodes;
    case Reason::Kind::AfterLooksLikeCard:
    case Reason::Kind::AfterSeveralCodes:
        return FileStatus::AfterCard;
    default:
        break;
    }
    if (file.outcome.reason.isFailure()) return FileStatus::Failed;
    if (!file.newPath().isEmpty()) return file.outcome.wasDryRun ? FileStatus::WouldBeRenamed : FileStatus::Renamed;
    // Either sign is enough: a file left alone may carry a reason or only the processed mark.
    if (file.outcome.processed || file.outcome.reason.isSet()) return FileStatus::Unchanged;
    return FileStatus::NotHandled;
}

QString statusWord(FileStatus status)
{
    switch (status) {
    case FileStatus::Renamed:
        return QStringLiteral("renamed");
    case FileStatus::WouldBeRenamed:
        return QStringLiteral("would be renamed");
    case FileStatus::Unchanged:
        return QStringLiteral("unchanged");
    case FileStatus::Failed:
        return QStringLiteral("failed");
    case FileStatus::NotHandled:
        return QStringLiteral("not handled");
    case FileStatus::CardUnread:
        return QStringLiteral("card?");
    case FileStatus::SeveralCodes:
        return QStringLiteral("codes?");
    case FileStatus::AfterCard:
        return QStringLiteral("after card?");
    }
    // The switch has no default, so a compiler can warn when a new status lacks its word.
    return {};
}

bool isHeldBack(FileStatus status)
{
    return status == FileStatus::CardUnread || status == FileStatus::SeveralCodes || status == FileStatus::AfterCard;
}
