// The state's use of the run journal: which journal a run records in, and
// reopening the last run's list at start.
#include "MyHomePageState.h"

#include "concurrency/WhenFinished.h"
#include "files/FileLoader.h"
#include "rename/RenameQueue.h"
#include "rename/RunJournal.h"
#include "rename/RunJournalRestore.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

QString MyHomePageState::journalPath() const
{
    if (!_services.journal.isEmpty()) return _services.journal;
    return RunJournal::defaultPath();
}

std::shared_ptr<RunJournal> MyHomePageState::journalForRun()
{
    if (!_journal || _journalList != _list) {
        _journal = std::make_shared<RunJournal>(journalPath(), files);
        _journalList = _list;
    }
    return _journal;
}

std::shared_ptr<RunJournal> MyHomePageState::journalOfList() const
{
    return _journalList == _list ? _journal : nullptr;
}

void MyHomePageState::restoreJournal()
{
    const QString path = journalPath();
    const quint64 generation = _loader->generation();
    // Whether there is a journal at all is a look at the disk too: off this
    // thread, like the rest.
    const QFuture<bool> found = QtConcurrent::run([path] { return QFileInfo::exists(path); });
    whenFinished(found, this, [this, path, generation](QFuture<bool> exists) {
        // Whatever the user did meanwhile wins; the journal waits for the
        // next start, or for the next real run to replace it.
        if (!exists.result() || generation != _loader->generation() || busy() || !files.isEmpty()) return;
        auto restored = std::make_shared<RunJournalRestore::Restored>();
        _renameQueue->enqueueWork([path, restored] { *restored = RunJournalRestore::restore(path); },
            [this, path, generation, restored] {
                if (restored->files.isEmpty() || generation != _loader->generation() || !files.isEmpty()) return;
                setState([&] {
                    files = restored->files;
                    ++_list;
                    loadError.clear();
                });
                _journal = std::make_shared<RunJournal>(RunJournal::continuing(path, files, std::move(restored->away)));
                _journalList = _list;
            });
        // Busy from now until the list is back.
        setState([] {});
    });
}
