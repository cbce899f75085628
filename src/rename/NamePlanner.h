#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class NewName;
class RenameDisk;

// Chooses the new paths of one run: for each file the first copy of its new
// name (" (2)", " (3)", ...) that no other file of the run was given and that
// is free on disk, and renames the file there unless the run is a dry run. A
// dry run plans exactly as a real run does, so it shows the names a real run
// gives, and meets the same refusals: a name the platform does not take, a
// folder that is missing, a name too long. Used on the rename thread only,
// one file after the other.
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
    };

    explicit NamePlanner(bool dryRun) : _dryRun(dryRun) { }

    Placement place(const QString& from, const NewName& newName, RenameDisk& disk);

private:
    void claim(const QString& path, const QString& from, const QString& firstChoice, int copy);
    // Why a rename to path would fail whatever copy number it got: the name is
    // not one the platform takes, or its folder is missing. Empty when none.
    QString refusalOf(const QString& path, RenameDisk& disk);

    bool _dryRun;
    // Paths the run has given out or moved files away from, so that no two
    // files get one name, and a dry run picks the names a real run would.
    QSet<QString> _claimed;
    // For a first choice, the copy number to try next: the ones below are
    // taken, so a run of files that share one name costs one look each.
    QHash<QString, int> _nextCopy;
    // Whether each folder new names went to is one, looked at once per run.
    QHash<QString, bool> _folders;
};
