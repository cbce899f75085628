// The state's renaming operations. Placeholder bodies until the engine lands.
#include "app/MyHomePageState.h"

void MyHomePageState::_insertFormatter(const QString& formatter)
{
    formatController.setText(formatController.text() + formatter);
}
void MyHomePageState::_toggleRunning() { }
void MyHomePageState::_toggleDryrun()
{
    setState([this] { dryRun = !dryRun; });
}
void MyHomePageState::_rename() { }
void MyHomePageState::_undo() { }
