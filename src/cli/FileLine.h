#pragma once

#include "files/UIFile.h"

#include <QString>

// The line velmora-cli prints for one file: old path, new path (empty when
// the file keeps its name), QR value and status, separated by tabs.
namespace FileLine {

// A field as it stands in the line: a backslash, tab, CR or LF inside it is
// written \\, \t, \r or \n, so that every line has exactly four fields.
QString field(const QString& text);

// The line of the file, then one for each of its companions (the other
// picture of its shot, its sidecars), which share its value and status.
QStringList of(const UIFile& file);

} // namespace FileLine
