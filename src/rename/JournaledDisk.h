#pragma once

#include "RenameDisk.h"

class RunJournal;

// The disk as one row's job sees it: every move, every name a move steps
// through and every folder made is recorded in the run journal before it is
// made (and forced to disk) and after it. A move away from the row's own
// path, or a folder, that cannot be recorded is not made: without its
// record, a crash would lose the photo's name. A move home is made all the
// same.
class JournaledDisk : public RenameDisk
{
public:
    JournaledDisk(RenameDisk& disk, RunJournal& journal, qsizetype row, QString qr, bool card = false);

    FileIdentity identityOf(const QString& path) override { return _disk.identityOf(path); }
    QByteArray fingerprintOf(const QString& path) override { return _disk.fingerprintOf(path); }
    bool isFreeFor(const QString& from, const QString& to) override { return _disk.isFreeFor(from, to); }
    bool isFolder(const QString& path) override { return _disk.isFolder(path); }
    bool isTaken(const QString& path) override { return _disk.isTaken(path); }
    // A folder made for the row's new name is recorded, so that Undo after a
    // restart removes it too, and so is its removal.
    bool makeFolder(const QString& path) override;
    bool removeFolder(const QString& path) override;
    SafeRename::Result rename(const QString& from, const QString& to) override;

private:
    RenameDisk& _disk;
    RunJournal& _journal;
    const qsizetype _row;
    const QString _qr;
    const bool _card;
};
