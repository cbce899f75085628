#!/usr/bin/python3
"""The corpus of the newer camera formats: HEIC (with and without a camera's
1620-pixel thumbnail), AVIF, CR3, DNG (a preview of 1620 pixels, or only one
of 1024 so that the sensor data is developed) and a NEF that LibRaw cannot
read, each with the JPEG that the reader reads in its place as a reference.

bench/corpus/formats/KIND/NN.EXT, and bench/corpus/formats/manifest.tsv: file,
kind, expected text (empty: no code), reference file (empty: none). The scenes
are the corpus's photographs with a projected card (corpus_scene.py), 6000 x
4000, module widths of 2.5 to 12 px once the long side is 1500; the last
scene has no code. Run through make_camera_formats.sh.
"""

import argparse
import csv
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus_cr3  # noqa: E402
import corpus_raw  # noqa: E402
import corpus_scene  # noqa: E402
from make_corpus import photo_paths  # noqa: E402

SIZE = (6000, 4000)


def heif_enc(png, path, *options):
    subprocess.run(["heif-enc", "-q", "85", *options, png, "-o", path], check=True, stdout=subprocess.DEVNULL)


def jpeg(img, size, quality):
    return corpus_raw.jpeg_of(img, size, quality)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--scenes", type=int, default=4)
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "corpus", "formats"))
    args = parser.parse_args()
    photos = photo_paths()
    rows = []
    for kind in ["heic", "heic-thumb", "avif", "cr3", "dng", "dng-sensor", "nef-unreadable"]:
        os.makedirs(os.path.join(args.out, kind), exist_ok=True)
    for i in range(args.scenes):
        rng = random.Random(args.seed + i)
        with_code = i < args.scenes - 1
        img, info = corpus_scene.compose(photos[i % len(photos)], SIZE, rng, with_code=with_code,
                                         module_range=(2.5, 12), blank_card_chance=1.0)
        img = img.convert("RGB")
        text = info["text"]
        name = f"{i:02d}"
        out = lambda kind, ext: os.path.join(args.out, kind, name + ext)  # noqa: E731
        print(f"scene {name}: module {info['module_px_1500']} px at 1500, text {text!r}", flush=True)
        with tempfile.NamedTemporaryFile(suffix=".png") as png:
            img.save(png.name, "PNG", compress_level=1)
            heif_enc(png.name, out("heic", ".heic"), "-p", "preset=ultrafast")
            rows.append((out("heic", ".heic"), "heic", text, ""))
            heif_enc(png.name, out("heic-thumb", ".heic"), "-p", "preset=ultrafast", "-t", "1620")
            rows.append((out("heic-thumb", ".heic"), "heic-thumb", text, ""))
            heif_enc(png.name, out("avif", ".avif"), "-p", "speed=9")
            rows.append((out("avif", ".avif"), "avif", text, ""))
        preview = jpeg(img, corpus_cr3.PREVIEW_SIZE, 85)
        with open(out("cr3", ".cr3"), "wb") as f:
            f.write(corpus_cr3.cr3_bytes(jpeg(img, SIZE, 92), SIZE, preview))
        with open(out("cr3", ".prvw.jpg"), "wb") as f:
            f.write(preview)
        rows.append((out("cr3", ".cr3"), "cr3", text, out("cr3", ".prvw.jpg")))
        for kind, preview_size in [("dng", (1620, 1080)), ("dng-sensor", (1024, 683))]:
            data = corpus_raw.write_dng(img, out(kind, ".dng"), preview_size)
            with open(out(kind, ".preview.jpg"), "wb") as f:
                f.write(data)
            rows.append((out(kind, ".dng"), kind, text, out(kind, ".preview.jpg")))
        data = corpus_raw.write_unreadable(img, out("nef-unreadable", ".nef"), SIZE)
        with open(out("nef-unreadable", ".preview.jpg"), "wb") as f:
            f.write(data)
        rows.append((out("nef-unreadable", ".nef"), "nef-unreadable", text, out("nef-unreadable", ".preview.jpg")))
    with open(os.path.join(args.out, "manifest.tsv"), "w", newline="") as f:
        writer = csv.writer(f, delimiter="\t", lineterminator="\n")
        writer.writerow(["file", "kind", "text", "reference"])
        for row in rows:
            writer.writerow([os.path.relpath(row[0], args.out), row[1], row[2],
                             os.path.relpath(row[3], args.out) if row[3] else ""])
    print(f"{len(rows)} files in {args.out}")


if __name__ == "__main__":
    main()
