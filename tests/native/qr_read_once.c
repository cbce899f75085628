/* One read in a process of its own, so that the process's peak memory is the
 * read's: prints the status and the text of read_qr_status_ffi. */
#include "qr_reader_ffi.h"

#include <stdio.h>

int main(int argc, char** argv)
{
    qr_read_result result;
    if (argc != 3) {
        fprintf(stderr, "usage: qr_read_once PATH LIMIT\n");
        return 2;
    }
    result = read_qr_status_ffi(argv[1], argv[2]);
    printf("%d\t%s\n", result.status, result.text);
    return 0;
}
