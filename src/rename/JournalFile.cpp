/*
 * Sets a file aside under the first free name beside it, and holds an atomic error number that
 * tests can set.
 */
#include "JournalFile.h"

#include "SafeRename.h"

#include <QFileInfo>

#include <atomic>

namespace JournalFile {

std::atomic<int> writeFault { 0 };

void setWriteFaultForTesting(int error)
{
    writeFault = error;
}

// Tries path + suffix, then the same with -2 to -999. An empty return means failure, with the
// reason in why, which must not be null.
QString setAside(const QString& path, const QString& suffix, QString* why)
{
    for (int copy = 1; copy < 1000; ++copy) {
        const QString aside = copy == 1 ? path + suffix : QStringLiteral("%1%2-%3").arg(path, suffix).arg(copy);
        const SafeRename::Result moved = SafeRename::renameNoReplace(path, aside);
        if (moved.ok()) return aside;
        if (moved.status != SafeRename::Status::Taken) {
            *why = moved.error;
            return {};
        }
    }
    *why = QStringLiteral("No free name beside it.");
    return {};
}

} // namespace JournalFile
