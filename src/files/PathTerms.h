#pragma once

#include <QString>

// Path terms in the platform's own style. On Windows both "\" and "/"
// separate path components; elsewhere only "/" does. These work on text
// alone and never touch the disk.
namespace PathTerms {

bool isSeparator(QChar c);

// The last component of the path, trailing separators ignored.
QString baseName(const QString& path);

// From the last "." of the base name to its end, the dot included. Empty when
// the base name has no dot or its only dot is the first character (".123").
QString extension(const QString& baseName);

QString baseNameWithoutExtension(const QString& baseName);

// Everything before the base name, without the separator that ends it
// ("/" stays "/" for a file in the root).
QString directoryPart(const QString& path);

QString join(const QString& directory, const QString& name);

} // namespace PathTerms
