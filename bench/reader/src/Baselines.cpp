#include "Baselines.h"

#include "PlainDecode.h"

#include <ZXing/ReadBarcode.h>
#include <turbojpeg.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace bench {

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

bool plainPathSupports(const std::string& format)
{
    return decoderFor(format) != nullptr;
}

std::string plainPath(const std::string& path, const std::string& format)
{
    const auto decode = decoderFor(format);
    if (!decode) return {};
    const DecodedImage image = decode(path);
    if (image.pixels.empty()) return {};
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, image.format);
    const auto result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return result.isValid() ? result.text() : std::string();
}

std::string scaledDecodeFloor(const std::string& path, int limit)
{
    const auto jpeg = readFile(path);
    const std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), jpeg.data(), jpeg.size(), &width, &height, &subsampling, &colorspace) != 0)
        throw std::runtime_error(tjGetErrorStr2(tj.get()));
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    // The smallest scale that keeps the long side at or above the limit.
    tjscalingfactor best { 1, 1 };
    const int longSide = std::max(width, height);
    for (int i = 0; i < count; ++i) {
        const int scaled = TJSCALED(longSide, factors[i]);
        if (scaled >= limit && scaled < TJSCALED(longSide, best)) best = factors[i];
    }
    const int w = TJSCALED(width, best), h = TJSCALED(height, best);
    std::vector<unsigned char> grey(static_cast<size_t>(w) * h);
    if (tjDecompress2(tj.get(), jpeg.data(), jpeg.size(), grey.data(), w, 0, h, TJPF_GRAY, TJFLAG_FASTDCT) != 0)
        throw std::runtime_error(tjGetErrorStr2(tj.get()));
    return {};
}

std::vector<std::string> zbarimgCommand(const std::string& path)
{
    return { "zbarimg", "--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", path };
}

} // namespace bench
