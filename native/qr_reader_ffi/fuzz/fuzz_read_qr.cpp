// libFuzzer harness: every input is the bytes of an image file handed to the
// in-memory reader, in both modes. Whatever the bytes, the reader must return
// an answer that holds together (ReadInvariants.h) without a crash, a leak, a
// hang or undefined behaviour.
#include "QrReader.h"
#include "ReadInvariants.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The default mode reads a reduced image and may look closer; Maximize
    // Accuracy reads every pixel and searches harder, so it walks other
    // decoder paths.
    for (const int limit : { 1500, 0 }) {
        const qrreader::ReadOutcome outcome = qrreader::readQrStatusFromMemory(data, size, limit);
        checkAnswer(static_cast<int>(outcome.status), outcome.text.c_str(), outcome.reason.c_str());
    }
    return 0;
}
