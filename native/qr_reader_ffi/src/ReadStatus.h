// How a read ended: the answer beside the text, for callers that must tell an
// ordinary photo from one they could not see into.
#pragma once

#include "qr_reader_ffi.h"

#include <string>
#include <vector>

namespace qrreader {

// The statuses of the C interface, under the same values.
enum class ReadStatus : int {
    Found = QR_READ_FOUND,
    NoCode = QR_READ_NO_CODE,
    CodeUnreadable = QR_READ_CODE_UNREADABLE,
    FileUnreadable = QR_READ_FILE_UNREADABLE,
    UnsupportedImage = QR_READ_UNSUPPORTED_IMAGE,
    ImageDamaged = QR_READ_IMAGE_DAMAGED,
    TooLarge = QR_READ_TOO_LARGE,
    LooksLikeCard = QR_READ_LOOKS_LIKE_CARD,
};

// Why a picture could not be had, or why the one had is incomplete.
struct Problem
{
    ReadStatus status = ReadStatus::ImageDamaged;
    std::string reason; // English, for a person; never empty
};

struct ReadOutcome
{
    ReadStatus status = ReadStatus::NoCode;
    std::string text; // the code's text when Found, else empty
    std::string reason; // why, when not Found; empty when Found
    // When Found and the picture holds more codes: the other texts, each
    // differing from text and from one another, in the order found.
    std::vector<std::string> others;
};

} // namespace qrreader
