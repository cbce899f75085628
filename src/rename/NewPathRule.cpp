#include "NewPathRule.h"

#include "PlatformName.h"

#include "files/PathTerms.h"
#include "files/UIFile.h"

#include <QDir>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace NewPathRule {

QString newName(const QString& format, const QString& qr, const QString& name, const QString& fileNumberText)
{
    const QString extension = PathTerms::extension(name);
    const QString stem = name.left(name.size() - extension.size());

    QString result = format;
    result.replace(u"{qr}"_qs, qr);
    result.replace(u"{file-name}"_qs, stem);
    result.replace(u"{file-number}"_qs, fileNumberText);
    if (!result.toLower().endsWith(extension.toLower())) result += extension;
    return result;
}

// Where the last component of name starts.
static qsizetype lastComponentStart(const QString& name)
{
    qsizetype start = name.size();
    while (start > 0 && !PathTerms::isSeparator(name[start - 1]))
        --start;
    return start;
}

QString withCopyNumber(const QString& name, int copy, const QString& extension)
{
    if (copy <= 1) return name;
    const qsizetype start = lastComponentStart(name);
    const qsizetype extensionStart = name.size() - qMin(extension.size(), name.size() - start);
    return name.left(extensionStart) + QStringLiteral(" (%1)").arg(copy) + name.mid(extensionStart);
}

QString visible(const QString& name, const QString& extension)
{
    const qsizetype start = lastComponentStart(name);
    if (start >= name.size() || (name[start] != u'.' && name[start] != u' ')) return name;
    QString result = name;
    // The dot of a name that is only its extension stays: it starts the extension.
    if (name.size() - start <= extension.size())
        result.insert(start, u'_');
    else
        result[start] = u'_';
    return result;
}

bool fitsFileSystem(const QString& name)
{
    return name.size() <= 255 && name.toUtf8().size() <= 255;
}

QString avoidWindowsReservedNames(const QString& name)
{
    const qsizetype start = lastComponentStart(name);
    QString last = name.mid(start);
    if (!last.isEmpty() && (last.back() == u'.' || last.back() == u' ')) last.back() = u'_';
    qsizetype stemEnd = last.indexOf(u'.');
    if (stemEnd < 0) stemEnd = last.size();
    qsizetype deviceEnd = stemEnd;
    while (deviceEnd > 0 && last[deviceEnd - 1] == u' ')
        --deviceEnd;
    if (PlatformName::isWindowsDeviceName(last.left(deviceEnd))) last.insert(stemEnd, u'_');
    return name.left(start) + last;
}

} // namespace NewPathRule

// The new name joined with the folder of path; a name that is an absolute
// path stands on its own.
static QString joinWithFolderOf(const QString& path, const QString& name)
{
    if (QDir::isAbsolutePath(name)) return name;
    return PathTerms::join(PathTerms::directoryPart(path), name);
}

NewName::NewName(const QString& format, const QString& cleanQr, const UIFile& file)
    : _format(format), _qr(cleanQr), _name(file.name), _fileNumberText(file.fileNumberText), _path(file.path())
{
}

QString NewName::nameWith(const QString& qr, int copy) const
{
    const QString extension = PathTerms::extension(_name);
    QString name = NewPathRule::withCopyNumber(
        NewPathRule::visible(NewPathRule::newName(_format, qr, _name, _fileNumberText), extension), copy, extension);
#ifdef Q_OS_WIN
    name = NewPathRule::avoidWindowsReservedNames(name);
#endif
    return name;
}

static bool lastComponentFits(const QString& name)
{
    return NewPathRule::fitsFileSystem(PathTerms::baseName(name));
}

static QList<qsizetype> characterBoundaries(const QString& text)
{
    QList<qsizetype> boundaries { 0 };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        boundaries.append(finder.position());
    return boundaries;
}

QString NewName::path(int copy) const
{
    QString name = nameWith(_qr, copy);
    if (!lastComponentFits(name)) {
        // Longer values give longer names, so search the boundaries for the
        // longest prefix of the value that still fits; a value that expands
        // formatters may break that order, hence the walk down at the end.
        // The value is shortened, never dropped: its first character stays.
        const QList<qsizetype> boundaries = characterBoundaries(_qr);
        const auto firstCharacter = boundaries.begin() + 1;
        auto fits = [&](qsizetype length) { return lastComponentFits(nameWith(_qr.left(length), copy)); };
        auto found = std::partition_point(firstCharacter, boundaries.end(), fits);
        while (found != firstCharacter && !fits(*(found - 1)))
            --found;
        if (found == firstCharacter) return {};
        name = nameWith(_qr.left(*(found - 1)), copy);
    }
    return joinWithFolderOf(_path, name);
}
