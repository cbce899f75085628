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

} // namespace PlatformName
