#pragma once

#include <QString>

// The decoded text of a QR code is outside input: it is trimmed before it
// counts as a value, and cleaned before it becomes part of a file name.
namespace QrText {

// Without the white space (Unicode White_Space, and U+FEFF) at both ends.
QString trimmed(const QString& answer);

// Safe and visible inside one file name on Windows, macOS and Linux alike:
// characters that would change the path or are not allowed in a name
// (/ \ : * ? " < > |, control characters, bidirectional overrides) and
// characters that show as nothing (line and paragraph separators, format
// characters such as zero-width spaces, except a joiner inside an emoji)
// become "_", and so does a leading dot; the values "." and ".." become "_".
QString cleaned(const QString& value);

} // namespace QrText
