#pragma once

#include <QColor>
#include <QRgb>

// The window's palette. Every colour a section sets comes from here, and the
// colours carry meaning: text against disabled tells an active control from an
// unavailable one, green1 marks a drag over the drop box, green2 a file renamed
// on disk.
namespace UIColors {

inline constexpr QRgb gray1 = 0xFF0F1113;
inline constexpr QRgb gray2 = 0xFF191B1F;
inline constexpr QRgb gray3 = 0xFF2B2F35;
inline constexpr QRgb gray4 = 0xFF3C4047;
inline constexpr QRgb green1 = 0xFF437D6C;
inline constexpr QRgb green2 = 0xFF00B27D;
inline constexpr QRgb text = 0xFFAEBCCE;
inline constexpr QRgb disabled = 0xFF474C53;

inline QColor color(QRgb rgba)
{
    return QColor::fromRgba(rgba);
}

} // namespace UIColors
