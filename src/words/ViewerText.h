#pragma once

#include "files/UIFile.h"

#include <QString>

// The words beside a photo in the viewer.
struct ViewerText
{
    // The file's name as it is on disk now.
    QString title;
    // The old name and the new one, or why there is none.
    QString names;
    // The code read from this photo, or where its value came from.
    QString value;
    // "12 of 31".
    QString position;

    static ViewerText of(const UIFile& file, qsizetype row, qsizetype count);
};
