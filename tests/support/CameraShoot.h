#pragma once

#include "Cr3File.h"
#include "HeifFiles.h"
#include "TestImages.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>

// A card and a photo after it in each format a camera or a phone of today
// writes (CR3, HEIC, DNG, TIFF, AVIF), made as their files are, for the
// real reader.
namespace CameraShoot {

struct Shot
{
    QString name;
    // The code on the card; empty for a photo.
    std::string card;
};

inline const QList<Shot>& shots()
{
    static const QList<Shot> all { { QStringLiteral("IMG_0001.CR3"), "Anna" }, { QStringLiteral("IMG_0002.CR3"), {} },
        { QStringLiteral("IMG_0003.HEIC"), "Ben" }, { QStringLiteral("IMG_0004.HEIC"), {} },
        { QStringLiteral("IMG_0005.DNG"), "Cleo" }, { QStringLiteral("IMG_0006.DNG"), {} },
        { QStringLiteral("IMG_0007.tif"), "Dan" }, { QStringLiteral("IMG_0008.tif"), {} },
        { QStringLiteral("IMG_0009.avif"), "Eve" }, { QStringLiteral("IMG_0010.avif"), {} } };
    return all;
}

// What libheif cannot encode here, which the shoot needs; empty when nothing.
inline std::string missingEncoder()
{
    return testimages::heifEncoderMissing(testimages::HeifCodec::Av1);
}

// Writes the shoot into folder; false when a file could not be made.
inline bool write(const QString& folder)
{
    using namespace testimages;
    for (const Shot& shot : shots()) {
        const RgbImage scene
            = shot.card.empty() ? sceneWithoutQr(1620, 1080) : sceneWithQr(shot.card, 1620, 1080, { 8, 0.4, 0.4 });
        const QString extension = shot.name.section(u'.', -1).toLower();
        Bytes bytes;
        if (extension == u"cr3")
            bytes = toCr3(resized(scene, 3240, 2160), scene);
        else if (extension == u"heic")
            bytes = toHeif(scene, {});
        else if (extension == u"avif")
            bytes = toHeif(scene, { HeifCodec::Av1 });
        else if (extension == u"dng")
            bytes = toDng(scene, resized(scene, 405, 270));
        else
            bytes = toTiff(scene);
        if (bytes.empty() || !writeFile(QFile::encodeName(QDir(folder).filePath(shot.name)).toStdString(), bytes))
            return false;
    }
    return true;
}

// The names the shoot's files get from "{qr} {file-name}", in name order.
inline QStringList namesAfterARun()
{
    QStringList names;
    std::string card;
    for (const Shot& shot : shots()) {
        if (!shot.card.empty()) card = shot.card;
        names.append(QString::fromStdString(card) + u' ' + shot.name);
    }
    return names;
}

} // namespace CameraShoot
