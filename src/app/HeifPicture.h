#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The picture of a HEIF or AVIF file (a phone's HEIC, a camera's HIF) for the
// viewer, through libheif, which turns it as the file says. Its embedded
// thumbnail is taken when it is large enough for the size shown.
namespace HeifPicture {

// At most fit, keeping the aspect; a null image when the file cannot be shown.
// Blocks: call it off the UI thread.
QImage decode(const QString& path, const QSize& fit);

} // namespace HeifPicture
