#pragma once

#include "RunJournalFormat.h"
#include "files/FileIdentity.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What one run's journal says, read back whole: where each file of its list
// is by the records, which move a crash cut short, and which folders it
// made. Text only: the disk is not looked at. A record that does not check
// out (its checksum, its JSON, a row the list does not have) is skipped and
// counted, and the records after it are used all the same.
struct RunRecords
{
    // A move that began and has no record of its end.
    struct OpenMove
    {
        QString from;
        QString to;
        QString qr;
        bool card = false;
        // A temporary name it steps aside to, and an empty placeholder it
        // claims the new name with, when it took those steps.
        QString aside;
        QString placeholder;
        // When the placeholder was to be made, in milliseconds since the epoch.
        qint64 placeholderSince = 0;
    };

    struct Row
    {
        // Where the file was loaded from.
        QString home;
        // The file as it was loaded, or as its last recorded move left it.
        FileIdentity identity;
        // A companion's photo row; -1 for a loaded file.
        qsizetype of = -1;
        // Where the file is by the records, the value it is named after, and
        // whether it is the card whose code gave it.
        QString at;
        QString qr;
        bool card = false;
        // The run moved it away from home at some point.
        bool moved = false;
        // Undo found it moved or replaced since, and left it alone.
        bool left = false;
        std::optional<OpenMove> open;
        // Away from home, where Undo would take it back from.
        bool isAway() const { return at != home && !left; }
    };

    struct Folder
    {
        QString path;
        // When it was to be made, in milliseconds since the epoch; 0 for a
        // journal of version 1, which recorded folders once made.
        qint64 intended = 0;
        // Recorded as made, with its identity where the record has one.
        bool made = false;
        FileIdentity identity;
        bool removed = false;
    };

    int version = 0;
    RunJournalFormat::RunInfo run;
    QList<Row> rows;
    QList<Folder> folders;
    // Complete lines that were no record: damaged, or edited by hand.
    qsizetype damaged = 0;
    // Why nothing of the journal can be used (its header is damaged, or it
    // is of a later version); empty when it can.
    QString error;
    // A later version wrote it: it is left as it is for that version.
    bool newer = false;

    bool ok() const { return error.isEmpty(); }
    // The loaded files (not their companions) the records put somewhere else.
    qsizetype photosAway() const;
    qsizetype photosMoved() const;

    // Reads a journal's bytes; started stands in for a version 1 journal's
    // start, which its header does not hold. intact, when given, gets the
    // header and the records that checked out, written in this version: a
    // damaged journal without its damage, an old one in today's words.
    static RunRecords read(const QByteArray& bytes, const QDateTime& started = {}, QByteArray* intact = nullptr);
};
