#pragma once

#include "files/ImageFormats.h"

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QString>

// The picture of a photo for the viewer, no larger than the screen needs.
namespace PhotoDecoder {

// How the picture of the file is decoded, by its extension (ImageFormats).
ImageFormats::ViewerDecoder decoderFor(const QString& path);

// Decodes at most fit (keeping the aspect, turned as the camera says); a null
// image when the file cannot be shown. Blocks: call it off the UI thread.
QImage decode(const QString& path, const QSize& fit);

// decode on a worker thread.
QFuture<QImage> decodeLater(const QString& path, const QSize& fit);

} // namespace PhotoDecoder
