#include "QrSearch.h"

#include "ImageFilters.h"

#include "ZXingCompat.h"

#include <algorithm>

namespace qrreader {

namespace {
ZXing::ImageView viewOf(const GrayImage& image)
{
    return { image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum };
}

zx::ReaderOptions qrHints()
{
    // One symbol: only then does zxing-cpp 1.4 walk its pyramid of reduced
    // copies, which is what finds large codes in big photographs.
    zx::ReaderOptions options = zx::qrCodesOnly();
    options.setMaxNumberOfSymbols(1).setTryRotate(false);
    return options;
}

// A single picture, no pyramid, harder finder-pattern scan.
zx::ReaderOptions fastHints()
{
    zx::ReaderOptions options = qrHints();
    options.setTryHarder(true).setTryDownscale(false);
    return options;
}

// The long side of the default mode's pictures.
constexpr int kOverviewSide = 1500;

// Below this long side a reduced copy holds no code worth another look.
constexpr int kMinReducedSide = 300;

// More sightings than this in one photo are texture, not codes.
constexpr size_t kMostSightings = 3;

std::string read(const GrayImage& image, const zx::ReaderOptions& hints)
{
    if (image.width <= 0 || image.height <= 0) return {};
    return zx::readQrText(viewOf(image), hints);
}

// A photo may show several cards (two children on one shot, a card beside
// a poster): once one code is read, the same picture is searched for all.
// Only photos with a code pay for this pass.
constexpr int kMostCodes = 8;

void lookForOthers(const GrayImage& image, const zx::ReaderOptions& hints, SearchResult& result)
{
    if (!result.found()) return;
    for (std::string& text : zx::readQrTexts(viewOf(image), hints, kMostCodes))
        if (!text.empty() && text != result.text
            && std::find(result.others.begin(), result.others.end(), text) == result.others.end())
            result.others.push_back(std::move(text));
}

// Where zxing-cpp found nothing: does the picture show a code all the same?
// Three finder patterns alone turn up in textures now and then; with timing
// patterns between them they are a code.
void lookForSightings(const GrayImage& image, SearchResult& result)
{
    result.patterns = findFinderPatterns(image);
    for (const Sighting& s : findSightings(result.patterns, kMostSightings))
        if (hasTimingPatterns(image, s)) result.sightings.push_back(s);
}

} // namespace

SearchResult searchQrFast(GrayImage image)
{
    // One pass, on the picture sharpened: at this size the module edges of
    // all but the crispest codes are soft, and sharpening finds every code
    // the unsharpened picture gives and more. The harder finder-pattern scan
    // costs little here; zxing-cpp's pyramid of reduced copies found nothing
    // more on our photographs, so it is left out.
    SearchResult result;
    sharpenInPlace(image, 1);
    result.text = read(image, fastHints());
    lookForOthers(image, fastHints(), result);
    // A large code under heavy blur or in deep shadow can defeat the finder
    // patterns at this size; a third of it, where the blur spans a fraction of
    // a module, finds it for a fraction of the first pass's time.
    constexpr int kReducedFactor = 3;
    if (!result.found() && longSide(image.width, image.height) >= kReducedFactor * kMinReducedSide) {
        const GrayImage reduced = shrinkBy(image, kReducedFactor);
        result.text = read(reduced, fastHints());
        lookForOthers(reduced, fastHints(), result);
    }
    if (!result.found()) lookForSightings(image, result);
    return result;
}

SearchResult searchQrThorough(GrayImage image)
{
    SearchResult result;
    // First the default mode's look, which costs little: most codes are found
    // here, and a blurred code sometimes only here.
    const int factor = longSide(image.width, image.height) / kOverviewSide;
    if (factor >= 2) {
        SearchResult overview = searchQrFast(shrinkBy(image, factor));
        result.text = std::move(overview.text);
        result.others = std::move(overview.others);
    }
    zx::ReaderOptions hints = qrHints();
    hints.setTryHarder(true);
    // Full resolution with the pyramid: small codes at full size, large and
    // blurred ones in the reduced copies.
    if (!result.found()) {
        result.text = read(image, hints);
        lookForOthers(image, hints, result);
    }
    // The last two looks change the picture in place: beside zxing-cpp's own
    // copies, a second full-resolution picture would be the largest thing in
    // memory.
    // Slightly blurred mid-sized codes.
    if (!result.found()) {
        sharpenInPlace(image, 1);
        result.text = read(image, fastHints());
        lookForOthers(image, fastHints(), result);
    }
    // Where a code is seen, it is seen best here, at full resolution and
    // sharpened, before the inversion below.
    if (!result.found()) lookForSightings(image, result);
    // Light modules on a dark ground: zxing-cpp 1.4 only sees dark codes.
    if (!result.found()) {
        invertInPlace(image);
        result.text = read(image, hints);
        lookForOthers(image, hints, result);
    }
    if (result.found()) result.sightings.clear(), result.patterns.clear();
    return result;
}

} // namespace qrreader
