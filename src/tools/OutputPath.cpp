#include "OutputPath.h"

#include "rename/PlatformName.h"
#include "rename/SafeRename.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace OutputPath {

// The file path names, links followed; the path as it stands where nothing
// is there yet.
static QString resolved(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Whether both paths lead to one file: by name, or by the disk's numbers
// (a second link, or a spelling a disk that ignores case takes for it).
static bool isOneFile(const QString& a, const QString& b)
{
    const QString first = resolved(a);
    const QString second = resolved(b);
    return PlatformName::sameNameKey(first) == PlatformName::sameNameKey(second)
        || SafeRename::isSameFile(first, second);
}

static bool isAnyOf(const QString& path, const QStringList& others)
{
    return std::any_of(others.cbegin(), others.cend(), [&](const QString& other) { return isOneFile(path, other); });
}

QString refusal(const Target& target)
{
    const QString shown = QDir::toNativeSeparators(target.path);
    const auto refused = [&](const QString& why) { return QStringLiteral("%1: %2").arg(shown, why); };
    // No image format has the extension of a report or a sheet, so this also
    // keeps them off every name a photo can have.
    if (!target.path.endsWith(u'.' + target.extension, Qt::CaseInsensitive))
        return refused(QStringLiteral("not a .%1 file; choose a name that ends in .%1").arg(target.extension));
    const QFileInfo info(target.path);
    // A link written through would change whatever it leads to, a photo
    // too; a broken one would make a file where it leads.
    if (info.isSymLink() || info.isJunction())
        return refused(QStringLiteral("a link; the tools never write through a link"));
    if (info.isDir()) return refused(QStringLiteral("a folder"));
    if (isAnyOf(target.path, target.photos)) return refused(QStringLiteral("a loaded photo"));
    if (isAnyOf(target.path, target.lists)) return refused(QStringLiteral("a list being read; choose another name"));
    // Asked before the work, so that a file that cannot be written is said
    // before any photo is renamed, not after.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) return refused(QStringLiteral("its folder is not there"));
    if (!folder.isWritable()) return refused(QStringLiteral("its folder cannot be written to"));
    if (!info.exists()) return {};
    if (!info.isFile()) return refused(QStringLiteral("not a regular file"));
    // The window's save dialog always asks first, so only the command line
    // meets this.
    if (!target.replace) return refused(QStringLiteral("already there; --force replaces it"));
    return {};
}

} // namespace OutputPath
