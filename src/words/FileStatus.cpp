#include "FileStatus.h"

FileStatus statusOf(const UIFile& file)
{
    if (file.outcome.reason.isFailure()) return FileStatus::Failed;
    if (!file.newPath().isEmpty()) return file.outcome.wasDryRun ? FileStatus::WouldBeRenamed : FileStatus::Renamed;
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
    }
    return {};
}
