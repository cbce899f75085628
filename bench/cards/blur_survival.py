#!/usr/bin/python3
"""How much blur a card survives: Velmora's card against a plain qrencode -l M card.

For each text: the card as `velmora-cli cards` prints it (8 a page on A4,
rendered by pdftoppm at 600 dpi), and a card of the same size carrying
`qrencode -l M` of the same text, its symbol as wide as Velmora's (so both
are read from the same distance), a quiet zone of 4 modules, nothing else.
Each card is photographed into a 6000x4000 frame (24 MP) filling a fifth of
its width, as the sheet asks, then blurred with a Gaussian of sigma pixels
(at 24 MP), saved as a JPEG (quality 90) and read by the library through
read_qr_status_ffi in both modes. The figure is the largest sigma, to 0.25
px, that still reads the right text (found by bisection). Beside it, what
the higher error correction buys: the widest disc of glare over the middle
of the code (a share of its side) that a shot of sigma 1 px still reads.
"""

import argparse
import ctypes
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageFilter

TEXTS = ["Lena Müller", "Mateo García", "P00042", "Class 4B · Ben O'Neill", "Wedding 2026-06-14 Table 12"]
FRAME = (6000, 4000)
DPI = 600
MM = DPI / 25.4
CARD_MM = (95.0, (297 - 20) / 4)  # an 8-a-page A4 card
STEP = 0.25


class Result(ctypes.Structure):
    _fields_ = [("status", ctypes.c_int), ("text", ctypes.c_char_p), ("reason", ctypes.c_char_p)]


def our_cards(cli, texts, work):
    listing = os.path.join(work, "list.txt")
    with open(listing, "w", encoding="utf-8") as f:
        f.write("\n".join(texts) + "\n")
    pdf = os.path.join(work, "cards.pdf")
    subprocess.run([cli, "cards", "--per-page", "8", "--page", "A4", "--force", listing, pdf], check=True,
                   capture_output=True)
    subprocess.run(["pdftoppm", "-r", str(DPI), "-gray", "-png", pdf, os.path.join(work, "page")], check=True)
    pages = sorted(p for p in os.listdir(work) if p.startswith("page"))
    cards = []
    for i, _ in enumerate(texts):
        page = Image.open(os.path.join(work, pages[i // 8])).convert("L")
        col, row = i % 2, (i % 8) // 2
        x0, y0 = (10 + col * CARD_MM[0]) * MM, (10 + row * CARD_MM[1]) * MM
        cards.append(page.crop((int(x0), int(y0), int(x0 + CARD_MM[0] * MM), int(y0 + CARD_MM[1] * MM))))
    return cards


def symbol_box(card):
    """The code's dark modules: the first band of dark rows inside the card's
    padding (the cut marks lie outside it), and its columns."""
    inset = int(5 * MM)
    dark = np.zeros((card.height, card.width), dtype=bool)
    dark[inset:-inset, inset:-inset] = np.asarray(card)[inset:-inset, inset:-inset] < 128
    rows = np.where(dark.any(axis=1))[0]
    gaps = np.where(np.diff(rows) > 20)[0]
    top, bottom = rows[0], rows[gaps[0]] if len(gaps) else rows[-1]
    cols = np.where(dark[top:bottom + 1].any(axis=0))[0]
    return cols[0], top, cols[-1] + 1, bottom + 1


def plain_card(text, like, work):
    """A card of the same size with qrencode's symbol, as wide as ours, where ours is."""
    png = os.path.join(work, "plain.png")
    subprocess.run(["qrencode", "-l", "M", "-m", "0", "-s", "1", "-o", png, text], check=True)
    symbol = Image.open(png).convert("RGBA").convert("L")
    x0, y0, x1, y1 = symbol_box(like)
    side = x1 - x0
    card = Image.new("L", like.size, 255)
    card.paste(symbol.resize((side, side), Image.Resampling.NEAREST), (x0, y0))
    return card


def with_glare(card, share):
    """A washed-out disc over the middle of the code, `share` of its side across."""
    if share <= 0:
        return card
    x0, y0, x1, y1 = symbol_box(card)
    radius = share * (x1 - x0) / 2
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    glared = card.copy()
    from PIL import ImageDraw
    ImageDraw.Draw(glared).ellipse((cx - radius, cy - radius, cx + radius, cy + radius), fill=255)
    return glared


def shot(card, sigma, rng_seed=1):
    """The card in a 24 MP frame, a fifth of its width, on a grey table; blurred; a JPEG's bytes."""
    width = FRAME[0] // 5
    height = int(card.height * width / card.width)
    small = card.resize((width, height), Image.Resampling.LANCZOS)
    rng = np.random.default_rng(rng_seed)
    pad = int(4 * sigma) + 8
    patch = Image.new("L", (width + 2 * pad, height + 2 * pad), 110)
    patch.paste(small, (pad, pad))
    if sigma > 0:
        patch = patch.filter(ImageFilter.GaussianBlur(sigma))
    frame = Image.new("L", FRAME, 110)
    frame.paste(patch, ((FRAME[0] - patch.width) // 2, (FRAME[1] - patch.height) // 2))
    noisy = np.asarray(frame, dtype=np.int16) + rng.integers(-3, 4, size=(FRAME[1], FRAME[0]), dtype=np.int16)
    return Image.fromarray(np.clip(noisy, 0, 255).astype(np.uint8))


def reads(lib, card, text, limit, sigma, path):
    shot(card, sigma).save(path, "JPEG", quality=90)
    answer = lib.read_qr_status_ffi(path.encode(), limit)
    return answer.status == 0 and answer.text.decode() == text


def largest(passes, high, step):
    """The largest value in [0, high], to step, for which passes holds, by
    bisection: more blur or glare never makes a code easier to read (-1: not
    even at 0)."""
    if not passes(0.0):
        return -1.0
    low = 0.0
    while high - low > step:
        middle = (low + high) / 2
        if passes(middle):
            low = middle
        else:
            high = middle
    return low


def survives(lib, card, text, limit, work):
    path = os.path.join(work, "shot.jpg")
    return largest(lambda sigma: reads(lib, card, text, limit, sigma, path), 40.0, STEP)


def survives_glare(lib, card, text, limit, work):
    """The widest disc of glare over the middle of the code, as a share of its
    side, that a slightly soft shot (sigma 1 px) still reads."""
    path = os.path.join(work, "shot.jpg")
    return largest(lambda share: reads(lib, with_glare(card, share), text, limit, 1.0, path), 0.8, 0.01)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    args = parser.parse_args()
    cli = os.path.join(args.build, "src", "velmora-cli")
    lib = ctypes.CDLL(os.path.join(args.build, "native", "qr_reader_ffi", "libqr_reader_ffi.so"))
    lib.read_qr_status_ffi.restype = Result
    lib.read_qr_status_ffi.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    work = tempfile.mkdtemp(prefix="velmora-blur-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    ours = our_cards(cli, TEXTS, work)
    print(f"sigma (px at 24 MP) a card survives; the card a fifth of the frame's width ({FRAME[0] // 5} px)")
    print(f"{'text':30s} {'code px':>8s} {'ours 1500':>10s} {'plain 1500':>11s} {'ours 0':>7s} {'plain 0':>8s}"
          f" {'glare ours':>11s} {'glare plain':>12s}")
    for text, card in zip(TEXTS, ours):
        plain = plain_card(text, card, work)
        x0, _, x1, _ = symbol_box(card)
        code_px = (x1 - x0) * (FRAME[0] // 5) / card.width
        figures = [survives(lib, c, text, limit, work) for limit in (b"1500", b"0") for c in (card, plain)]
        glare = [survives_glare(lib, c, text, b"1500", work) for c in (card, plain)]
        print(f"{text:30s} {code_px:8.0f} {figures[0]:10.2f} {figures[1]:11.2f} {figures[2]:7.2f} {figures[3]:8.2f}"
              f" {glare[0]:11.2f} {glare[1]:12.2f}")


if __name__ == "__main__":
    sys.exit(main())
