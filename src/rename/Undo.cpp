#include "Undo.h"

#include "files/UIFile.h"

#include <algorithm>

namespace Undo {

QList<RenameJob> plan(const QList<UIFile>& files, quint64 list)
{
    QList<RenameJob> renames;
    QStringList folders;
    for (qsizetype row = files.size(); row-- > 0;) {
        const UIFile& file = files[row];
        if (file.newPath().isEmpty() || !file.processed || file.wasDryRun) continue;
        RenameJob back;
        back.record = { list, row };
        back.from = file.newPath();
        back.identity = file.identity;
        back.to = file.path();
        renames.append(std::move(back));
        folders += file.foldersMade;
    }
    // The folders go once every photo has moved back, which empties them:
    // with the last rename back, deepest first, since a folder inside
    // another has the longer path.
    std::stable_sort(
        folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    folders.removeDuplicates();
    if (!renames.isEmpty()) renames.back().foldersToRemove = folders;
    return renames;
}

} // namespace Undo
