/*
 * Judges names purely as text, against constant tables. A name passes through refusal, which tries
 * the rules for every platform first and on Windows then asks refusedCharacter for the first
 * offender and shown for its wording. The platform is a parameter, so the Windows rules can be
 * applied on any system; only the default from current is fixed at compile time.
 */
#include "PlatformName.h"

#include <QStringList>

namespace PlatformName {

Platform current()
{
#if defined(Q_OS_WIN)
    return Platform::Windows;
#elif defined(Q_OS_MACOS)
    return Platform::MacOS;
#else
    return Platform::Linux;
#endif
}

std::optional<QChar> refusedCharacter(const QString& text, Platform platform)
{
    static const QString reservedOnWindows = QStringLiteral("<>:\"|?*");
    for (QChar c : text) {
        if (c.isNull()) return c;
        if (platform == Platform::Windows && (c.unicode() < 0x20 || reservedOnWindows.contains(c))) return c;
    }
    return std::nullopt;
}

QString shown(QChar c)
{
    return c.unicode() < 0x20 ? QStringLiteral("a control character") : QString(c);
}

QString sameNameKey(const QString& path, Platform platform)
{
    // "E" followed by U+0301 composes to U+00C9, which then folds to U+00E9 except on Linux.
    const QString composed = path.normalized(QString::NormalizationForm_C);
    return platform == Platform::Linux ? composed : composed.toCaseFolded();
}

bool isWindowsDeviceName(const QString& stem)
{
    static const QStringList plain = { u"CON"_qs, u"PRN"_qs, u"AUX"_qs, u"NUL"_qs };
    // Windows reads the superscripts of Latin-1 as port numbers too.
    static const QString portNumbers = QStringLiteral("123456789\u00B9\u00B2\u00B3");
    const QString upper = stem.toUpper();
    if (plain.contains(upper)) return true;
    // The length is tested first, so upper[3] exists: "com1" matches, while "COM", "COM0" and
    // "COM10" do not.
    return upper.size() == 4 && (upper.startsWith(u"COM") || upper.startsWith(u"LPT"))
        && portNumbers.contains(upper[3]);
}

QString refusal(const QString& name, Platform platform)
{
    if (name.isEmpty() || name == u"." || name == u"..") return QStringLiteral("The new name is not a file name.");
    // Tested before the Windows branch, so a null gets this message on every platform.
    if (name.contains(QChar(0))) return QStringLiteral("The new name holds a character no file system allows.");
    if (platform == Platform::Windows) {
        if (const std::optional<QChar> c = refusedCharacter(name, platform))
            return QStringLiteral("Windows does not allow %1 in a file name.").arg(shown(*c));
    }
    return {};
}

} // namespace PlatformName
