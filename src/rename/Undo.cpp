#include "Undo.h"

#include "RenameQueue.h"
#include "app/MyHomePageState.h"

namespace Undo {

static void applyOutcome(MyHomePageState& state, const RenameOutcome& outcome)
{
    if (outcome.ok()) return;
    for (UIFile& file : state.files) {
        if (file.path() != outcome.planned || !file.newPath().isEmpty() || file.processed) continue;
        state.setState([&] {
            // The file is still under its new name: show it there, and keep
            // it done so that a run skips it and Undo can try again.
            file.setNewPath(outcome.from);
            file.processed = true;
            file.wasDryRun = false;
            file.renameError = QStringLiteral("Not renamed back: %1").arg(outcome.error);
        });
        return;
    }
}

void apply(MyHomePageState& state, RenameQueue& queue)
{
    state.setState([&] {
        state.running = false;
        for (qsizetype i = state.files.size(); i-- > 0;) {
            UIFile& file = state.files[i];
            if (!file.newPath().isEmpty() && file.processed && !file.wasDryRun) {
                MyHomePageState* target = &state;
                queue.enqueue({ file.newPath(), file.path(), {}, 1 },
                    [target](const RenameOutcome& outcome) { applyOutcome(*target, outcome); });
            }
            file.setNewPath({});
            file.processed = false;
            file.renameError.clear();
        }
        state.progress = -1;
    });
}

} // namespace Undo
