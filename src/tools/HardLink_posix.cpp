/*
 * Makes the link with link(), which fails when the new name is taken, and words errno as the
 * reason.
 */
#include "HardLink.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace HardLink {

bool make(const QString& from, const QString& to, QString* why)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    if (why) *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace HardLink
