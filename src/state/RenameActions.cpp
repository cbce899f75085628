// The state's renaming operations: the engine runs and undoes, the state
// keeps what the window shows of it.
#include "MyHomePageState.h"
#include "RowRules.h"

#include "words/AccuracySuggestion.h"
#include <QPointer>

#include <cmath>

static qint64 percentOf(qsizetype done, qsizetype count)
{
    // Quotient first: 23 of 40 is 57.49999999999999 percent, so 57.
    return qint64(std::round(double(done) / double(count) * 100));
}

void MyHomePageState::_insertFormatter(const QString& formatter)
{
    formatController.append(formatter);
}

void MyHomePageState::_toggleRunning()
{
    if (running) {
        // A run that has no rename left to wait for ends within stopRun(),
        // so the update after it already shows the window idle.
        _engine->stopRun();
        setState([this] {
            running = false;
            rowInHand = -1;
        });
        return;
    }
    // Run waits until every rename so far is in, so a run never reads a file
    // that a stopped run or Undo is still moving. The engine announces the
    // run before it walks it (onRunStarted), and the update shows it running.
    if (canRun()) _rename();
}

void MyHomePageState::_toggleDryrun()
{
    if (canChangeOptions()) setState([this] { dryRun = !dryRun; });
}

void MyHomePageState::_toggleMaximizeAccuracy()
{
    if (canChangeOptions()) setState([this] { maximizeAccuracy = !maximizeAccuracy; });
}

qsizetype MyHomePageState::photosToRetryAtFullSize() const
{
    return AccuracySuggestion::photosToRetry(files, lastRun);
}

void MyHomePageState::_retryAtFullSize()
{
    if (!canRun()) return;
    // A preview first: the user sees what the full-size reads give before
    // anything is renamed, and keeps both options for the run after.
    setState([this] {
        maximizeAccuracy = true;
        dryRun = true;
    });
    _rename();
}

void MyHomePageState::_rename()
{
    RunOptions options;
    options.format = formatController.text();
    options.qrLimit = maximizeAccuracy ? 0 : 1500;
    options.dryRun = dryRun;
    options.readAhead = _services.readAhead;
    options.cardPhotos = shootOptions.cardPhotos;
    // The roster as it stands when Run is pressed names this run's photos.
    if (roster) options.roster = roster->fields;
    saveFormat(options.format);
    _engine->startRun(options);
}

void MyHomePageState::saveFormat(const QString& format)
{
    if (preferences) {
        preferences->setFormat(format);
        return;
    }
    // The store has not arrived (or never will): write through a store of
    // our own, so the format of this run is still the one kept.
    Preferences().setFormat(format);
}

void MyHomePageState::onRunStarted()
{
    setState([this] {
        running = true;
        rowInHand = RowRules::nextRowInHand(files, -1);
        followRun = true;
    });
}

// Comes before the engine's recordsChanged, whose update shows it.
void MyHomePageState::onFileHandled(qsizetype row)
{
    progress = percentOf(lastRun.done, lastRun.count);
    // Renames a stopped run still reports move nothing on.
    if (running) rowInHand = RowRules::nextRowInHand(files, row);
}

void MyHomePageState::onRunFinished(RunEnd end)
{
    // A stopped run has shown its end already, when Stop was pressed; the end
    // of its last renames shows when the engine settles.
    if (end == RunEnd::Completed) {
        setState([this] {
            running = false;
            rowInHand = -1;
        });
    }
}

void MyHomePageState::_undo()
{
    // The marks tell Undo which renames worked only once every outcome is in,
    // which canUndo waits for.
    if (!canUndo()) return;
    setState([this] {
        if (!_engine->undo()) return;
        progress = -1;
    });
    // Photos probably edited since the run stay where they are until the
    // user says they go back too.
    QPointer<MyHomePageState> self(this);
    _engine->whenIdle([self] {
        if (self) self->askAboutChangedPhotos();
    });
}
