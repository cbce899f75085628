// GIF through giflib: the first frame only, drawn on a white canvas of the
// logical screen size. Frames are read line by line from the file, never
// slurped, and each line goes into the reduced picture as it comes, so an
// animation with thousands of frames, or a canvas of 120 megapixels, costs
// no more than the reduced copy of its first frame.
#include "ImageDecoder.h"
#include "PictureBuilder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace qrreader {

namespace {
struct Input
{
    ByteSource* bytes = nullptr;
    uint64_t position = 0;
};

int readFromSource(GifFileType* gif, GifByteType* into, int length)
{
    auto* input = static_cast<Input*>(gif->UserData);
    const size_t got = input->bytes->read(input->position, into, size_t(std::max(length, 0)));
    input->position += got;
    return static_cast<int>(got);
}

struct GifCloser
{
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

bool canDecode(Bytes head)
{
    return startsWith(head, "GIF87a"sv) || startsWith(head, "GIF89a"sv);
}

std::string reasonOf(int error)
{
    const char* text = GifErrorString(error);
    return text ? text : "error " + std::to_string(error);
}

// Reads the frame's lines onto the canvas; interlaced frames come in four
// passes. False when the data ends or breaks before the last line.
bool drawFrame(GifFileType* gif, PictureBuilder& canvas, int canvasWidth, int canvasHeight, int transparent)
{
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours) return false;
    std::array<uint8_t, 256> gray {};
    for (int i = 0; i < colours->ColorCount && i < 256; ++i) {
        const GifColorType& c = colours->Colors[i];
        gray[static_cast<size_t>(i)] = luma(c.Red, c.Green, c.Blue);
    }

    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    // The canvas row under the line: white where the frame does not reach
    // or is transparent.
    std::vector<uint8_t> row(static_cast<size_t>(canvasWidth));
    auto drawLine = [&](int y) {
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
        const int canvasY = frame.Top + y;
        if (canvasY < 0 || canvasY >= canvasHeight) return true;
        std::fill(row.begin(), row.end(), uint8_t(255));
        for (int x = 0; x < frame.Width; ++x) {
            const int canvasX = frame.Left + x;
            if (canvasX >= 0 && canvasX < canvasWidth && line[static_cast<size_t>(x)] != transparent)
                row[static_cast<size_t>(canvasX)] = gray[line[static_cast<size_t>(x)]];
        }
        canvas.addRow(canvasY, row.data());
        return true;
    };

    if (frame.Interlace) {
        constexpr int kStart[] = { 0, 4, 2, 1 };
        constexpr int kStep[] = { 8, 8, 4, 2 };
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kStart[pass]; y < frame.Height; y += kStep[pass])
                if (!drawLine(y)) return false;
    } else {
        for (int y = 0; y < frame.Height; ++y)
            if (!drawLine(y)) return false;
    }
    return true;
}

Decoded decode(ByteSource& source, Bytes /*head*/, const DecodeRequest& request)
{
    Input input { &source };
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, readFromSource, &error));
    if (!gif) return Decoded::failure(ReadStatus::ImageDamaged, "the GIF data is damaged: " + reasonOf(error));
    const int width = gif->SWidth, height = gif->SHeight;
    if (!acceptableSize(width, height)) return tooManyPixels("GIF", width, height);

    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) break;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR) break;
            if (!acceptableSize(gif->Image.Width, gif->Image.Height))
                return tooManyPixels("GIF frame", gif->Image.Width, gif->Image.Height);
            PictureBuilder canvas(width, height, request, 255);
            const bool whole = drawFrame(gif.get(), canvas, width, height, transparent);
            Decoded decoded = Decoded::picture(canvas.finish(), width, height);
            if (!whole)
                decoded.problem = Problem { ReadStatus::ImageDamaged,
                    "the GIF data ends or breaks within its first frame: " + reasonOf(gif->Error) };
            return decoded;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) break;
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1)) transparent = block[4];
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) break;
            }
            if (gif->Error) break;
            continue;
        }
        break; // the end of the file before any frame
    }
    return Decoded::failure(ReadStatus::ImageDamaged, "the GIF file holds no complete frame");
}
} // namespace

// 120 megapixels of LZW codes at the widest, 12 bits a pixel.
extern const ImageDecoder gifDecoder = { "gif", "GIF", canDecode, decode, 256 * kMiB };

} // namespace qrreader
