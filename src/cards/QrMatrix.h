#pragma once

#include <QString>

#include <optional>
#include <vector>

// The modules of one QR code, without its quiet zone.
struct QrMatrix
{
    enum class Level { M, Q };

    int size = 0;
    Level level = Level::M;
    // Row by row; true is a dark module.
    std::vector<bool> modules;

    bool dark(int x, int y) const { return modules[size_t(y) * size_t(size) + size_t(x)]; }

    // The code of exactly text at the level, by zxing-cpp's writer: ASCII as
    // it is, any other text as UTF-8 announced by its ECI, so that a reader
    // gets the same characters back. Empty when text does not fit in any
    // QR code at that level.
    static std::optional<QrMatrix> encode(const QString& text, Level level);
};
