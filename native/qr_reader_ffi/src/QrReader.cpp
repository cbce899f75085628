#include "QrReader.h"

#include "FileBytes.h"
#include "ImageDecoder.h"
#include "QrSearch.h"

#include <charconv>
#include <cstring>

namespace qrreader {

namespace {
const ImageDecoder* pick(Bytes data, const ImageDecoder* after = nullptr)
{
    bool skipping = after != nullptr;
    for (const ImageDecoder* decoder : imageDecoders()) {
        if (skipping) {
            skipping = decoder != after;
            continue;
        }
        if (decoder->canDecode(data)) return decoder;
    }
    return nullptr;
}
} // namespace

int parseLimit(const char* text)
{
    if (!text) return kDefaultLimit;
    const char* end = text + std::strlen(text);
    long long value = 0;
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end || stop == text || value < 0) return kDefaultLimit;
    return value > kMaxSide ? kMaxSide : static_cast<int>(value);
}

std::string_view formatOf(const uint8_t* data, size_t size)
{
    const ImageDecoder* decoder = pick(Bytes(data, size));
    return decoder ? decoder->name : std::string_view();
}

std::optional<GrayImage> decodeGray(const uint8_t* data, size_t size, int limit)
{
    const Bytes bytes(data, size);
    // A format whose magic matches may still refuse the data (a plain TIFF is
    // not a camera RAW): the next matching format then gets its turn.
    for (const ImageDecoder* decoder = pick(bytes); decoder; decoder = pick(bytes, decoder)) {
        if (std::optional<GrayImage> image = decoder->decode(bytes, limit)) return image;
    }
    return std::nullopt;
}

std::optional<GrayImage> decodeForSearch(const uint8_t* data, size_t size, int limit)
{
    std::optional<GrayImage> image = decodeGray(data, size, limit);
    if (image) *image = shrinkToLimit(std::move(*image), limit);
    return image;
}

std::string searchQr(GrayImage image, int limit)
{
    return limit > 0 ? searchQrFast(std::move(image)) : searchQrThorough(std::move(image));
}

std::string readQrFromMemory(const uint8_t* data, size_t size, int limit)
{
    if (!data || size == 0) return {};
    std::optional<GrayImage> image = decodeForSearch(data, size, limit);
    return image ? searchQr(std::move(*image), limit) : std::string();
}

std::string readQrFromFile(const std::string& pathUtf8, int limit)
{
    // The head is enough to choose the format, and for camera RAW files and
    // JPEGs with a large preview to read only the preview; everything else is
    // read whole.
    const std::optional<FileBytes> head = readFileHead(pathUtf8, kFileHeadBytes);
    if (!head) return {};
    const Bytes headBytes(head->data(), head->size());
    for (const ImageDecoder* decoder = pick(headBytes); decoder; decoder = pick(headBytes, decoder)) {
        if (!decoder->decodeFile) break;
        if (std::optional<GrayImage> image = decoder->decodeFile(pathUtf8, headBytes, limit))
            return searchQr(shrinkToLimit(std::move(*image), limit), limit);
    }
    const std::optional<FileBytes> bytes = readFileBytes(pathUtf8);
    return bytes ? readQrFromMemory(bytes->data(), bytes->size(), limit) : std::string();
}

std::string readQrPlainPath(const uint8_t* data, size_t size)
{
    const std::optional<GrayImage> image = decodeGray(data, size, 0);
    return image ? searchQrPlain(*image) : std::string();
}

} // namespace qrreader
