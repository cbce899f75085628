#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class NewName;
class RenameDisk;
struct CompanionMove;

// Chooses the new paths of one run: for each file the first copy of its new
// name (" (2)", " (3)", ...) that no other file of the run was given and that
// is free on disk, and renames the file there unless the run is a dry run. A
// dry run plans exactly as a real run does, so it shows the names a real run
// gives, and meets the same refusals: a name the platform does not take, a
// name that leads out of the photo's folder, a file where a folder should
// be, a name too long. A format that puts photos in folders below their own
// ("{qr}/{file-name}") gets those folders made when the first photo moves in.
// A photo's companions (the other picture of its shot, its sidecars) take
// its new name with their own tails: the copy chosen is one that is free for
// all of them, and they move right after it, or, when one cannot, none does.
// Used on the rename thread only, one file after the other.
class NamePlanner
{
public:
    // Both empty when the file keeps its name: it already has the one the
    // run would give.
    struct Placement
    {
        // The file's new path; on failure, where a rename stopped halfway
        // left it, or empty when it stayed where it was.
        QString path;
        // Why the file got no new path; empty when it got one.
        QString error;
        // The folders made for this file's new name, top first.
        QStringList foldersMade;
        // Where each companion went, in their order; empty when none moved.
        QStringList companionPaths;
    };

    // A companion's move, through the disk that records it.
    struct Companion
    {
        const CompanionMove& move;
        RenameDisk& disk;
    };

    explicit NamePlanner(bool dryRun) : _dryRun(dryRun) { }

    Placement place(
        const QString& from, const NewName& newName, RenameDisk& disk, const QList<Companion>& companions = {});
    bool isDryRun() const { return _dryRun; }

private:
    // What stands at the folder a new name goes to, looked at once per run.
    enum class Folder { There, ToMake, Blocked };
    struct FolderLook
    {
        Folder folder = Folder::There;
        // Blocked: why; ToMake: the folders to make, top first, below the
        // photo's folder.
        QString why;
        QStringList missing;
        QString photoFolder;
    };

    void claim(const QString& path, const QString& from, const QString& firstChoice, int copy);
    // Whether every companion's name beside path is free and unclaimed.
    bool companionsFit(const QString& path, const QString& from, const QList<Companion>& companions,
        QStringList& targets, RenameDisk& disk) const;
    // Moves the companions after their photo went from from to path; when
    // one cannot move, the ones moved and the photo go back, and why.
    QString moveCompanions(const QString& from, const QString& path, const QList<Companion>& companions,
        const QStringList& targets, RenameDisk& disk);
    // Why a rename to path would fail whatever copy number it got: the name is
    // not one the platform takes, it leads out of the photo's folder, or its
    // folder cannot be there. Empty when none.
    QString refusalOf(const NewName& newName, const QString& path, RenameDisk& disk);
    FolderLook look(const QString& photoFolder, const QString& folder, RenameDisk& disk) const;
    // Makes the folders path needs, unless they are there; false, with why,
    // when one could not be made.
    bool makeFoldersFor(const QString& path, QStringList& made, QString& why, RenameDisk& disk);
    // Takes back folders made for a rename that then failed, so that none is
    // left empty and unaccounted for.
    void unmake(const QString& path, const QStringList& made, RenameDisk& disk);

    bool _dryRun;
    // Paths the run has given out or moved files away from, so that no two
    // files get one name, and a dry run picks the names a real run would.
    QSet<QString> _claimed;
    // For a first choice, the copy number to try next: the ones below are
    // taken, so a run of files that share one name costs one look each.
    QHash<QString, int> _nextCopy;
    // What stands at each folder new names went to.
    QHash<QString, FolderLook> _folders;
};
