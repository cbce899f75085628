#!/usr/bin/python3
"""Small seed images for the QR reader's fuzzer: one QR code ("Box 17"), a
few pixels per module, in every format and the variants the decoders branch
on. Small files keep the fuzzer fast; it mutates them into everything else."""

import io
import os
import random
import subprocess
import sys
import tempfile

import numpy as np
import qrcode
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reader"))
import corpus_camera_jpeg  # noqa: E402
import corpus_cr3  # noqa: E402
import corpus_raw  # noqa: E402


def code_image(module=2):
    qr = qrcode.QRCode(border=4, box_size=module)
    qr.add_data("Box 17")
    return qr.make_image().get_image().convert("L")


def jpeg_bytes(img):
    buf = io.BytesIO()
    img.save(buf, "JPEG", quality=90)
    return buf.getvalue()


def heif_enc(img, path, *options):
    """HEIF or AVIF (by the name's suffix) through libheif's heif-enc."""
    with tempfile.NamedTemporaryFile(suffix=".png") as png:
        img.save(png.name, "PNG")
        subprocess.run(["heif-enc", "-q", "60", *options, png.name, "-o", path], check=True,
                       stdout=subprocess.DEVNULL)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "seeds"
    os.makedirs(out, exist_ok=True)
    grey = code_image()
    rgb = grey.convert("RGB")
    seeds = {
        "baseline.jpg": lambda p: rgb.save(p, "JPEG", quality=90),
        "progressive.jpg": lambda p: rgb.save(p, "JPEG", quality=90, progressive=True),
        "grey.jpg": lambda p: grey.save(p, "JPEG", quality=90),
        "444.jpg": lambda p: rgb.save(p, "JPEG", quality=95, subsampling=0),
        "camera-preview.jpg": lambda p: open(p, "wb").write(corpus_camera_jpeg.with_preview(
            jpeg_bytes(rgb), jpeg_bytes(rgb.resize((rgb.width // 2, rgb.height // 2))))),
        "rgb.png": lambda p: rgb.save(p, "PNG"),
        "grey.png": lambda p: grey.save(p, "PNG"),
        "palette.png": lambda p: rgb.quantize(4).save(p, "PNG"),
        "rgba.png": lambda p: rgb.convert("RGBA").save(p, "PNG"),
        "grey16.png": lambda p: Image.fromarray(np.asarray(grey, dtype=np.uint16) * 257).save(p, "PNG"),
        "rgb.bmp": lambda p: rgb.save(p, "BMP"),
        "palette.bmp": lambda p: rgb.quantize(4).save(p, "BMP"),
        "single.gif": lambda p: grey.save(p, "GIF"),
        "animated.gif": lambda p: grey.save(p, "GIF", save_all=True,
                                            append_images=[grey.transpose(Image.Transpose.ROTATE_90)]),
        "raw.tga": lambda p: rgb.save(p, "TGA"),
        "rle.tga": lambda p: rgb.save(p, "TGA", compression="tga_rle"),
        "none.tif": lambda p: rgb.save(p, "TIFF"),
        "lzw.tif": lambda p: rgb.save(p, "TIFF", compression="tiff_lzw"),
        "jpeg.tif": lambda p: rgb.save(p, "TIFF", compression="jpeg"),
        "packbits-grey.tif": lambda p: grey.save(p, "TIFF", compression="packbits"),
        "lossy.webp": lambda p: rgb.save(p, "WEBP", quality=90),
        "lossless.webp": lambda p: rgb.save(p, "WEBP", lossless=True),
        "preview.pef": lambda p: corpus_raw.write(rgb, p, 0, sensor=(64, 64), preview_size=rgb.size),
        "sensor.nef": lambda p: corpus_raw.write(rgb, p, 1, sensor=(96, 96), preview_size=(32, 32)),
        "preview.dng": lambda p: corpus_raw.write_dng(rgb, p, rgb.size, sensor=(64, 64)),
        "unreadable.nef": lambda p: corpus_raw.write_unreadable(rgb, p, rgb.size),
        "preview.cr3": lambda p: open(p, "wb").write(corpus_cr3.cr3_bytes(
            jpeg_bytes(rgb), rgb.size, jpeg_bytes(rgb.resize((rgb.width // 2, rgb.height // 2))),
            (rgb.width // 2, rgb.height // 2))),
        "plain.heic": lambda p: heif_enc(rgb, p),
        "thumbnail.heic": lambda p: heif_enc(rgb, p, "-t", str(rgb.width // 2)),
        "grey16.heic": lambda p: heif_enc(Image.fromarray(np.asarray(grey, dtype=np.uint16) * 257), p),
        "plain.avif": lambda p: heif_enc(rgb, p, "-p", "speed=9"),
        "grey.avif": lambda p: heif_enc(grey, p, "-p", "speed=9"),
    }
    try:
        import tifffile
        seeds["tiled.tif"] = lambda p: tifffile.imwrite(p, np.asarray(rgb), tile=(16, 16), compression="adobe_deflate",
                                                        photometric="rgb")
    except ImportError:
        pass
    for name, save in seeds.items():
        save(os.path.join(out, name))
    print(f"{len(seeds)} seeds in {out}")


if __name__ == "__main__":
    random.seed(0)
    main()
