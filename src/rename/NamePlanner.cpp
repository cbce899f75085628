#include "NamePlanner.h"

#include "FolderFormat.h"
#include "NewPathRule.h"
#include "PlatformName.h"
#include "RenameDisk.h"
#include "RenameJob.h"
#include "SafeRenameFailure.h"
#include "files/Companions.h"
#include "files/PathTerms.h"

#include <QDir>

#include <algorithm>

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

bool NamePlanner::companionsFit(const QString& path, const QString& from, const QList<Companion>& companions,
    QStringList& targets, RenameDisk& disk) const
{
    targets.clear();
    for (const Companion& companion : companions) {
        const QString target = Companions::pathBeside(path, from, companion.move.tail);
        if (_claimed.contains(claimKey(target)) || !disk.isFreeFor(companion.move.from, target)) return false;
        targets.append(target);
    }
    return true;
}

QString NamePlanner::moveCompanions(const QString& from, const QString& path, const QList<Companion>& companions,
    const QStringList& targets, RenameDisk& disk)
{
    for (qsizetype i = 0; i < companions.size(); ++i) {
        const SafeRename::Result moved = companions[i].disk.rename(companions[i].move.from, targets[i]);
        if (moved.ok()) continue;
        // Together or not at all: the photo without its sidecar would leave
        // the edits behind under the old name.
        for (qsizetype back = i - 1; back >= 0; --back)
            companions[back].disk.rename(targets[back], companions[back].move.from);
        disk.rename(path, from);
        return QStringLiteral("%1 could not take the new name with it: %2")
            .arg(PathTerms::baseName(companions[i].move.from), moved.error);
    }
    return {};
}

NamePlanner::Placement NamePlanner::place(
    const QString& from, const NewName& newName, RenameDisk& disk, const QList<Companion>& companions)
{
    const QString firstPath = newName.path(1);
    if (firstPath.isEmpty()) return { {}, valueDoesNotFit(), {}, {} };
    if (const QString refusal = refusalOf(newName, firstPath, disk); !refusal.isEmpty()) return { {}, refusal, {}, {} };
    QStringList made;
    if (QString why; !_dryRun && !makeFoldersFor(firstPath, made, why, disk)) return { {}, why, {}, {} };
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
        QStringList targets;
        if (!companionsFit(path, from, companions, targets, disk)) continue;
        if (!_dryRun) {
            const SafeRename::Result renamed = disk.rename(from, path);
            // Taken since the look: someone else was quicker; try the next copy.
            if (renamed.status == SafeRename::Status::Taken) continue;
            if (!renamed.ok()) {
                // Left halfway, in a folder made for it: the folder is the
                // photo's to keep until Undo brings it back.
                if (!renamed.leftAt.isEmpty()) return { renamed.leftAt, renamed.error, made, {} };
                unmake(firstPath, made, disk);
                return { {}, renamed.error, {}, {} };
            }
            if (const QString why = moveCompanions(from, path, companions, targets, disk); !why.isEmpty()) {
                unmake(firstPath, made, disk);
                return { {}, why, {}, {} };
            }
        }
        claim(path, from, firstChoice, copy);
        for (qsizetype i = 0; i < companions.size(); ++i)
            claim(targets[i], companions[i].move.from, firstChoice, copy);
        return { path, {}, made, targets };
    }
    unmake(firstPath, made, disk);
    return { {}, noFreeName(), {}, {} };
}

void NamePlanner::claim(const QString& path, const QString& from, const QString& firstChoice, int copy)
{
    _claimed.insert(claimKey(path));
    _claimed.insert(claimKey(from));
    _nextCopy.insert(firstChoice, copy + 1);
}

// Why a folder the name steps into cannot be one; the name's last step is
// looked at on its own.
static QString folderStepRefusal(const QString& nameInFolder)
{
    const QStringList steps = nameInFolder.split(QChar(u'/'));
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        // An empty or "." step stays where it is; every system takes it.
        if (steps[i].isEmpty() || steps[i] == u".") continue;
        if (QString refusal = PlatformName::refusal(steps[i]); !refusal.isEmpty()) return refusal;
    }
    return {};
}

QString NamePlanner::refusalOf(const NewName& newName, const QString& path, RenameDisk& disk)
{
    // The format is refused before a run; a value or a file name can still
    // make a ".." of a format such as ".{qr}." with an empty value, or of a
    // token around a file name without a number.
    const QString nameInFolder = newName.nameInFolder(1);
    if (FolderFormat::exitOf(nameInFolder) != FolderFormat::Exit::None)
        return QStringLiteral("The new name leads out of the photo's folder.");
    if (QString refusal = PlatformName::refusal(PathTerms::baseName(path)); !refusal.isEmpty()) return refusal;
    if (QString refusal = folderStepRefusal(QDir::fromNativeSeparators(nameInFolder)); !refusal.isEmpty())
        return refusal;
    const QString folder = PathTerms::directoryPart(path);
    auto known = _folders.constFind(folder);
    if (known == _folders.cend()) known = _folders.insert(folder, look(newName.folder(), folder, disk));
    return known->folder == Folder::Blocked ? known->why : QString();
}

// A folder below the photo's as the user sees it beside the photo's name.
static QString shownFrom(const QString& photoFolder, const QString& folder)
{
    return QDir::toNativeSeparators(folder.mid(PathTerms::join(photoFolder, QString()).size()));
}

NamePlanner::FolderLook NamePlanner::look(const QString& photoFolder, const QString& folder, RenameDisk& disk) const
{
    // The folders from folder up to the photo's own, deepest first.
    QStringList steps;
    for (QString step = folder; step != photoFolder; step = PathTerms::directoryPart(step)) {
        // Not below the photo's folder after all: refusalOf has seen to it
        // that a new name never leads out, so this is a folder that cannot be.
        if (step.size() <= photoFolder.size()) return { Folder::Blocked, noFreeName(), {}, {} };
        steps.prepend(step);
    }
    // A photo whose own folder is gone: the rename fails as it would anyway.
    if (!disk.isFolder(photoFolder))
        return { Folder::Blocked, SafeRename::failed(SafeRename::Reason::FolderMissing).error, {}, {} };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (disk.isFolder(steps[i])) continue;
        if (disk.isTaken(steps[i])) {
            return { Folder::Blocked,
                QStringLiteral("A file has the name the new folder needs: %1").arg(shownFrom(photoFolder, steps[i])),
                {}, {} };
        }
        return { Folder::ToMake, {}, steps.mid(i), photoFolder };
    }
    return { Folder::There, {}, {}, {} };
}

bool NamePlanner::makeFoldersFor(const QString& path, QStringList& made, QString& why, RenameDisk& disk)
{
    FolderLook& planned = _folders[PathTerms::directoryPart(path)];
    if (planned.folder != Folder::ToMake) return true;
    for (const QString& folder : std::as_const(planned.missing)) {
        if (disk.makeFolder(folder)) {
            made.append(folder);
            continue;
        }
        // Made by someone else meanwhile: as good as made, but not this run's to remove.
        if (disk.isFolder(folder)) continue;
        why = QStringLiteral("Could not make the folder %1").arg(shownFrom(planned.photoFolder, folder));
        unmake(path, made, disk);
        return false;
    }
    planned = { Folder::There, {}, {}, {} };
    return true;
}

void NamePlanner::unmake(const QString& path, const QStringList& made, RenameDisk& disk)
{
    if (made.isEmpty()) return;
    for (auto folder = made.crbegin(); folder != made.crend(); ++folder)
        disk.removeFolder(*folder);
    // Looked at afresh for the next file that goes there.
    _folders.remove(PathTerms::directoryPart(path));
}
