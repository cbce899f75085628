#include "PhotoDecoder.h"

#include "EmbeddedJpeg.h"
#include "HeifPicture.h"
#include "files/ImageFormats.h"

#include <QBuffer>
#include <QImageReader>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace PhotoDecoder {

ImageFormats::ViewerDecoder decoderFor(const QString& path)
{
    const ImageFormats::Format* format = ImageFormats::ofPath(path);
    // A file of another extension (one dropped by hand) is read by its
    // content: Qt's readers first, then a camera's preview.
    return format ? format->viewer : ImageFormats::ViewerDecoder::QtImage;
}

static QImage read(QImageReader& reader, const QSize& fit)
{
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // The decoders of JPEG and others scale while they decode: a 50 MP photo
    // never exists at full size here.
    if (size.isValid() && fit.isValid() && (size.width() > fit.width() || size.height() > fit.height())) {
        // The size before turning: a photo on its side fits the turned box.
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        reader.setScaledSize(size.scaled(turned ? fit.transposed() : fit, Qt::KeepAspectRatio));
    }
    return reader.read();
}

static QImage readPreview(const QString& path, const QSize& fit)
{
    QByteArray preview = EmbeddedJpeg::largestInFile(path);
    if (preview.isEmpty()) return {};
    QBuffer buffer(&preview);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return read(reader, fit);
}

QImage decode(const QString& path, const QSize& fit)
{
    switch (decoderFor(path)) {
    case ImageFormats::ViewerDecoder::EmbeddedJpeg:
        return readPreview(path, fit);
    case ImageFormats::ViewerDecoder::Heif:
        return HeifPicture::decode(path, fit);
    case ImageFormats::ViewerDecoder::QtImage:
        break;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = read(reader, fit);
    if (!image.isNull() || ImageFormats::ofPath(path)) return image;
    return readPreview(path, fit);
}

QFuture<QImage> decodeLater(const QString& path, const QSize& fit)
{
    return QtConcurrent::run(QThreadPool::globalInstance(), [path, fit] { return decode(path, fit); });
}

} // namespace PhotoDecoder
