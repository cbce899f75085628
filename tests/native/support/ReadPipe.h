// What a child process wrote to a pipe, read to its end (POSIX only).
#pragma once

#if !defined(_WIN32)
#include <string>

#include <unistd.h>

inline std::string readToEnd(int fd)
{
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    return text;
}
#endif
