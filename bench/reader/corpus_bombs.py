"""Decompression bombs and oversized files: what a read's memory and time must
stay bounded on.

Every picture is just under the reader's 120 megapixel cap and compresses to
little (a white page with a QR card on it), so a small file asks for a large
picture: 10950 x 10950 pixels, or 16383 x 7324 for WebP, whose sides stop at
16383. Two files are large on disk but sparse (a small JPEG, then zeros up to
399 MiB and 600 MiB), so they cost no disk space.

Each kind is one layout a decoder branches on: interlaced and plain rows,
one strip or many, tiles, run lengths.
"""

import io
import os
import struct
import zlib

import numpy as np
import qrcode
from PIL import Image

SIDE = 10950
WEBP_SIZE = (16383, 7324)
# 36 px at full size is about 5 px once the long side is 1500.
MODULE = 36
TEXT = "BOMB {kind}"

# (kind, extension, whether the reader is expected to refuse it as too large)
KINDS = [
    ("png-gray", ".png", False),
    ("png-rgba", ".png", False),
    ("png-interlaced", ".png", False),
    ("gif-interlaced", ".gif", False),
    ("gif-rows", ".gif", False),
    ("tiff-strips", ".tif", False),
    ("tiff-one-strip", ".tif", False),
    ("tiff-tiles", ".tif", False),
    ("tga-rle", ".tga", False),
    ("bmp-8bit", ".bmp", False),
    ("jpeg-baseline", ".jpg", False),
    ("jpeg-progressive", ".jpg", True),
    ("webp-lossy", ".webp", False),
    ("webp-lossless", ".webp", True),
    ("webp-alpha", ".webp", False),
    ("jpeg-399mib", ".jpg", False),
    ("jpeg-600mib", ".jpg", True),
]

MIB = 1024 * 1024


def page(size, text, mode="L"):
    """A white page with the QR code of `text` a third of the way in."""
    img = Image.new(mode, size, 255 if mode == "L" else (255,) * len(mode))
    code = qrcode.QRCode(border=4, box_size=MODULE)
    code.add_data(text)
    card = code.make_image().get_image().convert(mode)
    img.paste(card, (size[0] // 3, size[1] // 3))
    return img


def interlaced_png(img):
    """A grey Adam7 PNG written by hand: PIL writes no interlaced PNG."""
    a = np.asarray(img, dtype=np.uint8)
    h, w = a.shape
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    raw = bytearray()
    for x0, y0, dx, dy in passes:
        sub = a[y0::dy, x0::dx]
        if sub.size == 0:
            continue
        rows = np.zeros((sub.shape[0], sub.shape[1] + 1), dtype=np.uint8)  # filter byte 0: none
        rows[:, 1:] = sub
        raw += rows.tobytes()

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 1)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


def sparse(path, jpeg, size):
    with open(path, "wb") as f:
        f.write(jpeg)
        f.truncate(size)


def write(kind, path):
    """Writes one bomb; returns (text, width, height, variant)."""
    text = TEXT.format(kind=kind)
    size = WEBP_SIZE if kind.startswith("webp") else (SIDE, SIDE)
    if kind in ("jpeg-399mib", "jpeg-600mib"):
        small = page((3000, 2000), text)
        buf = io.BytesIO()
        small.save(buf, "JPEG", quality=90)
        sparse(path, buf.getvalue(), (399 if kind == "jpeg-399mib" else 600) * MIB)
        return text, 3000, 2000, f"bomb {kind}: a 3000x2000 JPEG, then zeros (sparse)"
    img = page(size, text, "RGBA" if kind in ("png-rgba", "webp-alpha") else "L")
    if kind == "webp-alpha":
        # A transparent corner: libwebp then writes an alpha chunk.
        alpha = img.getchannel("A")
        alpha.paste(0, (0, 0, 256, 256))
        img.putalpha(alpha)
    if kind in ("png-gray", "png-rgba"):
        img.save(path, "PNG", compress_level=9)
    elif kind == "png-interlaced":
        with open(path, "wb") as f:
            f.write(interlaced_png(img))
    elif kind.startswith("gif"):
        img.save(path, "GIF", interlace=kind == "gif-interlaced")
    elif kind == "tiff-strips":
        img.save(path, "TIFF", compression="tiff_adobe_deflate")
    elif kind in ("tiff-one-strip", "tiff-tiles"):
        import tifffile
        layout = {"rowsperstrip": SIDE} if kind == "tiff-one-strip" else {"tile": (256, 256)}
        tifffile.imwrite(path, np.asarray(img), compression="adobe_deflate", photometric="minisblack", **layout)
    elif kind == "tga-rle":
        img.save(path, "TGA", compression="tga_rle")
    elif kind == "bmp-8bit":
        img.save(path, "BMP")
    elif kind == "jpeg-baseline":
        img.save(path, "JPEG", quality=90)
    elif kind == "jpeg-progressive":
        img.save(path, "JPEG", quality=90, progressive=True)
    elif kind in ("webp-lossy", "webp-alpha"):
        img.save(path, "WEBP", quality=80, method=0)
    elif kind == "webp-lossless":
        img.save(path, "WEBP", lossless=True, method=0)
    else:
        raise ValueError(kind)
    return text, size[0], size[1], f"bomb {kind}"
