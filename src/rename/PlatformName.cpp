#include "PlatformName.h"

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

QString refusal(const QString& name, Platform platform)
{
    if (name.isEmpty() || name == u"." || name == u"..") return QStringLiteral("The new name is not a file name.");
    if (name.contains(QChar(0))) return QStringLiteral("The new name holds a character no file system allows.");
    if (platform == Platform::Windows) {
        if (const std::optional<QChar> c = refusedCharacter(name, platform))
            return QStringLiteral("Windows does not allow %1 in a file name.").arg(shown(*c));
    }
    return {};
}

} // namespace PlatformName
