"""The waterfront city, by day and by night.

Both views are painted from one list of buildings into one coverage mask, so the night view
registers with the day view pixel for pixel: the overlay blend fades one into the other, and
any difference in outline would show as a fringe at dusk and dawn.

Painting is supersampled 4x for slanted edges; façade detail (windows, floors) is computed on
whole pixels so it stays crisp at 1:1.
"""

import numpy as np
from PIL import Image, ImageDraw

from .canvas import box_blur, downsample, fbm, lerp, smoothstep
from . import christmas
from .lettering import paint_caption

WIDTH, HEIGHT = 400, 267
SS = 4
BASE = 182           # buildings stand behind the promenade; nothing of them shows below
PROMENADE = 178      # snowy walk along the water
WALL_TOP = 181       # embankment wall, down to the water
WATER_TOP = 187      # the water line; reflections mirror about it
SOLID_FROM = 183     # from this row down everything is opaque
EDGE_ALPHA = 240     # first and last columns of the opaque strip, and the bottom row
BOTTOM_CORNER_ALPHA = 226
SPIRE_TIP = 73       # the highest point of the skyline


class Painter:
    """Supersampled canvas: one coverage plane, a day and a night colour plane."""

    def __init__(self):
        self.cov = np.zeros((HEIGHT * SS, WIDTH * SS))
        self.day = np.zeros((HEIGHT * SS, WIDTH * SS, 3))
        self.night = np.zeros((HEIGHT * SS, WIDTH * SS, 3))

    def pixel(self, x, y, day, night):
        """Opaque paint on the whole pixel (x, y): at 1:1 it takes exactly these colours."""
        block = (slice(y * SS, (y + 1) * SS), slice(x * SS, (x + 1) * SS))
        self.cov[block] = 1.0
        self.day[block] = day
        self.night[block] = night

    def day_pixel(self, x, y):
        """The day colour painted so far on the pixel (x, y), averaged over its samples."""
        return self.day[y * SS:(y + 1) * SS, x * SS:(x + 1) * SS].mean(axis=(0, 1))

    def region(self, x0, y0, x1, y1):
        """A window of the canvas in pixels, with coordinate planes for texturing."""
        return Region(self, int(np.floor(x0)), int(np.floor(y0)), int(np.ceil(x1)),
                      int(np.ceil(y1)))


class Region:
    def __init__(self, painter, x0, y0, x1, y1):
        self.p = painter
        self.x0, self.y0 = max(0, x0), max(0, y0)
        self.x1, self.y1 = min(WIDTH, x1), min(HEIGHT, y1)
        self.sl = (slice(self.y0 * SS, self.y1 * SS), slice(self.x0 * SS, self.x1 * SS))
        ys, xs = np.mgrid[self.y0 * SS:self.y1 * SS, self.x0 * SS:self.x1 * SS]
        self.px, self.py = xs // SS, ys // SS          # whole pixel of each sample
        self.fx, self.fy = (xs + 0.5) / SS, (ys + 0.5) / SS

    def polygon(self, points):
        w = (self.x1 - self.x0) * SS
        h = (self.y1 - self.y0) * SS
        img = Image.new("1", (w, h), 0)
        ImageDraw.Draw(img).polygon(
            [((x - self.x0) * SS, (y - self.y0) * SS) for x, y in points], fill=1)
        return np.asarray(img, bool)

    def rect(self, x0, y0, x1, y1):
        return (self.fx >= x0) & (self.fx < x1) & (self.fy >= y0) & (self.fy < y1)

    def paint(self, mask, day, night):
        """Opaque paint where mask holds; colours are triples or planes of this region."""
        cov = self.p.cov[self.sl]
        cov[mask] = 1.0
        for plane, colour in ((self.p.day[self.sl], day), (self.p.night[self.sl], night)):
            colour = np.asarray(colour, float)
            plane[mask] = colour[mask] if colour.ndim == 3 else colour


def _hash(*keys):
    """Deterministic pseudo-random 0..1 from integer planes (same on every machine)."""
    h = np.zeros(np.broadcast(*keys).shape, np.uint64)
    for k in keys:
        h = (h ^ (np.asarray(k).astype(np.uint64) + np.uint64(0x9E3779B9))) * np.uint64(
            0x85EBCA6B)
        h ^= h >> np.uint64(13)
    h = h * np.uint64(0xC2B2AE35)
    h ^= h >> np.uint64(16)
    return (h % np.uint64(1 << 20)).astype(float) / float(1 << 20)


def _shade(colour, factor):
    return np.clip(np.asarray(colour, float) * factor, 0, 255)


# Façade materials by day: (top colour, bottom colour, window colour). Glass reflects the sky,
# lighter at the top; stone darkens a little toward the street.
MATERIALS = {
    "glass": ((172, 204, 230), (80, 112, 148), None),
    "teal": ((160, 206, 212), (62, 112, 122), None),
    "smoke": ((138, 158, 184), (58, 72, 96), None),
    "sand": ((214, 200, 172), (172, 158, 134), (92, 108, 128)),
    "grey": ((190, 192, 194), (148, 150, 154), (84, 98, 118)),
    "brick": ((168, 116, 98), (128, 86, 74), (70, 74, 86)),
}
NIGHT_BODY = {"glass": (22, 32, 56), "teal": (18, 34, 44), "smoke": (16, 20, 34),
              "sand": (30, 30, 40), "grey": (24, 27, 38), "brick": (30, 22, 28)}
LIT_WARM = np.array([255.0, 206.0, 118.0])
LIT_AMBER = np.array([255.0, 172.0, 88.0])
LIT_COOL = np.array([206.0, 222.0, 255.0])
SNOW_DAY = np.array([248.0, 251.0, 255.0])
SNOW_NIGHT = np.array([104.0, 116.0, 150.0])
SNOW_SHADE_DAY = np.array([206.0, 220.0, 238.0])
ROOF_COPPER = ((118, 168, 146), (22, 34, 38))

# left, right, top of the body, material, crown, side-face width.
# The back row is hazy by day and barely lit by night; it fills the gaps of the front row.
BACK_TOWERS = [
    (24, 46, 116, "grey", "flat", 0), (88, 108, 100, "glass", "step", 0),
    (146, 170, 104, "smoke", "flat", 0), (186, 206, 112, "grey", "slant", 0),
    (236, 256, 100, "glass", "flat", 0), (286, 308, 110, "grey", "step", 0),
    (324, 346, 108, "glass", "slant_left", 0), (366, 388, 124, "grey", "flat", 0),
]
FRONT_TOWERS = [
    (0, 18, 146, "grey", "flat", 3), (16, 40, 128, "brick", "box", 3),
    (38, 58, 110, "teal", "slant", 4), (58, 84, 92, "sand", "step", 5),
    (84, 100, 118, "smoke", "flat", 3), (100, 128, 104, "grey", "spire", 5),
    (128, 150, 86, "glass", "notch", 5), (150, 170, 122, "sand", "box", 3),
    (170, 196, 100, "teal", "slant_left", 4), (196, 214, 136, "brick", "flat", 3),
    (214, 244, 80, "glass", "antenna", 6), (244, 262, 116, "sand", "pyramid", 3),
    (262, 290, 96, "smoke", "notch", 5), (290, 306, 130, "grey", "box", 3),
    (306, 334, 106, "sand", "step", 5), (334, 356, 124, "glass", "flat", 4),
    (356, 380, 140, "brick", "box", 3), (380, 400, 150, "grey", "flat", 0),
]
LOW_BLOCKS = [(0, 30, 158), (28, 70, 164), (66, 120, 160), (116, 176, 166), (172, 232, 160),
              (228, 300, 164), (296, 352, 158), (348, 400, 162)]


def _lit_windows(px, py, left, top, pitch_x, pitch_y, seed, share):
    """Which windows are lit: whole floors tend to be lit or dark together, like offices."""
    col = (px - left) // pitch_x
    floor = (py - top) // pitch_y
    floor_share = share * (0.35 + 1.3 * _hash(floor, seed, 7))
    chance = _hash(col, floor, seed)
    return chance < floor_share, _hash(col, floor, seed, 3)


def _tower(p, left, right, top, material, crown, side, seed, back=False, lights=None):
    crown_h = {"spire": top - SPIRE_TIP, "antenna": 6, "pyramid": (right - left) * 0.7}.get(
        crown, 14)
    r = p.region(left - 1, top - crown_h - 2, right + 1, BASE)
    t = smoothstep(top, BASE, r.fy)[..., None]
    top_col, bottom_col, window_col = MATERIALS[material]
    day = lerp(top_col, bottom_col, t[..., 0])
    night = np.broadcast_to(np.asarray(NIGHT_BODY[material], float), day.shape).copy()
    glass = window_col is None

    if back:
        # Haze: far towers take on the colour of the air.
        day = lerp(day, (168, 192, 212), 0.55)
        night = lerp(night, (30, 42, 68), 0.5)
        lit, tone = _lit_windows(r.px, r.py, left, top, 3, 4, seed, 0.12)
        windows = ((r.px - left) % 3 != 0) & ((r.py - top) % 4 == 1)
        night = np.where((lit & windows)[..., None], LIT_WARM * (0.35 + 0.2 * tone[..., None]),
                         night)
    elif glass:
        # Curtain wall: floor lines, mullions and a diagonal sheen of reflected sky.
        sheen = smoothstep(5, 0, np.abs((r.fx - left) + 0.7 * (r.fy - top) - 12 - (seed % 9)))
        day = day + 30 * sheen[..., None]
        floors = (r.py - top) % 3 == 0
        day = np.where(floors[..., None], day * 0.86, day)
        day = np.where(((r.px - left) % 4 == 0)[..., None], day * 1.05, day)
        # Night: lit bands of open-plan floors behind the glass.
        lit, tone = _lit_windows(r.px, r.py, left, top, 5, 3, seed, 0.2)
        lit &= ~floors
        if crown == "antenna":
            # The offices light a Christmas tree on their front, floor by floor.
            lit = _window_tree(r, left, right - side, top) & ~floors
            tone = np.full(lit.shape, 0.5)
        colour = np.where((tone > 0.85)[..., None], LIT_COOL, LIT_WARM)
        night = night + 14 * (1 - t)  # the night sky's glow on the upper glass
        night = np.where(lit[..., None], colour * (0.7 + 0.3 * tone[..., None]), night)
    else:
        windows = ((r.px - left) % 3 != 0) & ((r.py - top) % 4 >= 1) & ((r.py - top) % 4 <= 2)
        frame_shadow = windows & ((r.py - top) % 4 == 1)
        win = lerp(window_col, (132, 158, 184), 0.3 * (1 - t[..., 0]))
        win = np.where(frame_shadow[..., None], win * 0.8, win)
        day = np.where(windows[..., None], win, day)
        # Cornices every twelve floors: a ledge under snow over a shadow.
        ledge = ((r.py - top) % 48 == 0) & (r.py > top)
        day = np.where(ledge[..., None], SNOW_DAY * 0.96, day)
        day = np.where(((r.py - top) % 48 == 1)[..., None] & (r.py > top)[..., None],
                       day * 0.8, day)
        if material == "brick":
            # Snow on the sills, a white dash under each window of the dark brick.
            sill = ((r.px - left) % 3 != 0) & ((r.py - top) % 4 == 3)
            day = np.where(sill[..., None], (226, 232, 240), day)
        lit, tone = _lit_windows(r.px, r.py, left, top, 3, 4, seed, 0.24)
        lit &= windows
        colour = np.where((tone < 0.2)[..., None], LIT_AMBER,
                          np.where((tone > 0.9)[..., None], LIT_COOL, LIT_WARM))
        night = np.where(lit[..., None], colour * (0.65 + 0.35 * tone[..., None]), night)
        night = np.where((windows & ~lit)[..., None], night * 0.7, night)
        night = np.where(ledge[..., None], SNOW_NIGHT * 0.7, night)
    day = np.clip(day, 0, 255)

    crown_colour = lerp(top_col, (168, 192, 212), 0.55) if back else np.asarray(top_col, float)
    crown_night = np.asarray(NIGHT_BODY[material], float) + (8 if back else 0)
    _crown(r, left, right, top, crown, crown_colour, crown_night, back)
    r.paint(r.rect(left, top, right, BASE), day, night)

    if side and not back:
        face = r.rect(right - side, top + 1, right, BASE)
        r.paint(face, _shade(day, 0.68), night * 0.55)
    if back:
        r.paint(r.rect(left, top, right, top + 1), (214, 226, 236), (60, 70, 96))
        return
    # A thin highlight down the sunlit left edge.
    edge = r.rect(left, top + 1, left + 1, BASE)
    r.paint(edge, np.clip(day * 1.1, 0, 255), crown_night * 0.9 + 4)
    if crown not in ("slant", "slant_left", "pyramid"):
        _snow_cap(r, left, right, top, seed)
    if lights is not None:
        _ground_floor(p, lights, left, right, side, material, seed)


def _snow_cap(r, left, right, y, seed):
    """Snow lying on a flat roof or ledge whose top row is y: drifts on it, the row itself
    reaching a pixel past the walls, and a shaded lip hanging over the edge."""
    r.paint(r.rect(left - 1, y, right + 1, y + 1), SNOW_DAY, SNOW_NIGHT)
    # Drifts two or more pixels long, never single specks, and clear of the roof's ends.
    drifts = r.rect(left + 1, y - 1, right - 1, y) & (_hash((r.px - left) // 2, seed, 11) > 0.4)
    r.paint(drifts, SNOW_DAY, SNOW_NIGHT)
    r.paint(r.rect(left, y + 1, right, y + 2), SNOW_SHADE_DAY, SNOW_NIGHT * 0.78)


def _slope_snow(r, roof, a, b, snow_d, snow_n):
    """Snow on a sloping roof edge from a to b: the band of the roof within reach of the line."""
    (xa, ya), (xb, yb) = a, b
    length = np.hypot(xb - xa, yb - ya)
    dist = np.abs((yb - ya) * (r.fx - xa) - (xb - xa) * (r.fy - ya)) / length
    r.paint(roof & (dist < 1.7), snow_d, snow_n)


def _window_tree(r, left, right, top):
    """Whole pixels of a tree shape across a glass front: a star, tiers and a trunk."""
    mid = (left + right) / 2
    apex, foot = top + 18, top + 66
    depth = r.py - apex
    # Three tiers, each wider than the last, their edges stepped floor by floor.
    tier_reach = (depth % 16) * 0.45 + (depth // 16) * 2.5 + 1
    tree = (depth >= 0) & (r.py < foot) & (np.abs(r.px + 0.5 - mid) <= tier_reach)
    trunk = (r.py >= foot) & (r.py < foot + 5) & (np.abs(r.px + 0.5 - mid) <= 1.5)
    star = (np.abs(r.py - (apex - 3)) <= 1) & (np.abs(r.px + 0.5 - mid) <= 1.5)
    return tree | trunk | star


def _crown(r, left, right, top, crown, day, night, back):
    mid = (left + right) / 2
    w = right - left
    snow_d = SNOW_DAY if not back else (214, 226, 236)
    snow_n = SNOW_NIGHT if not back else (60, 70, 96)
    seed = left * 31 + top
    if crown == "step":
        for k, inset in enumerate((0.16, 0.32)):
            y = top - 6 * (k + 1)
            m = r.rect(left + round(w * inset), y, right - round(w * inset), top - 6 * k)
            r.paint(m, _shade(day, 0.97 - 0.04 * k), night)
            if back:
                r.paint(r.rect(left + round(w * inset), y, right - round(w * inset), y + 1),
                        snow_d, snow_n)
            else:
                _snow_cap(r, left + round(w * inset), right - round(w * inset), y, seed + k)
    elif crown == "box":
        # Plant room on the roof.
        r.paint(r.rect(left + 3, top - 4, left + w * 0.55, top), _shade(day, 0.85), night)
        r.paint(r.rect(left + 3, top - 5, left + w * 0.55, top - 3), snow_d, snow_n)
    elif crown in ("slant", "slant_left"):
        rise = w * 0.5
        pts = ([(left, top), (right, top - rise), (right, top)] if crown == "slant"
               else [(left, top), (left, top - rise), (right, top)])
        roof = r.polygon(pts)
        r.paint(roof, _shade(day, 1.06), night)
        slope = (pts[0], pts[1]) if crown == "slant" else (pts[1], pts[2])
        _slope_snow(r, roof, *slope, snow_d, snow_n)
    elif crown == "pyramid":
        r.paint(r.polygon([(left, top), (mid, top - w * 0.7), (right, top)]),
                ROOF_COPPER[0], ROOF_COPPER[1])
        # The shaded right half of the roof.
        r.paint(r.polygon([(mid, top - w * 0.7), (right, top), (mid, top)]),
                _shade(ROOF_COPPER[0], 0.72), _shade(ROOF_COPPER[1], 0.7))
        roof = r.polygon([(left, top), (mid, top - w * 0.7), (right, top)])
        _slope_snow(r, roof, (left, top), (mid, top - w * 0.7), snow_d, snow_n)
        _slope_snow(r, roof, (mid, top - w * 0.7), (right, top), SNOW_SHADE_DAY,
                    SNOW_NIGHT * 0.78)
    elif crown == "notch":
        for a, b in ((left, left + w * 0.32), (right - w * 0.32, right)):
            r.paint(r.rect(a, top - 9, b, top), day, night)
            if back:
                r.paint(r.rect(a, top - 9, b, top - 8), snow_d, snow_n)
            else:
                _snow_cap(r, int(np.ceil(a)), int(np.floor(b)), top - 9, seed + int(a))
    elif crown == "spire":
        # Art-deco setbacks narrowing into the city's highest spire.
        tiers = [(4, 9), (8, 17)]
        for inset, height in tiers:
            r.paint(r.rect(left + inset, top - height, right - inset, top), _shade(day, 0.96),
                    night)
            _snow_cap(r, left + inset, right - inset, top - height, seed + inset)
        base = top - 17
        r.paint(r.polygon([(mid - 3, base), (mid - 0.5, SPIRE_TIP), (mid + 0.5, SPIRE_TIP),
                           (mid + 3, base)]), _shade(day, 1.08), night + 10)
    elif crown == "antenna":
        r.paint(r.rect(mid - 4, top - 3, mid + 4, top), _shade(day, 0.85), night)
        r.paint(r.rect(mid - 0.5, top - 6, mid + 0.5, top), (96, 102, 112), (44, 48, 60))


def _low_blocks(p, seed):
    for k, (left, right, top) in enumerate(LOW_BLOCKS):
        r = p.region(left, top, right, BASE)
        windows = ((r.px - left) % 4 >= 1) & ((r.px - left) % 4 <= 2) & ((r.py - top) % 4 == 2)
        day = np.broadcast_to(np.array([136.0, 140.0, 148.0]), r.px.shape + (3,)).copy()
        day = np.where(windows[..., None], np.array([86.0, 98.0, 116.0]), day)
        lit, tone = _lit_windows(r.px, r.py, left, top, 4, 4, seed + k, 0.3)
        night = np.broadcast_to(np.array([20.0, 23.0, 34.0]), day.shape).copy()
        night = np.where((lit & windows)[..., None], LIT_WARM * (0.6 + 0.4 * tone[..., None]),
                         night)
        r.paint(r.rect(left, top, right, BASE), day, night)
        r.paint(r.rect(left, top, right, top + 1), SNOW_DAY, SNOW_NIGHT)


# Lamp posts along the promenade, with strings of lights hung between neighbours; the gap is
# the big tree's. Two market stalls stand between posts.
POSTS = [12, 48, 84, 120, 226, 262, 298, 334, 370]
STALLS = [93, 271]
GROUND_TOP = 168     # the shop floor at the foot of the towers, down to the promenade


def _ground_floor(p, lights, left, right, side, material, seed):
    """Shop windows at street level: some with a wreath, some with candles, lit at night."""
    rng = np.random.default_rng(seed)
    _, bottom_col, window_col = MATERIALS[material]
    r = p.region(left, GROUND_TOP, right, PROMENADE)
    front = r.rect(left + 1, GROUND_TOP, right - side, PROMENADE)
    if window_col is None:
        # A glass lobby, mullion by mullion, lit warm at night.
        mullion = (r.px - left) % 4 == 0
        day = np.where(mullion[..., None], _shade(bottom_col, 0.7), _shade(bottom_col, 0.85))
        night = np.where(mullion[..., None], [20.0, 22.0, 30.0], [190.0, 160.0, 118.0])
        r.paint(front & (r.fy >= GROUND_TOP + 2), day, night)
        r.paint(front & (r.fy < GROUND_TOP + 2), _shade(bottom_col, 0.6), (18, 20, 28))
        return
    r.paint(front, _shade(bottom_col, 0.82), _shade(NIGHT_BODY[material], 0.9))
    r.paint(front & (r.fy < GROUND_TOP + 1), _shade(bottom_col, 0.6), (14, 14, 20))
    x = left + 2
    while x + 5 <= right - side - 1:
        kind = ("plain", "wreath", "candles")[rng.choice(3, p=[0.34, 0.33, 0.33])]
        christmas.paint_shop_window(p, lights, x, GROUND_TOP + 2, kind)
        x += 7


def _promenade(p, lights, seed):
    rng = np.random.default_rng(seed)
    r = p.region(0, 160, WIDTH, WATER_TOP)
    # Walk, wall and the wall's snowy coping.
    r.paint(r.rect(0, PROMENADE, WIDTH, WALL_TOP), (232, 238, 246), (76, 86, 116))
    blocks = ((r.px + 4 * ((r.py - WALL_TOP) // 3)) % 8 == 0) | ((r.py - WALL_TOP) % 3 == 0)
    wall_day = np.where(blocks[..., None], [92.0, 92.0, 96.0], [118.0, 116.0, 116.0])
    wall_night = np.where(blocks[..., None], [10.0, 12.0, 20.0], [18.0, 20.0, 30.0])
    r.paint(r.rect(0, WALL_TOP + 1, WIDTH, WATER_TOP), wall_day, wall_night)
    r.paint(r.rect(0, WALL_TOP, WIDTH, WALL_TOP + 1), SNOW_DAY, SNOW_NIGHT)

    # Small firs with snow on their tiers, where the posts, stalls and the big tree leave room.
    taken = [(post - 2, post + 3) for post in POSTS] + [(s - 3, s + 20) for s in STALLS]
    taken.append((christmas.TREE_X - 26, christmas.TREE_X + 27))
    x = 6.0
    while x < WIDTH - 4:
        height = rng.uniform(7, 11)
        half = height * 0.42
        if any(a < x + half + 1 and x - half - 1 < b for a, b in taken):
            x += 3
            continue
        base = PROMENADE + 0.5
        tree = r.polygon([(x - half, base), (x, base - height), (x + half, base)])
        r.paint(tree, (38, 72, 58), (8, 18, 18))
        for k in range(3):
            y = base - height * (0.3 + 0.28 * k)
            w = half * (0.75 - 0.22 * k)
            r.paint(tree & r.rect(x - w, y, x + w, y + 1), (236, 242, 248), (60, 70, 92))
        # A few lights on each, steady warm white, the big tree's colours left to it.
        for k in range(3):
            bx = int(np.floor(x + rng.uniform(-half * 0.5, half * 0.5)))
            by = int(np.floor(base - rng.uniform(1.5, height * 0.6)))
            cells = tree[(r.py == by) & (r.px == bx)]
            if cells.size and cells.all():
                lights.bulb(p, bx, by, christmas.WARM_WHITE, (38, 72, 58), 0.6)
        x += rng.uniform(11, 17)

    glows = []
    for lx in POSTS:
        r.paint(r.rect(lx, PROMENADE - 9, lx + 1, PROMENADE), (52, 56, 64), (26, 28, 36))
        r.paint(r.rect(lx - 1, PROMENADE - 10, lx + 2, PROMENADE - 8), (70, 74, 82),
                (255, 234, 176))
        glows.append((lx, PROMENADE - 9, LIT_WARM, 3.0, 0.55))
    for a, b in zip(POSTS, POSTS[1:]):
        if b - a > 60:
            continue
        wire = christmas.catenary(a + 2, b - 2, PROMENADE - 9, 4.5)
        christmas.string_of_lights(p, lights, wire, 3, 1, (60, 62, 70), (24, 24, 30))
    for k, left in enumerate(STALLS):
        glows += christmas.paint_stall(p, lights, left, seed + k)
    return glows


def _festive_roofs(p, lights):
    """Lights along the roof lines of a few towers: the copper pyramid in warm white, the
    stepped crown in colours."""
    for left, right, top, material, crown, _ in FRONT_TOWERS:
        if crown == "pyramid":
            mid = (left + right) / 2
            apex = top - (right - left) * 0.7
            points = []
            for y in range(int(np.ceil(apex)) + 2, top, 2):
                reach = (y - apex) / (top - apex) * (mid - left)
                points += [(int(np.floor(mid - reach + 1.6)), y),
                           (int(np.floor(mid + reach - 1.6)), y)]
            for x, y in points:
                lights.bulb(p, x, y, christmas.WARM_WHITE, p.day_pixel(x, y), 0.8, tint=0.2)
        elif crown == "step" and material == "sand" and left < 100:
            w = right - left
            for k, inset in enumerate((0.0, 0.16, 0.32)):
                y = top - 6 * k + 3
                xs = range(left + round(w * inset) + 1, right - round(w * inset) - 1)
                christmas.roof_lights(p, lights, [(x, y) for x in xs],
                                      christmas.BULB_COLOURS[:5])


def _water(cov, day, night, seed):
    """Water below the quay: the city mirrored, softened and broken up by ripples."""
    rng = np.random.default_rng(seed)
    rows = np.arange(WATER_TOP, HEIGHT)
    depth = (rows - WATER_TOP) / (HEIGHT - 1 - WATER_TOP)
    src = np.clip(2 * WATER_TOP - 1 - rows, 0, HEIGHT - 1)
    wobble = fbm((len(rows), WIDTH), 9, 3, rng) - 0.5
    shift = np.rint(wobble * (2 + 7 * depth[:, None]))
    xs = np.clip(np.arange(WIDTH)[None, :] + shift, 0, WIDTH - 1).astype(int)
    m_cov = cov[src[:, None], xs]
    m_day = day[src[:, None], xs]
    m_night = night[src[:, None], xs]
    # Reflections blur sideways and, at night, smear lights into vertical streaks.
    m_day = box_blur(m_day, 1)
    streak = _vertical_smear(box_blur(m_night, 1) * 0.6 + m_night * 0.4, 5)

    water_day = lerp((138, 176, 208), (58, 90, 124), depth ** 0.8)[:, None, :]
    water_night = lerp((14, 24, 46), (4, 9, 22), depth)[:, None, :]
    strength = (0.62 - 0.25 * depth)[:, None] * m_cov
    d_day = water_day + (m_day * np.array([0.9, 0.95, 1.0]) - water_day) * strength[..., None]
    n_str = (0.6 - 0.3 * depth)[:, None] * m_cov
    d_night = water_night + (streak * np.array([0.95, 0.9, 0.85]) - water_night) * n_str[
        ..., None]

    # Ripple lines: light crests and darker troughs, longer and wider toward the viewer.
    crest_noise = fbm((len(rows), WIDTH), 14, 3, rng)
    crest = smoothstep(0.62, 0.8, crest_noise) * ((np.arange(len(rows)) % 3) == 0)[:, None]
    trough = smoothstep(0.4, 0.25, crest_noise) * ((np.arange(len(rows)) % 3) == 1)[:, None]
    d_day = d_day + 26 * crest[..., None] - 14 * trough[..., None]
    d_night = d_night * (1 - 0.45 * trough[..., None]) + 10 * crest[..., None]
    # A strip of shadow right under the wall.
    d_day[:2] *= 0.82
    d_night[:2] *= 0.7

    day[WATER_TOP:] = np.clip(d_day, 0, 255)
    night[WATER_TOP:] = np.clip(d_night, 0, 255)
    cov[WATER_TOP:] = 1.0


def _vertical_smear(rgb, reach):
    """Bright lights stretched downward over a few rows, as on slightly rough water."""
    out = rgb.copy()
    for k in range(1, reach + 1):
        shifted = np.zeros_like(rgb)
        shifted[k:] = rgb[:-k] * (1 - k / (reach + 1))
        out = np.maximum(out, shifted)
    return out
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
    lights = christmas.Lights()
    for k, (left, right, top, material, crown, side) in enumerate(FRONT_TOWERS):
        _tower(p, left, right, top, material, crown, side, seed + k, lights=lights)
    _festive_roofs(p, lights)
    glows = _promenade(p, lights, seed + 500)
    glows += christmas.paint_tree(p, lights, seed + 600)

    cov = downsample(p.cov, SS)
    safe = np.where(cov > 0, cov, 1)[..., None]
    day = downsample(p.day * p.cov[..., None], SS) / safe
    night = downsample(p.night * p.cov[..., None], SS) / safe
    night = christmas.glow(night, cov, lights, glows)
    _water(cov, day, night, seed + 7)

    alpha = np.clip(np.rint(cov * 255), 0, 255)
    alpha[SOLID_FROM:] = 255
    day_alpha = _edges(alpha)
    day_alpha[-1, 0] = day_alpha[-1, -1] = BOTTOM_CORNER_ALPHA
    night_alpha = _edges(alpha)
    # The night view's outer columns are a touch denser in a few places: its own vignette.
    for row, col, value in NIGHT_EDGE_TOUCHES:
        night_alpha[row, col] = value

    cap_rgb, cap_alpha = paint_caption(WIDTH, HEIGHT)
    cap_a = np.rint(cap_alpha * 255)
    day_rgba = np.zeros((HEIGHT, WIDTH, 4), np.uint8)
    day_rgb = np.where((cap_a > 0)[..., None], cap_rgb, day)
    day_rgba[..., :3] = np.clip(np.rint(day_rgb), 0, 255).astype(np.uint8)
    day_rgba[..., 3] = np.maximum(day_alpha, cap_a).astype(np.uint8)
    day_rgba[day_rgba[..., 3] == 0, :3] = 0

    night_rgba = np.zeros((HEIGHT, WIDTH, 4), np.uint8)
    na = night_alpha.astype(np.uint8)
    # Premultiplied: the overlay blend takes these bytes as they are, so colour is scaled
    # by alpha here and can never exceed it.
    premul = np.floor(np.clip(night, 0, 255) * na[..., None] / 255.0)
    night_rgba[..., :3] = np.minimum(premul, na[..., None]).astype(np.uint8)
    night_rgba[..., 3] = na
    return day_rgba, night_rgba


NIGHT_EDGE_TOUCHES = [(205, 0, 242), (231, 399, 244), (250, 0, 241)]
