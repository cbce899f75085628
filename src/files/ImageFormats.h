#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Every image format that Velmora loads, one row each: the folder reader, the
// file dialog's filter, the viewer and the command line all read this table,
// so that a format is added in one place.
namespace ImageFormats {

// What the picture is; the QR reader tells formats apart by their content,
// the viewer by this.
enum class Kind { Jpeg, Png, Bmp, Gif, Tga, Tiff, Webp, CameraRaw, Heif, Avif };

// How the viewer gets a picture to show.
enum class ViewerDecoder {
    // Qt's image reader, scaling while it decodes.
    QtImage,
    // The largest JPEG the file carries: a camera's preview of its RAW data.
    EmbeddedJpeg,
    // libheif, for HEIF and AVIF, which Qt's readers do not take.
    Heif,
};

struct Format
{
    // Lower case, without the dot.
    QString extension;
    Kind kind;
    ViewerDecoder viewer;
};

// In the order the file dialog lists them.
const QList<Format>& all();

// The extensions of all(), in its order: the list a folder is filtered by.
QStringList extensions();

// The row of a file's extension, whatever its case; null when the extension
// is none of ours.
const Format* ofPath(const QString& path);

} // namespace ImageFormats
