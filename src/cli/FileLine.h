#pragma once

#include "files/UIFile.h"

#include <QString>

// The line velmora-cli prints for one file: old path, new path (empty when
// the file keeps its name), QR value and status, separated by tabs.
namespace FileLine {

// A field as it stands in the line: a backslash, tab, CR or LF inside it is
// written \\, \t, \r or \n, so that every line has exactly four fields.
QString field(const QString& text);

QString of(const UIFile& file);

} // namespace FileLine
