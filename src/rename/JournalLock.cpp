#include "JournalLock.h"

#include "JournalFile.h"
#include "files/PathTerms.h"

#include <QLockFile>

JournalLock::JournalLock(QString folder) : _folder(std::move(folder)) { }

JournalLock::~JournalLock() = default;

bool JournalLock::isHeld() const
{
    return _file && _file->isLocked();
}

JournalLock::State JournalLock::acquire(QString* why)
{
    if (isHeld()) return State::Held;
    if (QString failed = JournalFile::makeFolder(_folder); !failed.isEmpty()) {
        if (why) *why = failed;
        return State::Unavailable;
    }
    _file = std::make_unique<QLockFile>(PathTerms::join(_folder, u".lock"_qs));
    // A run of thousands of photos holds it for minutes: only a holder that
    // is gone makes it stale, never its age.
    _file->setStaleLockTime(0);
    if (_file->tryLock(0)) return State::Held;
    const QLockFile::LockError error = _file->error();
    _file.reset();
    if (error == QLockFile::LockFailedError) return State::Busy;
    if (why) *why = QStringLiteral("the lock of the journals cannot be made in %1").arg(_folder);
    return State::Unavailable;
}

void JournalLock::release()
{
    _file.reset();
}
