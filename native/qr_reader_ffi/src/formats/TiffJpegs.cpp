/*
 * Walks the directory tree of a TIFF-structured file and collects the byte ranges its entries name
 * as JPEGs. run() reads the header for byte order and first directory offset, then works through a
 * stack of pending offsets; directory() reads one table, adds ranges to _found and pushes the
 * further offsets it meets. All values go through valueOf(), which relies on the byte order run()
 * has stored in _little. Unreadable parts are skipped, so a damaged file gives a shorter or empty
 * list.
 */
#include "TiffJpegs.h"

#include "TiffReader.h"

#include <algorithm>
#include <array>
#include <set>

namespace qrreader {

namespace {
// Bounds of the walk: camera files hold a handful of directories of a few
// dozen entries each.
constexpr size_t kMaxDirectories = 32;
constexpr uint32_t kMaxEntries = 1024;
constexpr uint32_t kMaxSubDirectories = 16;

constexpr uint32_t kTagCompression = 0x0103;
constexpr uint32_t kTagStripOffsets = 0x0111;
constexpr uint32_t kTagStripByteCounts = 0x0117;
constexpr uint32_t kTagSubDirectories = 0x014A;
constexpr uint32_t kTagJpegOffset = 0x0201;
constexpr uint32_t kTagJpegLength = 0x0202;

// Old-style JPEG, JPEG, and DNG's lossy JPEG.
bool isJpegCompression(uint32_t compression)
{
    // A directory without a readable compression entry leaves 0 here, which counts as not JPEG.
    return compression == 6 || compression == 7 || compression == 34892;
}

class Walk
{
public:
    explicit Walk(ByteSource& source) : _source(source) { }

    std::vector<ByteRange> run()
    {
        std::array<uint8_t, 8> header {};
        if (_source.read(0, header.data(), header.size()) != header.size()) return {};
        TiffReader reader(header);
        if (!reader.readByteOrder()) return {};
        _little = reader.littleEndian();
        std::vector<uint64_t> pending { reader.u32(4) };
        // The last offset pushed is taken first. Both the visited set and its size limit are
        // needed: the set stops loops, the limit stops long chains of distinct directories.
        while (!pending.empty() && _visited.size() < kMaxDirectories) {
            const uint64_t at = pending.back();
            pending.pop_back();
            // Offsets below 8 would lie inside the header; they are dropped without using up one
            // of the allowed directories.
            if (at < 8 || !_visited.insert(at).second) continue;
            directory(at, pending);
        }
        return std::move(_found);
    }

private:
    std::optional<std::vector<uint8_t>> bytesAt(uint64_t at, size_t count)
    {
        std::vector<uint8_t> bytes(count);
        // Comparing count with what is left after `at` avoids the sum at + count, which could wrap
        // around for a huge offset.
        if (at > _source.size() || count > _source.size() - at || _source.read(at, bytes.data(), count) != count)
            return std::nullopt;
        return bytes;
    }

    // Value `index` of the SHORT, LONG or IFD entry at `e` of `table`: in
    // the entry itself when all its values fit in four bytes.
    std::optional<uint32_t> valueOf(const TiffReader& table, uint64_t e, uint32_t index)
    {
        const uint32_t type = table.u16(e + 2), count = table.u32(e + 4);
        const uint64_t size = type == 3 ? 2 : 4;
        if (index >= count) return std::nullopt;
        // Two SHORTs take 4 bytes and sit in the entry, the second at e + 10; two LONGs take 8, so
        // the entry holds their offset instead. An inline LONG can only have index 0, hence no
        // index there.
        if (count * size <= 4) return size == 2 ? table.u16(e + 8 + 2 * index) : table.u32(e + 8);
        const std::optional<std::vector<uint8_t>> bytes = bytesAt(table.u32(e + 8) + index * size, size_t(size));
        if (!bytes) return std::nullopt;
        const TiffReader value(*bytes, _little);
        return size == 2 ? value.u16(0) : value.u32(0);
    }

    void directory(uint64_t at, std::vector<uint64_t>& pending)
    {
        const std::optional<std::vector<uint8_t>> countBytes = bytesAt(at, 2);
        if (!countBytes) return;
        const uint32_t count = std::min(TiffReader(*countBytes, _little).u16(0), kMaxEntries);
        // Entries of 12 bytes, then the 4-byte offset of the next directory: 3 entries make 40
        // bytes, with that offset at 36. If the file ends before them, the whole directory is left
        // out.
        const std::optional<std::vector<uint8_t>> table = bytesAt(at + 2, 12 * size_t(count) + 4);
        if (!table) return;
        const TiffReader reader(*table, _little);
        uint32_t compression = 0;
        std::optional<uint32_t> jpegOffset, jpegLength, stripOffset, stripLength;
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t e = 12 * uint64_t(i);
            const uint32_t type = reader.u16(e + 2), values = reader.u32(e + 4);
            if (type != 3 && type != 4 && type != 13) continue; // SHORT, LONG, IFD
            switch (reader.u16(e)) {
            case kTagCompression:
                compression = valueOf(reader, e, 0).value_or(0);
                break;
            case kTagJpegOffset:
                jpegOffset = valueOf(reader, e, 0);
                break;
            case kTagJpegLength:
                jpegLength = valueOf(reader, e, 0);
                break;
            // One strip only: a JPEG cut into strips is no picture of its own.
            case kTagStripOffsets:
                if (values == 1) stripOffset = valueOf(reader, e, 0);
                break;
            case kTagStripByteCounts:
                if (values == 1) stripLength = valueOf(reader, e, 0);
                break;
            case kTagSubDirectories:
                for (uint32_t k = 0; k < std::min(values, kMaxSubDirectories); ++k)
                    if (const std::optional<uint32_t> sub = valueOf(reader, e, k)) pending.push_back(*sub);
                break;
            }
        }
        // Pairs are judged only after the loop, since either half may come first and a lone offset
        // or length is no range.
        if (jpegOffset && jpegLength) _found.push_back({ *jpegOffset, *jpegLength });
        if (isJpegCompression(compression) && stripOffset && stripLength)
            _found.push_back({ *stripOffset, *stripLength });
        // Zero ends the chain. Pushed last, the next directory is visited before this one's
        // sub-directories.
        if (const uint32_t next = reader.u32(12 * uint64_t(count)); next != 0) pending.push_back(next);
    }

    ByteSource& _source;
    bool _little = true;
    std::set<uint64_t> _visited;
    std::vector<ByteRange> _found;
};
} // namespace

std::vector<ByteRange> findTiffJpegs(ByteSource& source)
{
    return Walk(source).run();
}

} // namespace qrreader
