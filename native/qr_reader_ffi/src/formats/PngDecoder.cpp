// PNG through libpng, row by row: each row goes into the reduced picture as
// it is decoded, so a picture of any size costs only its reduced copy. An
// interlaced picture comes in seven passes of scattered pixels, which the
// picture builder places where they belong.
#include "ImageDecoder.h"
#include "PictureBuilder.h"

#include <png.h>

#include <csetjmp>
#include <memory>
#include <vector>

namespace qrreader {

namespace {
bool canDecode(Bytes head)
{
    return startsWith(head, "\x89PNG\r\n\x1a\n"sv);
}

struct Input
{
    ByteSource* bytes = nullptr;
    uint64_t position = 0;
};

void readData(png_structp png, png_bytep into, size_t count)
{
    auto* input = static_cast<Input*>(png_get_io_ptr(png));
    const size_t got = input->bytes->read(input->position, into, count);
    input->position += got;
    if (got < count) png_error(png, "the file ends before the picture does");
}

void fail(png_structp png, png_const_charp message)
{
    auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
    // Only plain data lives in the frames longjmp leaves: the text is copied
    // before, into an object that outlives them.
    reason->assign(message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) { }

// One decode. libpng reports errors by longjmp to the one setjmp in run();
// only plain data and objects made before it live in the frames in between.
class PngRun
{
public:
    PngRun(ByteSource& bytes, const DecodeRequest& request) : _request(request) { _input.bytes = &bytes; }
    ~PngRun() { png_destroy_read_struct(&_png, &_info, nullptr); }

    Decoded run()
    {
        _png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &_reason, fail, ignoreWarning);
        if (!_png) return Decoded::failure(ReadStatus::TooLarge, "no memory for the PNG decoder");
        _info = png_create_info_struct(_png);
        if (!_info) return Decoded::failure(ReadStatus::TooLarge, "no memory for the PNG decoder");
        if (setjmp(png_jmpbuf(_png))) return failed();
        png_set_read_fn(_png, &_input, readData);
        png_read_info(_png, _info);
        _width = png_get_image_width(_png, _info);
        _height = png_get_image_height(_png, _info);
        // Rows arrive one at a time and are reduced as they come: any size is
        // read, but for a file far too small for its pixels (a bomb, whose
        // rows take seconds to inflate), which keeps the whole-picture cap.
        const bool bluff = _input.bytes->size() * kMinPixelsPerByteOfPhoto < uint64_t(_width) * _height;
        if (!(bluff ? acceptableSize(_width, _height) : acceptableSideSize(_width, _height)))
            return tooManyPixels("PNG", _width, _height);
        // Palette, low-bit gray and transparency become 8-bit gray or RGB,
        // with alpha where there is any.
        png_set_expand(_png);
        png_set_scale_16(_png);
        png_read_update_info(_png, _info);
        _channels = png_get_channels(_png, _info);
        _row.resize(png_get_rowbytes(_png, _info));
        _gray.resize(_width);
        // Transparent pixels become white, the paper a code is printed on.
        _builder.emplace(int(_width), int(_height), _request, 255);
        if (png_get_interlace_type(_png, _info) == PNG_INTERLACE_ADAM7)
            readPasses();
        else
            readRows(0, 0, 1, 1, _width, _height);
        return Decoded::picture(_builder->finish(), int(_width), int(_height));
    }

private:
    // A file cut short or damaged after the first rows still gives those.
    Decoded failed()
    {
        if (!_builder || _rowsRead == 0)
            return Decoded::failure(ReadStatus::ImageDamaged, "the PNG data is damaged: " + _reason);
        Decoded decoded = Decoded::picture(_builder->finish(), int(_width), int(_height));
        decoded.problem = Problem { ReadStatus::ImageDamaged, "the PNG data is damaged part way: " + _reason };
        return decoded;
    }

    // Without libpng's interlace handling each pass comes as a small picture
    // of its own: rows `rowStep` apart, pixels `columnStep` apart.
    void readPasses()
    {
        for (int pass = 0; pass < 7; ++pass) {
            const png_uint_32 columns = PNG_PASS_COLS(_width, pass), rows = PNG_PASS_ROWS(_height, pass);
            if (columns == 0 || rows == 0) continue; // libpng skips empty passes too
            readRows(PNG_PASS_START_COL(pass), PNG_PASS_START_ROW(pass), 1u << PNG_PASS_COL_SHIFT(pass),
                1u << PNG_PASS_ROW_SHIFT(pass), columns, rows);
        }
    }

    void readRows(png_uint_32 firstColumn, png_uint_32 firstRow, png_uint_32 columnStep, png_uint_32 rowStep,
        png_uint_32 columns, png_uint_32 rows)
    {
        for (png_uint_32 r = 0; r < rows; ++r) {
            png_read_row(_png, _row.data(), nullptr);
            ++_rowsRead;
            toGray(columns);
            _builder->addPixels(
                int(firstRow + r * rowStep), int(firstColumn), int(columnStep), _gray.data(), int(columns));
        }
    }

    void toGray(png_uint_32 columns)
    {
        const uint8_t* p = _row.data();
        for (png_uint_32 x = 0; x < columns; ++x, p += _channels) {
            const unsigned value = _channels <= 2 ? p[0] : luma(p[0], p[1], p[2]);
            const unsigned alpha = _channels == 2 ? p[1] : _channels == 4 ? p[3] : 255;
            _gray[x] = static_cast<uint8_t>(value * alpha / 255 + 255 - alpha);
        }
    }

    const DecodeRequest& _request;
    Input _input;
    std::string _reason;
    png_structp _png = nullptr;
    png_infop _info = nullptr;
    png_uint_32 _width = 0;
    png_uint_32 _height = 0;
    int _channels = 1;
    std::vector<uint8_t> _row;
    std::vector<uint8_t> _gray;
    std::optional<PictureBuilder> _builder;
    uint64_t _rowsRead = 0;
};

Decoded decode(ByteSource& source, Bytes /*head*/, const DecodeRequest& request)
{
    return std::make_unique<PngRun>(source, request)->run();
}
} // namespace

// 16-bit RGBA at 120 megapixels, stored uncompressed.
extern const ImageDecoder pngDecoder = { "png", "PNG", canDecode, decode, 1024 * kMiB };

} // namespace qrreader
