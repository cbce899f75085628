#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One writer of the run journals at a time: a window or velmora-cli holds
// this lock while its run or its Undo writes, and a second writer is turned
// away before it renames anything. A lock left by a program that died is
// taken over. Held by one object; tried, never waited for.
class JournalLock
{
public:
    enum class State {
        Held,
        // Another program (or another engine of this one) holds it.
        Busy,
        // The journals' folder cannot take a lock (it cannot be written):
        // the journal will say why at its first record.
        Unavailable,
    };

    // For the journals of folder.
    explicit JournalLock(QString folder);
    ~JournalLock();

    // Takes the lock unless it is held already; why says what stood in the way.
    State acquire(QString* why = nullptr);
    void release();
    bool isHeld() const;

private:
    QString _folder;
    std::unique_ptr<QLockFile> _file;
};
