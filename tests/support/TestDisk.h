#pragma once

#include "rename/RenameDisk.h"

#include <QMutex>
#include <QSet>
#include <QThread>
#include <QWaitCondition>

// The real disk, with two handles for tests: renames can be held until the
// test lets them go (to keep renames "in flight" for as long as a test
// needs), and every call notes the thread it came from.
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
    SafeRename::Result rename(const QString& from, const QString& to) override
    {
        noteThread();
        {
            QMutexLocker lock(&_mutex);
            ++_waiting;
            while (_held)
                _released.wait(&_mutex);
            --_waiting;
        }
        return RenameDisk::rename(from, to);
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

private:
    void noteThread()
    {
        QMutexLocker lock(&_mutex);
        _threads.insert(QThread::currentThread());
    }

    mutable QMutex _mutex;
    QWaitCondition _released;
    bool _held = false;
    int _waiting = 0;
    QSet<QThread*> _threads;
};
