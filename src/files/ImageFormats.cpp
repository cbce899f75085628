/*
 * Keeps one fixed table of picture formats and answers from it which extensions count and which
 * row a path belongs to. Neither lookup holds a list of its own, so a row added to the table
 * reaches both. A path is matched by the text of its name alone, so a PNG named "a.jpg" gets the
 * Jpeg row.
 */
#include "ImageFormats.h"

#include "PathTerms.h"

#include <algorithm>

namespace ImageFormats {

// The table is a function-local static: built once on the first call, even when two threads arrive
// together, and const from then on. The row pointers that ofPath gives out depend on its rows
// never moving.
const QList<Format>& all()
{
    using enum Kind;
    constexpr ViewerDecoder qt = ViewerDecoder::QtImage;
    constexpr ViewerDecoder preview = ViewerDecoder::EmbeddedJpeg;
    constexpr ViewerDecoder heif = ViewerDecoder::Heif;
    // The pictures first, then the cameras' RAW files, each by its maker's
    // extension; after them the files today's cameras and phones write
    // besides, which a folder did not give at first.
    static const QList<Format> formats {
        { QStringLiteral("jpg"), Jpeg, qt },
        { QStringLiteral("jpeg"), Jpeg, qt },
        { QStringLiteral("png"), Png, qt },
        { QStringLiteral("bmp"), Bmp, qt },
        { QStringLiteral("gif"), Gif, qt },
        { QStringLiteral("tga"), Tga, qt },
        { QStringLiteral("tiff"), Tiff, qt },
        { QStringLiteral("webp"), Webp, qt },
        { QStringLiteral("mrw"), CameraRaw, preview },
        { QStringLiteral("arw"), CameraRaw, preview },
        { QStringLiteral("srf"), CameraRaw, preview },
        { QStringLiteral("sr2"), CameraRaw, preview },
        { QStringLiteral("mef"), CameraRaw, preview },
        { QStringLiteral("orf"), CameraRaw, preview },
        { QStringLiteral("srw"), CameraRaw, preview },
        { QStringLiteral("erf"), CameraRaw, preview },
        { QStringLiteral("kdc"), CameraRaw, preview },
        { QStringLiteral("dcs"), CameraRaw, preview },
        { QStringLiteral("rw2"), CameraRaw, preview },
        { QStringLiteral("raf"), CameraRaw, preview },
        { QStringLiteral("dcr"), CameraRaw, preview },
        { QStringLiteral("pef"), CameraRaw, preview },
        { QStringLiteral("crw"), CameraRaw, preview },
        { QStringLiteral("iiq"), CameraRaw, preview },
        { QStringLiteral("3fr"), CameraRaw, preview },
        { QStringLiteral("nrw"), CameraRaw, preview },
        { QStringLiteral("nef"), CameraRaw, preview },
        { QStringLiteral("mos"), CameraRaw, preview },
        { QStringLiteral("cr2"), CameraRaw, preview },
        { QStringLiteral("ari"), CameraRaw, preview },
        // Canon since 2018.
        { QStringLiteral("cr3"), CameraRaw, preview },
        // Adobe's converter, Leica, Pentax and phones.
        { QStringLiteral("dng"), CameraRaw, preview },
        // Phones write .heic; Canon, Sony and Fujifilm .hif.
        { QStringLiteral("heic"), Heif, heif },
        { QStringLiteral("heif"), Heif, heif },
        { QStringLiteral("hif"), Heif, heif },
        { QStringLiteral("avif"), Avif, heif },
        { QStringLiteral("tif"), Tiff, qt },
    };
    return formats;
}

// Builds a new list on each call, so a caller may change its own without touching the table.
QStringList extensions()
{
    QStringList list;
    for (const Format& format : all())
        list.append(format.extension);
    return list;
}

const Format* ofPath(const QString& path)
{
    // "IMG_1.CR3" gives ".CR3", then "CR3" without the dot, then "cr3", the form the rows are
    // written in.
    const QString extension = PathTerms::extension(PathTerms::baseName(path)).mid(1).toLower();
    // Also reached by a name that ends in a dot, where only the dot itself was found.
    if (extension.isEmpty()) return nullptr;
    const auto found = std::find_if(
        all().cbegin(), all().cend(), [&](const Format& format) { return format.extension == extension; });
    // Points into the static table, so the caller must not delete it.
    return found == all().cend() ? nullptr : &*found;
}

} // namespace ImageFormats
