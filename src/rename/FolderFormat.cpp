#include "FolderFormat.h"

#include <algorithm>

namespace FolderFormat {

using PlatformName::Platform;

bool isSeparator(QChar c, Platform platform)
{
    return c == u'/' || (platform == Platform::Windows && c == u'\\');
}

bool makesFolders(const QString& text, Platform platform)
{
    return std::any_of(text.cbegin(), text.cend(), [platform](QChar c) { return isSeparator(c, platform); });
}

static bool startsAtRoot(const QString& text, Platform platform)
{
    if (!text.isEmpty() && isSeparator(text.front(), platform)) return true;
    // "C:photo" is relative to the drive's current folder, which is no
    // better than its root.
    return platform == Platform::Windows && text.size() >= 2 && text[1] == u':' && text[0].isLetter()
        && text[0].unicode() < 0x80;
}

Exit exitOf(const QString& text, Platform platform)
{
    if (startsAtRoot(text, platform)) return Exit::Root;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i], platform)) continue;
        // Windows drops the trailing dots and spaces of a step, so ".. " is ".." there.
        QString step = text.mid(start, i - start);
        if (platform == Platform::Windows) {
            while (!step.isEmpty() && (step.back() == u' ' || step.back() == u'.') && step != u"..")
                step.chop(1);
        }
        if (step == u"..") return Exit::Parent;
        start = i + 1;
    }
    return Exit::None;
}

} // namespace FolderFormat
