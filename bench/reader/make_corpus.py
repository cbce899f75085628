#!/usr/bin/python3
"""Generates the QR reader bench corpus and its ground truth.

bench/corpus/<format>/... plus bench/corpus/manifest.tsv, one row per file:
file, format, expected text (empty: no code), smallest module width in pixels
once the long side is 1500, size and the scene parameters. The same seed gives
the same corpus. Run through make_corpus.sh, which installs what it needs.
"""

import argparse
import csv
import os
import random
import shutil
import sys
import time
import zlib
from multiprocessing import Pool

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus_bombs  # noqa: E402
import corpus_camera_jpeg  # noqa: E402
import corpus_raw  # noqa: E402
import corpus_scene  # noqa: E402

WALLPAPERS = "/usr/share/wallpapers"
COLUMNS = ["file", "format", "text", "module_px_1500", "width", "height", "tilt", "roll",
           "blur", "motion", "exposure", "variant"]


def photo_paths():
    paths = []
    for name in corpus_scene.PHOTO_WALLPAPERS:
        folder = os.path.join(WALLPAPERS, name, "contents", "images")
        if not os.path.isdir(folder):
            continue
        files = [os.path.join(folder, f) for f in os.listdir(folder) if f.endswith((".jpg", ".png"))]
        if files:
            paths.append(max(files, key=os.path.getsize))
    if not paths:
        sys.exit("no wallpaper photographs found: run make_corpus.sh (installs plasma-workspace-wallpapers)")
    return paths


def save_jpeg(img, path, rng):
    # Camera JPEGs: baseline, 4:2:0, quality in the high 80s to mid 90s.
    img.save(path, "JPEG", quality=rng.randint(88, 95), subsampling=2)
    return "baseline q88-95 4:2:0"


def save_png(img, path, rng, i):
    variant = ["rgb", "rgba", "grey", "palette", "grey16", "rgb"][i % 6]
    if variant == "rgba":
        img = img.convert("RGBA")
    elif variant == "grey":
        img = img.convert("L")
    elif variant == "palette":
        img = img.quantize(256)
    elif variant == "grey16":
        img = Image.fromarray(np.asarray(img.convert("L"), dtype=np.uint16) * 257)
    img.save(path, "PNG", compress_level=rng.choice([1, 3, 6]))
    return variant


def save_bmp(img, path, rng, i):
    variant = ["rgb24", "palette8", "grey8"][i % 3]
    if variant == "palette8":
        img = img.quantize(256)
    elif variant == "grey8":
        img = img.convert("L")
    img.save(path, "BMP")
    return variant


def save_tga(img, path, rng, i):
    rle = i % 2 == 1
    img.save(path, "TGA", compression="tga_rle" if rle else None)
    return "rle" if rle else "raw"


def save_tiff(img, path, rng, i):
    variant = ["none", "lzw", "deflate", "jpeg", "tiled-deflate", "grey-packbits"][i % 6]
    if variant == "tiled-deflate":
        import tifffile
        # Debian's tifffile has no LZW encoder without imagecodecs; zlib it is.
        tifffile.imwrite(path, np.asarray(img), tile=(256, 256), compression="adobe_deflate", photometric="rgb")
    elif variant == "grey-packbits":
        img.convert("L").save(path, "TIFF", compression="packbits")
    else:
        comp = {"none": None, "lzw": "tiff_lzw", "deflate": "tiff_adobe_deflate", "jpeg": "jpeg"}[variant]
        img.save(path, "TIFF", compression=comp)
    return variant


def save_webp(img, path, rng, i):
    lossless = i % 4 == 3
    if lossless:
        img.save(path, "WEBP", lossless=True, method=0)
    else:
        img.save(path, "WEBP", quality=rng.randint(80, 92), method=2)
    return "lossless" if lossless else "lossy"


def save_gif(img, path, rng, i, second=None):
    pal = img.quantize(256, dither=Image.Dither.FLOYDSTEINBERG)
    if second is None:
        pal.save(path, "GIF")
        return "single"
    # Only the first frame counts; the second carries another code on purpose.
    pal.save(path, "GIF", save_all=True, append_images=[second.quantize(256)], duration=500, loop=0)
    return "animated"


# A shoot: one photo in ten is of a card, and every third card is small.
SHOOT_CARD_EVERY = 10
SHOOT_SMALL_CARD_EVERY = 3
SHOOT_SMALL_MODULES = (2, 4)
SHOOT_OTHER_MODULES = (4, 20)
# Cards at the edge of what the default mode's 1500 px picture resolves.
SMALL_CARD_MODULES = (1.2, 4)


def shoot_card(i):
    """None for an ordinary photo of the shoot, else whether the card is small."""
    if i % SHOOT_CARD_EVERY != SHOOT_CARD_EVERY // 2:
        return None
    return (i // SHOOT_CARD_EVERY) % SHOOT_SMALL_CARD_EVERY == 1


def job_name(job):
    fmt, i, _, ext, _ = job
    if fmt == "bombs":
        return f"bombs/{corpus_bombs.KINDS[i][0]}{ext}"
    return f"{fmt}/IMG_{i + 1:04d}{ext}"


def job_list(args):
    jobs = []
    for i in range(args.jpeg):
        jobs.append(("jpeg", i, (6000, 4000), ".jpg", i % 7 != 6))
    for i in range(args.camera_jpeg):
        jobs.append(("camera", i, (6000, 4000), ".jpg", i % 7 != 6))
    other = [("png", ".png"), ("bmp", ".bmp"), ("gif", ".gif"), ("tga", ".tga"), ("tiff", ".tif"),
             ("webp", ".webp")]
    for fmt, ext in other:
        size = (2000, 1500) if fmt == "gif" else (3264, 2448)
        for i in range(args.other):
            jobs.append((fmt, i, size, ext, i != args.other - 1))
    for i in range(args.raw):
        jobs.append(("raw", i, (6000, 4000), corpus_raw.EXTENSIONS[i % len(corpus_raw.EXTENSIONS)],
                     i % 5 != 4))
    for i in range(args.shoot):
        jobs.append(("shoot", i, (6000, 4000), ".jpg", shoot_card(i) is not None))
    for i in range(args.small_cards):
        jobs.append(("small", i, (6000, 4000), ".jpg", True))
    if args.bombs:
        for i, (_, ext, _) in enumerate(corpus_bombs.KINDS):
            jobs.append(("bombs", i, None, ext, True))
    return jobs


def make_bomb(job):
    name = job_name(job)
    kind, _, too_large = corpus_bombs.KINDS[job[1]]
    text, width, height, variant = corpus_bombs.write(kind, os.path.join(ARGS.out, name))
    if too_large:
        variant += ", over the reader's caps"
    formats = {".jpg": "jpeg", ".tif": "tiff"}
    return {"file": name, "format": formats.get(job[3], job[3][1:]),
            "text": text, "module_px_1500": round(corpus_bombs.MODULE * 1500 / max(width, height), 2),
            "width": width, "height": height, "variant": variant}


def make_one(job):
    fmt, i, size, ext, with_code = job
    if fmt == "bombs":
        return make_bomb(job)
    seed = zlib.crc32(f"{ARGS.seed}/{fmt}/{i}".encode())
    rng = random.Random(seed)
    photos = photo_paths()
    photo = photos[rng.randrange(len(photos))]
    small_card = shoot_card(i) if fmt == "shoot" else None
    if fmt == "shoot":
        modules = SHOOT_SMALL_MODULES if small_card else SHOOT_OTHER_MODULES
        img, info = corpus_scene.compose(photo, size, rng, with_code=with_code, module_range=modules,
                                         blank_card_chance=0)
    elif fmt == "small":
        img, info = corpus_scene.compose(photo, size, rng, module_range=SMALL_CARD_MODULES)
    else:
        img, info = corpus_scene.compose(photo, size, rng, with_code=with_code)
    name = job_name(job)
    path = os.path.join(ARGS.out, name)
    if fmt == "jpeg":
        variant = save_jpeg(img, path, rng)
    elif fmt == "camera":
        variant = corpus_camera_jpeg.save(img, path, rng)
    elif fmt == "gif":
        second = None
        if i % 3 == 1:
            second, _ = corpus_scene.compose(photo, size, random.Random(seed + 1), with_code=True)
        variant = save_gif(img, path, rng, i, second)
    elif fmt == "raw":
        variant = corpus_raw.write(img, path, i)
        size = corpus_raw.SENSOR
    elif fmt == "shoot":
        save_jpeg(img, path, rng)
        variant = "shoot " + ("small card" if small_card else "card" if with_code else "photo")
    elif fmt == "small":
        save_jpeg(img, path, rng)
        variant = f"small card {SMALL_CARD_MODULES[0]}-{SMALL_CARD_MODULES[1]} px"
    else:
        variant = globals()[f"save_{fmt}"](img, path, rng, i)
    info.update({"file": name, "format": "jpeg" if fmt in ("camera", "shoot", "small") else fmt, "width": size[0], "height": size[1], "variant": variant})
    return info


def init_worker(args):
    global ARGS
    ARGS = args


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "corpus"))
    parser.add_argument("--jpeg", type=int, default=80, help="24 MP JPEG photographs")
    parser.add_argument("--camera-jpeg", type=int, default=20,
                        help="24 MP JPEG photographs with a camera's large preview")
    parser.add_argument("--other", type=int, default=6, help="files per other format")
    parser.add_argument("--raw", type=int, default=10, help="camera RAW files")
    parser.add_argument("--shoot", type=int, default=150,
                        help="24 MP JPEGs of a shoot: a card every 10th photo, every third card small")
    parser.add_argument("--small-cards", type=int, default=40,
                        help="24 MP JPEGs of a card with modules of 1.2 to 4 px at 1500 px")
    parser.add_argument("--bombs", type=int, default=1, help="1: the decompression bombs and oversized files")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=2026)
    args = parser.parse_args()
    args.out = os.path.abspath(args.out)
    for fmt in ["jpeg", "camera", "png", "bmp", "gif", "tga", "tiff", "webp", "raw", "shoot", "small", "bombs"]:
        os.makedirs(os.path.join(args.out, fmt), exist_ok=True)
    jobs = job_list(args)
    # Rows are appended as files are done, so an interrupted run resumes
    # where it stopped instead of starting over.
    part = os.path.join(args.out, "manifest.part")
    manifest = os.path.join(args.out, "manifest.tsv")
    # A finished corpus resumes too: a set added later is made alone.
    if not os.path.exists(part) and os.path.exists(manifest):
        shutil.copyfile(manifest, part)
    done = {}
    if os.path.exists(part):
        with open(part, newline="") as f:
            for row in csv.DictReader(f, delimiter="\t"):
                if os.path.exists(os.path.join(args.out, row["file"])):
                    done[row["file"]] = row
    else:
        with open(part, "w") as f:
            f.write("\t".join(COLUMNS) + "\n")
    todo = [j for j in jobs if job_name(j) not in done]
    start = time.time()
    print(f"{len(jobs) - len(todo)} files already made, {len(todo)} to make", flush=True)
    with Pool(args.jobs, initializer=init_worker, initargs=(args,)) as pool, open(part, "a", newline="") as f:
        writer = csv.DictWriter(f, COLUMNS, delimiter="\t", extrasaction="ignore", lineterminator="\n")
        for n, info in enumerate(pool.imap_unordered(make_one, todo), 1):
            writer.writerow(info)
            f.flush()
            done[info["file"]] = info
            print(f"[{n}/{len(todo)}] {info['file']}  {info['text'] or '(no code)'}  "
                  f"module {info['module_px_1500']} px  {time.time() - start:.0f} s", flush=True)
    names = [job_name(j) for j in jobs]
    with open(manifest, "w", newline="") as f:
        writer = csv.DictWriter(f, COLUMNS, delimiter="\t", extrasaction="ignore", lineterminator="\n")
        writer.writeheader()
        writer.writerows(done[name] for name in names)
    os.remove(part)
    print(f"{len(names)} files in {args.out} ({time.time() - start:.0f} s)")


if __name__ == "__main__":
    main()
