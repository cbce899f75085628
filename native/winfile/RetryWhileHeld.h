// A file that another program holds for a moment. An antivirus scanner, the
// search indexer, Explorer's preview pane or a sync client opens a photo as
// soon as it appears or changes, and a rename or an open made in that moment
// fails with a sharing violation, a lock violation or access denied, though
// the same call goes through a little later.
#pragma once

#include <functional>

namespace winfile {

// Whether a Win32 error may clear by itself within a moment.
bool isBriefHold(unsigned long error);

// Runs attempt until it answers ERROR_SUCCESS (0), fails with an error that
// is no brief hold, or has run five times; it waits 100, 200, 300 and 400 ms
// in between, so a hold that lasts more than a second is answered. attempt
// answers ERROR_SUCCESS or the Win32 error it failed with; so does this.
// Only for calls that change nothing when they fail.
unsigned long retryWhileHeld(const std::function<unsigned long()>& attempt);

} // namespace winfile
