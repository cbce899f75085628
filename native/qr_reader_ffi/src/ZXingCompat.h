// zxing-cpp across the versions the reader is built with: 1.4 (Debian 12)
// reads with DecodeHints and answers a Result; 2.2 and later call them
// ReaderOptions and Barcode, keep the old names only as deprecated aliases,
// and 3.0 drops those. The reader names only the types below.
#pragma once

#include <ZXing/ReadBarcode.h>

#include <string>
#include <vector>

namespace qrreader::zx {

#if __has_include(<ZXing/ReaderOptions.h>)
using ReaderOptions = ZXing::ReaderOptions;
using Barcode = ZXing::Barcode;
#else
using ReaderOptions = ZXing::DecodeHints;
using Barcode = ZXing::Result;
#endif

namespace detail {
// 2.x also looks for light-on-dark codes in every pass by default, which
// doubles its cost; 1.4 never does. The reader runs its own inverted pass
// where it pays, so every version searches the same way.
template <typename Options> Options& withoutInvertedPass(Options& options)
{
    if constexpr (requires { options.setTryInvert(false); }) options.setTryInvert(false);
    return options;
}
} // namespace detail

// Dark QR codes only: the options each of the reader's passes starts from.
inline ReaderOptions qrCodesOnly()
{
    ReaderOptions options;
    options.setFormats(ZXing::BarcodeFormat::QRCode);
    return detail::withoutInvertedPass(options);
}

// The text of the one QR code found, or "" when there is none.
inline std::string readQrText(const ZXing::ImageView& image, const ReaderOptions& options)
{
    const Barcode barcode = ZXing::ReadBarcode(image, options);
    return barcode.isValid() ? barcode.text() : std::string();
}

// The texts of every QR code found, up to `most`, in the order found.
inline std::vector<std::string> readQrTexts(const ZXing::ImageView& image, ReaderOptions options, int most)
{
    options.setMaxNumberOfSymbols(static_cast<uint8_t>(most));
    std::vector<std::string> texts;
    for (const Barcode& barcode : ZXing::ReadBarcodes(image, options))
        if (barcode.isValid()) texts.push_back(barcode.text());
    return texts;
}

} // namespace qrreader::zx
