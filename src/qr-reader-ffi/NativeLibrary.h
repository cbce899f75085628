#pragma once

#include <QString>

// Finds the exported C function read_qr_ffi in the place where this platform
// keeps the QR reader library. One implementation per platform.
namespace NativeLibrary {

using ReadQrFfi = const char* (*)(const char* path, const char* limit);

struct Lookup
{
    ReadQrFfi function = nullptr;
    // The library's file name and where it was looked for.
    QString fileName;
    QString location;
    // Why the lookup failed; empty on success.
    QString error;
};

Lookup findReadQrFfi();

} // namespace NativeLibrary
