// A read_qr_ffi whose answer is chosen by the base name of the path it is
// given, so that the bridge can be tested without decoding images:
//   "echo:<anything>"  answers "<path>|<limit>" (the arguments as received)
//   "text:<answer>"    answers <answer> unchanged
//   "nul"              answers "before" followed by a NUL and "after"
//   "invalid-utf8"     answers bytes that are not UTF-8
//   "null"             answers a null pointer
//   "sleep:<ms>:<answer>" waits <ms> milliseconds, then answers <answer>
#include "qr_reader_ffi.h"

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
