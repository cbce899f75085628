/*
 * qr_reader_ffi: finds a QR code in an image file and returns its text, and,
 * through read_qr_status_ffi, how the read ended.
 *
 * Ownership: all arguments stay the caller's. Every string and array
 * returned (the result of read_qr_ffi, the text and reason of a
 * qr_read_result, the texts and reason of a qr_read_codes) belongs to the
 * library; it lives in a buffer of the calling thread and stays valid until
 * that same thread calls read_qr_ffi, read_qr_status_ffi or read_qr_codes_ffi
 * again. Never free or write it; copy what must outlive the next call.
 *
 * All three functions are safe to call from several threads at once; no call
 * touches another thread's buffers.
 */
#ifndef QR_READER_FFI_H
#define QR_READER_FFI_H

#if defined(_WIN32)
#if defined(QR_READER_FFI_BUILDING)
#define QR_READER_FFI_EXPORT __declspec(dllexport)
#else
#define QR_READER_FFI_EXPORT __declspec(dllimport)
#endif
#else
#define QR_READER_FFI_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * path:  the image file, NUL-terminated UTF-8 (on Windows too).
 * limit: NUL-terminated decimal text.
 *        "1500" (the default mode; any other positive number works alike):
 *        the image is decoded at the smallest size whose long side is at or
 *        above that many pixels (JPEG and WebP decode straight to that size,
 *        camera RAW files, CR3 files, camera JPEGs and HEIF/AVIF files with
 *        a thumbnail use the preview the camera embedded when it is that
 *        large and shows the whole frame, other
 *        formats are shrunk by a whole factor as their rows are decoded),
 *        then searched quickly: once, and on a miss once more at a third of
 *        that size. Codes whose modules are at least about 3 pixels wide at
 *        that size are found. Where that search sees a code it cannot
 *        decode (its finder and timing patterns, modules under 5 pixels),
 *        the part of the photo around it is decoded again at full
 *        resolution and searched as Maximize Accuracy searches.
 *        "0" (maximize accuracy): full resolution (the photo itself, never a
 *        JPEG's preview; a CR3 file's full-size JPEG; for camera RAW files
 *        without a large enough preview, the sensor data at half size, and
 *        for those LibRaw cannot read, their largest embedded JPEG) and the
 *        thorough search: several
 *        scales, a sharpened copy and an inverted copy for light codes on
 *        dark ground. Slower, finds more. A picture over 16 megapixels whose
 *        file holds less than a byte for 20 of its pixels (a decompression
 *        bomb) is searched reduced to 16 megapixels.
 *        Text that is not a plain non-negative decimal number means "1500".
 *
 * The decoder is chosen by the file's content, never by its name: JPEG, PNG,
 * BMP, GIF (first frame), TGA, TIFF, WebP, HEIF (HEIC, HIF) and AVIF (their
 * primary picture, turned as the file says), Canon CR3 (its JPEGs) and the
 * camera RAW formats that LibRaw reads. Pictures of more than 65535 pixels a
 * side are refused. A JPEG (baseline) or PNG picture of any size within that
 * is read, reduced as its rows arrive to at most 16 megapixels in the default
 * mode and 120 in Maximize Accuracy, so that it fits in memory; pictures of
 * the other formats, whose decoders hold the whole picture, and JPEGs whose
 * file is far too small for their pixels (a decompression bomb), are refused
 * above 120 megapixels.
 *
 * Files larger than any picture of a format within those caps can be are
 * refused unread (a JPEG over 512 MB, for example). One read takes at most
 * about 64 MB of memory in the default mode and 300 MB in Maximize Accuracy,
 * but for the few files whose decoders need the whole picture at once: a
 * progressive JPEG (up to 160 MB, 53 megapixels at 4:2:0; much less for a
 * file far smaller than its pixels), a lossless WebP (up to 40 megapixels),
 * a HEIF or AVIF picture, which its decoder takes whole (up to 300 MB: a
 * 24 megapixel HEIC takes about 155 MB) and, in the default mode, a camera RAW file without a large enough preview
 * (sensors up to 64 megapixels). Larger ones are refused as too large.
 *
 * Returns the text of the QR code found, NUL-terminated UTF-8, or the empty
 * string when there is none or the file cannot be read. Never NULL.
 */
QR_READER_FFI_EXPORT const char* read_qr_ffi(const char* path, const char* limit);

/* How a read ended: the status of a qr_read_result. */
enum qr_read_status {
    /* A QR code was decoded; text holds what it says. */
    QR_READ_FOUND = 0,
    /* The picture was read whole and shows no QR code. */
    QR_READ_NO_CODE = 1,
    /* A QR code is in the picture (its finder patterns and grid were found)
     * but what it says could not be decoded: damaged, too small, blurred. */
    QR_READ_CODE_UNREADABLE = 2,
    /* The system would not give the file's bytes; reason holds its words
     * (no such file, permission denied, an input/output error, a folder). */
    QR_READ_FILE_UNREADABLE = 3,
    /* The content is no picture in a format the reader knows (see above),
     * or one of its variants that it does not decode. */
    QR_READ_UNSUPPORTED_IMAGE = 4,
    /* A format the reader knows, but its data is corrupt or cut short. What
     * could be decoded was searched and held no code. */
    QR_READ_IMAGE_DAMAGED = 5,
    /* More pixels, a larger file or more memory than the reader takes. */
    QR_READ_TOO_LARGE = 6,
    /* No QR code could be read, and none was seen as such, but the picture
     * looks like a photo of a card: a light, plain square around a patch
     * about half as dark (a code too blurred, too small or too washed out
     * for its patterns to show), or two finder patterns with the timing
     * pattern between them (a code half out of the frame or covered). The
     * default mode has looked at that part of the photo at full resolution
     * too. A library older than this status answers QR_READ_NO_CODE there. */
    QR_READ_LOOKS_LIKE_CARD = 7
};

/* status: a qr_read_status value, as an int so the layout never depends on
 *         the compiler. A caller that meets a value it does not know (a later
 *         version may add some) treats it as "could not read".
 * text:   for QR_READ_FOUND the code's text, NUL-terminated UTF-8, the very
 *         bytes read_qr_ffi returns; "" for every other status.
 * reason: for every status but QR_READ_FOUND one line in English, UTF-8,
 *         saying why, for a log or a tooltip; "" for QR_READ_FOUND.
 * Neither string is ever NULL. */
typedef struct qr_read_result
{
    int status;
    const char* text;
    const char* reason;
} qr_read_result;

/*
 * The same read as read_qr_ffi, with the same arguments and the same text,
 * and the status beside it. read_qr_ffi(path, limit) answers exactly the text
 * of read_qr_status_ffi(path, limit).
 *
 * NULL path: QR_READ_FILE_UNREADABLE. The library running out of memory:
 * QR_READ_TOO_LARGE; any other failure inside it: QR_READ_IMAGE_DAMAGED.
 */
QR_READER_FFI_EXPORT qr_read_result read_qr_status_ffi(const char* path, const char* limit);

/* status: as in qr_read_result.
 * count:  how many texts: 0 unless status is QR_READ_FOUND, then 1 or more.
 * texts:  count + 1 pointers, the last NULL: the texts of every QR code
 *         found in the picture, each NUL-terminated UTF-8 and different from
 *         the others (a code shown twice is one text), in the order found.
 *         texts[0] is the text read_qr_ffi and read_qr_status_ffi return.
 *         Never NULL.
 * reason: as in qr_read_result. Never NULL. */
typedef struct qr_read_codes
{
    int status;
    int count;
    const char* const* texts;
    const char* reason;
} qr_read_codes;

/*
 * The same read as read_qr_status_ffi, with every code the picture shows.
 * Its status and first text are those of read_qr_status_ffi(path, limit).
 * A picture shows at most 9 codes to this function.
 */
QR_READER_FFI_EXPORT qr_read_codes read_qr_codes_ffi(const char* path, const char* limit);

#ifdef __cplusplus
}
#endif

#endif /* QR_READER_FFI_H */
