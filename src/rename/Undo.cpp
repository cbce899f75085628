#include "Undo.h"

#include "files/UIFile.h"

#include <algorithm>

namespace Undo {

QList<UndoRename> plan(const QList<UIFile>& files, quint64 list, bool includeChanged)
{
    QList<UndoRename> renames;
    QStringList folders;
    for (qsizetype row = files.size(); row-- > 0;) {
        const UIFile& file = files[row];
        if (file.newPath().isEmpty() || !file.outcome.isDone()) continue;
        UndoRename back;
        back.file.record = { list, row };
        back.file.from = file.newPath();
        back.file.identity = file.identity;
        // Every companion, in the record's order: the ones at home go nowhere.
        const QStringList& away = file.outcome.companionPaths;
        for (qsizetype i = 0; i < file.companions.size(); ++i) {
            const Companion& companion = file.companions[i];
            const QString at = away.value(i);
            back.file.companions.append(
                { at.isEmpty() ? companion.path : at, companion.identity, companion.tail, companion.path });
        }
        back.to = file.path();
        back.includeChanged = includeChanged;
        renames.append(std::move(back));
        folders += file.outcome.foldersMade;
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
