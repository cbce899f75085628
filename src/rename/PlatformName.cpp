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

// The first character that Windows keeps out of names; null when there is none.
static QChar refusedOnWindows(const QString& name)
{
    static const QString reserved = QStringLiteral("<>:\"|?*");
    for (QChar c : name) {
        if (c.unicode() < 0x20 || reserved.contains(c)) return c;
    }
    return {};
}

QString refusal(const QString& name, Platform platform)
{
    if (name.isEmpty() || name == u"." || name == u"..") return QStringLiteral("The new name is not a file name.");
    if (name.contains(QChar(0))) return QStringLiteral("The new name holds a character no file system allows.");
    if (platform == Platform::Windows) {
        if (const QChar c = refusedOnWindows(name); !c.isNull()) {
            const QString shown = c.unicode() < 0x20 ? QStringLiteral("a control character") : QString(c);
            return QStringLiteral("Windows does not allow %1 in a file name.").arg(shown);
        }
    }
    return {};
}

} // namespace PlatformName
