#pragma once

#include "RenameRun.h"

// Puts what a run reported on one file on its record: the same for the
// window's state and for the command line.
namespace RecordUpdate {

void apply(UIFile& file, const HandledFile& handled);

} // namespace RecordUpdate
