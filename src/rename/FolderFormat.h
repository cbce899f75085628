#pragma once

#include "PlatformName.h"

#include <QString>

// A format with separators puts photos in folders inside their own folder:
// "{qr}/{file-name}" makes a folder per value. It goes down, never out: a
// path from a root or a ".." step would scatter photos where nobody looks
// for them, and the folders Undo removes would not be the run's own. Text
// only: the disk is never asked.
namespace FolderFormat {

enum class Exit {
    // The name stays in the photo's folder or below it.
    None,
    // It starts at a root ("/", "C:", "\\server").
    Root,
    // One of its steps is "..".
    Parent,
};

// "/" everywhere, "\" too on Windows.
bool isSeparator(QChar c, PlatformName::Platform platform = PlatformName::current());

// Whether text, a format or a name made from one, puts the file in a folder
// below its own.
bool makesFolders(const QString& text, PlatformName::Platform platform = PlatformName::current());

// How text leads out of the photo's folder, if it does.
Exit exitOf(const QString& text, PlatformName::Platform platform = PlatformName::current());

} // namespace FolderFormat
