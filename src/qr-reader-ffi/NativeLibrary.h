#pragma once

#include "qr_reader_ffi.h"

#include <QString>

// Finds the exported C functions read_qr_ffi and, where the library has them,
// read_qr_status_ffi and read_qr_codes_ffi in the place where this platform keeps the QR reader
// library. One implementation per platform.
namespace NativeLibrary {

using ReadQrFfi = const char* (*)(const char* path, const char* limit);
using ReadQrStatusFfi = qr_read_result (*)(const char* path, const char* limit);
using ReadQrCodesFfi = qr_read_codes (*)(const char* path, const char* limit);

struct Lookup
{
    ReadQrFfi function = nullptr;
    // Null for a library that answers text alone.
    ReadQrStatusFfi statusFunction = nullptr;
    // Null for a library that answers one code at most.
    ReadQrCodesFfi codesFunction = nullptr;
    // The library's file name and where it was looked for.
    QString fileName;
    QString location;
    // Why the lookup failed; empty on success.
    QString error;
};

Lookup findReadQrFfi();

} // namespace NativeLibrary
