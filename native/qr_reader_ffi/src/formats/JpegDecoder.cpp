// JPEG through libjpeg-turbo's libjpeg interface: the DCT scaling decodes
// straight to the reduced size and to grayscale (the chroma planes are never
// transformed), the data is read from the file as the decoder asks for it,
// and a closer look decodes only the rows and columns around a code.
#include "ImageDecoder.h"
#include "JpegPreview.h"
#include "PictureBuilder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <memory>

namespace qrreader {

namespace {
bool canDecode(Bytes head)
{
    return startsWith(head, "\xFF\xD8\xFF"sv);
}

// Progressive (and other multi-scan) files keep every DCT coefficient of the
// whole picture in memory, chroma included, whatever the output size: 3 to
// 6 bytes a pixel. A photograph saved progressive (many editors and web
// services do) is read up to 160 MB of them, 53 MP at 4:2:0, in both modes:
// refusing it would leave a whole shoot unread. A file whose data is a bluff
// (less than a byte for 20 of its pixels, far below any photograph) gets
// much less: zeroing and touching that buffer is most of the time such a
// file takes, and a progressive bomb of 52 MP took 3.3 s; at 96 MB (32 MP at
// 4:2:0) a bomb answers within the 3 s a read may take.
constexpr uint64_t kMaxCoefficientBytesPhoto = 160 * kMiB;
constexpr uint64_t kMaxCoefficientBytesBluffReduced = 40 * kMiB;
constexpr uint64_t kMaxCoefficientBytesBluffFull = 96 * kMiB;

// Files built to make the decoder loop over thousands of scans are refused.
constexpr int kMaxScans = 500;

// Rows handed to libjpeg at once.
constexpr int kRowBatch = 16;

// The file's bytes reach libjpeg in pieces of this size (a few dozen system
// calls for a camera's photo); bytes in memory go to it at once.
constexpr size_t kChunkBytes = 512 * 1024;

struct Source
{
    jpeg_source_mgr manager {};
    ByteSource* bytes = nullptr;
    uint64_t position = 0; // of the next piece in the file
    std::unique_ptr<uint8_t[]> chunk;
};

// Reached the end of the data: hand libjpeg an end-of-image marker after a
// warning, as its own memory source does, so a cut file yields what it holds.
boolean endOfData(j_decompress_ptr cinfo)
{
    static const JOCTET kEndOfImage[] = { 0xFF, JPEG_EOI };
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

boolean fillFromFile(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<Source*>(cinfo->src);
    const size_t got = source->bytes->read(source->position, source->chunk.get(), kChunkBytes);
    if (got == 0) return endOfData(cinfo);
    source->position += got;
    cinfo->src->next_input_byte = source->chunk.get();
    cinfo->src->bytes_in_buffer = got;
    return TRUE;
}

void skipInput(j_decompress_ptr cinfo, long count)
{
    auto* source = reinterpret_cast<Source*>(cinfo->src);
    if (count <= 0) return;
    const size_t skip = static_cast<size_t>(count);
    if (skip <= cinfo->src->bytes_in_buffer) {
        cinfo->src->next_input_byte += skip;
        cinfo->src->bytes_in_buffer -= skip;
        return;
    }
    // Beyond the bytes at hand: the next piece starts further on.
    source->position += skip - cinfo->src->bytes_in_buffer;
    cinfo->src->bytes_in_buffer = 0;
}

void noOperation(j_decompress_ptr) { }

void startFrom(jpeg_decompress_struct& cinfo, Source& source, ByteSource& bytes)
{
    source.bytes = &bytes;
    source.manager.init_source = noOperation;
    source.manager.skip_input_data = skipInput;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = noOperation;
    if (const Bytes memory = bytes.inMemory(); !memory.empty()) {
        source.manager.next_input_byte = memory.data();
        source.manager.bytes_in_buffer = memory.size();
        source.manager.fill_input_buffer = endOfData;
        source.position = memory.size();
    } else {
        source.chunk = std::make_unique_for_overwrite<uint8_t[]>(kChunkBytes);
        source.manager.fill_input_buffer = fillFromFile;
    }
    cinfo.src = &source.manager;
}

struct Errors
{
    jpeg_error_mgr manager {};
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    // The first warning that means the data is damaged, not merely odd.
    int damage = 0;
    char damageMessage[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void failWithMessage(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<Errors*>(cinfo->err);
    cinfo->err->format_message(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

void noteWarning(j_common_ptr cinfo, int level)
{
    auto* errors = reinterpret_cast<Errors*>(cinfo->err);
    if (level >= 0) return; // trace messages
    const int code = cinfo->err->msg_code;
    const bool damage
        = code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC || code == JWRN_HUFF_BAD_CODE;
    if (damage && !errors->damage) {
        errors->damage = code;
        cinfo->err->format_message(cinfo, errors->damageMessage);
    }
    cinfo->err->num_warnings++;
}

struct Progress
{
    jpeg_progress_mgr manager {};
};

void limitScans(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        auto* errors = reinterpret_cast<Errors*>(cinfo->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxScans);
        std::longjmp(errors->jump, 1);
    }
}

// The smallest of libjpeg's scaling factors (1/8 ... 8/8) whose long side
// stays at or above `limit`; full size when limit <= 0. Either way no larger
// than the pixels the search takes (maxSearchPixels), as long as 1/8 is.
int pickEighths(int width, int height, int limit)
{
    const auto pixels
        = [&](int eighths) { return uint64_t((width * eighths + 7) / 8) * uint64_t((height * eighths + 7) / 8); };
    int eighths = 8;
    if (limit > 0) {
        for (eighths = 1; eighths < 8; ++eighths)
            if (longSide((width * eighths + 7) / 8, (height * eighths + 7) / 8) >= limit) break;
    }
    while (eighths > 1 && pixels(eighths) > maxSearchPixels(limit))
        --eighths;
    return eighths;
}

uint64_t coefficientBytes(const jpeg_decompress_struct& cinfo)
{
    uint64_t bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        const uint64_t columns = (component.width_in_blocks + component.h_samp_factor - 1u) / component.h_samp_factor;
        const uint64_t rows = (component.height_in_blocks + component.v_samp_factor - 1u) / component.v_samp_factor;
        bytes += columns * component.h_samp_factor * rows * component.v_samp_factor * sizeof(JBLOCK);
    }
    return bytes;
}

// One decode, from the header to the last row wanted. libjpeg reports errors
// by longjmp to the one setjmp in run(); only plain data and objects made
// before it live in the frames in between.
class JpegRun
{
public:
    JpegRun(ByteSource& bytes, const DecodeRequest& request) : _bytes(bytes), _request(request)
    {
        _cinfo.err = jpeg_std_error(&_errors.manager);
        _errors.manager.error_exit = failWithMessage;
        _errors.manager.emit_message = noteWarning;
        _progress.manager.progress_monitor = limitScans;
    }
    ~JpegRun() { jpeg_destroy_decompress(&_cinfo); }

    Decoded run()
    {
        if (setjmp(_errors.jump)) return failed();
        jpeg_create_decompress(&_cinfo);
        _cinfo.progress = &_progress.manager;
        startFrom(_cinfo, _source, _bytes);
        jpeg_read_header(&_cinfo, TRUE);
        return decodeRows();
    }

    // The header alone: the picture's size, or 0 x 0.
    std::pair<int, int> size()
    {
        if (setjmp(_errors.jump)) return { 0, 0 };
        jpeg_create_decompress(&_cinfo);
        startFrom(_cinfo, _source, _bytes);
        jpeg_read_header(&_cinfo, TRUE);
        return { int(_cinfo.image_width), int(_cinfo.image_height) };
    }

private:
    Decoded failed()
    {
        const bool memory
            = _errors.manager.msg_code == JERR_OUT_OF_MEMORY || _errors.manager.msg_code == JERR_NO_BACKING_STORE;
        if (memory)
            return Decoded::failure(ReadStatus::TooLarge, "the JPEG picture needs more memory than the reader allows");
        return Decoded::failure(ReadStatus::ImageDamaged, std::string("the JPEG data is damaged: ") + _errors.message);
    }

    Decoded decodeRows()
    {
        const int width = int(_cinfo.image_width), height = int(_cinfo.image_height);
        const bool reduced = _request.limit > 0 && !_request.window;
        const bool bluff = _bytes.size() * kMinPixelsPerByteOfPhoto < uint64_t(width) * uint64_t(height);
        // A baseline JPEG is decoded a band of rows at a time, at a scale and
        // then reduced as its rows come, to no more than the search takes:
        // what it needs is that picture and a band of rows, whatever its own
        // size. A file far too small for its pixels (a bomb) keeps the cap of
        // the decoders that hold a whole picture: decoding all its rows takes
        // seconds.
        if (!(bluff ? acceptableSize(width, height) : acceptableSideSize(width, height)))
            return tooManyPixels("JPEG", width, height);
        const uint64_t maxCoefficients = !bluff ? kMaxCoefficientBytesPhoto
            : reduced                           ? kMaxCoefficientBytesBluffReduced
                                                : kMaxCoefficientBytesBluffFull;
        if (jpeg_has_multiple_scans(&_cinfo) && coefficientBytes(_cinfo) > maxCoefficients)
            return Decoded::failure(ReadStatus::TooLarge,
                "a progressive JPEG of " + std::to_string(width) + " x " + std::to_string(height) + " pixels needs "
                    + std::to_string(coefficientBytes(_cinfo) / kMiB) + " MB to decode, more than the "
                    + std::to_string(maxCoefficients / kMiB) + " MB allowed" + (bluff ? " for a file this small" : ""));
        // A safety net under the check above: libjpeg's own allocations.
        _cinfo.mem->max_memory_to_use = long(maxCoefficients + 16 * kMiB);

        const bool cmyk = _cinfo.jpeg_color_space == JCS_CMYK || _cinfo.jpeg_color_space == JCS_YCCK;
        _cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_GRAYSCALE;
        _cinfo.dct_method = JDCT_IFAST;
        _cinfo.scale_num = unsigned(_request.window ? 8 : pickEighths(width, height, _request.limit));
        _cinfo.scale_denom = 8;
        jpeg_start_decompress(&_cinfo);
        const int outWidth = int(_cinfo.output_width), outHeight = int(_cinfo.output_height);

        // A closer look: only the columns and rows of the window.
        JDIMENSION left = 0, columns = _cinfo.output_width;
        int top = 0, bottom = outHeight;
        if (_request.window) {
            left = JDIMENSION(std::clamp(_request.window->left, 0, outWidth));
            columns = JDIMENSION(std::clamp(_request.window->width, 1, outWidth - int(left)));
            jpeg_crop_scanline(&_cinfo, &left, &columns);
            top = std::clamp(_request.window->top, 0, outHeight);
            bottom = std::clamp(_request.window->bottom(), top, outHeight);
            jpeg_skip_scanlines(&_cinfo, JDIMENSION(top));
        }

        _builder.emplace(outWidth, outHeight, _request);
        const size_t rowBytes = size_t(columns) * (cmyk ? 4 : 1);
        _rows.resize(rowBytes * kRowBatch);
        _gray.resize(columns);
        while (int(_cinfo.output_scanline) < bottom) {
            const int y = int(_cinfo.output_scanline);
            const int batch = std::min(kRowBatch, bottom - y);
            std::array<JSAMPROW, kRowBatch> rows {};
            // Gray rows of the whole width go straight into the picture.
            const bool direct = !cmyk && _builder->directRow(y) != nullptr;
            for (int i = 0; i < batch; ++i)
                rows[size_t(i)] = direct ? _builder->directRow(y + i) : &_rows[rowBytes * size_t(i)];
            const int got = int(jpeg_read_scanlines(&_cinfo, rows.data(), JDIMENSION(batch)));
            if (!direct)
                for (int i = 0; i < got; ++i)
                    _builder->addPixels(y + i, int(left), 1, grayOf(rows[size_t(i)], cmyk), int(columns));
            if (got == 0) break;
        }
        // Rows below a window are never decoded.
        jpeg_abort_decompress(&_cinfo);

        Decoded decoded = Decoded::picture(_builder->finish(), width, height);
        if (_errors.damage)
            decoded.problem = Problem { ReadStatus::ImageDamaged,
                std::string(_errors.damage == JWRN_JPEG_EOF ? "the JPEG file ends before its picture does"
                                                            : "the JPEG data is damaged")
                    + " (" + _errors.damageMessage + ")" };
        return decoded;
    }

    // Adobe CMYK JPEGs store inverted inks; libjpeg cannot turn them into gray.
    const uint8_t* grayOf(const uint8_t* row, bool cmyk)
    {
        if (!cmyk) return row;
        for (size_t x = 0; x < _gray.size(); ++x) {
            const uint8_t* p = row + 4 * x;
            _gray[x] = luma(p[0] * p[3] / 255u, p[1] * p[3] / 255u, p[2] * p[3] / 255u);
        }
        return _gray.data();
    }

    ByteSource& _bytes;
    const DecodeRequest& _request;
    jpeg_decompress_struct _cinfo {};
    Errors _errors;
    Progress _progress;
    Source _source;
    std::optional<PictureBuilder> _builder;
    std::vector<uint8_t> _rows;
    std::vector<uint8_t> _gray;
};

Decoded decodePicture(ByteSource& bytes, const DecodeRequest& request)
{
    // libjpeg's state is large: on the heap, not on a worker thread's stack.
    return std::make_unique<JpegRun>(bytes, request)->run();
}

// A camera's preview stands in for the photo only when it is large enough
// for the limit and shows the whole frame: the same shape within 2%.
std::optional<Decoded> decodePreview(Bytes preview, int photoWidth, int photoHeight, int limit)
{
    MemorySource previewBytes(preview);
    const auto [width, height] = std::make_unique<JpegRun>(previewBytes, DecodeRequest { limit, std::nullopt })->size();
    if (!acceptableSize(width, height) || longSide(width, height) < limit) return std::nullopt;
    const int64_t previewShape = int64_t(width) * photoHeight;
    const int64_t photoShape = int64_t(photoWidth) * height;
    if (std::abs(previewShape - photoShape) * 50 > photoShape) return std::nullopt;
    Decoded decoded = decodePicture(previewBytes, { limit, std::nullopt });
    if (!decoded.image) return std::nullopt;
    // Its pixels stand for the photo's.
    decoded.fullWidth = photoWidth;
    decoded.fullHeight = photoHeight;
    return decoded;
}

// The default mode reads the camera's large preview when there is one: a
// tenth of the bytes of the photo to decode. From a file, only the head (for
// the index) and the preview are read. Anything else (no preview, a small
// one, an index that does not hold up) reads the photo.
Decoded decode(ByteSource& source, Bytes head, const DecodeRequest& request)
{
    if (request.limit > 0 && !request.window) {
        // The largest preview cameras write is a few hundred kilobytes.
        constexpr uint64_t kMaxPreviewBytes = 16 * kMiB;
        const std::optional<ByteRange> range = findLargePreview(head);
        if (range && range->size <= kMaxPreviewBytes) {
            MemorySource headBytes(head);
            const auto [photoWidth, photoHeight] = std::make_unique<JpegRun>(headBytes, request)->size();
            const std::optional<HeldBytes> preview
                = photoWidth > 0 ? holdRange(source, range->offset, static_cast<size_t>(range->size)) : std::nullopt;
            if (preview) {
                if (std::optional<Decoded> decoded
                    = decodePreview(preview->bytes(), photoWidth, photoHeight, request.limit))
                    return std::move(*decoded);
            }
        }
    }
    return decodePicture(source, request);
}
} // namespace

extern const ImageDecoder jpegDecoder = { "jpeg", "JPEG", canDecode, decode, 512 * kMiB };

} // namespace qrreader
