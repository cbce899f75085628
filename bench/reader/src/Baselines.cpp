/*
 * Supplies the reference readings of the benchmark. One path turns a file into pixels with the
 * decoder chosen for its format and hands them to zxing-cpp; another only decodes a JPEG at
 * reduced size; the third just builds an argument list for a program that is run elsewhere.
 * Nothing is kept between calls, so they can run in any order.
 */
#include "Baselines.h"

#include "PlainDecode.h"
#include "ZXingCompat.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace bench {

std::vector<unsigned char> readFile(const std::string& path)
{
    // One allocation of the file's size and one read, as a reader would do it
    // (growing a vector while streaming costs more than the decode's margin).
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) throw std::runtime_error("cannot open " + path);
    const long size = std::ftell(file.get());
    std::rewind(file.get());
    // ftell() gives -1 on failure; that, like an empty file, becomes an empty vector instead of a
    // huge size after the cast.
    std::vector<unsigned char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    // Shrinks to what was really read, so a short read leaves no zero bytes at the tail.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    return bytes;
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
    // Decoders report a refused file as an image without pixels, so it counts as nothing found.
    if (image.pixels.empty()) return {};
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, image.format);
    qrreader::zx::ReaderOptions options;
    options.setFormats(ZXing::BarcodeFormat::QRCode);
    return qrreader::zx::readQrText(view, options);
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
        // With a long side of 6000 and a limit of 1500, 1/4 gives exactly 1500 and is kept, while
        // 1/8 gives 750 and is refused. A picture already below the limit keeps 1/1.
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
