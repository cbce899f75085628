// libFuzzer harness: every input is the bytes of an image file handed to the
// in-memory reader, in both modes. Whatever the bytes, the reader must return
// (empty text is fine) without a crash, a leak, a hang or undefined behaviour.
#include "QrReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The default mode reads a reduced image; Maximize Accuracy reads every
    // pixel and searches harder, so it walks other decoder paths.
    (void)qrreader::readQrFromMemory(data, size, 1500);
    (void)qrreader::readQrFromMemory(data, size, 0);
    return 0;
}
