"""Christmas on the waterfront: the big tree, strings of lights, market stalls, wreaths and
candles in the shop windows, lights along a few roofs.

Everything here is painted into the city's one Painter, into the day and the night plane at
once, so each thing stands in the same place by day and by night: a bulb is a dull bead on its
wire by day and the same pixel lit at night, and as the night view fades in the city lights up
where it stands rather than lights appearing beside what the day showed.

Bulbs sit on whole pixels and are painted as whole pixels, never smeared over two, so a light
is one steady point at 1:1 and one clean block at 2x. Their glow is added afterwards, as a
smooth halo computed from all of them at once (see `glow`).
"""

import numpy as np

from .canvas import gaussian_blur, lerp

# Bulb colours of the strings: red, gold, green, blue, pink, and a warm white between them.
BULB_COLOURS = [(255, 64, 56), (255, 200, 72), (96, 236, 120), (88, 176, 255),
                (255, 120, 200), (255, 236, 184)]
WARM_WHITE = np.array([255.0, 230.0, 168.0])
GOLD = np.array([255.0, 206.0, 90.0])

FIR_DAY = np.array([34.0, 86.0, 60.0])
FIR_LIT_DAY = np.array([56.0, 118.0, 78.0])
FIR_NIGHT = np.array([12.0, 30.0, 24.0])
SNOW_ON_FIR_DAY = np.array([240.0, 246.0, 252.0])
SNOW_ON_FIR_NIGHT = np.array([58.0, 70.0, 96.0])

# The big tree stands on the promenade in front of the teal tower, the star clear of the roof.
TREE_X = 183
TREE_TIP = 105
TREE_FOOT = 176
TREE_TIERS = 6
TREE_HALF_WIDTH = 24.0


def _day_bulb(colour, under, tint):
    """An unlit bulb by day: a dull bead of its colour on whatever carries it."""
    return lerp(under, colour, tint) * 0.85


class Lights:
    """The bulbs painted so far, kept to compute their glow once at the end."""

    def __init__(self):
        self.points = []  # (x, y, colour, strength)

    def bulb(self, p, x, y, colour, day_under, strength=1.0, tint=0.45):
        colour = np.asarray(colour, float)
        p.pixel(x, y, _day_bulb(colour, np.asarray(day_under, float), tint), colour)
        self.points.append((x, y, colour, strength))


def glow(night, cov, lights, extra):
    """Adds the halos of all lights to the night plane.

    The bulbs' colours are laid on an empty plane, blurred, and added to the night colours
    round them, so neighbouring bulbs share one smooth halo instead of each stamping its own
    ring. `extra` lists broad glows: (x, y, colour, sigma, strength). Only covered pixels take
    light; the sky around the city is the night sky's own.
    """
    height, width = cov.shape
    emission = np.zeros((height, width, 3))
    for x, y, colour, strength in lights.points:
        emission[y, x] += colour * strength
    halo = np.stack([gaussian_blur(emission[..., c], 1.1) for c in range(3)], axis=2) * 1.6
    ys, xs = np.mgrid[0:height, 0:width]
    for x, y, colour, sigma, strength in extra:
        d2 = (xs - x - 0.5) ** 2 + (ys - y - 0.5) ** 2
        halo += np.asarray(colour, float) * strength * np.exp(-d2 / (2 * sigma * sigma))[..., None]
    # Light adds, but a lit surface never outshines the light: screen rather than sum.
    lit = 255.0 - (255.0 - night) * (255.0 - np.clip(halo, 0, 255)) / 255.0
    mask = (cov > 0)[..., None]
    bulbs = np.zeros(cov.shape, bool)
    for x, y, _, _ in lights.points:
        bulbs[y, x] = True
    return np.where(mask & ~bulbs[..., None], lit, night)


def _tier_shape(r, k):
    """Supersampled mask of tier k (0 at the top) and the y of its lower rim at each sample."""
    span = TREE_FOOT - TREE_TIP
    top = TREE_TIP + span * (k / (TREE_TIERS + 0.6)) ** 1.1 - (1 if k else 0)
    bottom = TREE_TIP + span * ((k + 1.35) / (TREE_TIERS + 0.35)) ** 1.05
    bottom = min(bottom, TREE_FOOT)
    half = TREE_HALF_WIDTH * (bottom - TREE_TIP) / span + 1.5
    dx = r.fx - TREE_X
    u = np.clip(np.abs(dx) / half, 0, 1)
    # The rim droops toward the tips and is scalloped where the branches end.
    rim = bottom - 2.2 * (1 - u * u) + 1.1 * np.abs(np.sin((dx + k * 1.7) * np.pi / 4.5))
    # Flanks: straight lines from the tier's top to its widest point.
    inside = np.abs(dx) <= (r.fy - top) * half / max(bottom - top, 1.0)
    return inside & (r.fy >= top) & (r.fy < rim), rim


def paint_tree(p, lights, seed):
    """The big Christmas tree: tiers of fir with snow on their rims, baubles, strings of lights
    spiralling round it and a star on top. Returns the broad glows of its lights."""
    rng = np.random.default_rng(seed)
    r = p.region(TREE_X - TREE_HALF_WIDTH - 3, TREE_TIP - 8, TREE_X + TREE_HALF_WIDTH + 4,
                 TREE_FOOT + 4)

    # The box it stands in, red with a gold band.
    box = r.rect(TREE_X - 6, TREE_FOOT - 1, TREE_X + 7, TREE_FOOT + 3)
    r.paint(box, (176, 44, 44), (70, 18, 22))
    r.paint(box & r.rect(0, TREE_FOOT + 1, 400, TREE_FOOT + 2), (236, 190, 80), (112, 84, 40))
    r.paint(r.rect(TREE_X - 1, TREE_FOOT - 3, TREE_X + 2, TREE_FOOT - 1), (74, 52, 40),
            (20, 14, 12))

    tiers = [_tier_shape(r, k) for k in range(TREE_TIERS)]
    # From the bottom tier up: each tier hangs over the one below and shades its top.
    for k in reversed(range(TREE_TIERS)):
        mask, rim = tiers[k]
        # Light from the upper left, as on the towers.
        side = np.clip((r.fx - TREE_X) / TREE_HALF_WIDTH, -1, 1)
        day = lerp(FIR_LIT_DAY, FIR_DAY, (side + 1) / 2)
        night = np.broadcast_to(FIR_NIGHT, day.shape)
        if k > 0:
            above_mask, above_rim = tiers[k - 1]
            shade = (r.fy - above_rim < 2.0) & (r.fy >= above_rim - 0.5)
            day = np.where(shade[..., None], day * 0.62, day)
        r.paint(mask, day, night)
        # Snow along the rim, in clumps: the branch tips carry it, the gaps between them not.
        clumps = np.sin((r.fx - TREE_X) * 1.9 + k * 2.3) > -0.35
        snow = mask & (r.fy >= rim - 2.0) & (r.fy < rim - 0.6) & clumps
        r.paint(snow, SNOW_ON_FIR_DAY, SNOW_ON_FIR_NIGHT)
        r.paint(snow & (r.fy >= rim - 1.0), SNOW_ON_FIR_DAY * 0.86, SNOW_ON_FIR_NIGHT * 0.8)

    inside = np.zeros(r.px.shape, bool)
    for mask, _ in tiers:
        inside |= mask

    def covered(x, y):
        """Whether the whole pixel (x, y) lies on the tree."""
        cells = inside[(r.py == y) & (r.px == x)]
        return cells.size > 0 and cells.all()

    def day_at(x, y):
        sel = (r.py == y) & (r.px == x)
        return p.day[r.sl][sel].mean(axis=0)

    # Strings of lights wound round the tree: each crosses the front in a shallow curve.
    span = TREE_FOOT - TREE_TIP
    for g in range(7):
        y0 = TREE_TIP + 9 + g * (span - 13) / 6.3
        half = TREE_HALF_WIDTH * (y0 - TREE_TIP) / span + 1
        for i, x in enumerate(range(int(TREE_X - half), int(TREE_X + half) + 1, 2)):
            t = (x - TREE_X) / max(half, 1)
            y = int(np.floor(y0 + 3.2 * t + 1.6 * (1 - t * t)))
            if covered(x, y):
                colour = BULB_COLOURS[(i + 2 * g) % len(BULB_COLOURS)]
                lights.bulb(p, x, y, colour, day_at(x, y))

    # Warm white bulbs along the rim of every tier, where the branch tips hold them, so the
    # tree's outline shows at night as well as its strings.
    taken = {(x, y) for x, y, _, _ in lights.points}
    for k, (mask, rim) in enumerate(tiers):
        xs = r.px[mask]
        for x in range(int(xs.min()) + 1, int(xs.max()), 3):
            at = (r.px == x) & mask
            y = int(np.floor(rim[at].mean())) - 2
            if covered(x, y) and (x, y) not in taken:
                lights.bulb(p, x, y, WARM_WHITE, day_at(x, y), 0.7, tint=0.25)
                taken.add((x, y))

    # Baubles: glossy by day, a dim gleam of the lights at night.
    baubles = [(200, 40, 40), (236, 188, 64), (208, 214, 228), (170, 40, 110)]
    placed = 0
    while placed < 22:
        y = int(rng.uniform(TREE_TIP + 8, TREE_FOOT - 4))
        half = TREE_HALF_WIDTH * (y - TREE_TIP) / span
        x = int(np.floor(TREE_X + rng.uniform(-0.8, 0.8) * half))
        if not covered(x, y) or (x, y) in taken:
            continue
        colour = np.asarray(baubles[placed % len(baubles)], float)
        p.pixel(x, y, colour, colour * 0.45)
        taken.add((x, y))
        placed += 1

    # The star: five points, gold by day, bright at night.
    cx, cy = TREE_X + 0.5, TREE_TIP - 2.5
    angles = np.pi / 2 + np.arange(10) * np.pi / 5
    radii = np.where(np.arange(10) % 2 == 0, 5.2, 2.2)
    star = r.polygon([(cx + rad * np.cos(a), cy - rad * np.sin(a))
                      for a, rad in zip(angles, radii)])
    r.paint(star, (240, 190, 60), (255, 226, 140))
    core = r.rect(cx - 1.5, cy - 1.5, cx + 1.5, cy + 1.5) & star
    r.paint(core, (255, 236, 150), (255, 252, 226))

    return [(TREE_X, TREE_TIP + span * 0.55, WARM_WHITE, 16.0, 0.4),
            (cx - 0.5, cy - 0.5, (255, 236, 170), 3.5, 0.75)]


def catenary(x0, x1, y, sag):
    """Whole pixels of a wire hung between (x0, y) and (x1, y), sagging by sag in the middle."""
    xs = np.arange(int(x0), int(x1) + 1)
    t = (xs - x0) / max(x1 - x0, 1)
    ys = np.floor(y + 0.5 + sag * 4 * t * (1 - t)).astype(int)
    return list(zip(xs.tolist(), ys.tolist()))


def string_of_lights(p, lights, points, spacing, offset, wire_day, wire_night, colours=None,
                     strength=0.8):
    """A wire along points with a bulb on every spacing-th pixel, colours in turn."""
    colours = colours or BULB_COLOURS[:5]
    for i, (x, y) in enumerate(points):
        if (i + offset) % spacing == 0:
            colour = colours[((i + offset) // spacing) % len(colours)]
            lights.bulb(p, x, y, colour, wire_day, strength)
        else:
            p.pixel(x, y, wire_day, wire_night)


def paint_stall(p, lights, left, seed):
    """A Christmas market stall: snowy gable roof, striped awning, lit counter."""
    rng = np.random.default_rng(seed)
    w = 17
    right = left + w
    foot = 179
    r = p.region(left - 2, foot - 18, right + 2, foot + 1)
    wood_day, wood_night = np.array([124.0, 82.0, 52.0]), np.array([40.0, 24.0, 18.0])
    # Posts and the counter.
    r.paint(r.rect(left, foot - 12, left + 1, foot), wood_day * 0.8, wood_night)
    r.paint(r.rect(right - 1, foot - 12, right, foot), wood_day * 0.8, wood_night)
    inside = r.rect(left + 1, foot - 12, right - 1, foot - 5)
    r.paint(inside, (66, 44, 36), (236, 168, 92))
    # Goods on the shelf: gingerbread, candles and glass baubles.
    for x in range(left + 2, right - 2):
        shade = rng.integers(3)
        goods = [(160, 96, 52), (214, 60, 52), (226, 198, 96)][shade]
        p.pixel(x, foot - 7, goods, np.asarray(goods) * 0.9 + 20)
        if rng.random() < 0.5:
            p.pixel(x, foot - 8, goods, np.asarray(goods) * 0.85 + 16)
    counter = r.rect(left, foot - 5, right, foot)
    boards = ((r.py - foot) % 2 == 0)
    r.paint(counter, np.where(boards[..., None], wood_day, wood_day * 0.86),
            np.where(boards[..., None], wood_night * 1.5, wood_night * 1.3))
    r.paint(r.rect(left, foot - 5, right, foot - 4), (232, 238, 246), (120, 110, 104))
    # Awning: red and white stripes.
    awning = r.rect(left - 1, foot - 14, right + 1, foot - 12)
    stripe = ((r.px - left) // 2) % 2 == 0
    r.paint(awning, np.where(stripe[..., None], [200.0, 44.0, 44.0], [240.0, 240.0, 236.0]),
            np.where(stripe[..., None], [80.0, 18.0, 22.0], [92.0, 90.0, 96.0]))
    # Gable roof under snow.
    mid = (left + right) / 2
    roof = r.polygon([(left - 2, foot - 14), (mid, foot - 19), (right + 2, foot - 14)])
    r.paint(roof, (250, 252, 255), (104, 116, 150))
    r.paint(roof & (r.fy > foot - 15), (208, 220, 236), (80, 90, 120))
    # Bulbs along the eave.
    for i, x in enumerate(range(left, right, 3)):
        lights.bulb(p, x, foot - 12, BULB_COLOURS[(i + seed) % 5], (200, 44, 44), 0.9)
    return [(mid, foot - 9, (255, 196, 120), 5.0, 0.35)]


def paint_shop_window(p, lights, x, y, kind):
    """A ground-floor window, 5 x 6 pixels at (x, y): plain, with a wreath, or with candles."""
    glass_day = np.array([70.0, 84.0, 104.0])
    room_night = np.array([255.0, 196.0, 112.0])
    for dy in range(6):
        for dx in range(5):
            top = dy < 2
            p.pixel(x + dx, y + dy, glass_day * (1.25 if top else 1.0),
                    room_night * (0.9 if top else 0.75) if kind != "candles" else
                    room_night * 0.22)
    if kind == "wreath":
        ring = [(1, 0), (2, 0), (3, 0), (0, 1), (4, 1), (0, 2), (4, 2), (0, 3), (4, 3),
                (1, 4), (3, 4)]
        for dx, dy in ring:
            p.pixel(x + dx, y + dy, (40, 104, 60), (22, 56, 30))
        p.pixel(x + 2, y + 4, (214, 40, 44), (150, 30, 30))
        p.pixel(x + 2, y + 5, (214, 40, 44), (150, 30, 30))
    elif kind == "candles":
        # An advent arch: three candles, the middle one tallest, and their flames.
        for dx, height in ((1, 2), (2, 3), (3, 2)):
            for k in range(height):
                p.pixel(x + dx, y + 5 - k, (236, 234, 226), (196, 170, 130))
            lights.bulb(p, x + dx, y + 5 - height, (255, 214, 110), (236, 234, 226), 0.7)


def roof_lights(p, lights, points, colours, spacing=2):
    """Bulbs along a roof line: a bulb on every spacing-th pixel, nothing between."""
    for i, (x, y) in enumerate(points):
        if i % spacing == 0:
            # By day the bulbs on a façade barely show against the stone.
            lights.bulb(p, x, y, colours[(i // spacing) % len(colours)],
                        p.day_pixel(x, y), tint=0.2)
