/*
 * qr_reader_ffi: finds a QR code in an image file and returns its text.
 *
 * Ownership: both arguments stay the caller's. The returned string belongs to
 * the library; it lives in a buffer of the calling thread and stays valid
 * until that same thread calls read_qr_ffi again. Never free or write it.
 *
 * The function is safe to call from several threads at once.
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
 *        camera RAW files and camera JPEGs use the preview the camera
 *        embedded when it is that large and shows the whole frame, other
 *        formats are shrunk by a whole factor after decoding), then searched
 *        quickly: once, and on a miss once more at a third of that size.
 *        Codes whose modules are at least about 3 pixels wide at that size
 *        are found.
 *        "0" (maximize accuracy): full resolution (the photo itself, never a
 *        JPEG's preview; for camera RAW files without a large enough preview,
 *        LibRaw's half-size development) and
 *        the thorough search: several scales, a sharpened copy and an
 *        inverted copy for light codes on dark ground. Slower, finds more.
 *        Text that is not a plain non-negative decimal number means "1500".
 *
 * The decoder is chosen by the file's content, never by its name: JPEG, PNG,
 * BMP, GIF (first frame), TGA, TIFF, WebP and the camera RAW formats that
 * LibRaw reads. Files above about 120 megapixels or 400 MB are refused.
 *
 * Returns the text of the QR code found, NUL-terminated UTF-8, or the empty
 * string when there is none or the file cannot be read. Never NULL.
 */
QR_READER_FFI_EXPORT const char* read_qr_ffi(const char* path, const char* limit);

#ifdef __cplusplus
}
#endif

#endif /* QR_READER_FFI_H */
