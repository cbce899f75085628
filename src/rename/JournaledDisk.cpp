#include "JournaledDisk.h"

#include "RunJournal.h"

JournaledDisk::JournaledDisk(RenameDisk& disk, RunJournal& journal, qsizetype row, QString qr, bool card)
    : _disk(disk), _journal(journal), _row(row), _qr(std::move(qr)), _card(card)
{
}

SafeRename::Result JournaledDisk::rename(const QString& from, const QString& to)
{
    QString why;
    if (!_journal.willMove(_row, to, _qr, &why, _card) && !_journal.isHome(_row, to)) {
        return { SafeRename::Status::Failed,
            QStringLiteral("The journal that keeps the old names could not be written (%1).").arg(why), {} };
    }
    const SafeRename::Result result = _disk.rename(from, to);
    const QString at = result.ok() ? to : result.leftAt;
    _journal.moved(_row, at, at.isEmpty() ? FileIdentity() : _disk.identityOf(at));
    return result;
}

bool JournaledDisk::makeFolder(const QString& path)
{
    if (!_disk.makeFolder(path)) return false;
    _journal.madeFolder(_row, path);
    return true;
}
