#include "NamePlanner.h"

#include "NewPathRule.h"
#include "PlatformName.h"
#include "RenameDisk.h"
#include "SafeRenameFailure.h"
#include "files/PathTerms.h"

// Enough to get past any number of copies a folder really holds, few enough
// that a folder refusing every name cannot keep the rename thread for long.
static constexpr int lastCopyTried = 10'000;

// Names that the disk takes for one (another case, another Unicode form) are
// one claim.
static QString claimKey(const QString& path)
{
    return PlatformName::sameNameKey(path);
}

static QString noFreeName()
{
    return QStringLiteral("No free name fits the file system.");
}

static QString valueDoesNotFit()
{
    return QStringLiteral("The new name would be too long even with only the first character of the QR value.");
}

NamePlanner::Placement NamePlanner::place(const QString& from, const NewName& newName, RenameDisk& disk)
{
    const QString firstPath = newName.path(1);
    if (firstPath.isEmpty()) return { {}, valueDoesNotFit() };
    if (const QString refusal = refusalOf(firstPath, disk); !refusal.isEmpty()) return { {}, refusal };
    const QString firstChoice = claimKey(firstPath);
    for (int copy = _nextCopy.value(firstChoice, 1); copy <= lastCopyTried; ++copy) {
        const QString path = newName.path(copy);
        if (path.isEmpty()) break;
        // The file already has a name this run would give: nothing to do.
        if (path == from) {
            claim(path, from, firstChoice, copy);
            return {};
        }
        if (_claimed.contains(claimKey(path)) || !disk.isFreeFor(from, path)) continue;
        if (!_dryRun) {
            const SafeRename::Result renamed = disk.rename(from, path);
            // Taken since the look: someone else was quicker; try the next copy.
            if (renamed.status == SafeRename::Status::Taken) continue;
            if (!renamed.ok()) return { renamed.leftAt, renamed.error };
        }
        claim(path, from, firstChoice, copy);
        return { path, {} };
    }
    return { {}, noFreeName() };
}

void NamePlanner::claim(const QString& path, const QString& from, const QString& firstChoice, int copy)
{
    _claimed.insert(claimKey(path));
    _claimed.insert(claimKey(from));
    _nextCopy.insert(firstChoice, copy + 1);
}

QString NamePlanner::refusalOf(const QString& path, RenameDisk& disk)
{
    if (QString refusal = PlatformName::refusal(PathTerms::baseName(path)); !refusal.isEmpty()) return refusal;
    // A format such as "{qr}/{file-name}" names a folder per value; a real
    // rename into a folder that is not there fails, so a dry run says so too.
    const QString folder = PathTerms::directoryPart(path);
    auto known = _folders.constFind(folder);
    if (known == _folders.cend()) known = _folders.insert(folder, disk.isFolder(folder));
    if (!*known) return SafeRename::failed(SafeRename::Reason::FolderMissing).error;
    return {};
}
