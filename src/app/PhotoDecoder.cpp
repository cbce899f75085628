#include "PhotoDecoder.h"

#include "EmbeddedJpeg.h"
#include "files/PathTerms.h"

#include <QBuffer>
#include <QImageReader>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace PhotoDecoder {

bool isCameraRaw(const QString& path)
{
    static const QStringList pictures { QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
        QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".tga"), QStringLiteral(".tif"),
        QStringLiteral(".tiff"), QStringLiteral(".webp") };
    const QString extension = PathTerms::extension(PathTerms::baseName(path)).toLower();
    return !extension.isEmpty() && !pictures.contains(extension);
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

QImage decode(const QString& path, const QSize& fit)
{
    if (isCameraRaw(path)) {
        QByteArray preview = EmbeddedJpeg::largestInFile(path);
        if (preview.isEmpty()) return {};
        QBuffer buffer(&preview);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        return read(reader, fit);
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return read(reader, fit);
}

QFuture<QImage> decodeLater(const QString& path, const QSize& fit)
{
    return QtConcurrent::run(QThreadPool::globalInstance(), [path, fit] { return decode(path, fit); });
}

} // namespace PhotoDecoder
