#pragma once

#include <QString>

// The decoded text of a QR code is outside input: it is trimmed before it
// counts as a value, and cleaned before it becomes part of a file name.
namespace QrText {

// Without the white space (Unicode White_Space, and U+FEFF) at both ends.
QString trimmed(const QString& answer);

// Safe inside one file name on Windows, macOS and Linux alike: characters that
// would change the path or are not allowed in a name (/ \ : * ? " < > |,
// control characters, bidirectional overrides) become "_", and so do the
// values "." and "..".
QString cleaned(const QString& value);

} // namespace QrText
