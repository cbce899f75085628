// What every answer of the reader holds, whatever bytes it read: checked by
// both harnesses, which abort (a finding) when it does not.
#pragma once

#include "qr_reader_ffi.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

// A known status; text exactly when a code was found, a reason exactly when
// not; both NUL-terminated and never NULL.
inline void checkAnswer(int status, const char* text, const char* reason)
{
    const bool known = status >= QR_READ_FOUND && status <= QR_READ_LOOKS_LIKE_CARD;
    if (!known || !text || !reason) std::abort();
    const bool found = status == QR_READ_FOUND;
    if (found != (text[0] != '\0') || found != (reason[0] == '\0')) std::abort();
}

// Every code's answer: the same checks, a count that matches the status, a
// NULL after the last text and none before it.
inline void checkCodes(const qr_read_codes& codes)
{
    if (!codes.texts || codes.count < 0) std::abort();
    const bool found = codes.status == QR_READ_FOUND;
    if (found != (codes.count > 0) || codes.texts[codes.count] != nullptr) std::abort();
    for (int i = 0; i < codes.count; ++i)
        if (!codes.texts[i] || codes.texts[i][0] == '\0') std::abort();
    checkAnswer(codes.status, found ? codes.texts[0] : "", codes.reason);
}
