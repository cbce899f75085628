// Reading a whole file into memory: the one place that touches the file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qrreader {

// Larger files are refused unread: the largest camera RAW files stay below it.
inline constexpr uint64_t kMaxFileBytes = 400ull * 1024 * 1024;

// The bytes of a regular file given by its UTF-8 path (converted to UTF-16 on
// Windows), or nullopt for a missing file, a directory, a read error, an
// empty file or one larger than `maxBytes`.
std::optional<std::vector<uint8_t>> readFileBytes(const std::string& pathUtf8, uint64_t maxBytes = kMaxFileBytes);

} // namespace qrreader
