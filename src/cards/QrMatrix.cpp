#include "QrMatrix.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <exception>

static bool isAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

std::optional<QrMatrix> QrMatrix::encode(const QString& text, Level level)
{
    try {
        // The writer's levels run 0-8 over L, M, Q, H: 3 is M and 5 is Q.
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setMargin(0).setEccLevel(level == Level::Q ? 5 : 3);
        // Without a character set the writer takes ISO-8859-1 and writes no
        // ECI; readers then guess, and may guess wrong.
        if (!isAscii(text)) writer.setEncoding(ZXing::CharacterSet::UTF8);
        const ZXing::BitMatrix bits = writer.encode(text.toStdString(), 0, 0);
        QrMatrix matrix;
        matrix.size = bits.width();
        matrix.level = level;
        matrix.modules.resize(size_t(matrix.size) * size_t(matrix.size));
        for (int y = 0; y < matrix.size; ++y) {
            for (int x = 0; x < matrix.size; ++x)
                matrix.modules[size_t(y) * size_t(matrix.size) + size_t(x)] = bits.get(x, y);
        }
        return matrix;
    } catch (const std::exception&) {
        // Too much data for any version at this level.
        return std::nullopt;
    }
}
