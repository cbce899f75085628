// The state's operations on the runs kept: the line under the drop box that
// offers the last run, the history, and Undo's one question about photos
// edited since the run.
#include "HistoryDialogs.h"
#include "MyHomePageState.h"

#include "words/HistoryText.h"

#include <QPointer>

#include <algorithm>

// A run's number is its place among the runs kept; with its start it is
// the run itself, whatever became of the runs before it.
static QString dismissalKey(const RunHistory::PastRun& run)
{
    return run.id + u'@' + run.started.toUTC().toString(Qt::ISODateWithMs);
}

bool MyHomePageState::canShowHistory() const
{
    return !busy() && _services.historyDialogs;
}

bool MyHomePageState::canTakeUpLastRun() const
{
    return !busy() && lastRunOffered.has_value() && files.isEmpty();
}

void MyHomePageState::onHistoryRead()
{
    const QList<RunHistory::PastRun>& runs = _engine->history();
    const auto newest
        = std::find_if(runs.cbegin(), runs.cend(), [](const RunHistory::PastRun& run) { return run.undoable; });
    std::optional<RunHistory::PastRun> offered;
    if (newest != runs.cend() && dismissalKey(*newest) != Preferences().dismissedRun()) offered = *newest;
    // Most reads find what the line shows already: no update then.
    const auto lineOf = [](const std::optional<RunHistory::PastRun>& run) {
        return run ? HistoryText::lastRunLine(*run) + run->id : QString();
    };
    if (lineOf(offered) == lineOf(lastRunOffered)) return;
    setState([&] { lastRunOffered = std::move(offered); });
}

void MyHomePageState::_dismissLastRun()
{
    if (!lastRunOffered) return;
    Preferences().setDismissedRun(dismissalKey(*lastRunOffered));
    setState([this] { lastRunOffered.reset(); });
}

void MyHomePageState::tell(const QString& notice)
{
    setState([&] { toolNotice = { notice, true }; });
}

void MyHomePageState::_showHistory()
{
    if (!canShowHistory()) return;
    QPointer<MyHomePageState> self(this);
    _engine->readHistory([self](const QList<RunHistory::PastRun>& runs) {
        if (!self) return;
        self->_services.historyDialogs->chooseRun(runs, [self](const HistoryDialogs::Choice& choice) {
            if (!self || choice.action == HistoryDialogs::Choice::Action::None) return;
            self->_showRun(choice.run, choice.action == HistoryDialogs::Choice::Action::Undo);
        });
    });
}

void MyHomePageState::_showRun(const QString& id, bool undo)
{
    if (busy()) return;
    // The run's list takes the place of the one loaded, as a load would.
    if (!files.isEmpty()) _engine->closeFiles();
    QPointer<MyHomePageState> self(this);
    _engine->reopenRun(id, [self, undo](bool reopened) {
        if (!self) return;
        self->setState([&] { self->lastRunOffered.reset(); });
        if (reopened && undo) self->_undo();
    });
}

void MyHomePageState::askAboutChangedPhotos()
{
    const qsizetype changed = std::count_if(files.cbegin(), files.cend(), [](const UIFile& file) {
        return file.outcome.isDone() && file.outcome.reason.kind == Reason::Kind::ProbablyEditedSinceRun;
    });
    if (changed == 0 || !_services.historyDialogs) return;
    QPointer<MyHomePageState> self(this);
    _services.historyDialogs->ask(HistoryText::changedQuestion(changed), [self](bool yes) {
        if (self && yes && self->canUndo()) self->setState([&] { self->_engine->undo(true); });
    });
}
