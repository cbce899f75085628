"""Canon CR3 files built by hand, in the box layout Canon's bodies write.

  ftyp        major brand 'crx '
  moov        Canon's header box (uuid 85c0b687-...), then the JPEG track:
              trak/mdia/minf/stbl with stsz (the JPEG's size) and co64 (its offset)
  uuid        eaf42b5e-...: 8 bytes, then PRVW: 16 bytes of sizes and flags,
              the JPEG's length and the 1620x1080 preview JPEG
  mdat        the full-size JPEG

No sensor data: the reader reads the two JPEGs only, and LibRaw, which would
want the sensor data, is not what this corpus measures.
"""

import struct

CANON_HEADER_UUID = bytes.fromhex("85c0b687820f11e08111f4ce462b6a48")
PREVIEW_UUID = bytes.fromhex("eaf42b5e1c984b88b9fbb7dc406e4d16")
PREVIEW_SIZE = (1620, 1080)


def box(kind, content):
    return struct.pack(">I", 8 + len(content)) + kind + content


def jpeg_track(width, height, offset, size):
    craw = struct.pack(">IHH16xHHIIIH", 0, 0, 1, width, height, 0x480000, 0x480000, 0, 1) + bytes(36)
    craw += box(b"JPEG", bytes(4))
    sample_table = b"".join([
        box(b"stsd", struct.pack(">II", 0, 1) + box(b"CRAW", craw)),
        box(b"stts", struct.pack(">IIII", 0, 1, 1, 1)),
        box(b"stsc", struct.pack(">IIIII", 0, 1, 1, 1, 1)),
        box(b"stsz", struct.pack(">III", 0, size, 1)),
        box(b"free", bytes(7)),
        box(b"co64", struct.pack(">IIQ", 0, 1, offset)),
    ])
    media = box(b"mdhd", bytes(24)) + box(b"hdlr", bytes(8) + b"vide" + bytes(13)) \
        + box(b"minf", box(b"vmhd", bytes(12)) + box(b"stbl", sample_table))
    return box(b"trak", box(b"tkhd", bytes(84)) + box(b"mdia", media))


def cr3_bytes(full_jpeg, full_size, preview_jpeg, preview_size=PREVIEW_SIZE):
    """The file: full_jpeg (full_size pixels) and preview_jpeg (preview_size)."""
    file_type = box(b"ftyp", b"crx " + struct.pack(">I", 1) + b"crx isom")
    header = box(b"uuid", CANON_HEADER_UUID + box(b"CNCV", b"CanonCR3_001/00.09.00/00.00.00"))
    prvw = box(b"PRVW", struct.pack(">IHHHHI", 0, 1, preview_size[0], preview_size[1], 1, len(preview_jpeg))
               + preview_jpeg)
    preview = box(b"uuid", PREVIEW_UUID + struct.pack(">II", 0, 1) + prvw)
    movie_size = len(box(b"moov", header + jpeg_track(*full_size, 0, len(full_jpeg))))
    offset = len(file_type) + movie_size + len(preview) + 8
    movie = box(b"moov", header + jpeg_track(*full_size, offset, len(full_jpeg)))
    return file_type + movie + preview + box(b"mdat", full_jpeg)
