#pragma once

#include "EngineFixture.h"
#include "FakeHistoryDialogs.h"
#include "FakeQrReader.h"
#include "TestDisk.h"

#include "files/FolderReader.h"
#include "rename/RunHistory.h"
#include "state/MyHomePageState.h"
#include "words/ReasonText.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

// A state over a real temporary folder, with a fake reader in place of the
// QR library, a disk whose renames the test can hold, and a record of the
// percentages that the run showed.
class RunFixture
{
public:
    explicit RunFixture(int readAhead = 0, FileDialogs* dialogs = nullptr) : _readAhead(readAhead), _dialogs(dialogs)
    {
        restart();
    }

    // A new state over the same folder, disk and journal, as at the next
    // start of the application.
    void restart(const QString& journalPath = {})
    {
        MyHomePageState::Services services { _dialogs, reader.function(), _readAhead, disk,
            journalPath.isEmpty() ? journal() : journalPath };
        services.historyDialogs = &history;
        state = std::make_unique<MyHomePageState>(services);
        QObject::connect(state.get(), &MyHomePageState::changed, state.get(), [this] {
            if (state->progress != lastProgress) progressShown.append(state->progress);
            lastProgress = state->progress;
        });
    }

    // A test that fails while renames are held must not leave the rename
    // thread waiting: the state's queue waits for it when it goes.
    ~RunFixture() { disk->release(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // The folder of the run journals, in a data folder of this fixture's own.
    QString journal() const { return appData.filePath(u"runs"_qs); }
    // The journal of the newest run kept; empty when there is none.
    QString newestJournal() const
    {
        const QStringList ids = RunHistory::ids(journal());
        return ids.isEmpty() ? QString() : RunHistory::pathOf(journal(), ids.first());
    }
    // What it holds; empty when there is none.
    QByteArray journalText() const
    {
        QFile file(newestJournal());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Whether a run kept has photos away to take back.
    bool hasRunToTakeBack() const
    {
        const QList<RunHistory::PastRun> runs = RunHistory::list(journal());
        return std::any_of(runs.cbegin(), runs.cend(), [](const RunHistory::PastRun& run) { return !run.undone(); });
    }
    // The next start, which shows the drop box with the line that offers the
    // last run, and Show on that line: the run's list as it left it.
    bool reopen(int timeoutMs = 10'000)
    {
        restart();
        if (!QTest::qWaitFor([this] { return state->lastRunOffered.has_value() && !state->busy(); }, timeoutMs))
            return false;
        if (!state->files.isEmpty()) return false;
        state->trigger(Command::ShowLastRun);
        return QTest::qWaitFor([this] { return !state->files.isEmpty() && !state->busy(); }, timeoutMs);
    }

    // Creates the files and loads the folder, as Open Folder would.
    bool load(const QStringList& names)
    {
        for (const QString& name : names) {
            if (!Fixture::touch(path(name))) return false;
        }
        return reload();
    }
    bool reload()
    {
        FolderReader::Result loaded
            = FolderReader::load({ FolderReader::Request::Kind::Directory, { dir.path() } }, state->imageExtensions);
        state->engine().replaceFiles(std::move(loaded.files));
        progressShown.clear();
        lastProgress = state->progress;
        return loaded.ok();
    }

    // Puts the loaded records in place as change leaves them, as earlier
    // runs would have left them.
    void markFiles(const std::function<void(QList<UIFile>&)>& change)
    {
        QList<UIFile> list = state->files;
        change(list);
        state->engine().replaceFiles(std::move(list));
    }

    // Presses Run and waits until the run is over and its renames are done.
    bool run()
    {
        state->trigger(Command::ToggleRunning);
        return settle();
    }
    bool settle()
    {
        return QTest::qWaitFor([this] { return !state->running && state->engine().renamesSettled(); });
    }
    bool undo()
    {
        state->trigger(Command::Undo);
        return QTest::qWaitFor([this] { return state->engine().renamesSettled(); });
    }

    // Base names of each file's newPath; empty where a file has none.
    QStringList newNames() const
    {
        QStringList names;
        for (const UIFile& file : state->files)
            names.append(file.newPath().isEmpty() ? QString() : PathTerms::baseName(file.newPath()));
        return names;
    }
    // done or not, dry or real, the value, and what went wrong: a failure, or
    // the carry stopped by one (the reasons of files rightly left as they
    // are have tests of their own).
    QStringList marks() const
    {
        QStringList result;
        for (const UIFile& file : state->files) {
            const bool wentWrong = file.outcome.reason.isFailure() || file.outcome.reason.isAfterUnreadable()
                || file.outcome.reason.isHeldBack();
            result.append(QStringLiteral("%1|%2|%3|%4")
                              .arg(file.outcome.processed ? u"done"_qs : u"-"_qs,
                                  file.outcome.wasDryRun ? u"dry"_qs : u"real"_qs, file.outcome.qr,
                                  wentWrong ? ReasonText::of(file.outcome.reason, file.outcome.wasDryRun) : QString()));
        }
        return result;
    }
    QStringList onDisk() const { return Fixture::namesIn(dir.path()); }

    QTemporaryDir dir;
    // In the application's data folder (the test's own, in test mode), as the
    // journal is: on the home disk, wherever the photos' folder is.
    QTemporaryDir appData { appDataTemplate() };
    FakeQrReader reader;
    // What History… shows and Undo asks; Undo's question is answered No.
    FakeHistoryDialogs history;
    std::shared_ptr<TestDisk> disk = std::make_shared<TestDisk>();
    std::unique_ptr<MyHomePageState> state;
    // Each new percentage that an update showed, in order.
    QList<qint64> progressShown;
    qint64 lastProgress = -1;

private:
    static QString appDataTemplate()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(folder);
        return folder + u"/journal-XXXXXX"_qs;
    }

    const int _readAhead;
    FileDialogs* const _dialogs;
};
