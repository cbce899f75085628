// The state's renaming operations; the run and Undo do the work.
#include "app/MyHomePageState.h"

#include "RenameQueue.h"
#include "RenameRun.h"
#include "Undo.h"

void MyHomePageState::_insertFormatter(const QString& formatter)
{
    formatController.setText(formatController.text() + formatter);
}

void MyHomePageState::_toggleRunning()
{
    setState([this] { running = !running; });
    if (running) _rename();
}

void MyHomePageState::_toggleDryrun()
{
    setState([this] { dryRun = !dryRun; });
}

void MyHomePageState::_rename()
{
    // A stopped run whose read is still pending is no longer current, so its
    // answer can never carry it on beside this one.
    if (_run) _run->deleteLater();
    _run = new RenameRun(*this, this);
    _run->start();
}

void MyHomePageState::_undo()
{
    running = false;
    // The marks tell Undo which renames worked only once every outcome is in.
    _renameQueue->whenIdle([this] { Undo::apply(*this, *_renameQueue); });
}
