#include "RecordUpdate.h"

namespace RecordUpdate {

void apply(UIFile& file, const HandledFile& handled)
{
    if (handled.newPath) file.setNewPath(*handled.newPath);
    file.processed = handled.processed;
    file.wasDryRun = handled.dryRun;
    file.qr = handled.qr;
    file.reason = handled.reason;
    file.codeFound = handled.codeFound;
    file.source = handled.source;
    // A dry run, or a failed rename, makes none.
    file.foldersMade = handled.foldersMade;
}

} // namespace RecordUpdate
