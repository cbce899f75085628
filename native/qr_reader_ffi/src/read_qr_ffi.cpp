// The C face of the reader: no exception may cross into the caller.
#include "qr_reader_ffi.h"

#include "QrReader.h"

#include <new>
#include <string>
#include <vector>

namespace {
// One set of buffers per calling thread, shared by both functions: what either
// returns stays valid until that thread's next call of either.
struct ThreadAnswer
{
    std::string text;
    std::string reason;
    std::vector<std::string> others;
    // Points into the strings above, so it must be rebuilt whenever they change.
    std::vector<const char*> texts; // text, then others, then NULL
};

// The buffers live as long as their thread, so returned pointers end with it too.
ThreadAnswer& threadAnswer()
{
    thread_local ThreadAnswer answer;
    return answer;
}

// A null path is answered here, before it can reach the file reader; exceptions are left to the
// callers.
qrreader::ReadOutcome readOrExplain(const char* path, const char* limit)
{
    if (!path) return { qrreader::ReadStatus::FileUnreadable, {}, "no path given", {} };
    return qrreader::readQrStatusFromFile(path, qrreader::parseLimit(limit));
}
} // namespace

extern "C" QR_READER_FFI_EXPORT const char* read_qr_ffi(const char* path, const char* limit)
{
    try {
        ThreadAnswer& answer = threadAnswer();
        answer.text = readOrExplain(path, limit).text;
        return answer.text.c_str();
    } catch (...) {
        // A literal, so this needs no memory and the caller gets an empty string, not NULL.
        return "";
    }
}

extern "C" QR_READER_FFI_EXPORT qr_read_result read_qr_status_ffi(const char* path, const char* limit)
{
    try {
        ThreadAnswer& answer = threadAnswer();
        qrreader::ReadOutcome outcome = readOrExplain(path, limit);
        answer.text = std::move(outcome.text);
        answer.reason = std::move(outcome.reason);
        // The pointers are taken after the moves, from strings that outlive this call; outcome's
        // own strings end with it.
        return { static_cast<int>(outcome.status), answer.text.c_str(), answer.reason.c_str() };
    } catch (const std::bad_alloc&) {
        return { QR_READ_TOO_LARGE, "", "the reader ran out of memory" };
    } catch (...) {
        return { QR_READ_IMAGE_DAMAGED, "", "the reader failed on this file" };
    }
}

extern "C" QR_READER_FFI_EXPORT qr_read_codes read_qr_codes_ffi(const char* path, const char* limit)
{
    // Static, so the list returned after an exception stays valid without allocating.
    static const char* const kNone[] = { nullptr };
    try {
        ThreadAnswer& answer = threadAnswer();
        qrreader::ReadOutcome outcome = readOrExplain(path, limit);
        answer.text = std::move(outcome.text);
        answer.reason = std::move(outcome.reason);
        answer.others = std::move(outcome.others);
        answer.texts.clear();
        // For any other status the list holds just the closing NULL and the count is 0.
        if (outcome.status == qrreader::ReadStatus::Found) {
            answer.texts.push_back(answer.text.c_str());
            for (const std::string& other : answer.others)
                answer.texts.push_back(other.c_str());
        }
        answer.texts.push_back(nullptr);
        // The count leaves out the closing NULL: a text with two others gives four pointers and a
        // count of 3.
        return { static_cast<int>(outcome.status), static_cast<int>(answer.texts.size() - 1), answer.texts.data(),
            answer.reason.c_str() };
    } catch (const std::bad_alloc&) {
        return { QR_READ_TOO_LARGE, 0, kNone, "the reader ran out of memory" };
    } catch (...) {
        return { QR_READ_IMAGE_DAMAGED, 0, kNone, "the reader failed on this file" };
    }
}
