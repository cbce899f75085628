#pragma once

#include "files/Reason.h"

#include <QString>

// The one place where a reason becomes words for the user.
namespace ReasonText {

// dryRun: the reason comes from a dry run, where a rename did not fail but
// would have.
QString of(const Reason& reason, bool dryRun);

} // namespace ReasonText
