#include "NewPathRule.h"

#include "FormatTokens.h"
#include "PlatformName.h"

#include "files/PathTerms.h"
#include "files/UIFile.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace NewPathRule {

QString newName(const QString& format, const QString& qr, const QString& name, const QString& fileNumberText)
{
    return newName(format, qr, name, fileNumberText, {}, 1);
}

QString newName(const QString& format, const QString& qr, const QString& name, const QString& fileNumberText,
    const QHash<QString, QString>& fields, int sequence)
{
    const QString extension = PathTerms::extension(name);
    FormatTokens::Values values { qr, name.left(name.size() - extension.size()), fileNumberText };
    values.fields = fields;
    values.sequence = sequence;
    QString result = FormatTokens::filled(format, values);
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

static bool startsHidden(QStringView component)
{
    return !component.isEmpty() && (component.front() == u'.' || component.front() == u' ');
}

QString visible(const QString& name, const QString& extension)
{
    const qsizetype start = lastComponentStart(name);
    QString result = name;
    // The folders a format makes: a "." step stays where it is, and a ".."
    // is left for the planner to refuse.
    for (qsizetype i = 0, stepStart = 0; i < start; ++i) {
        if (!PathTerms::isSeparator(name[i])) continue;
        const QStringView step = QStringView(name).mid(stepStart, i - stepStart);
        if (startsHidden(step) && step != u"." && step != u"..") result[stepStart] = u'_';
        stepStart = i + 1;
    }
    if (!startsHidden(QStringView(name).mid(start))) return result;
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

// One component of a name, as avoidWindowsReservedNames leaves it.
static QString avoidReservedName(QString last)
{
    if (!last.isEmpty() && (last.back() == u'.' || last.back() == u' ')) last.back() = u'_';
    qsizetype stemEnd = last.indexOf(u'.');
    if (stemEnd < 0) stemEnd = last.size();
    qsizetype deviceEnd = stemEnd;
    while (deviceEnd > 0 && last[deviceEnd - 1] == u' ')
        --deviceEnd;
    if (PlatformName::isWindowsDeviceName(last.left(deviceEnd))) last.insert(stemEnd, u'_');
    return last;
}

QString avoidWindowsReservedNames(const QString& name)
{
    // Folders a format makes are names too: "CON/x" is no more allowed than
    // "CON". A "." or ".." step is no name: it stays, for the planner to judge.
    QString result;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !PathTerms::isSeparator(name[i])) continue;
        const QString step = name.mid(start, i - start);
        result += step == u"." || step == u".." ? step : avoidReservedName(step);
        if (i < name.size()) result += name[i];
        start = i + 1;
    }
    return result;
}

} // namespace NewPathRule

NewName::NewName(const QString& format, const QString& cleanQr, const UIFile& file, QHash<QString, QString> fields)
    : _format(format)
    , _qr(cleanQr)
    , _name(file.name)
    , _fileNumberText(file.fileNumberText)
    , _fields(std::move(fields))
    , _counted(FormatTokens::holds(format, FormatTokens::sequence()))
    , _path(file.path())
{
}

QString NewName::nameWith(const QString& qr, int copy) const
{
    const QString extension = PathTerms::extension(_name);
    QString name = NewPathRule::visible(
        NewPathRule::newName(_format, qr, _name, _fileNumberText, _fields, _counted ? copy : 1), extension);
    if (!_counted) name = NewPathRule::withCopyNumber(name, copy, extension);
#ifdef Q_OS_WIN
    name = NewPathRule::avoidWindowsReservedNames(name);
#endif
    return name;
}

// The value may stand in the folders a format makes as well as in the name.
static bool everyComponentFits(const QString& name)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !PathTerms::isSeparator(name[i])) continue;
        if (!NewPathRule::fitsFileSystem(name.mid(start, i - start))) return false;
        start = i + 1;
    }
    return true;
}

static QList<qsizetype> characterBoundaries(const QString& text)
{
    QList<qsizetype> boundaries { 0 };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        boundaries.append(finder.position());
    return boundaries;
}

QString NewName::nameInFolder(int copy) const
{
    QString name = nameWith(_qr, copy);
    if (!everyComponentFits(name)) {
        // Longer values give longer names, so search the boundaries for the
        // longest prefix of the value that still fits; a value that expands
        // formatters may break that order, hence the walk down at the end.
        // The value is shortened, never dropped: its first character stays.
        const QList<qsizetype> boundaries = characterBoundaries(_qr);
        const auto firstCharacter = boundaries.cbegin() + 1;
        auto fits = [&](qsizetype length) { return everyComponentFits(nameWith(_qr.left(length), copy)); };
        auto found = std::partition_point(firstCharacter, boundaries.cend(), fits);
        while (found != firstCharacter && !fits(*(found - 1)))
            --found;
        if (found == firstCharacter) return {};
        name = nameWith(_qr.left(*(found - 1)), copy);
    }
    return name;
}

QString NewName::path(int copy) const
{
    const QString name = nameInFolder(copy);
    return name.isEmpty() ? QString() : PathTerms::join(folder(), name);
}

QString NewName::folder() const
{
    return PathTerms::directoryPart(_path);
}
