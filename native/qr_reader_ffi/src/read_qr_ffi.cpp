// The C face of the reader: no exception may cross into the caller.
#include "qr_reader_ffi.h"

#include "QrReader.h"

#include <string>

extern "C" QR_READER_FFI_EXPORT const char* read_qr_ffi(const char* path, const char* limit)
{
    // One buffer per calling thread: valid until that thread's next call.
    thread_local std::string result;
    try {
        result.clear();
        if (path) result = qrreader::readQrFromFile(path, qrreader::parseLimit(limit));
        return result.c_str();
    } catch (...) {
        return "";
    }
}
