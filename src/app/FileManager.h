#pragma once

#include <QString>

// The system's file manager.
namespace FileManager {

// Opens the file's folder, the file picked where the system can (Windows
// Explorer, the Finder); elsewhere the folder alone.
void reveal(const QString& path);

} // namespace FileManager
