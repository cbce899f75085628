/*
 * Builds a QPalette out of UIColors and sets it on a widget. No state is kept: each call to
 * palette() makes a new one, and apply() uses it for a single widget.
 */
#include "DarkPalette.h"

#include "UIColors.h"

#include <QWidget>

namespace DarkPalette {

// The theme's primary colour, lightened to stand out on the dark grey.
static constexpr QRgb highlight = 0xFF1E88E5;
static constexpr QRgb link = 0xFF64B5F6;

QPalette palette()
{
    using namespace UIColors;
    QPalette colors;
    // A colour set for one group does not reach the others, so each role is written three times.
    // Active and Inactive come out alike, which keeps a window from changing colour when it loses
    // focus. Disabled differs in its text and highlight roles only.
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const bool off = group == QPalette::Disabled;
        colors.setColor(group, QPalette::Window, color(gray2));
        colors.setColor(group, QPalette::WindowText, color(off ? disabled : text));
        colors.setColor(group, QPalette::Base, color(gray1));
        colors.setColor(group, QPalette::AlternateBase, color(gray3));
        colors.setColor(group, QPalette::Text, color(off ? disabled : text));
        colors.setColor(group, QPalette::PlaceholderText, color(disabled));
        colors.setColor(group, QPalette::Button, color(gray3));
        colors.setColor(group, QPalette::ButtonText, color(off ? disabled : text));
        colors.setColor(group, QPalette::BrightText, Qt::white);
        // Light to Dark step from gray4 down to gray1; styles draw raised and sunken edges with
        // these roles.
        colors.setColor(group, QPalette::Light, color(gray4));
        colors.setColor(group, QPalette::Midlight, color(gray3));
        colors.setColor(group, QPalette::Mid, color(gray2));
        colors.setColor(group, QPalette::Dark, color(gray1));
        colors.setColor(group, QPalette::Shadow, Qt::black);
        colors.setColor(group, QPalette::Highlight, off ? color(gray3) : QColor::fromRgba(highlight));
        colors.setColor(group, QPalette::HighlightedText, off ? color(disabled) : QColor(Qt::white));
        colors.setColor(group, QPalette::Link, QColor::fromRgba(link));
        colors.setColor(group, QPalette::LinkVisited, QColor::fromRgba(link));
        colors.setColor(group, QPalette::ToolTipBase, color(gray3));
        colors.setColor(group, QPalette::ToolTipText, color(text));
    }
    return colors;
}

void apply(QWidget* widget)
{
    // A child that has set palette colours of its own keeps them.
    widget->setPalette(palette());
}

} // namespace DarkPalette
