#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

namespace Fixture {

// Every file and folder under dir, as paths relative to it: folders with a
// "/" after their name, files with "=" and their content, so that a test
// sees at once which photo went where.
inline QStringList treeOf(const QString& dir)
{
    QStringList tree;
    QDirIterator it(
        dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString relative = QDir(dir).relativeFilePath(entry.filePath());
        if (entry.isDir()) {
            tree.append(relative + u'/');
            continue;
        }
        QFile file(entry.filePath());
        const QString content = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        tree.append(relative + u'=' + content);
    }
    tree.sort();
    return tree;
}

} // namespace Fixture
