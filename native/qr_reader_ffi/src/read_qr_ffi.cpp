// Placeholder until the decoder lands: answers "no code" for every file.
#include "qr_reader_ffi.h"

extern "C" QR_READER_FFI_EXPORT const char* read_qr_ffi(const char*, const char*)
{
    return "";
}
