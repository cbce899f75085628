/* Calls the reader the way a C program does: the header must compile as C. */
#include "qr_reader_ffi.h"

#include <stdio.h>
#include <string.h>

static int expectEmpty(const char* path, const char* limit)
{
    const char* answer = read_qr_ffi(path, limit);
    if (answer == NULL || strcmp(answer, "") != 0) {
        fprintf(stderr, "read_qr_ffi(\"%s\", \"%s\") should answer the empty text\n", path, limit);
        return 1;
    }
    return 0;
}

int main(void)
{
    int failures = 0;
    failures += expectEmpty("/nonexistent/velmora/photo.jpg", "1500");
    failures += expectEmpty("/nonexistent/velmora/photo.jpg", "0");
    failures += expectEmpty("", "1500");
    failures += expectEmpty(".", "not a number");
    return failures == 0 ? 0 : 1;
}
