"""Camera RAW files built by hand, laid out as TIFF-based raws are.

No Debian package writes a camera RAW format, so this writes one: the layout a
Pentax PEF (and, with the other maker tags, an early Nikon NEF) uses, which
LibRaw identifies from the Make and Model tags.

  IFD0     a 160x120 RGB thumbnail, Make, Model, and two SubIFDs:
  SubIFD1  the camera's JPEG preview (JPEGInterchangeFormat/Length)
  SubIFD2  the sensor data: 16-bit RGGB Bayer mosaic, uncompressed

The mosaic is sampled from the scene, so LibRaw's own decode shows the same
card as the preview. The preview is either large enough for the 1500 limit
(1920x1280 like many cameras) or only 640x424, which forces a raw decode.
"""

import io
import struct

import numpy as np
from PIL import Image

EXTENSIONS = [".pef", ".pef", ".nef"]

# (Make, Model) pairs that LibRaw 0.20 knows, per extension.
CAMERAS = {
    ".pef": ("PENTAX Corporation", "PENTAX K10D"),
    ".nef": ("NIKON CORPORATION", "NIKON D70"),
}

# A 24 MP sensor, as the cameras our users shoot with: a preview read must not
# cost more for it, and the half-size development is 3008 pixels wide.
SENSOR = (6016, 4000)

SHORT, LONG, ASCII, RATIONAL, BYTE, SRATIONAL = 3, 4, 2, 5, 1, 10


class TiffWriter:
    """Little-endian TIFF with IFDs written after their data."""

    def __init__(self):
        self.buf = bytearray(b"II*\x00\x00\x00\x00\x00")

    def blob(self, data):
        if len(self.buf) % 2:
            self.buf += b"\x00"
        offset = len(self.buf)
        self.buf += data
        return offset

    def ifd(self, entries, next_ifd=0):
        """entries: list of (tag, type, values). Returns the IFD offset."""
        sizes = {BYTE: 1, ASCII: 1, SHORT: 2, LONG: 4, RATIONAL: 8, SRATIONAL: 8}
        packed = []
        for tag, typ, values in sorted(entries):
            if typ == ASCII:
                raw = values.encode() + b"\x00"
                count = len(raw)
            elif typ in (RATIONAL, SRATIONAL):
                raw = b"".join(struct.pack("<ii" if typ == SRATIONAL else "<II", n, d) for n, d in values)
                count = len(values)
            else:
                fmt = {BYTE: "B", SHORT: "H", LONG: "I"}[typ]
                raw = struct.pack("<%d%s" % (len(values), fmt), *values)
                count = len(values)
            if len(raw) <= 4:
                field = raw.ljust(4, b"\x00")
            else:
                field = struct.pack("<I", self.blob(raw))
            packed.append(struct.pack("<HHI", tag, typ, count) + field)
        if len(self.buf) % 2:
            self.buf += b"\x00"
        offset = len(self.buf)
        self.buf += struct.pack("<H", len(packed)) + b"".join(packed) + struct.pack("<I", next_ifd)
        return offset

    def finish(self, first_ifd):
        self.buf[4:8] = struct.pack("<I", first_ifd)
        return bytes(self.buf)


def mosaic(img, size):
    """RGGB Bayer samples of the scene at the sensor size, 12-bit in 16-bit words."""
    rgb = np.asarray(img.resize(size, Image.Resampling.BILINEAR), dtype=np.float32) / 255.0
    linear = rgb ** 2.2 * 4000 + 64  # black level 64, white about 4064
    out = np.empty(rgb.shape[:2], dtype=np.uint16)
    out[0::2, 0::2] = linear[0::2, 0::2, 0]
    out[0::2, 1::2] = linear[0::2, 1::2, 1]
    out[1::2, 0::2] = linear[1::2, 0::2, 1]
    out[1::2, 1::2] = linear[1::2, 1::2, 2]
    return out


def write(img, path, i, sensor=SENSOR, preview_size=None):
    """Writes the RAW; by default every other file has only a small preview."""
    ext = "." + path.rsplit(".", 1)[1]
    make, model = CAMERAS[ext]
    if preview_size is None:
        preview_size = (1920, 1280) if i % 2 == 0 else (640, 424)
    w = TiffWriter()

    jpeg = io.BytesIO()
    img.resize(preview_size, Image.Resampling.BILINEAR).save(jpeg, "JPEG", quality=90)
    jpeg_off = w.blob(jpeg.getvalue())
    preview_ifd = w.ifd([
        (254, LONG, [1]), (256, LONG, [preview_size[0]]), (257, LONG, [preview_size[1]]),
        (259, SHORT, [6]), (513, LONG, [jpeg_off]), (514, LONG, [len(jpeg.getvalue())]),
    ])

    cfa = mosaic(img, sensor)
    raw_off = w.blob(cfa.astype("<u2").tobytes())
    raw_ifd = w.ifd([
        (254, LONG, [0]), (256, LONG, [sensor[0]]), (257, LONG, [sensor[1]]),
        (258, SHORT, [16]), (259, SHORT, [1]), (262, SHORT, [32803]),
        (273, LONG, [raw_off]), (277, SHORT, [1]), (278, LONG, [sensor[1]]),
        (279, LONG, [cfa.nbytes]), (33421, SHORT, [2, 2]), (33422, BYTE, [0, 1, 1, 2]),
    ])

    thumb = np.asarray(img.resize((160, 120), Image.Resampling.BILINEAR).convert("RGB"))
    thumb_off = w.blob(thumb.tobytes())
    ifd0 = w.ifd([
        (254, LONG, [1]), (256, LONG, [160]), (257, LONG, [120]), (258, SHORT, [8, 8, 8]),
        (259, SHORT, [1]), (262, SHORT, [2]), (271, ASCII, make), (272, ASCII, model),
        (273, LONG, [thumb_off]), (274, SHORT, [1]), (277, SHORT, [3]), (278, LONG, [120]),
        (279, LONG, [thumb.nbytes]), (330, LONG, [preview_ifd, raw_ifd]),
    ])
    with open(path, "wb") as f:
        f.write(w.finish(ifd0))
    return f"{make.split()[0].lower()} preview {preview_size[0]}x{preview_size[1]}"


def jpeg_of(img, size, quality=90):
    out = io.BytesIO()
    img.resize(size, Image.Resampling.BILINEAR).convert("RGB").save(out, "JPEG", quality=quality)
    return out.getvalue()


def write_dng(img, path, preview_size, sensor=SENSOR):
    """A DNG as converters write it: the preview JPEG in IFD0, the mosaic in
    a SubIFD. Returns the preview JPEG's bytes."""
    w = TiffWriter()
    preview = jpeg_of(img, preview_size)
    preview_off = w.blob(preview)
    cfa = mosaic(img, sensor)
    raw_off = w.blob(cfa.astype("<u2").tobytes())
    raw_ifd = w.ifd([
        (254, LONG, [0]), (256, LONG, [sensor[0]]), (257, LONG, [sensor[1]]),
        (258, SHORT, [16]), (259, SHORT, [1]), (262, SHORT, [32803]),
        (273, LONG, [raw_off]), (277, SHORT, [1]), (278, LONG, [sensor[1]]),
        (279, LONG, [cfa.nbytes]), (33421, SHORT, [2, 2]), (33422, BYTE, [0, 1, 1, 2]),
        (50714, LONG, [64]), (50717, LONG, [4095]),
    ])
    identity = [(1, 1) if i % 4 == 0 else (0, 1) for i in range(9)]
    ifd0 = w.ifd([
        (254, LONG, [1]), (256, LONG, [preview_size[0]]), (257, LONG, [preview_size[1]]),
        (258, SHORT, [8, 8, 8]), (259, SHORT, [7]), (262, SHORT, [6]), (271, ASCII, "Velmora"),
        (272, ASCII, "Bench Camera"), (273, LONG, [preview_off]), (277, SHORT, [3]),
        (278, LONG, [preview_size[1]]), (279, LONG, [len(preview)]), (330, LONG, [raw_ifd]),
        (50706, BYTE, [1, 4, 0, 0]), (50707, BYTE, [1, 1, 0, 0]), (50708, ASCII, "Velmora Bench Camera"),
        (50721, SRATIONAL, identity),
    ])
    with open(path, "wb") as f:
        f.write(w.finish(ifd0))
    return preview


def write_unreadable(img, path, preview_size):
    """A NEF whose sensor data is in a compression LibRaw 0.20 does not know,
    as Nikon's High Efficiency NEF is to it: a 160x120 JPEG in IFD0 and the
    preview JPEG in a SubIFD, both through JPEGInterchangeFormat. Returns the
    preview JPEG's bytes."""
    w = TiffWriter()
    thumb = jpeg_of(img, (160, 120), 85)
    thumb_off = w.blob(thumb)
    preview = jpeg_of(img, preview_size)
    preview_off = w.blob(preview)
    preview_ifd = w.ifd([(254, LONG, [1]), (259, SHORT, [6]), (513, LONG, [preview_off]),
                         (514, LONG, [len(preview)])])
    noise = bytes((i * 2654435761 >> 13) & 255 for i in range(1 << 16))
    raw_off = w.blob(noise)
    raw_ifd = w.ifd([
        (254, LONG, [0]), (256, LONG, [SENSOR[0]]), (257, LONG, [SENSOR[1]]), (258, SHORT, [14]),
        (259, SHORT, [52546]), (262, SHORT, [32803]), (273, LONG, [raw_off]), (277, SHORT, [1]),
        (278, LONG, [SENSOR[1]]), (279, LONG, [len(noise)]),
    ])
    ifd0 = w.ifd([
        (254, LONG, [1]), (256, LONG, [160]), (257, LONG, [120]), (259, SHORT, [6]),
        (271, ASCII, "NIKON CORPORATION"), (272, ASCII, "NIKON Z 9"), (330, LONG, [preview_ifd, raw_ifd]),
        (513, LONG, [thumb_off]), (514, LONG, [len(thumb)]),
    ])
    with open(path, "wb") as f:
        f.write(w.finish(ifd0))
    return preview
