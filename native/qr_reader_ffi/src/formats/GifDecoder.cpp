// GIF through giflib: the first frame only, drawn on a white canvas of the
// logical screen size. Frames are read line by line, never slurped, so an
// animation with thousands of frames costs no more than its first one.
#include "ImageDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace qrreader {

namespace {
struct Reader
{
    Bytes data;
    size_t position = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* reader = static_cast<Reader*>(gif->UserData);
    const size_t count = std::min(static_cast<size_t>(std::max(length, 0)), reader->data.size() - reader->position);
    std::memcpy(buffer, reader->data.data() + reader->position, count);
    reader->position += count;
    return static_cast<int>(count);
}

struct GifCloser
{
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

bool canDecode(Bytes data)
{
    return startsWith(data, "GIF87a"sv) || startsWith(data, "GIF89a"sv);
}

// Reads the frame's lines into the canvas; interlaced frames come in four passes.
bool drawFrame(GifFileType* gif, GrayImage& canvas, int transparent)
{
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours || !acceptableSize(frame.Width, frame.Height)) return false;
    std::array<uint8_t, 256> gray {};
    for (int i = 0; i < colours->ColorCount && i < 256; ++i) {
        const GifColorType& c = colours->Colors[i];
        gray[static_cast<size_t>(i)] = luma(c.Red, c.Green, c.Blue);
    }

    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    auto drawLine = [&](int y) {
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
        const int canvasY = frame.Top + y;
        if (canvasY < 0 || canvasY >= canvas.height) return true;
        uint8_t* dst = canvas.row(canvasY);
        for (int x = 0; x < frame.Width; ++x) {
            const int canvasX = frame.Left + x;
            if (canvasX >= 0 && canvasX < canvas.width && line[static_cast<size_t>(x)] != transparent)
                dst[canvasX] = gray[line[static_cast<size_t>(x)]];
        }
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

std::optional<GrayImage> decode(Bytes data, int /*limit*/)
{
    Reader reader { data };
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readFromMemory, &error));
    if (!gif || !acceptableSize(gif->SWidth, gif->SHeight)) return std::nullopt;

    GrayImage canvas = makeGrayImage(gif->SWidth, gif->SHeight, 255);
    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return std::nullopt;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR || !drawFrame(gif.get(), canvas, transparent))
                return std::nullopt;
            return canvas;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return std::nullopt;
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1)) transparent = block[4];
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return std::nullopt;
            }
            continue;
        }
        return std::nullopt; // the end of the file before any frame
    }
}
} // namespace

const ImageDecoder gifDecoder = { "gif", canDecode, decode };

} // namespace qrreader
