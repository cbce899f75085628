#include "JournaledDisk.h"

#include "RunJournal.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcJournal)

JournaledDisk::JournaledDisk(RenameDisk& disk, RunJournal& journal, qsizetype row, QString qr, bool card)
    : _disk(disk), _journal(journal), _row(row), _qr(std::move(qr)), _card(card)
{
}

static QString unwritten(const QString& why)
{
    return QStringLiteral("The journal that keeps the old names could not be written (%1).").arg(why);
}

SafeRename::Result JournaledDisk::rename(const QString& from, const QString& to)
{
    QString why;
    const bool home = _journal.isHome(_row, to);
    if (!_journal.willMove(_row, to, _qr, &why, _card) && !home)
        return { SafeRename::Status::Failed, unwritten(why), {} };
    // The names the move steps through on its way are recorded too, so that
    // after a crash the photo is found there, and an empty file there is
    // known for ours.
    const SafeRename::ScopedStepWatch watch([&](SafeRename::Step step, const QString& path, QString* refused) {
        QString failed;
        if (_journal.willStep(_row, step, path, &failed) || home) return true;
        *refused = unwritten(failed);
        return false;
    });
    const SafeRename::Result result = _disk.rename(from, to);
    const QString at = result.ok() ? to : result.leftAt;
    _journal.moved(_row, at, at.isEmpty() ? FileIdentity() : _disk.identityWithFingerprintOf(at), _qr, _card);
    return result;
}

bool JournaledDisk::makeFolder(const QString& path)
{
    QString why;
    if (!_journal.willMakeFolder(_row, path, &why)) {
        qCWarning(lcJournal).noquote() << "Not making" << path << ":" << unwritten(why);
        return false;
    }
    if (!_disk.makeFolder(path)) return false;
    _journal.madeFolder(_row, path, _disk.identityOf(path));
    return true;
}

bool JournaledDisk::removeFolder(const QString& path)
{
    if (!_disk.removeFolder(path)) return false;
    _journal.removedFolder(_row, path);
    return true;
}
