#pragma once

#include "engine/RunFacts.h"
#include "files/Reason.h"
#include "files/UIFile.h"

#include <QString>
#include <QStringList>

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

// The load's notice of files whose names the system gives in bytes that are
// no text: they stay as they are, and the carry stops at them.
QString undecodableNames(const QStringList& names);

} // namespace ReasonText
