#pragma once

#include "engine/RunFacts.h"
#include "files/Reason.h"
#include "files/UIFile.h"

#include <QString>

// The one place where a reason becomes words for the user.
namespace ReasonText {

// dryRun: the reason comes from a dry run, where a rename did not fail but
// would have.
QString of(const Reason& reason, bool dryRun);

// What a file's row says beside its new name or "unchanged": the file's
// reason; for a file no run has handled, "Not read yet", or after a Stop
// that never came to it "Not handled: the run was stopped"; empty for a file
// that got its name.
QString ofRow(const UIFile& file, const RunFacts& run);

} // namespace ReasonText
