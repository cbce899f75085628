#pragma once

#include "files/Reason.h"

#include <QString>
#include <QStringList>

// The one place where a reason becomes words for the user.
namespace ReasonText {

// dryRun: the reason comes from a dry run, where a rename did not fail but
// would have.
QString of(const Reason& reason, bool dryRun);

// The load's notice of files whose names the system gives in bytes that are
// no text: they stay as they are, and the carry stops at them.
QString undecodableNames(const QStringList& names);

} // namespace ReasonText
