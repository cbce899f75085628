#!/usr/bin/python3
"""Shoots as a photographer makes them: a card, then the photos it labels.

bench/out/shoots/shootNN/IMG_####.JPG (6000x4000 JPEGs) and truth.tsv beside
them: file, kind, value (the card whose photos these are; empty before the
first card), card_text (what the photo's own card says, if it shows one).

Kinds of photo:
  card         a card that can be read (corpus_scene's camera model)
  blur         a card out of focus beyond any reader (Gaussian, 0.9 to 1.6
               modules)
  glare        a card under a patch of glare that washes out a third to half
               of its code, finder patterns included
  cut          a card half out of the frame
  far          a card shot from far away: modules of 0.55 to 0.9 pixels once
               the long side is 1500
  hand         a card with a hand over half of its code
  two          two cards of different children in one photo
  photo kinds  landscape, portrait, texture, wall, paper, window: ordinary
               photos, real photographs where a package ships them (Plasma's
               wallpapers, scikit-image's sample pictures) and rendered rooms
               (white walls with switches and frames, sheets of printed
               text, windows)

The same seed gives the same shoots.
"""

import argparse
import math
import os
import random
import sys
from multiprocessing import Pool

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reader"))
import corpus_scene  # noqa: E402

SIZE = (6000, 4000)
WALLPAPERS = "/usr/share/wallpapers"
SKIMAGE = "/usr/lib/python3/dist-packages/skimage/data"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
UNREADABLE = ["blur", "glare", "cut", "far", "hand"]
PHOTO_KINDS = ["landscape", "landscape", "portrait", "texture", "wall", "paper", "window"]
NAMES = ["Lena Müller", "Mateo García", "Aiko Tanaka", "Noah Smith", "Emma Johansson", "Liam O'Brien",
         "Sofia Rossi", "Yusuf Demir", "Chloé Martin", "Oskar Nowak", "Mia Schneider", "Lucas Silva",
         "Anna Kowalska", "Jonas Berg", "Zoe Clarke", "Ivan Petrov", "Amara Okafor", "Elif Yılmaz"]


def wallpaper_paths():
    paths = []
    for name in corpus_scene.PHOTO_WALLPAPERS:
        folder = os.path.join(WALLPAPERS, name, "contents", "images")
        if os.path.isdir(folder):
            files = [os.path.join(folder, f) for f in os.listdir(folder) if f.endswith((".jpg", ".png"))]
            if files:
                paths.append(max(files, key=os.path.getsize))
    return paths


def skimage_picture(name):
    return Image.open(os.path.join(SKIMAGE, name)).convert("RGB")


def fill_frame(img, rng, zoom=(1.0, 1.3)):
    """A picture cropped to the frame's shape and scaled up to it."""
    w, h = SIZE
    z = rng.uniform(*zoom)
    cw = min(img.width, img.height * w / h) / z
    ch = cw * h / w
    cx = rng.uniform(cw / 2, img.width - cw / 2)
    cy = rng.uniform(ch / 2, img.height - ch / 2)
    img = img.crop((int(cx - cw / 2), int(cy - ch / 2), int(cx + cw / 2), int(cy + ch / 2)))
    return img.resize(SIZE, Image.Resampling.BICUBIC)


def finish(img, rng):
    """Exposure, light falling off to the corners and sensor noise, as a camera adds them."""
    w, h = SIZE
    exposure = rng.uniform(0.6, 1.25)
    yy, xx = np.mgrid[0:h // 16, 0:w // 16].astype(np.float32)
    rr = ((xx / (w / 16) - 0.5) ** 2 + (yy / (h / 16) - 0.5) ** 2) * 2
    light = np.clip((1 - 0.3 * rr) * exposure, 0, 1.0)
    light_img = Image.fromarray((light * 255).astype(np.uint8)).resize(SIZE, Image.Resampling.BILINEAR)
    from PIL import ImageChops
    img = ImageChops.multiply(img, Image.merge("RGB", (light_img,) * 3))
    sigma = rng.uniform(1.0, 3.0) / max(0.5, exposure)
    return ImageChops.add(img, corpus_scene.noise_frame(SIZE, sigma, rng), 1.0, -128)


def landscape(rng, walls):
    return corpus_scene.load_photo(rng.choice(walls), SIZE, rng)


def portrait(rng, walls):
    """A face filling the frame, or a person before a background."""
    choice = rng.choice(["astronaut.png", "camera.png", "lfw"])
    if choice == "lfw":
        faces = np.load(os.path.join(SKIMAGE, "lfw_subset.npy"))
        face = Image.fromarray((faces[rng.randrange(len(faces))] * 255).astype(np.uint8)).convert("RGB")
        bg = corpus_scene.load_photo(rng.choice(walls), SIZE, rng)
        face = face.resize((2600, 2600), Image.Resampling.BICUBIC)
        mask = Image.new("L", face.size, 0)
        ImageDraw.Draw(mask).ellipse((200, 50, 2400, 2600), fill=255)
        bg.paste(face, (rng.randint(500, 2900), 1400), mask.filter(ImageFilter.GaussianBlur(60)))
        return bg
    return fill_frame(skimage_picture(choice), rng)


def texture(rng, walls):
    name = rng.choice(["brick.png", "grass.png", "gravel.png", "coffee.png", "chelsea.png", "rocket.jpg",
                       "motorcycle_left.png", "coins.png", "horse.png"])
    return fill_frame(skimage_picture(name), rng)


def wall(rng, walls):
    """A white wall in soft light, with a switch, a socket, a frame or a door."""
    w, h = SIZE
    base = rng.randint(200, 240)
    grad = np.linspace(rng.uniform(0.8, 1.0), rng.uniform(0.9, 1.05), w, dtype=np.float32)
    arr = np.clip(base * grad[None, :, None] * np.ones((h, 1, 3), np.float32), 0, 255).astype(np.uint8)
    img = Image.fromarray(arr)
    draw = ImageDraw.Draw(img)
    for _ in range(rng.randint(1, 4)):
        what = rng.choice(["switch", "socket", "frame", "frame", "door", "poster"])
        x, y = rng.randint(300, w - 1500), rng.randint(300, h - 1500)
        if what == "switch":
            s = rng.randint(250, 450)
            draw.rectangle((x, y, x + s, y + s), fill=(base - 10,) * 3, outline=(base - 60,) * 3, width=6)
            draw.rectangle((x + s // 3, y + s // 4, x + 2 * s // 3, y + 3 * s // 4), fill=(base - 25,) * 3)
        elif what == "socket":
            s = rng.randint(250, 400)
            draw.rectangle((x, y, x + s, y + s), fill=(base - 5,) * 3, outline=(base - 50,) * 3, width=5)
            draw.ellipse((x + s // 5, y + s // 5, x + 4 * s // 5, y + 4 * s // 5), fill=(base - 40,) * 3)
            draw.ellipse((x + s // 3, y + s // 2 - 20, x + s // 3 + 30, y + s // 2 + 10), fill=(40,) * 3)
            draw.ellipse((x + 2 * s // 3 - 30, y + s // 2 - 20, x + 2 * s // 3, y + s // 2 + 10), fill=(40,) * 3)
        elif what in ("frame", "poster"):
            fw, fh = rng.randint(700, 1400), rng.randint(700, 1400)
            inner = corpus_scene.load_photo(rng.choice(walls), (fw, fh), rng)
            frame = rng.randint(20, 90) if what == "frame" else 0
            mat = rng.randint(0, 120) if what == "frame" else 0
            draw.rectangle((x, y, x + fw + 2 * (frame + mat), y + fh + 2 * (frame + mat)),
                           fill=(rng.randint(20, 200),) * 3)
            if mat:
                draw.rectangle((x + frame, y + frame, x + fw + frame + 2 * mat, y + fh + frame + 2 * mat),
                               fill=(245, 243, 238))
            img.paste(inner, (x + frame + mat, y + frame + mat))
        else:
            draw.rectangle((x, 0, x + 1100, h), fill=(base - 15,) * 3, outline=(base - 70,) * 3, width=10)
            draw.ellipse((x + 950, h // 2, x + 1010, h // 2 + 60), fill=(90,) * 3)
    return img.filter(ImageFilter.GaussianBlur(rng.uniform(0.5, 2.0)))


def paper(rng, walls):
    """Sheets of printed text on a desk, a few turned."""
    img = corpus_scene.load_photo(rng.choice(walls), SIZE, rng).filter(ImageFilter.GaussianBlur(8))
    font = ImageFont.truetype(FONT, rng.choice([38, 48, 60, 80]))
    words = ("the of and to in photo card school class day sheet list name table group shoot "
             "light camera lens focus frame order print").split()
    for _ in range(rng.randint(1, 3)):
        pw, ph = rng.randint(1600, 2600), rng.randint(2000, 3200)
        sheet = Image.new("RGB", (pw, ph), (245, 244, 238))
        d = ImageDraw.Draw(sheet)
        y = 180
        while y < ph - 200:
            if rng.random() < 0.15:
                y += font.size * 2
                continue
            line = " ".join(rng.choice(words) for _ in range(40))
            d.text((150, y), line[:int((pw - 300) / (font.size * 0.55))], fill=(30, 30, 30), font=font)
            y += int(font.size * 1.5)
        if rng.random() < 0.4:
            d.rectangle((150, 150, 650, 650), fill=(60, 60, 60))  # a printed picture
        sheet = sheet.rotate(rng.uniform(-25, 25), expand=True, fillcolor=(0, 0, 0))
        mask = sheet.convert("L").point(lambda v: 255 if v > 0 else 0)
        img.paste(sheet, (rng.randint(-300, SIZE[0] - pw), rng.randint(-300, SIZE[1] - ph // 2)), mask)
    return img


def window(rng, walls):
    """A window from inside: panes of bright sky and trees, mullions, a wall around."""
    w, h = SIZE
    img = Image.new("RGB", SIZE, tuple(rng.randint(150, 220) for _ in range(3)))
    outside = corpus_scene.load_photo(rng.choice(walls), SIZE, rng)
    outside = outside.point(lambda v: min(255, int(v * 1.6 + 40)))
    x0, y0 = rng.randint(200, 1200), rng.randint(200, 900)
    x1, y1 = rng.randint(w - 1200, w - 200), rng.randint(h - 900, h - 200)
    img.paste(outside.crop((x0, y0, x1, y1)), (x0, y0))
    d = ImageDraw.Draw(img)
    bar = rng.randint(30, 90)
    shade = (rng.randint(20, 240),) * 3
    d.rectangle((x0, y0, x1, y1), outline=shade, width=bar * 2)
    cols, rows = rng.randint(1, 4), rng.randint(1, 4)
    for i in range(1, cols):
        x = x0 + (x1 - x0) * i // cols
        d.rectangle((x - bar // 2, y0, x + bar // 2, y1), fill=shade)
    for j in range(1, rows):
        y = y0 + (y1 - y0) * j // rows
        d.rectangle((x0, y - bar // 2, x1, y + bar // 2), fill=shade)
    return img.filter(ImageFilter.GaussianBlur(rng.uniform(0.5, 1.5)))


PHOTOS = {"landscape": landscape, "portrait": portrait, "texture": texture, "wall": wall, "paper": paper,
          "window": window}


def place_card(img, text, rng, module_1500, center=None, tilt_max=25):
    """A flat card projected into the photo; returns the code's corners in the photo."""
    w, h = SIZE
    to_1500 = 1500 / max(w, h)
    matrix = corpus_scene.qr_matrix(text, rng)
    module_full = module_1500 / to_1500
    render = max(2, int(math.ceil(module_full * 1.25)))
    card, symbol = corpus_scene.render_card(text, matrix, render, rng, caption=True)
    rot = corpus_scene.rotation(min(abs(rng.gauss(0, 12)), tilt_max), rng.uniform(0, 180), rng.uniform(-20, 20))
    scale = module_full / render
    cw, ch = card.size
    corners = [(-cw / 2, -ch / 2), (cw / 2, -ch / 2), (cw / 2, ch / 2), (-cw / 2, ch / 2)]
    proj = corpus_scene.project(corners, rot, scale, 1.1 * max(w, h), (0, 0))
    lo, hi = proj.min(axis=0), proj.max(axis=0)
    if center is None:
        cx = rng.uniform(-lo[0] + w * 0.05, w * 0.95 - hi[0])
        cy = rng.uniform(-lo[1] + h * 0.05, h * 0.95 - hi[1])
    else:
        cx, cy = center
    dst = proj + np.array([cx, cy])
    coeffs = corpus_scene.perspective_coeffs(dst, [(0, 0), (cw, 0), (cw, ch), (0, ch)])
    warped = card.transform(SIZE, Image.Transform.PERSPECTIVE, coeffs, Image.Resampling.BICUBIC)
    mask = Image.new("L", card.size, 255).transform(SIZE, Image.Transform.PERSPECTIVE, coeffs,
                                                     Image.Resampling.BILINEAR)
    img.paste(warped, (0, 0), mask)
    sx0, sy0, sx1, sy1 = symbol
    sym = [(sx0 - cw / 2, sy0 - ch / 2), (sx1 - cw / 2, sy0 - ch / 2), (sx1 - cw / 2, sy1 - ch / 2),
           (sx0 - cw / 2, sy1 - ch / 2)]
    return corpus_scene.project(sym, rot, scale, 1.1 * max(w, h), (cx, cy)), module_full


def local_blur(img, box, sigma):
    x0, y0, x1, y1 = [int(v) for v in box]
    x0, y0, x1, y1 = max(0, x0), max(0, y0), min(SIZE[0], x1), min(SIZE[1], y1)
    patch = img.crop((x0, y0, x1, y1)).filter(ImageFilter.GaussianBlur(sigma))
    img.paste(patch, (x0, y0))


def card_photo(kind, text, rng, walls, second=None):
    img = corpus_scene.load_photo(rng.choice(walls), SIZE, rng)
    if kind == "card":
        img, _ = corpus_scene.compose(rng.choice(walls), SIZE, rng, True, text, module_range=(3.5, 14))
        return img
    module = {"far": rng.uniform(0.55, 0.9)}.get(kind, rng.uniform(3.5, 10))
    w, h = SIZE
    center = None
    if kind == "two":
        module = min(module, 6)  # two cards side by side fit in the frame
        center = (rng.uniform(w * 0.2, w * 0.38), h * rng.uniform(0.3, 0.7))
    if kind == "cut":
        # Half the code beyond one edge of the frame.
        side = module / (1500 / w) * 29
        edge = rng.choice(["left", "right", "top", "bottom"])
        along = rng.uniform(0.3, 0.7)
        off = side * rng.uniform(0.0, 0.2)
        center = {"left": (off, h * along), "right": (w - off, h * along),
                  "top": (w * along, off), "bottom": (w * along, h - off)}[edge]
    sym, module_full = place_card(img, text, rng, module, center)
    x0, y0 = sym.min(axis=0)
    x1, y1 = sym.max(axis=0)
    side = max(x1 - x0, y1 - y0)
    pad = side * 0.8
    if kind == "blur":
        local_blur(img, (x0 - pad, y0 - pad, x1 + pad, y1 + pad), module_full * rng.uniform(0.9, 1.6))
    elif kind == "glare":
        # A washed-out patch over a third to half of the code and a corner of it.
        d = ImageDraw.Draw(img)
        r = side * rng.uniform(0.35, 0.5)
        corner = sym[rng.randrange(3)]
        cx, cy = corner[0] * 0.6 + (x0 + x1) / 2 * 0.4, corner[1] * 0.6 + (y0 + y1) / 2 * 0.4
        glare = Image.new("L", SIZE, 0)
        ImageDraw.Draw(glare).ellipse((cx - r, cy - r * 0.8, cx + r, cy + r * 0.8), fill=255)
        glare = glare.filter(ImageFilter.GaussianBlur(r / 6))
        img.paste(Image.new("RGB", SIZE, (255, 255, 252)), (0, 0), glare)
        del d
        local_blur(img, (x0 - pad, y0 - pad, x1 + pad, y1 + pad), module_full * 0.3)
    elif kind == "hand":
        # A thumb and the side of a hand over half of the code, in from one side.
        skin = (rng.randint(150, 230), rng.randint(110, 170), rng.randint(80, 140))
        hand = Image.new("L", SIZE, 0)
        hd = ImageDraw.Draw(hand)
        angle = rng.uniform(0, 2 * math.pi)
        tx, ty = (x0 + x1) / 2 + math.cos(angle) * side * 0.1, (y0 + y1) / 2 + math.sin(angle) * side * 0.1
        far_x, far_y = tx + math.cos(angle) * side * 3, ty + math.sin(angle) * side * 3
        hd.line((tx, ty, far_x, far_y), fill=255, width=int(side * 0.7))
        hd.ellipse((tx - side * 0.35, ty - side * 0.35, tx + side * 0.35, ty + side * 0.35), fill=255)
        hand = hand.filter(ImageFilter.GaussianBlur(side * 0.03))
        shade = Image.new("RGB", SIZE, skin).filter(ImageFilter.GaussianBlur(2))
        img.paste(shade, (0, 0), hand)
        local_blur(img, (x0 - pad, y0 - pad, x1 + pad, y1 + pad), module_full * 0.25)
    elif kind == "far":
        local_blur(img, (x0 - pad, y0 - pad, x1 + pad, y1 + pad), module_full * 0.3)
    elif kind == "two":
        # The second child's card beside the first, on the other half of the
        # frame, as sharp.
        cx = (x0 + x1) / 2
        other = (rng.uniform(w * 0.62, w * 0.8) if cx < w / 2 else rng.uniform(w * 0.2, w * 0.38), h * rng.uniform(0.3, 0.7))
        place_card(img, second, rng, module, other)
    return img


def make(job):
    path, kind, text, second, seed, walls = job
    rng = random.Random(seed)
    if kind in PHOTOS:
        img = PHOTOS[kind](rng, walls)
    else:
        img = card_photo(kind, text, rng, walls, second)
    img = finish(img, rng)
    img.save(path, "JPEG", quality=rng.randint(88, 94), subsampling=2)
    return path


def plan(shoots, seed, walls, out):
    """Each shoot: 5 to 8 children, a card each, then 4 to 7 of their photos."""
    rng = random.Random(seed)
    jobs, truth = [], []
    unreadable = 0
    for s in range(shoots):
        folder = os.path.join(out, f"shoot{s:02d}")
        os.makedirs(folder, exist_ok=True)
        names = rng.sample(NAMES, rng.randint(5, 8))
        number = rng.randint(100, 8000)
        rows = []
        value = ""
        # A few photos before the first card (the photographer's test shots).
        for _ in range(rng.randint(0, 2)):
            rows.append((rng.choice(PHOTO_KINDS), "", ""))
        for c, name in enumerate(names):
            if c % 3 == 1:
                kind = UNREADABLE[unreadable % len(UNREADABLE)]
                unreadable += 1
            elif c == 3 and s % 2 == 0:
                kind = "two"
            else:
                kind = "card"
            rows.append((kind, name, name))
            for _ in range(rng.randint(4, 7)):
                rows.append((rng.choice(PHOTO_KINDS), name, ""))
        for kind, val, card in rows:
            name = f"IMG_{number:04d}.JPG"
            number += 1
            second = rng.choice([n for n in NAMES if n != card]) if kind == "two" else None
            jobs.append((os.path.join(folder, name), kind, card, second, rng.randrange(1 << 30), walls))
            truth.append((folder, name, kind, val, card if kind != "two" else f"{card}|{second}"))
    return jobs, truth


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--shoots", type=int, default=12)
    parser.add_argument("--seed", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "out",
                                                      "shoots"))
    args = parser.parse_args()
    walls = wallpaper_paths()
    if not walls or not os.path.isdir(SKIMAGE):
        sys.exit("no photographs: run make_shoots.sh (installs plasma-workspace-wallpapers, python3-skimage)")
    jobs, truth = plan(args.shoots, args.seed, walls, os.path.abspath(args.out))
    todo = [j for j in jobs if not os.path.exists(j[0])]
    with Pool(args.jobs) as pool:
        for done, path in enumerate(pool.imap_unordered(make, todo), 1):
            if done % 25 == 0:
                print(f"{done}/{len(todo)}", file=sys.stderr)
    by_folder = {}
    for folder, name, kind, val, card in truth:
        by_folder.setdefault(folder, []).append(f"{name}\t{kind}\t{val}\t{card}")
    for folder, lines in by_folder.items():
        with open(os.path.join(folder, "truth.tsv"), "w", encoding="utf-8") as f:
            f.write("file\tkind\tvalue\tcard_text\n" + "\n".join(lines) + "\n")
    print(f"{len(jobs)} photos in {len(by_folder)} shoots", file=sys.stderr)


if __name__ == "__main__":
    main()
