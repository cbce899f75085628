#include "OutputPath.h"

#include <QDir>
#include <QFileInfo>

namespace OutputPath {

QString refusal(const QString& path, const QString& extension)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!path.endsWith(u'.' + extension, Qt::CaseInsensitive))
        return QStringLiteral("%1: not a .%2 file; choose a name that ends in .%2").arg(shown, extension);
    const QFileInfo info(path);
    if (info.isDir()) return QStringLiteral("%1: a folder").arg(shown);
    return {};
}

} // namespace OutputPath
