#pragma once

#include "rename/RenameDisk.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

// The real disk, with four handles for tests: renames can be held until the
// test lets them go (to keep renames "in flight" for as long as a test
// needs), a renamed file can get a new time as on fusefat, a file's renames
// can be refused as a program that holds it open on Windows has them
// refused, and every call notes the thread it came from.
class TestDisk : public RenameDisk
{
public:
    FileIdentity identityOf(const QString& path) override
    {
        noteThread();
        return RenameDisk::identityOf(path);
    }
    bool isFreeFor(const QString& from, const QString& to) override
    {
        noteThread();
        return RenameDisk::isFreeFor(from, to);
    }
    bool isFolder(const QString& path) override
    {
        noteThread();
        return RenameDisk::isFolder(path);
    }
    bool isTaken(const QString& path) override
    {
        noteThread();
        return RenameDisk::isTaken(path);
    }
    bool makeFolder(const QString& path) override
    {
        noteThread();
        return RenameDisk::makeFolder(path);
    }
    bool removeFolder(const QString& path) override
    {
        noteThread();
        return RenameDisk::removeFolder(path);
    }
    SafeRename::Result rename(const QString& from, const QString& to) override
    {
        noteThread();
        {
            QMutexLocker lock(&_mutex);
            ++_waiting;
            while (_held)
                _released.wait(&_mutex);
            --_waiting;
            if (_refused.contains(QFileInfo(from).fileName()))
                return { SafeRename::Status::Failed, u"The file is in use by another program."_qs, {} };
        }
        const SafeRename::Result result = RenameDisk::rename(from, to);
        // fusefat writes a new entry with the time of the rename.
        if (result.ok() && retimesRenamedFiles) {
            QFile renamed(to);
            if (renamed.open(QIODevice::ReadWrite)) {
                const QDateTime now = QDateTime::currentDateTime();
                renamed.setFileTime(now.addSecs(++_retimed), QFileDevice::FileModificationTime);
            }
        }
        return result;
    }

    // From now on, renames wait until release().
    void hold()
    {
        QMutexLocker lock(&_mutex);
        _held = true;
    }
    void release()
    {
        QMutexLocker lock(&_mutex);
        _held = false;
        _released.wakeAll();
    }
    // Renames of files of that name fail from now on.
    void refuseRenamesOf(const QString& name)
    {
        QMutexLocker lock(&_mutex);
        _refused.insert(name);
    }
    // How many renames wait at the gate.
    int waiting() const
    {
        QMutexLocker lock(&_mutex);
        return _waiting;
    }
    QSet<QThread*> threads() const
    {
        QMutexLocker lock(&_mutex);
        return _threads;
    }

    // Each renamed file gets a later time of its own, as fusefat gives it.
    std::atomic<bool> retimesRenamedFiles { false };

private:
    void noteThread()
    {
        QMutexLocker lock(&_mutex);
        _threads.insert(QThread::currentThread());
    }

    mutable QMutex _mutex;
    QWaitCondition _released;
    bool _held = false;
    QSet<QString> _refused;
    int _waiting = 0;
    QSet<QThread*> _threads;
    // Only the rename thread counts.
    int _retimed = 0;
};
