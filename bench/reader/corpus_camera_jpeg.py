"""Camera JPEGs with the large preview that Sony, Fujifilm, Pentax and others
append after the photo, listed in a Multi-Picture Format (CIPA DC-007) index:
an APP2 "MPF" segment right after SOI whose TIFF directory lists the photo and
a full-HD "large thumbnail" by size and offset (offsets count from the index's
own TIFF header).
"""

import io
import struct

# The preview size of Sony's 3:2 cameras.
PREVIEW = (1616, 1080)


def _jpeg(img, **options):
    buf = io.BytesIO()
    img.save(buf, "JPEG", **options)
    return buf.getvalue()


def with_preview(photo_jpeg, preview_jpeg):
    """The photo's JPEG bytes with an MPF index and the preview appended."""
    entries_at = 8 + 2 + 3 * 12 + 4
    index_size = entries_at + 2 * 16
    segment_size = 2 + 2 + 4 + index_size  # marker, length, "MPF\0", index
    mp_start = 2 + 4 + 4  # SOI, APP2 marker and length, "MPF\0"
    photo_size = len(photo_jpeg) + segment_size
    index = b"II*\x00" + struct.pack("<I", 8) + struct.pack("<H", 3)
    index += struct.pack("<HHI4s", 0xB000, 7, 4, b"0100")  # MPFVersion
    index += struct.pack("<HHII", 0xB001, 4, 1, 2)  # NumberOfImages
    index += struct.pack("<HHII", 0xB002, 7, 32, entries_at)  # MPEntry
    index += struct.pack("<I", 0)
    index += struct.pack("<IIIHH", 0x20030000, photo_size, 0, 0, 0)  # the photo
    index += struct.pack("<IIIHH", 0x00010002, len(preview_jpeg), photo_size - mp_start, 0, 0)
    segment = b"\xff\xe2" + struct.pack(">H", segment_size - 2) + b"MPF\x00" + index
    return photo_jpeg[:2] + segment + photo_jpeg[2:] + preview_jpeg


def save(img, path, rng):
    photo = _jpeg(img, quality=rng.randint(88, 95), subsampling=2)
    preview = _jpeg(img.resize(PREVIEW), quality=85, subsampling=2)
    with open(path, "wb") as f:
        f.write(with_preview(photo, preview))
    return f"camera q88-95 4:2:0, MPF preview {PREVIEW[0]}x{PREVIEW[1]}"
