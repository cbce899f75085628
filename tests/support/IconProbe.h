#pragma once

#include "app/Icons.h"

#include <QIcon>
#include <QImage>
#include <QVariant>

// Whether a cell's decoration is exactly the window's drawing of kind in
// color, as the file table shows its marks.
inline bool isIcon(const QVariant& decoration, Icons::Kind kind, QRgb color)
{
    const QIcon icon = decoration.value<QIcon>();
    const QSize side(22, 22);
    return !icon.isNull()
        && icon.pixmap(side).toImage() == Icons::icon(kind, QColor::fromRgba(color)).pixmap(side).toImage();
}
