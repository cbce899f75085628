#include "QrSearch.h"

#include "ImageFilters.h"

#include <ZXing/ReadBarcode.h>

namespace qrreader {

namespace {
ZXing::ImageView viewOf(const GrayImage& image)
{
    return { image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum };
}

ZXing::DecodeHints qrHints()
{
    // One symbol: only then does zxing-cpp 1.4 walk its pyramid of reduced
    // copies, which is what finds large codes in big photographs.
    return ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setMaxNumberOfSymbols(1).setTryRotate(false);
}

std::string read(const GrayImage& image, const ZXing::DecodeHints& hints)
{
    if (image.width <= 0 || image.height <= 0) return {};
    const ZXing::Result result = ZXing::ReadBarcode(viewOf(image), hints);
    return result.isValid() ? result.text() : std::string();
}

} // namespace

std::string searchQrFast(const GrayImage& image)
{
    // Sharpening first: at this size the module edges of all but the sharpest
    // codes are soft, and the sharpened picture finds every code the plain
    // one does and more. The harder finder-pattern scan costs little here.
    return read(sharpened(image, 2), qrHints().setTryHarder(true));
}

std::string searchQrThorough(const GrayImage& image)
{
    const ZXing::DecodeHints hints = qrHints().setTryHarder(true);
    std::string text = read(image, hints);
    // Light modules on a dark ground: zxing-cpp 1.4 only sees dark codes.
    if (text.empty()) text = read(inverted(image), hints);
    // A scale between the pyramid's factors of three.
    if (text.empty()) text = read(shrinkBy(image, 2), hints);
    return text;
}

std::string searchQrPlain(const GrayImage& image)
{
    return read(image, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
}

} // namespace qrreader
