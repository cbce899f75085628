#pragma once

#include <QString>

// What the platform's file systems refuse in one file name, looked at before
// a rename so that a dry run meets the refusal a real run would. Text only:
// the disk is never asked.
namespace PlatformName {

enum class Platform { Windows, MacOS, Linux };

Platform current();

// Why name (one path component) cannot be a file name on platform; empty
// when it can.
QString refusal(const QString& name, Platform platform = current());

} // namespace PlatformName
