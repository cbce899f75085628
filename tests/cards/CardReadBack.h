#pragma once

#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QString>

// What zxing-cpp's reader finds in an image: the text of the one QR code
// and its error correction level, or nothing.
struct ReadBack
{
    QString text;
    QString level;
    bool found = false;
};

inline ReadBack readBack(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(
        grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return {};
    return { QString::fromStdString(result.text()), QString::fromStdString(result.ecLevel()), true };
}
