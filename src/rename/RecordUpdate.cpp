#include "RecordUpdate.h"

namespace RecordUpdate {

void apply(UIFile& file, const HandledFile& handled)
{
    // A name from an earlier dry run is not what this run did.
    file.setNewPath(handled.newPath.value_or(QString()));
    // The next move checks the file against what it is now: a disk may give
    // a renamed file a new time.
    if (handled.moved.exists()) file.identity = handled.moved;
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
