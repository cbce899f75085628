// The references the library is measured against, written independently of
// it: the plain path, the scaled-decode floor and the zbarimg command line.
#pragma once

#include <string>
#include <vector>

namespace bench {

// The whole file in memory (what every in-process reader starts from).
std::vector<unsigned char> readFile(const std::string& path);

// Decodes the file at full resolution with the format's usual library, then
// runs zxing-cpp's ReadBarcode with default hints, asked for QR codes only.
// Returns the text, or "" when nothing is found or the format is unsupported.
std::string plainPath(const std::string& path, const std::string& format);

// Whether plainPath() can decode this format in this build.
bool plainPathSupports(const std::string& format);

// TurboJPEG's scaled decode to greyscale at the smallest scale whose long side
// is at least `limit`: the time below which no reader of that JPEG can go.
// Returns "" (it finds no codes); throws on a decode error.
std::string scaledDecodeFloor(const std::string& path, int limit);

// The zbarimg command line that reads QR codes only and prints their text.
std::vector<std::string> zbarimgCommand(const std::string& path);

} // namespace bench
