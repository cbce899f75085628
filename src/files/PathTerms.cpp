#include "PathTerms.h"

namespace PathTerms {

bool isSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == u'/' || c == u'\\';
#else
    return c == u'/';
#endif
}

static qsizetype endWithoutTrailingSeparators(const QString& path)
{
    qsizetype end = path.size();
    while (end > 0 && isSeparator(path[end - 1]))
        --end;
    return end;
}

static qsizetype startOfBaseName(const QString& path, qsizetype end)
{
    qsizetype start = end;
    while (start > 0 && !isSeparator(path[start - 1]))
        --start;
    return start;
}

QString baseName(const QString& path)
{
    const qsizetype end = endWithoutTrailingSeparators(path);
    const qsizetype start = startOfBaseName(path, end);
    return path.mid(start, end - start);
}

QString extension(const QString& baseName)
{
    const qsizetype dot = baseName.lastIndexOf(u'.');
    if (dot <= 0) return {};
    return baseName.mid(dot);
}

QString baseNameWithoutExtension(const QString& baseName)
{
    return baseName.left(baseName.size() - extension(baseName).size());
}

QString directoryPart(const QString& path)
{
    const qsizetype end = endWithoutTrailingSeparators(path);
    qsizetype dirEnd = startOfBaseName(path, end);
    // Drop the separators between the directory and the base name, but keep
    // a root such as "/" or "C:\" whole.
    while (dirEnd > 1 && isSeparator(path[dirEnd - 1]) && !(dirEnd == 3 && path[1] == u':'))
        --dirEnd;
    return path.left(dirEnd);
}

QString join(const QString& directory, const QString& name)
{
    if (directory.isEmpty()) return name;
    if (isSeparator(directory.back())) return directory + name;
#ifdef Q_OS_WIN
    return directory + u'\\' + name;
#else
    return directory + u'/' + name;
#endif
}

} // namespace PathTerms
