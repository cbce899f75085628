#pragma once

#include "RenameDisk.h"

class RunJournal;

// The disk as one row's job sees it: every move is recorded in the run
// journal before and after it is made. A move away from the row's own path
// that cannot be recorded is not made: without its record, a crash would
// lose the photo's name. A move home is made all the same.
class JournaledDisk : public RenameDisk
{
public:
    JournaledDisk(RenameDisk& disk, RunJournal& journal, qsizetype row, QString qr);

    FileIdentity identityOf(const QString& path) override { return _disk.identityOf(path); }
    bool isFreeFor(const QString& from, const QString& to) override { return _disk.isFreeFor(from, to); }
    SafeRename::Result rename(const QString& from, const QString& to) override;

private:
    RenameDisk& _disk;
    RunJournal& _journal;
    const qsizetype _row;
    const QString _qr;
};
