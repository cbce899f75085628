#pragma once

#include <QString>

#include <optional>

// What the platform's file systems refuse in one file name, looked at before
// a rename so that a dry run meets the refusal a real run would. Text only:
// the disk is never asked.
namespace PlatformName {

enum class Platform { Windows, MacOS, Linux };

Platform current();

// Why name (one path component) cannot be a file name on platform; empty
// when it can.
QString refusal(const QString& name, Platform platform = current());

// The first character of text that platform keeps out of every file name
// (path separators aside), if any.
std::optional<QChar> refusedCharacter(const QString& text, Platform platform = current());

// The character as the user can read it in a sentence.
QString shown(QChar c);

// One key for all the spellings of path that platform's disks take for one
// name: in Unicode's composed form (NFC), so that an accent composed and the
// same accent decomposed, as macOS's disks store it, make one key; and case
// folded on Windows and macOS, whose disks ignore case. On Linux, where two
// such spellings are two files, one key for both only makes a run more
// careful: it gives the second a copy number, never the first's name.
QString sameNameKey(const QString& path, Platform platform = current());

// Whether Windows takes stem (a name without its extension and the spaces
// before it) for a device: CON, PRN, AUX, NUL, COM and LPT followed by a digit
// from 1 to 9 or by a superscript 1, 2 or 3, in any case.
bool isWindowsDeviceName(const QString& stem);

} // namespace PlatformName
