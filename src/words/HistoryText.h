#pragma once

#include "rename/RunHistory.h"

#include <QString>

// What the window and velmora-cli say of the runs kept and of the one
// writer at a time.
namespace HistoryText {

// A run or Undo refused because another program writes the journals.
QString anotherWriter();
// The line under the drop box: "Last run: 200 photos in Shoot, 16 Dec 14:02".
QString lastRunLine(const RunHistory::PastRun& run);
// Undo's one question about the photos it left: "3 photos changed since the
// run, probably edited: rename them back too?"
QString changedQuestion(qsizetype photos);
// What a run is now: "can be undone", "undone", or "after a later run"
// (a newer run still holds photos it moved).
QString stateOf(const RunHistory::PastRun& run);
// "200 photos", "1 photo".
QString photos(qsizetype count);
// The name of a run's folder as it is shown: its last part.
QString folderName(const RunHistory::PastRun& run);

} // namespace HistoryText
