// A read_qr_ffi whose answer is chosen by the base name of the path it is
// given, so that the bridge can be tested without decoding images:
//   "echo:<anything>"  answers "<path>|<limit>" (the arguments as received)
//   "text:<answer>"    answers <answer> unchanged
//   "nul"              answers "before" followed by a NUL and "after"
//   "invalid-utf8"     answers bytes that are not UTF-8
//   "null"             answers a null pointer
//   "sleep:<ms>:<answer>" waits <ms> milliseconds, then answers <answer>
// Built with FAKE_READER_WITH_STATUS it also exports read_qr_status_ffi,
// which answers the same requests with a status, plus
//   "status:<n>:<reason>"  answers status <n> with <reason>
// and, like the real library, says FILE_UNREADABLE for an empty answer on a
// path that is no regular file. Built with FAKE_READER_WITH_CODES as well, it
// exports read_qr_codes_ffi too, which answers the same requests, plus
//   "codes:<a>|<b>|..."  answers FOUND with the texts a, b, ... as given
#include "qr_reader_ffi.h"

#include <sys/stat.h>

#include <cerrno>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

extern "C" QR_READER_FFI_EXPORT const char* read_qr_ffi(const char* path, const char* limit)
{
    thread_local std::string answer;
    const std::string whole = path;
    const std::string request = whole.substr(whole.find_last_of("/\\") + 1);
    auto startsWith = [&](const char* prefix) { return request.rfind(prefix, 0) == 0; };

    if (startsWith("echo:")) {
        answer = whole + "|" + limit;
    } else if (startsWith("text:")) {
        answer = request.substr(5);
    } else if (request == "nul") {
        answer.assign("before\0after", 12);
    } else if (request == "invalid-utf8") {
        answer = "\xC3\x28 \xFF";
    } else if (request == "null") {
        return nullptr;
    } else if (startsWith("sleep:")) {
        const size_t colon = request.find(':', 6);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(request.substr(6, colon - 6))));
        answer = request.substr(colon + 1);
    } else {
        answer.clear();
    }
    return answer.c_str();
}

#ifdef FAKE_READER_WITH_STATUS
extern "C" QR_READER_FFI_EXPORT qr_read_result read_qr_status_ffi(const char* path, const char* limit)
{
    thread_local std::string reason;
    const std::string whole = path;
    const std::string request = whole.substr(whole.find_last_of("/\\") + 1);
    if (request.rfind("status:", 0) == 0) {
        const size_t colon = request.find(':', 7);
        reason = request.substr(colon + 1);
        return { std::stoi(request.substr(7, colon - 7)), "", reason.c_str() };
    }
    const char* text = read_qr_ffi(path, limit);
    if (!text) return { QR_READ_FOUND, nullptr, nullptr };
    if (*text) return { QR_READ_FOUND, text, "" };
    struct stat info;
    const int error = stat(path, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EISDIR;
    if (error) {
        reason = std::strerror(error);
        return { QR_READ_FILE_UNREADABLE, "", reason.c_str() };
    }
    return { QR_READ_NO_CODE, "", "no QR code found" };
}
#endif

#ifdef FAKE_READER_WITH_CODES
#include <vector>

extern "C" QR_READER_FFI_EXPORT qr_read_codes read_qr_codes_ffi(const char* path, const char* limit)
{
    thread_local std::vector<std::string> texts;
    thread_local std::vector<const char*> pointers;
    const std::string whole = path;
    const std::string request = whole.substr(whole.find_last_of("/\\") + 1);
    texts.clear();
    pointers.clear();
    int status = QR_READ_FOUND;
    const char* reason = "";
    if (request.rfind("codes:", 0) == 0) {
        for (size_t from = 6;;) {
            const size_t bar = request.find('|', from);
            texts.push_back(request.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
    } else {
        const qr_read_result one = read_qr_status_ffi(path, limit);
        if (!one.text) return { QR_READ_FOUND, 1, nullptr, nullptr };
        status = one.status, reason = one.reason;
        if (status == QR_READ_FOUND) texts.push_back(one.text);
    }
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    pointers.push_back(nullptr);
    return { status, int(texts.size()), pointers.data(), reason };
}
#endif
