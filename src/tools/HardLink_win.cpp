/*
 * Makes the link with CreateHardLinkW, which wants the new name first and the existing file
 * second, the reverse of make's own order; a path windowsLongPath gives back empty is not tried.
 */
#include "HardLink.h"

#include "Win32.h"
#include "WindowsPath.h"

#include <QDir>

namespace HardLink {

bool make(const QString& from, const QString& to, QString* why)
{
    const std::wstring source = winfile::windowsLongPath(QDir::toNativeSeparators(from).toStdWString());
    const std::wstring target = winfile::windowsLongPath(QDir::toNativeSeparators(to).toStdWString());
    if (!source.empty() && !target.empty() && CreateHardLinkW(target.c_str(), source.c_str(), nullptr)) return true;
    if (why) *why = QStringLiteral("Windows error %1").arg(GetLastError());
    return false;
}

} // namespace HardLink
