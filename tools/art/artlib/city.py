"""The waterfront city, by day and by night.

Both views are painted from one list of buildings into one coverage mask, so the night view
registers with the day view pixel for pixel: the overlay blend fades one into the other, and
any difference in outline would show as a fringe at dusk and dawn.
"""

import numpy as np
from PIL import Image, ImageDraw

from .canvas import downsample, fbm, gaussian_blur, lerp, smoothstep
from .lettering import paint_caption

WIDTH, HEIGHT = 400, 267
SS = 4
QUAY_TOP = 176       # promenade and embankment start here
WATER_TOP = 186      # the water line; reflections mirror about it
SOLID_FROM = 183     # from this row down everything is opaque
EDGE_ALPHA = 240     # first and last columns of the opaque strip, and the bottom row
BOTTOM_CORNER_ALPHA = 226


class Painter:
    """Supersampled canvas holding one coverage plane and a day and a night colour plane."""

    def __init__(self):
        self.cov = np.zeros((HEIGHT * SS, WIDTH * SS))
        self.day = np.zeros((HEIGHT * SS, WIDTH * SS, 3))
        self.night = np.zeros((HEIGHT * SS, WIDTH * SS, 3))
        ys, xs = np.mgrid[0:HEIGHT * SS, 0:WIDTH * SS]
        # Pixel coordinates of each sample; textures use the whole-pixel part so that
        # window grids stay crisp at 1:1.
        self.px = xs // SS
        self.py = ys // SS
        self.fx = (xs + 0.5) / SS
        self.fy = (ys + 0.5) / SS

    def polygon(self, points):
        img = Image.new("1", (WIDTH * SS, HEIGHT * SS), 0)
        ImageDraw.Draw(img).polygon([(x * SS, y * SS) for x, y in points], fill=1)
        return np.asarray(img, bool)

    def rect(self, x0, y0, x1, y1):
        return self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])

    def paint(self, mask, day, night):
        """Opaque paint where mask holds; colours are triples or full planes."""
        self.cov[mask] = 1.0
        for plane, colour in ((self.day, day), (self.night, night)):
            colour = np.asarray(colour, float)
            plane[mask] = colour[mask] if colour.ndim == 3 else colour

    def result(self):
        cov = downsample(self.cov, SS)
        day = downsample(self.day * self.cov[..., None], SS)
        night = downsample(self.night * self.cov[..., None], SS)
        return cov, day, night


def _shade(colour, factor):
    return np.clip(np.asarray(colour, float) * factor, 0, 255)


# Each tower: left, right, top row of the body, material, crown, side-face width.
# Order is back to front; the first group stands further back and is paler by day.
BACK_TOWERS = [
    (30, 52, 104, "glass", "flat", 0), (108, 126, 96, "stone", "step", 0),
    (176, 198, 108, "glass", "flat", 0), (232, 252, 112, "stone", "flat", 0),
    (300, 322, 100, "glass", "slant", 0), (352, 374, 114, "stone", "step", 0),
]
FRONT_TOWERS = [
    (0, 20, 138, "stone", "flat", 3), (14, 38, 112, "glass", "slant", 4),
    (40, 62, 96, "stone", "step", 4), (64, 80, 134, "brick", "flat", 3),
    (82, 106, 84, "glass", "notch", 5), (108, 124, 126, "stone", "flat", 3),
    (126, 152, 98, "stone", "spire", 5), (154, 172, 118, "glass", "flat", 3),
    (174, 194, 132, "brick", "flat", 3), (196, 226, 90, "glass", "slant", 5),
    (228, 246, 124, "stone", "step", 3), (248, 272, 80, "glass", "antenna", 5),
    (274, 292, 110, "stone", "flat", 3), (294, 318, 98, "stone", "pyramid", 4),
    (320, 340, 122, "glass", "flat", 3), (342, 366, 104, "glass", "notch", 4),
    (368, 386, 132, "brick", "flat", 3), (386, 400, 146, "stone", "flat", 0),
]
LOW_BLOCKS = [
    (0, 44, 160), (40, 96, 166), (90, 150, 158), (146, 206, 164), (200, 262, 160),
    (256, 318, 166), (312, 372, 158), (366, 400, 164),
]
SPIRE_TIP = 73

DAY = {
    "glass_top": (178, 206, 226), "glass_bottom": (84, 116, 146),
    "stone": (200, 190, 170), "brick": (158, 118, 104), "window": (72, 86, 104),
    "snow": (250, 252, 255), "back": (150, 176, 198), "low": (128, 138, 150),
}
NIGHT = {
    "body": (20, 26, 44), "glass": (24, 34, 58), "side": (12, 16, 30),
    "lit": (255, 208, 120), "lit_cool": (214, 226, 255), "snow": (112, 124, 158),
    "back": (28, 38, 62),
}


def _windows(p, x0, y0, pitch_x, pitch_y, rng_seed, lit_share):
    """Window grid on whole pixels: (is_window, is_lit, brightness) planes."""
    gx = p.px - x0
    gy = p.py - y0
    is_window = (gx % pitch_x != 0) & (gy % pitch_y == 1)
    cell = (gx // pitch_x) * 7919 + (gy // pitch_y) * 104729 + rng_seed * 31
    hashed = (np.sin(cell * 12.9898) * 43758.5453) % 1.0
    is_lit = is_window & (hashed < lit_share)
    brightness = 0.55 + 0.45 * ((hashed * 7.31) % 1.0)
    return is_window, is_lit, brightness


def _tower(p, left, right, top, material, crown, side, seed, back=False):
    body = p.rect(left, top, right, QUAY_TOP + 4)
    t = smoothstep(top, QUAY_TOP, p.fy)
    if back:
        day = lerp(DAY["back"], _shade(DAY["back"], 0.82), t)
        night = np.broadcast_to(np.asarray(NIGHT["back"], float), day.shape)
        windows, lit, bright = _windows(p, left, top, 3, 4, seed, 0.18)
        night = np.where(lit[..., None], _shade(NIGHT["lit"], 0.55) *
                         bright[..., None], night)
        _crown(p, left, right, top, crown, DAY["back"], NIGHT["back"], NIGHT["snow"])
        p.paint(body, day, night)
        return

    if material == "glass":
        day = lerp(DAY["glass_top"], DAY["glass_bottom"], t)
        # A diagonal sheen of reflected sky across the curtain wall.
        sheen = smoothstep(6, 0, np.abs((p.fx - left) + 0.6 * (p.fy - top) - 16))
        day = day + 26 * sheen[..., None]
        floors = (p.py - top) % 3 == 0
        mullions = (p.px - left) % 4 == 0
        day = np.where(floors[..., None], day * 0.88, day)
        day = np.where(mullions[..., None], day * 1.06, day)
        night = np.broadcast_to(np.asarray(NIGHT["glass"], float), day.shape).copy()
        band, lit, bright = _windows(p, left, top, 4, 3, seed, 0.3)
        night = np.where(lit[..., None], NIGHT["lit"] * bright[..., None] * 0.9, night)
        night = np.where(floors[..., None] & ~lit[..., None], night * 0.8, night)
    else:
        base = DAY[material]
        day = lerp(base, _shade(base, 0.78), t)
        windows, lit, bright = _windows(p, left, top, 3, 4, seed, 0.36)
        day = np.where(windows[..., None], lerp(DAY["window"], (120, 150, 180), 0.25 * t),
                       day)
        night = np.broadcast_to(np.asarray(NIGHT["body"], float), day.shape).copy()
        cool = ((p.px * 13 + p.py * 7 + seed) % 11) == 0
        colour = np.where(cool[..., None], NIGHT["lit_cool"], NIGHT["lit"])
        night = np.where(lit[..., None], colour * bright[..., None], night)
        night = np.where(windows[..., None] & ~lit[..., None], night * 0.6, night)
    day = np.clip(day, 0, 255)
    _crown(p, left, right, top, crown, day_colour_at_top(material), NIGHT["body"],
           NIGHT["snow"])
    p.paint(body, day, night)
    if side:
        face = p.rect(right - side, top + 1, right, QUAY_TOP + 4)
        p.paint(face & body, _shade(day_colour_at_top(material), 0.62), NIGHT["side"])
    # Snow on the roof edge.
    snow = p.rect(left, top, right, top + 1.25)
    p.paint(snow, DAY["snow"], NIGHT["snow"])


def day_colour_at_top(material):
    return DAY["glass_top"] if material == "glass" else DAY[material]


def _crown(p, left, right, top, crown, day, night, snow_night):
    mid = (left + right) / 2
    w = right - left
    if crown == "step":
        for k, inset in enumerate((0.2, 0.34)):
            h = 6 * (k + 1)
            m = p.rect(left + w * inset, top - h, right - w * inset, top)
            p.paint(m, _shade(day, 1.0 - 0.05 * k), night)
            p.paint(p.rect(left + w * inset, top - h, right - w * inset, top - h + 1),
                    DAY["snow"], snow_night)
    elif crown == "slant":
        m = p.polygon([(left, top), (right, top - w * 0.45), (right, top)])
        p.paint(m, _shade(day, 1.05), night)
    elif crown == "pyramid":
        m = p.polygon([(left + 1, top), (mid, top - w * 0.7), (right - 1, top)])
        p.paint(m, _shade(day, 0.9), night)
    elif crown == "notch":
        p.paint(p.rect(left, top - 8, left + w * 0.3, top), day, night)
        p.paint(p.rect(right - w * 0.3, top - 8, right, top), day, night)
    elif crown == "spire":
        # Stepped art-deco crown ending in the city's highest spire.
        p.paint(p.rect(left + 4, top - 8, right - 4, top), day, night)
        p.paint(p.rect(left + 8, top - 15, right - 8, top - 8), day, night)
        p.paint(p.polygon([(mid - 3, top - 15), (mid, SPIRE_TIP), (mid + 3, top - 15)]),
                _shade(day, 1.1), night)
    elif crown == "antenna":
        p.paint(p.rect(mid - 0.6, top - 10, mid + 0.6, top), (90, 96, 104), (40, 44, 56))


def _low_blocks(p, seed):
    for k, (left, right, top) in enumerate(LOW_BLOCKS):
        m = p.rect(left, top, right, QUAY_TOP + 4)
        windows, lit, bright = _windows(p, left + 1, top, 4, 4, seed + k, 0.45)
        day = np.broadcast_to(np.asarray(DAY["low"], float), p.day.shape).copy()
        day = np.where(windows[..., None], np.asarray(DAY["window"], float), day)
        night = np.broadcast_to(np.asarray(NIGHT["body"], float), p.day.shape).copy()
        night = np.where(lit[..., None], NIGHT["lit"] * bright[..., None], night)
        p.paint(m, day, night)
        p.paint(p.rect(left, top, right, top + 1.25), DAY["snow"], NIGHT["snow"])


def _quay(p):
    # Promenade with a snowy edge and a stone embankment down to the water.
    p.paint(p.rect(0, QUAY_TOP, WIDTH, QUAY_TOP + 3), (236, 240, 246), (92, 102, 130))
    wall = p.rect(0, QUAY_TOP + 3, WIDTH, WATER_TOP)
    blocks = ((p.px + 3 * (p.py // 3)) % 9 == 0) | (p.py % 3 == 0)
    day = np.where(blocks[..., None], 104.0, 128.0) * np.array([1.0, 0.99, 0.96])
    night = np.where(blocks[..., None], 14.0, 22.0) * np.array([1.0, 1.05, 1.4])
    day = np.broadcast_to(day, p.day.shape)
    night = np.broadcast_to(night, p.day.shape)
    p.paint(wall, day, night)


def _water(cov, day, night, seed):
    """Water below the quay: the city mirrored, broken up by ripples."""
    rng = np.random.default_rng(seed)
    rows = np.arange(WATER_TOP, HEIGHT)
    depth = (rows - WATER_TOP) / (HEIGHT - WATER_TOP)
    src = np.clip(2 * WATER_TOP - 1 - rows, 0, HEIGHT - 1)
    wobble = fbm((len(rows), WIDTH), 10, 3, rng) - 0.5
    xs = np.clip(np.arange(WIDTH)[None, :] + np.rint(wobble * (2 + 4 * depth[:, None])), 0,
                 WIDTH - 1).astype(int)
    mirrored_day = day[src[:, None], xs]
    mirrored_night = night[src[:, None], xs]
    mirrored_cov = cov[src[:, None], xs]
    sky_day = lerp((150, 186, 214), (70, 104, 136), depth)[:, None, :]
    sky_night = lerp((16, 28, 52), (6, 12, 26), depth)[:, None, :]
    d_day = lerp(sky_day, mirrored_day, (0.55 * mirrored_cov)[..., None])
    d_night = sky_night + (mirrored_night - sky_night) * (0.75 * mirrored_cov)[..., None]
    # Horizontal ripple glints.
    glint = smoothstep(0.72, 0.9, fbm((len(rows), WIDTH), 6, 2, rng))
    glint *= (np.arange(len(rows)) % 2 == 0)[:, None]
    d_day = d_day + 30 * glint[..., None]
    d_night = d_night * (1 - 0.35 * glint[..., None])
    day[WATER_TOP:] = np.clip(d_day, 0, 255)
    night[WATER_TOP:] = np.clip(d_night, 0, 255)
    cov[WATER_TOP:] = 1.0


def _edges(alpha):
    """The strip's outer columns and bottom row are a little transparent, like a vignette."""
    a = alpha.copy()
    a[SOLID_FROM:, 0] = np.minimum(a[SOLID_FROM:, 0], EDGE_ALPHA)
    a[SOLID_FROM:, -1] = np.minimum(a[SOLID_FROM:, -1], EDGE_ALPHA)
    a[:SOLID_FROM, 0] = np.minimum(a[:SOLID_FROM, 0], EDGE_ALPHA)
    a[:SOLID_FROM, -1] = np.minimum(a[:SOLID_FROM, -1], EDGE_ALPHA)
    a[-1, :] = EDGE_ALPHA
    return a


def paint_city(seed=2512):
    """Returns (day RGBA straight, night RGBA premultiplied) as byte arrays."""
    p = Painter()
    for k, (left, right, top, material, crown, side) in enumerate(BACK_TOWERS):
        _tower(p, left, right, top, material, crown, side, seed + 100 + k, back=True)
    _low_blocks(p, seed + 300)
    for k, (left, right, top, material, crown, side) in enumerate(FRONT_TOWERS):
        _tower(p, left, right, top, material, crown, side, seed + k)
    _quay(p)
    cov, day_pm, night_pm = p.result()
    safe = np.where(cov > 0, cov, 1)[..., None]
    day = day_pm / safe
    night = night_pm / safe
    _water(cov, day, night, seed + 7)

    alpha = np.clip(np.rint(cov * 255), 0, 255)
    alpha[SOLID_FROM:] = 255
    day_alpha = _edges(alpha)
    day_alpha[-1, 0] = day_alpha[-1, -1] = BOTTOM_CORNER_ALPHA
    night_alpha = _edges(alpha)

    cap_rgb, cap_alpha = paint_caption(WIDTH, HEIGHT)
    cap_a = np.rint(cap_alpha * 255)
    day_rgba = np.zeros((HEIGHT, WIDTH, 4), np.uint8)
    day_rgb = np.where((cap_a > 0)[..., None], cap_rgb, day)
    day_rgba[..., :3] = np.clip(np.rint(day_rgb), 0, 255).astype(np.uint8)
    day_rgba[..., 3] = np.maximum(day_alpha, cap_a).astype(np.uint8)
    day_rgba[day_rgba[..., 3] == 0, :3] = 0

    night_rgba = np.zeros((HEIGHT, WIDTH, 4), np.uint8)
    na = night_alpha.astype(np.uint8)
    # Premultiplied: colour scaled by alpha, never above it.
    premul = np.floor(np.clip(night, 0, 255) * na[..., None] / 255.0)
    night_rgba[..., :3] = np.minimum(premul, na[..., None]).astype(np.uint8)
    night_rgba[..., 3] = na
    return day_rgba, night_rgba
