#include "Undo.h"

#include "files/UIFile.h"

namespace Undo {

QList<RenameJob> plan(const QList<UIFile>& files, quint64 list)
{
    QList<RenameJob> renames;
    for (qsizetype row = files.size(); row-- > 0;) {
        const UIFile& file = files[row];
        if (file.newPath().isEmpty() || !file.processed || file.wasDryRun) continue;
        RenameJob back;
        back.record = { list, row };
        back.from = file.newPath();
        back.identity = file.identity;
        back.to = file.path();
        renames.append(std::move(back));
    }
    return renames;
}

} // namespace Undo
