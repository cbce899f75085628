#include "UIFile.h"

#include "Companions.h"
#include "PathTerms.h"

UIFile::UIFile(const QString& path)
{
    setPath(path);
}

QString UIFile::newName() const
{
    const QString folder = PathTerms::directoryPart(_path);
    const QString inside = PathTerms::join(folder, QString());
    const QString& to = newPath();
    if (to.startsWith(inside) && to.size() > inside.size()) return to.mid(inside.size());
    return PathTerms::baseName(to);
}

QString UIFile::companionNewPath(qsizetype i) const
{
    if (newPath().isEmpty() || i < 0 || i >= companions.size()) return {};
    return Companions::pathBeside(newPath(), _path, companions[i].tail);
}

QString UIFile::pathOnDisk() const
{
    const bool movedThere = outcome.isDone() && !newPath().isEmpty();
    return movedThere ? newPath() : _path;
}

static bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

TextRange fileNumberIn(const QString& stem)
{
    qsizetype end = stem.size();
    while (end > 0 && !isAsciiDigit(stem[end - 1]))
        --end;
    qsizetype start = end;
    while (start > 0 && isAsciiDigit(stem[start - 1]))
        --start;
    return { start, end - start };
}

QString UIFile::_extractFileNumber(const QString& path)
{
    const QString stem = PathTerms::baseNameWithoutExtension(PathTerms::baseName(path));
    const TextRange number = fileNumberIn(stem);
    return stem.mid(number.start, number.size);
}

void UIFile::setPath(const QString& path)
{
    _path = path;
    name = PathTerms::baseName(path);
    fileNumberText = _extractFileNumber(path);
}

static QStringView withoutLeadingZeros(const QString& digits)
{
    qsizetype start = 0;
    while (start < digits.size() && digits[start] == u'0')
        ++start;
    return QStringView(digits).mid(start);
}

int compareFileNumbers(const QString& a, const QString& b)
{
    const QStringView x = withoutLeadingZeros(a);
    const QStringView y = withoutLeadingZeros(b);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}
