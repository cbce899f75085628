#pragma once

class MyHomePageState;
class RenameQueue;

namespace Undo {

// Renames every file that a run renamed on disk back to its old path, last
// file first, and clears every file's marks and the percentage. A file that
// cannot go back stays where it is, marked as renamed, and says why.
void apply(MyHomePageState& state, RenameQueue& queue);

} // namespace Undo
