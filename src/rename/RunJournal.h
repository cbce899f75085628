#pragma once

#include "files/FileIdentity.h"
#include "files/UIFile.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

// The journal of the last real run: which file of the loaded list went where,
// kept in the application's data folder so that Undo still works after a
// quit or a crash. Nothing is written into the photo folders. The first move
// of a list starts the journal afresh, replacing the one of any other list;
// each move is recorded before it is made (and forced to disk) and after it;
// when Undo has brought every file home the journal is removed. A journal
// that another run (the window's or velmora-cli's) has replaced since is that
// run's: no record of this list goes into it, so this list's files move only
// back home, and it is not removed. Made on the UI thread, then used on the
// rename thread only.
class RunJournal
{
public:
    // A journal for files, the list whose rows the records name; written
    // from its first move on.
    RunJournal(QString path, QList<UIFile> files);
    // The journal found at start, going on where it stopped: away holds the
    // rows whose file is still where the run put it.
    static RunJournal continuing(QString path, QList<UIFile> files, QHash<qsizetype, QString> away);
    // Where the window and velmora-cli keep it: "last-run.jsonl" in the
    // application's data folder.
    static QString defaultPath();

    // Before row's file moves to to; false, with why, when the record could
    // not be written. qr: the value the file is named after; card: the file
    // is the card whose code gave it.
    bool willMove(qsizetype row, const QString& to, const QString& qr, QString* why, bool card = false);
    // After it: where the file is now, and the file as it is there; empty
    // and missing when it stayed where it was.
    void moved(qsizetype row, const QString& at, const FileIdentity& identity);
    // A folder made for row's new name, which Undo removes once it is empty.
    // Not forced to disk: a crash before the next move's record leaves at
    // worst an empty folder behind.
    void madeFolder(qsizetype row, const QString& folder);
    // Whether path is where row's file was loaded from.
    bool isHome(qsizetype row, const QString& path) const;
    // The row of a file's companion: after the rows of the loaded files, the
    // companions of each in turn.
    qsizetype companionRow(qsizetype row, qsizetype companion) const;

private:
    // One file the journal names: a loaded one, or a companion of one.
    struct Entry
    {
        QString path;
        FileIdentity identity;
        // For a companion: the row of its photo; -1 for a loaded file.
        qsizetype of = -1;
    };
    static QList<Entry> entriesOf(const QList<UIFile>& files);

    bool begin(QString* why);
    bool append(const QJsonObject& record, bool durable, QString* why);
    void remove();
    // Whether the file at the path is still the one this journal began or
    // found; true where the disk cannot tell.
    bool isOwnFile() const;

    QString _path;
    QList<Entry> _entries;
    // For each loaded file, the row of its first companion.
    QList<qsizetype> _firstCompanion;
    // Rows whose file is away from where it was loaded, and where it is.
    QHash<qsizetype, QString> _away;
    // Whether the file holds this list's header.
    bool _begun = false;
    // The file this journal began or found: another run replaces it with a
    // file of its own.
    FileIdentity _file;
};
