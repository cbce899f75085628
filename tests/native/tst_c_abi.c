/* Calls the reader the way a C program does: the header must compile as C.
 * The pictures are bitmaps written here, one per status read_qr_status_ffi
 * gives, in the folder the test runs in. */
#include "qr_reader_ffi.h"

#include <stdio.h>
#include <string.h>

/* A version 3 QR code of kText, made once with zxing-cpp's writer. */
static const char* const kText = "VELMORA C ABI TEST CARD 0001 - THE DATA AREA HOLDS THIS TEXT";
/* Enum constants rather than const ints, because C wants constant expressions for array sizes such
   as kModules[kSize]. kSide is (29 + 2 * 4) * 6 = 222 pixels. kStride rounds that up to a multiple
   of 4, as BMP rows need: 225 / 4 is 56 in integer division, times 4 is 224. */
enum { kSize = 29, kQuiet = 4, kModule = 6, kSide = (kSize + 2 * kQuiet) * kModule, kStride = (kSide + 3) / 4 * 4 };
static const char* const kModules[kSize] = {
    "#######...#.#..##..#..#######",
    "#.....#.#.#..#....##..#.....#",
    "#.###.#.....###..##...#.###.#",
    "#.###.#.###.####.####.#.###.#",
    "#.###.#..#...#..##.#..#.###.#",
    "#.....#.##.##.......#.#.....#",
    "#######.#.#.#.#.#.#.#.#######",
    ".........###.#.######........",
    "#####.####.#....#...##.#.#.#.",
    "..##......#.#..##.###....#...",
    "##.#..##..#...##.####.#.#..#.",
    ".##.....#...#.#.#.#..#..###.#",
    "......#..##.##.#.#.##.###...#",
    "##.#.#..#..........#.#.#.###.",
    "##.##.#..#.####..#...#.#.####",
    "##..##..#.##.##.##...#..#...#",
    ".#...##..###.#.#.......####..",
    "####.#.#.##.###..##...#......",
    "#....##.##....##.#........##.",
    "#....#..#.#.#.#.#.....#..#.#.",
    "#...###.....#.#####.#####..##",
    "........#.#....#....#...#....",
    "#######.#..##...#.#.#.#.#....",
    "#.....#....#...#.#..#...#..##",
    "#.###.#.#..#....#...#######.#",
    "#.###.#.#.#.##.#.#.....#..#..",
    "#.###.#.#.#..###....#...##.#.",
    "#.....#.##..##.#....##.##.###",
    "#######.#...#.###..#..##..##.",
};

/* kCard and kTwice draw the same intact code. kTwice changes only the width, in writeBitmap;
   isDark treats just kBlank and kDamaged apart. */
enum Picture { kCard, kBlank, kDamaged, kTwice };

/* Low byte first, as BMP stores its numbers, whatever the byte order of the machine: 1078 (0x0436)
   becomes 36 04. */
static void put16(unsigned char* at, unsigned value)
{
    at[0] = (unsigned char)(value & 0xFF);
    at[1] = (unsigned char)(value >> 8 & 0xFF);
}

/* Takes unsigned long because C guarantees it 32 bits, which it does not for unsigned. The low
   half goes first. */
static void put32(unsigned char* at, unsigned long value)
{
    put16(at, (unsigned)(value & 0xFFFF));
    put16(at + 2, (unsigned)(value >> 16 & 0xFFFF));
}

/* The 14-byte file header and 40-byte info header of an 8-bit gray bitmap. */
static void bitmapHeader(unsigned char* header, long width, long height)
{
    /* The pixels start after both headers and a palette of 256 entries of 4 bytes: 1078. Callers
       must write a palette of exactly that size. */
    const unsigned long pixelOffset = 14 + 40 + 256 * 4;
    /* Fields not set below stay zero, which BMP reads as no compression and, for the colour count,
       the full 256 entries. */
    memset(header, 0, 54);
    header[0] = 'B', header[1] = 'M';
    /* Size of the whole file, with rows padded to 4 bytes: for a single card 1078 + 224 * 222 =
       50806. */
    put32(header + 2, pixelOffset + (unsigned long)((width + 3) / 4 * 4) * (unsigned long)height);
    put32(header + 10, pixelOffset);
    put32(header + 14, 40);
    put32(header + 18, (unsigned long)width);
    /* A positive height means that rows are stored bottom row first, the order in which
       writeBitmap writes them. */
    put32(header + 22, (unsigned long)height);
    put16(header + 26, 1);
    put16(header + 28, 8);
}

/* Takes module coordinates counted from the code's top-left corner, so the quiet zone gives
   negative values or values from kSize up. Those return light before kModules is indexed. */
static int isDark(enum Picture picture, int mx, int my)
{
    /* The data area away from the finder, timing and format patterns. */
    const int damaged = picture == kDamaged && mx >= 9 && my >= 9 && mx < kSize - 9 && my < kSize - 9;
    if (picture == kBlank || mx < 0 || my < 0 || mx >= kSize || my >= kSize) return 0;
    /* The != works as an exclusive or: with damaged set, '#' turns light and '.' turns dark. That
       flips columns and rows 9 to 19, 121 modules in all. */
    return (kModules[my][mx] == '#') != damaged;
}

static int writeBitmap(const char* path, enum Picture picture)
{
    /* row has room for the widest picture, two cards side by side: 444 bytes of the 448. */
    unsigned char header[54], palette[256 * 4], row[2 * kStride];
    const int copies = picture == kTwice ? 2 : 1;
    const size_t stride = (size_t)(copies * kSide + 3) / 4 * 4;
    int i, x, y;
    FILE* file = fopen(path, "wb");
    if (!file) return 0;
    bitmapHeader(header, copies * kSide, kSide);
    for (i = 0; i < 256; ++i) {
        /* Each palette entry is its own index as a gray, so a pixel byte of 20 shows as gray 20.
           The fourth byte is reserved. */
        palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = (unsigned char)i;
        palette[4 * i + 3] = 0;
    }
    fwrite(header, 1, sizeof header, file);
    fwrite(palette, 1, sizeof palette, file);
    /* The pixel loop does not reach the padding, 2 bytes for a single card, so it has to be
       cleared here. */
    memset(row, 0, sizeof row);
    for (y = kSide - 1; y >= 0; --y) { /* bottom-up */
        /* x % kSide starts the card again at x = 222. Dividing by kModule and taking off kQuiet
           gives the module: x = 23 is -1, still quiet zone, and x = 24 is module 0. */
        for (x = 0; x < copies * kSide; ++x)
            row[x] = isDark(picture, x % kSide / kModule - kQuiet, y / kModule - kQuiet) ? 20 : 235;
        /* Writes stride bytes, not sizeof row, as a single card fills only half the buffer. */
        fwrite(row, 1, stride, file);
    }
    return fclose(file) == 0;
}

static int writeBytes(const char* path, const void* bytes, size_t size)
{
    FILE* file = fopen(path, "wb");
    if (!file) return 0;
    /* With size 0 the fopen alone leaves an empty file behind. */
    if (size > 0) fwrite(bytes, 1, size, file);
    return fclose(file) == 0;
}

/* One read through both functions: the status, its text, a reason exactly
 * when there is no text, and the same text from read_qr_ffi. */
static int expect(const char* path, const char* limit, int status, const char* text)
{
    const qr_read_result result = read_qr_status_ffi(path, limit);
    const char* plain;
    if (result.text == NULL || result.reason == NULL) {
        fprintf(stderr, "%s at %s: a NULL string\n", path ? path : "NULL", limit);
        return 1;
    }
    /* The last test compares two truths: it fails when a found code comes with a reason, and when
       any other status comes without one. */
    if (result.status != status || strcmp(result.text, text) != 0
        || (status == QR_READ_FOUND) != (result.reason[0] == '\0')) {
        fprintf(stderr, "%s at %s: status %d, text \"%s\", reason \"%s\"; expected status %d, text \"%s\"\n",
            path ? path : "NULL", limit, result.status, result.text, result.reason, status, text);
        return 1;
    }
    plain = read_qr_ffi(path, limit);
    if (plain == NULL || strcmp(plain, text) != 0) {
        fprintf(stderr, "%s at %s: read_qr_ffi answered \"%s\", expected \"%s\"\n", path ? path : "NULL", limit,
            plain ? plain : "NULL", text);
        return 1;
    }
    return 0;
}

/* Every code through read_qr_codes_ffi: `count` texts, the first `text`, a
 * NULL after the last, a reason exactly when nothing was found. */
static int expectCodes(const char* path, const char* limit, int status, int count, const char* text)
{
    const qr_read_codes codes = read_qr_codes_ffi(path, limit);
    if (codes.texts == NULL || codes.reason == NULL) {
        fprintf(stderr, "%s at %s: read_qr_codes_ffi gave a NULL array or reason\n", path, limit);
        return 1;
    }
    /* The order matters: texts[count] is read only once codes.count is known to equal count. With
       a count of 0 the array must still exist and hold NULL at index 0, and no text is compared. */
    if (codes.status != status || codes.count != count || codes.texts[count] != NULL
        || (count > 0 && strcmp(codes.texts[0], text) != 0) || (status == QR_READ_FOUND) != (codes.reason[0] == '\0')) {
        fprintf(stderr, "%s at %s: read_qr_codes_ffi gave status %d and %d texts, expected %d and %d\n", path, limit,
            codes.status, codes.count, status, count);
        return 1;
    }
    return 0;
}

int main(void)
{
    /* Each case in the loop must give the same answer under both limits. */
    static const char* const limits[] = { "1500", "0" };
    unsigned char huge[54 + 256 * 4 + 16];
    int failures = 0;
    size_t i;

    /* 70000 pixels wide: beyond the 65535 a side any decoder accepts. */
    memset(huge, 0, sizeof huge);
    /* The header announces 2 rows of 70000 bytes, but only 16 bytes of pixels follow. The expected
       status is still QR_READ_TOO_LARGE, so the stated size has to be judged before the missing
       data. */
    bitmapHeader(huge, 70000, 2);
    if (!writeBitmap("tst_c_abi_card.bmp", kCard) || !writeBitmap("tst_c_abi_blank.bmp", kBlank)
        || !writeBitmap("tst_c_abi_damaged.bmp", kDamaged) || !writeBitmap("tst_c_abi_twice.bmp", kTwice)
        || !writeBytes("tst_c_abi_notes.bmp", "hello\n", 6) || !writeBytes("tst_c_abi_empty.bmp", "", 0)
        || !writeBytes("tst_c_abi_huge.bmp", huge, sizeof huge)) {
        fprintf(stderr, "cannot write the test pictures in the current folder\n");
        return 1;
    }
    for (i = 0; i < sizeof limits / sizeof limits[0]; ++i) {
        /* Failures add up instead of ending the run, so one run reports every case that breaks. */
        failures += expect("tst_c_abi_card.bmp", limits[i], QR_READ_FOUND, kText);
        failures += expect("tst_c_abi_blank.bmp", limits[i], QR_READ_NO_CODE, "");
        failures += expect("tst_c_abi_damaged.bmp", limits[i], QR_READ_CODE_UNREADABLE, "");
        failures += expect("/nonexistent/velmora/photo.jpg", limits[i], QR_READ_FILE_UNREADABLE, "");
        failures += expect(NULL, limits[i], QR_READ_FILE_UNREADABLE, "");
        /* The .bmp name does not count: text inside is an unsupported image, while a file of no
           bytes, next, is a damaged one. */
        failures += expect("tst_c_abi_notes.bmp", limits[i], QR_READ_UNSUPPORTED_IMAGE, "");
        failures += expect("tst_c_abi_empty.bmp", limits[i], QR_READ_IMAGE_DAMAGED, "");
        failures += expect("tst_c_abi_huge.bmp", limits[i], QR_READ_TOO_LARGE, "");
        failures += expectCodes("tst_c_abi_card.bmp", limits[i], QR_READ_FOUND, 1, kText);
        /* The same card twice is one text. */
        failures += expectCodes("tst_c_abi_twice.bmp", limits[i], QR_READ_FOUND, 1, kText);
        failures += expectCodes("tst_c_abi_blank.bmp", limits[i], QR_READ_NO_CODE, 0, "");
        failures += expectCodes("/nonexistent/velmora/photo.jpg", limits[i], QR_READ_FILE_UNREADABLE, 0, "");
        failures += expectCodes(NULL, limits[i], QR_READ_FILE_UNREADABLE, 0, "");
    }
    failures += expect("", "1500", QR_READ_FILE_UNREADABLE, "");
    failures += expect(".", "not a number", QR_READ_FILE_UNREADABLE, "");
    /* A limit that is no number must not stop the read. This uses the card once more, so the files
       are removed only afterwards. */
    failures += expect("tst_c_abi_card.bmp", "not a number", QR_READ_FOUND, kText);
    remove("tst_c_abi_card.bmp");
    remove("tst_c_abi_blank.bmp");
    remove("tst_c_abi_damaged.bmp");
    remove("tst_c_abi_twice.bmp");
    remove("tst_c_abi_notes.bmp");
    remove("tst_c_abi_empty.bmp");
    remove("tst_c_abi_huge.bmp");
    return failures == 0 ? 0 : 1;
}
