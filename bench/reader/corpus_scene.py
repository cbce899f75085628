"""Camera-like scenes: a real photograph with a printed QR card in it.

The card is rendered flat, then projected into the photograph through a 3D
tilt, an in-plane rotation and a pinhole camera, so the code is foreshortened
the way a hand-held shot foreshortens it. Focus and motion blur, uneven light,
exposure and sensor noise are applied afterwards, in that order, as a camera
would. Everything is driven by one random.Random so a seed reproduces a file.
"""

import math
import random

import numpy as np
import qrcode
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# Photographs (not drawings) among the Plasma wallpapers.
PHOTO_WALLPAPERS = [
    "BytheWater", "ColdRipple", "ColorfulCups", "DarkestHour", "EveningGlow",
    "FallenLeaf", "Grey", "Kite", "OneStandsOut", "Path", "Volna", "summer_1am",
]

QUIET_MODULES = 4


def label_text(rng):
    """A label somebody would print on a box, shelf or sample bag."""
    n = rng.randint(1, 999)
    choices = [
        lambda: f"Box {rng.randint(1, 60)}",
        lambda: f"LOT-2026-{n:04d} Shelf {rng.choice('ABCDEF')}",
        lambda: f"Room 2.{rng.randint(1, 40)} Cabinet {rng.randint(1, 9)}",
        lambda: f"https://inventory.example.com/item/{n * 37 + 1000}",
        lambda: f"Kitchen box {rng.randint(1, 12)} of 12",
        lambda: f"INV 2026/{n:03d} Plate {rng.randint(1, 24)}",
        lambda: f"Site B - core sample {n} - depth {rng.randint(1, 40) / 10:.1f} m",
        lambda: f"Herbarium sheet {n:05d}",
        lambda: f"P{rng.randint(0, 99999):05d}",
        lambda: f"Roll {rng.randint(1, 40)} Frame {rng.randint(1, 36):02d}",
        lambda: f"Wedding 2026-06-{rng.randint(1, 30):02d} Table {rng.randint(1, 20)}",
    ]
    return rng.choice(choices)()


def qr_matrix(text, rng):
    ecc = rng.choice([qrcode.constants.ERROR_CORRECT_L, qrcode.constants.ERROR_CORRECT_M,
                      qrcode.constants.ERROR_CORRECT_M, qrcode.constants.ERROR_CORRECT_Q])
    code = qrcode.QRCode(error_correction=ecc, border=0)
    code.add_data(text)
    code.make(fit=True)
    return np.array(code.get_matrix(), dtype=bool)


def render_card(text, matrix, module, rng, caption=True):
    """The card flat and face-on: paper, quiet zone, code, printed caption.

    Returns (RGB card, symbol box (x0, y0, x1, y1) in card pixels)."""
    n = matrix.shape[0] if matrix is not None else 25
    margin = QUIET_MODULES + rng.randint(0, 3)
    caption_h = 4 * module if caption else 0
    w = (n + 2 * margin) * module
    h = w + caption_h
    paper = tuple(int(v) for v in np.clip(np.array([248, 246, 240]) + rng.randint(-8, 6), 0, 255))
    ink = rng.randint(10, 45)
    card = Image.new("RGB", (w, h), paper)
    x0 = y0 = margin * module
    if matrix is not None:
        cells = np.kron(matrix, np.ones((module, module), dtype=bool))
        region = np.array(card.crop((x0, y0, x0 + n * module, y0 + n * module)))
        region[cells] = ink
        card.paste(Image.fromarray(region), (x0, y0))
    if caption:
        draw = ImageDraw.Draw(card)
        size = max(8, int(module * 2.2))
        font = ImageFont.truetype(FONT, size)
        words = text if len(text) <= 28 else text[:26] + "..."
        draw.text((x0, y0 + n * module + module), words, fill=(ink, ink, ink), font=font)
    return card, (x0, y0, x0 + n * module, y0 + n * module)


def rotation(tilt_deg, tilt_axis_deg, roll_deg):
    """Tilt about an axis lying in the card plane, then roll in the image plane."""
    t, a, r = (math.radians(v) for v in (tilt_deg, tilt_axis_deg, roll_deg))
    ax = np.array([math.cos(a), math.sin(a), 0.0])
    k = np.array([[0, -ax[2], ax[1]], [ax[2], 0, -ax[0]], [-ax[1], ax[0], 0]])
    tilt = np.eye(3) + math.sin(t) * k + (1 - math.cos(t)) * (k @ k)
    roll = np.array([[math.cos(r), -math.sin(r), 0], [math.sin(r), math.cos(r), 0], [0, 0, 1]])
    return roll @ tilt


def project(points, rot, scale, focal, center):
    """Card pixels (centred) to image pixels through a pinhole camera."""
    out = []
    for x, y in points:
        p = rot @ np.array([x * scale, y * scale, 0.0])
        z = focal + p[2]
        out.append((center[0] + focal * p[0] / z, center[1] + focal * p[1] / z))
    return np.array(out)


def perspective_coeffs(dst, src):
    """PIL's PERSPECTIVE data: maps each output (dst) pixel to its source pixel."""
    rows, rhs = [], []
    for (x, y), (u, v) in zip(dst, src):
        rows.append([x, y, 1, 0, 0, 0, -u * x, -u * y])
        rows.append([0, 0, 0, x, y, 1, -v * x, -v * y])
        rhs += [u, v]
    return np.linalg.solve(np.array(rows, dtype=float), np.array(rhs, dtype=float)).tolist()


def load_photo(path, size, rng):
    """The photograph cropped to the sensor's aspect ratio and scaled up to it."""
    img = Image.open(path).convert("RGB")
    w, h = size
    zoom = rng.uniform(1.0, 1.35)
    cw = min(img.width, img.height * w / h) / zoom
    ch = cw * h / w
    cx = rng.uniform(cw / 2, img.width - cw / 2)
    cy = rng.uniform(ch / 2, img.height - ch / 2)
    img = img.crop((int(cx - cw / 2), int(cy - ch / 2), int(cx + cw / 2), int(cy + ch / 2)))
    if rng.random() < 0.5:
        img = img.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
    return img.resize(size, Image.Resampling.BICUBIC)


def motion_blur(arr, length, angle):
    """Average of copies shifted along a line: a hand moving during the shot."""
    steps = max(2, min(10, int(round(length))))
    dx, dy = math.cos(angle) * length / steps, math.sin(angle) * length / steps
    acc = np.zeros(arr.shape, dtype=np.float32)
    for i in range(steps):
        t = i - (steps - 1) / 2
        acc += np.roll(arr, (int(round(t * dy)), int(round(t * dx))), axis=(0, 1))
    return acc / steps


_NOISE_TILE = None


def noise_frame(size, sigma, rng):
    """Grey sensor noise around 128, tiled from one unit-sigma tile at a random offset.

    A 24 MP field of fresh Gaussian samples costs seconds; a repeat every
    1024 pixels is invisible to a code reader."""
    global _NOISE_TILE
    if _NOISE_TILE is None:
        _NOISE_TILE = Image.effect_noise((1024, 1024), 32)
    tile = _NOISE_TILE.point([max(0, min(255, int(128 + (v - 128) * sigma / 32 + 0.5))) for v in range(256)])
    frame = Image.new("L", size)
    ox, oy = rng.randrange(1024), rng.randrange(1024)
    for y in range(-oy, size[1], 1024):
        for x in range(-ox, size[0], 1024):
            frame.paste(tile, (x, y))
    return frame.convert("RGB")


def sample_geometry(rng):
    """How the card sits in front of the camera: mostly mild, sometimes steep."""
    tilt = abs(rng.gauss(0, 18))
    tilt = min(tilt, 55)
    if rng.random() < 0.7:
        roll = rng.uniform(-25, 25)
    else:
        roll = rng.uniform(0, 360)
    return tilt, rng.uniform(0, 180), roll


def sample_module_1500(rng, low=1.8, high=20):
    """Frontal module width in pixels once the long side is 1500: log-uniform, 1.8 to 20 unless told."""
    return math.exp(rng.uniform(math.log(low), math.log(high)))


def compose(photo_path, size, rng, with_code=True, text=None, module_range=(1.8, 20), blank_card_chance=0.5):
    """One scene. Returns (PIL image, dict of ground truth and parameters).

    module_range: the frontal module width at 1500 px is drawn from it.
    blank_card_chance: how often a scene without a code shows a blank card."""
    w, h = size
    img = load_photo(photo_path, size, rng)
    info = {"text": "", "module_px_1500": 0.0, "tilt": 0.0, "roll": 0.0, "blur": 0.0,
            "motion": 0.0, "exposure": 1.0}
    long_side = max(w, h)
    to_1500 = 1500.0 / long_side
    card_present = with_code or rng.random() < blank_card_chance
    if card_present:
        text = text or label_text(rng)
        matrix = qr_matrix(text, rng) if with_code else None
        n = matrix.shape[0] if matrix is not None else 25
        module_1500 = sample_module_1500(rng, *module_range)
        module_full = module_1500 / to_1500
        render_module = max(2, int(math.ceil(module_full * 1.25)))
        card, symbol = render_card(text, matrix, render_module, rng, caption=rng.random() < 0.7)
        tilt, axis, roll = sample_geometry(rng)
        rot = rotation(tilt, axis, roll)
        focal = 1.1 * long_side
        scale = module_full / render_module
        cw, ch = card.size
        corners = [(-cw / 2, -ch / 2), (cw / 2, -ch / 2), (cw / 2, ch / 2), (-cw / 2, ch / 2)]
        # Shrink until the whole card fits in the frame with a small border.
        for _ in range(20):
            proj = project(corners, rot, scale, focal, (0, 0))
            span = proj.max(axis=0) - proj.min(axis=0)
            if span[0] < w * 0.96 and span[1] < h * 0.96:
                break
            scale *= 0.9
        lo, hi = proj.min(axis=0), proj.max(axis=0)
        cx = rng.uniform(-lo[0] + w * 0.02, w * 0.98 - hi[0])
        cy = rng.uniform(-lo[1] + h * 0.02, h * 0.98 - hi[1])
        dst = proj + np.array([cx, cy])
        sx0, sy0, sx1, sy1 = symbol
        sym = [(sx0 - cw / 2, sy0 - ch / 2), (sx1 - cw / 2, sy0 - ch / 2),
               (sx1 - cw / 2, sy1 - ch / 2), (sx0 - cw / 2, sy1 - ch / 2)]
        sym_img = project(sym, rot, scale, focal, (cx, cy))
        sides = [np.linalg.norm(sym_img[i] - sym_img[(i + 1) % 4]) for i in range(4)]
        if with_code:
            info["text"] = text
            info["module_px_1500"] = round(min(sides) / n * to_1500, 2)
        info["tilt"], info["roll"] = round(tilt, 1), round(roll % 360, 1)

        # Light falling across the card: brighter on one side.
        shade = np.linspace(rng.uniform(0.7, 1.0), rng.uniform(0.95, 1.08), cw, dtype=np.float32)
        if rng.random() < 0.5:
            shade = shade[::-1]
        card_arr = np.clip(np.asarray(card, dtype=np.float32) * shade[None, :, None], 0, 255)
        card = Image.fromarray(card_arr.astype(np.uint8))

        bx0, by0 = np.floor(dst.min(axis=0)).astype(int)
        bx1, by1 = np.ceil(dst.max(axis=0)).astype(int)
        pad = int(module_full * 2) + 8
        bx0, by0 = max(0, bx0 - pad), max(0, by0 - pad)
        bx1, by1 = min(w, bx1 + pad), min(h, by1 + pad)
        local = dst - np.array([bx0, by0])
        coeffs = perspective_coeffs(local, [(0, 0), (cw, 0), (cw, ch), (0, ch)])
        box = (bx1 - bx0, by1 - by0)
        warped = card.transform(box, Image.Transform.PERSPECTIVE, coeffs, Image.Resampling.BICUBIC)
        mask = Image.new("L", card.size, 255).transform(box, Image.Transform.PERSPECTIVE, coeffs,
                                                         Image.Resampling.BILINEAR)
        patch = img.crop((bx0, by0, bx1, by1))
        # A soft shadow where the card stands off the surface.
        shadow = mask.filter(ImageFilter.GaussianBlur(max(2, module_full)))
        off = int(module_full * rng.uniform(0.2, 1.0))
        shadow = Image.fromarray(np.roll(np.asarray(shadow), (off, off), axis=(0, 1)))
        p = np.asarray(patch, dtype=np.float32)
        p *= 1 - 0.35 * (np.asarray(shadow, dtype=np.float32)[..., None] / 255)
        patch = Image.fromarray(np.clip(p, 0, 255).astype(np.uint8))
        patch.paste(warped, (0, 0), mask)

        # Focus and motion blur on the card's neighbourhood, feathered into the photo.
        r = rng.random()
        if r < 0.55:
            sigma = rng.uniform(0, 1.2)
        elif r < 0.9:
            sigma = rng.uniform(0.1, 0.35) * module_full
        else:
            sigma = rng.uniform(0.35, 0.6) * module_full
        info["blur"] = round(sigma * to_1500, 2)
        arr = np.asarray(patch.filter(ImageFilter.GaussianBlur(sigma)) if sigma > 0.3 else patch,
                         dtype=np.float32)
        if rng.random() < 0.15:
            length = rng.uniform(0.15, 0.5) * module_full
            info["motion"] = round(length * to_1500, 2)
            arr = motion_blur(arr, length, rng.uniform(0, math.pi))
        feather = Image.new("L", box, 0)
        ImageDraw.Draw(feather).rectangle((pad // 2, pad // 2, box[0] - pad // 2, box[1] - pad // 2), fill=255)
        feather = feather.filter(ImageFilter.GaussianBlur(pad / 4))
        img.paste(Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8)), (bx0, by0), feather)

    # Exposure, vignetting and uneven light over the whole frame, then sensor noise.
    # Done in PIL's C loops: numpy round trips of a 24 MP frame cost seconds.
    exposure = rng.choice([rng.uniform(0.45, 0.8), rng.uniform(0.85, 1.15), rng.uniform(1.15, 1.45)])
    info["exposure"] = round(exposure, 2)
    field = np.array([[rng.uniform(0.75, 1.1) for _ in range(4)] for _ in range(3)], dtype=np.float32)
    light = np.asarray(Image.fromarray(field, mode="F").resize((w // 16, h // 16), Image.Resampling.BICUBIC))
    yy, xx = np.mgrid[0:h // 16, 0:w // 16].astype(np.float32)
    rr = ((xx / (w / 16) - 0.5) ** 2 + (yy / (h / 16) - 0.5) ** 2) * 2
    light = np.clip(light * (1 - 0.35 * rr), 0, 1.2)
    peak = float(light.max())
    light_img = Image.fromarray((light / peak * 255).astype(np.uint8)).resize(size, Image.Resampling.BILINEAR)
    img = ImageChops.multiply(img, Image.merge("RGB", (light_img,) * 3))
    gain = exposure * peak
    img = img.point([min(255, int(v * gain + 0.5)) for v in range(256)] * 3)
    noise_sigma = rng.uniform(1.0, 3.0) / max(0.5, exposure)
    img = ImageChops.add(img, noise_frame(size, noise_sigma, rng), 1.0, -128)
    return img, info
