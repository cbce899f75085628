// libFuzzer harness for the path a real file takes: every input is written to
// a file and read through the C entry point read_qr_status_ffi, in both
// modes, and through read_qr_codes_ffi. That path reads the file as the decoders ask for it, and camera RAW
// files go to LibRaw's own file reader, which the in-memory harness never
// reaches.
#include "ReadInvariants.h"
#include "qr_reader_ffi.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {
// One file per fuzzing process, rewritten for every input; in /dev/shm when
// there is one, so the disk is not worn by millions of writes.
const std::string& scratchPath()
{
    static const std::string path = [] {
        const char* dir
            = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
        return std::string(dir) + "/fuzz_read_qr_file." + std::to_string(getpid());
    }();
    static const bool removedAtExit = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}

bool writeScratch(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeScratch(data, size)) std::abort(); // the harness itself is broken
    for (const char* limit : { "1500", "0" }) {
        const qr_read_result answer = read_qr_status_ffi(scratchPath().c_str(), limit);
        checkAnswer(answer.status, answer.text, answer.reason);
    }
    // Every code, in the default mode: the answer the application asks for.
    checkCodes(read_qr_codes_ffi(scratchPath().c_str(), "1500"));
    return 0;
}
