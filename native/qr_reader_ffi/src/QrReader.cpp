#include "QrReader.h"

#include "ByteSource.h"
#include "CardLikeness.h"
#include "FinderPatterns.h"
#include "ImageDecoder.h"
#include "ImageFilters.h"
#include "QrSearch.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace qrreader {

namespace {
const ImageDecoder* pick(Bytes head, const ImageDecoder* after = nullptr)
{
    bool skipping = after != nullptr;
    for (const ImageDecoder* decoder : imageDecoders()) {
        if (skipping) {
            skipping = decoder != after;
            continue;
        }
        if (decoder->canDecode(head)) return decoder;
    }
    return nullptr;
}

// When every format that matches refuses the data, the most telling refusal.
int weight(ReadStatus status)
{
    switch (status) {
    case ReadStatus::TooLarge:
        return 3;
    case ReadStatus::ImageDamaged:
        return 2;
    default:
        return 1;
    }
}

std::string megabytes(uint64_t bytes)
{
    return std::to_string((bytes + kMiB / 2) / kMiB) + " MB";
}

// The first bytes, which choose the format: a view of bytes in memory, a
// copy of a file's. Nothing when the file cannot be read.
std::optional<HeldBytes> readHead(ByteSource& source)
{
    return holdRange(source, 0, static_cast<size_t>(std::min<uint64_t>(source.size(), kFileHeadBytes)));
}

struct FirstLook
{
    Decoded decoded;
    const ImageDecoder* decoder = nullptr; // the format that gave the picture
};

// The picture the first look searches, or why there is none.
FirstLook decode(ByteSource& source, const DecodeRequest& request)
{
    if (source.size() == 0) return { Decoded::failure(ReadStatus::ImageDamaged, "the file is empty") };
    const std::optional<HeldBytes> head = readHead(source);
    if (!head) {
        const Problem problem = source.readError().value_or(
            Problem { ReadStatus::FileUnreadable, "the file could not be read to its announced size" });
        return { { std::nullopt, problem, 0, 0 } };
    }
    const Bytes headBytes = head->bytes();
    const ImageDecoder* first = pick(headBytes);
    if (!first)
        return { Decoded::failure(ReadStatus::UnsupportedImage,
            "not a picture in a format the reader knows (JPEG, PNG, BMP, GIF, TGA, TIFF, WebP, HEIF, AVIF, "
            "CR3, camera RAW)") };
    if (source.size() > first->maxFileBytes)
        return { Decoded::failure(ReadStatus::TooLarge,
            "the file is " + megabytes(source.size()) + ", more than any " + std::string(first->title)
                + " picture the reader takes can need (" + megabytes(first->maxFileBytes) + ")") };
    // A format whose magic matches may still refuse the data (a plain TIFF is
    // not a camera RAW): the next matching format then gets its turn.
    FirstLook best;
    for (const ImageDecoder* decoder = first; decoder; decoder = pick(headBytes, decoder)) {
        Decoded decoded = decoder->decode(source, headBytes, request);
        if (source.readError()) return { { std::nullopt, source.readError(), 0, 0 } };
        if (!decoded.image && !decoded.problem)
            decoded.problem
                = Problem { ReadStatus::ImageDamaged, "the " + std::string(decoder->title) + " data is damaged" };
        if (decoded.image) return { std::move(decoded), decoder };
        if (!best.decoded.problem || weight(decoded.problem->status) > weight(best.decoded.problem->status))
            best = { std::move(decoded), decoder };
    }
    return best;
}

// A picture with more than kMinPixelsPerByteOfPhoto pixels for each byte of
// its file is mostly empty or repeated. Maximize Accuracy searches it reduced to at most kMaxBombSearchPixels, so that
// its passes at full resolution, which take seconds on such a picture, never run on it.
constexpr uint64_t kMaxBombSearchPixels = 16'000'000;

GrayImage defuse(GrayImage picture, uint64_t fileBytes)
{
    const uint64_t pixels = uint64_t(picture.width) * uint64_t(picture.height);
    if (pixels <= kMaxBombSearchPixels || pixels <= fileBytes * kMinPixelsPerByteOfPhoto) return picture;
    int factor = 2;
    while (pixels / (uint64_t(factor) * uint64_t(factor)) > kMaxBombSearchPixels)
        ++factor;
    return shrinkBy(picture, factor);
}

// Only codes whose modules are this narrow in the first look's picture get
// a closer look: wider ones that zxing-cpp could not decode there are
// damaged or blurred, not small, and full resolution does not help them.
constexpr double kMaxCloserLookModule = 5;

// A closer look decodes at most this many pixels: with zxing-cpp's copy of
// them, half the default mode's 64 MB.
constexpr int64_t kMaxCloserLookPixels = 16'000'000;

int64_t area(const Window& box)
{
    return int64_t(box.width) * int64_t(box.height);
}

// The parts of the photo a closer look decodes: one box around every small
// sighting when that is not too large, else the two best sightings' own.
// Each box costs a decode of the photo, or of its rows down to the box.
std::vector<Window> closerLookBoxes(const SearchResult& first, double scale)
{
    std::vector<Window> boxes;
    for (const Sighting& sighting : first.sightings) {
        const Window box = symbolBox(sighting, 4, scale);
        if (sighting.module() <= kMaxCloserLookModule && area(box) <= kMaxCloserLookPixels) boxes.push_back(box);
    }
    if (boxes.size() < 2) return boxes;
    Window all = boxes.front();
    for (const Window& box : boxes) {
        const int right = std::max(all.right(), box.right()), bottom = std::max(all.bottom(), box.bottom());
        all.left = std::min(all.left, box.left), all.top = std::min(all.top, box.top);
        all.width = right - all.left, all.height = bottom - all.top;
    }
    if (area(all) <= kMaxCloserLookPixels) return { all };
    boxes.resize(2);
    return boxes;
}

GrayImage sharpened(GrayImage image)
{
    sharpenInPlace(image, 1);
    return image;
}

// The first code found in these parts of the photo, each decoded at full
// resolution and searched as Maximize Accuracy searches; nothing when none.
// `withPatterns`: when none is found, the finder patterns on paper that the
// last window shows, as patterns.
SearchResult readInWindows(
    ByteSource& source, const ImageDecoder& decoder, const std::vector<Window>& boxes, bool withPatterns = false)
{
    SearchResult last;
    for (const Window& box : boxes) {
        const std::optional<HeldBytes> head = readHead(source);
        if (!head) break;
        Decoded window = decoder.decode(source, head->bytes(), { 0, box });
        if (!window.image) continue;
        GrayImage overview = withPatterns ? *window.image : GrayImage();
        last = searchQrThorough(std::move(*window.image));
        if (last.found()) return last;
        if (withPatterns) last.patterns = findFindersOnPaper(overview, findFinderPatterns(sharpened(overview)), 2);
    }
    return last.found() || withPatterns ? last : SearchResult();
}

// The second look of the default mode where the first saw a code it could
// not decode: the part of the photo around the sightings. `scale` takes the
// first look's pixels to the photo's.
SearchResult lookCloser(ByteSource& source, const ImageDecoder& decoder, SearchResult first, double scale)
{
    // A picture no larger than the photo has nothing more to show.
    if (scale < 1.5) return first;
    SearchResult found = readInWindows(source, decoder, closerLookBoxes(first, scale));
    // Still not decoded: the first look's sightings tell that a code is there.
    return found.found() ? found : first;
}

// A card-like place of the first look's picture, in the photo's pixels, with
// a margin for what the overview's blocks cut off.
Window inPhoto(const CardSighting& card, double scale)
{
    const Window& box = card.box;
    const int pad = std::max(box.width, box.height) / 3;
    const int left = std::max(0, box.left - pad), top = std::max(0, box.top - pad);
    return { int(left * scale), int(top * scale), int((box.right() + pad - left) * scale),
        int((box.bottom() + pad - top) * scale) };
}

// Card-like places seen where no code was: at full resolution a card shot
// from too far away may still be read, or show its patterns.
SearchResult lookCloserAtCards(
    ByteSource& source, const ImageDecoder& decoder, std::vector<CardSighting>& cards, double scale)
{
    if (scale < 1.5) return {};
    // Places that may be nothing cost a decode each: the two likeliest only.
    constexpr size_t kMostUnsure = 2;
    size_t unsure = 0;
    std::vector<Window> boxes;
    for (CardSighting& card : cards) {
        // A code this large in the first look's picture has modules of 4
        // pixels or more there: what hides it is blur, glare or a hand, not
        // its size, and full resolution does not help it.
        constexpr int kLargestCloserLookSide = 120;
        if (card.sure && std::max(card.box.width, card.box.height) > kLargestCloserLookSide) continue;
        const Window box = inPhoto(card, scale);
        if (area(box) > kMaxCloserLookPixels || (!card.sure && ++unsure > kMostUnsure)) continue;
        boxes.push_back(box);
        if (card.sure) continue;
        // One at a time: a place that proves to be a card is one.
        SearchResult found = readInWindows(source, decoder, { box }, true);
        if (found.found()) return found;
        // Blocky JPEG noise around a speck of light can pass for a code seen,
        // or for one corner: two corners on paper, or nothing.
        card.sure = found.patterns.size() >= 2;
        boxes.pop_back();
    }
    return readInWindows(source, decoder, boxes);
}

// The overview a card is looked for on: the picture at about the default
// mode's size.
GrayImage overviewOf(const GrayImage& picture)
{
    const int factor = longSide(picture.width, picture.height) / kDefaultLimit;
    return factor >= 2 ? shrinkBy(picture, factor) : picture;
}

std::string cardReason(CardSighting::Evidence evidence)
{
    const std::string start = "no QR code could be read, but ";
    switch (evidence) {
    case CardSighting::Evidence::Card:
        return start + "the picture shows a card: a light, plain square around a dark patch";
    case CardSighting::Evidence::TwoCorners:
        return start + "two corners of one are in the picture";
    case CardSighting::Evidence::OneCorner:
        return start + "a corner of one is in the picture, on a card's paper";
    case CardSighting::Evidence::FarCard:
        return start + "a card far away shows two corners of one";
    }
    return start + "the picture looks like a card";
}

ReadOutcome read(ByteSource& source, int limit, const ReadOptions& options)
{
    FirstLook look = decode(source, { limit, std::nullopt });
    Decoded& decoded = look.decoded;
    if (!decoded.image) return { decoded.problem->status, {}, decoded.problem->reason, {} };
    SearchResult found;
    std::vector<CardSighting> cards;
    if (limit > 0) {
        GrayImage picture = shrinkToLimit(std::move(*decoded.image), limit);
        const double scale = picture.width > 0 ? double(decoded.fullWidth) / picture.width : 1;
        found = searchQrFast(picture);
        if (found.seen() && options.closerLook) found = lookCloser(source, *look.decoder, std::move(found), scale);
        if (!found.found() && !found.seen()) {
            cards = findCardLike(picture, found.patterns);
            if (!cards.empty() && options.closerLook) found = lookCloserAtCards(source, *look.decoder, cards, scale);
        }
    } else {
        GrayImage picture = defuse(std::move(*decoded.image), source.size());
        const GrayImage overview = overviewOf(picture);
        found = searchQrThorough(std::move(picture));
        if (!found.found() && !found.seen()) cards = findCardLike(overview, findFinderPatterns(sharpened(overview)));
    }
    // Places that only a closer look could tell, and it did not (or, at full
    // resolution, the search itself did not): no card.
    if (!isCardLike(cards)) cards.clear();
    if (found.found()) return { ReadStatus::Found, found.text, {}, std::move(found.others) };
    if (found.seen())
        return { ReadStatus::CodeUnreadable, {},
            "a QR code is in the picture (its finder and timing patterns are), but it could not be decoded", {} };
    if (const auto card = std::find_if(cards.begin(), cards.end(), [](const CardSighting& c) { return c.sure; });
        card != cards.end())
        return { ReadStatus::LooksLikeCard, {}, cardReason(card->evidence), {} };
    if (decoded.problem) return { decoded.problem->status, {}, decoded.problem->reason, {} };
    return { ReadStatus::NoCode, {}, "no QR code found in the picture", {} };
}
} // namespace

Decoded tooManyPixels(std::string_view format, int64_t width, int64_t height)
{
    return Decoded::failure(ReadStatus::TooLarge,
        "the " + std::string(format) + " picture is " + std::to_string(width) + " x " + std::to_string(height)
            + " pixels, more than the reader takes (" + std::to_string(kMaxPixels / 1'000'000) + " megapixels, "
            + std::to_string(kMaxSide) + " pixels a side)");
}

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

std::optional<GrayImage> decodeForSearch(const uint8_t* data, size_t size, int limit)
{
    MemorySource source(Bytes(data, size));
    FirstLook look = decode(source, { limit, std::nullopt });
    if (look.decoded.image) *look.decoded.image = shrinkToLimit(std::move(*look.decoded.image), limit);
    return std::move(look.decoded.image);
}

ReadOutcome readQrStatusFromMemory(const uint8_t* data, size_t size, int limit, const ReadOptions& options)
{
    MemorySource source(Bytes(data, data ? size : 0));
    return read(source, limit, options);
}

ReadOutcome readQrStatusFromFile(const std::string& pathUtf8, int limit, const ReadOptions& options)
{
    Problem problem;
    const std::unique_ptr<FileSource> file = FileSource::open(pathUtf8, problem);
    if (!file) return { problem.status, {}, problem.reason, {} };
    return read(*file, limit, options);
}

std::string readQrFromMemory(const uint8_t* data, size_t size, int limit)
{
    return readQrStatusFromMemory(data, size, limit).text;
}

std::string readQrFromFile(const std::string& pathUtf8, int limit)
{
    return readQrStatusFromFile(pathUtf8, limit).text;
}

} // namespace qrreader
