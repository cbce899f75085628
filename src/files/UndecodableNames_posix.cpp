/*
 * Walks the folder with the system's own directory calls and keeps the names that fail to decode
 * as UTF-8; a folder that cannot be opened gives an empty list.
 */
#include "UndecodableNames.h"

#include <QFile>
#include <QStringDecoder>

#include <dirent.h>

#include <cstring>
#include <memory>

QStringList undecodableNamesIn(const QString& folder)
{
    QStringList names;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(QFile::encodeName(folder).constData()), &::closedir);
    if (!listing) return names;
    while (const dirent* entry = ::readdir(listing.get())) {
        const QByteArrayView name(entry->d_name, qsizetype(std::strlen(entry->d_name)));
        // A new decoder for each entry keeps one name's error from counting against the next.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(name);
        if (utf8.hasError()) names.append(decoded);
    }
    return names;
}
