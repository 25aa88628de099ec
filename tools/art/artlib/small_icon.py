"""The small icons, 16 to 32 pixels, where menus, task lists and Apps & features show the
program: a Christmas tree with its star on the night sky over snow, drawn for each size on its
own pixel grid. The city of the large icons shrinks there to a dark square with a pale dot; a
silhouette with a few strong colours still reads at 16 pixels.

Every edge that can lie on the grid does: the tree's axis is the middle line of the square, its
tiers' bases, the trunk and the snow line are whole rows, so that only the slanted sides of the
tiers are shaded by their coverage.
"""

import numpy as np
from PIL import Image, ImageDraw

SMALL_SIZES = (16, 20, 22, 24, 32)

SKY_TOP = np.array((10, 28, 66), float)
SKY_LOW = np.array((34, 70, 122), float)
RIM = np.array((132, 170, 218), float)
SNOW = np.array((236, 243, 252), float)
SNOW_SHADE = np.array((190, 208, 232), float)
NEEDLES_LIT = np.array((62, 170, 84), float)
NEEDLES_SHADE = np.array((30, 120, 58), float)
TRUNK = np.array((112, 70, 40), float)
STAR = np.array((255, 214, 72), float)
STAR_CORE = np.array((255, 248, 200), float)
BAUBLES = (np.array((232, 56, 52), float), np.array((255, 196, 60), float),
           np.array((120, 190, 255), float))
SAMPLES = 8  # sub-pixel samples a side, for the coverage of the slanted edges


def _coverage(size, inside):
    """Share of each pixel's SAMPLES x SAMPLES points for which inside(x, y) holds."""
    offsets = (np.arange(SAMPLES) + 0.5) / SAMPLES
    ys = (np.arange(size)[:, None] + offsets[None, :]).reshape(-1)
    xs = ys.copy()
    yy, xx = np.meshgrid(ys, xs, indexing="ij")
    hit = inside(xx, yy).astype(float)
    return hit.reshape(size, SAMPLES, size, SAMPLES).mean(axis=(1, 3))


def _polygon_coverage(size, points):
    """Coverage of the polygon through points (pixel coordinates), drawn SAMPLES times finer."""
    mask = Image.new("L", (size * SAMPLES, size * SAMPLES), 0)
    ImageDraw.Draw(mask).polygon([(x * SAMPLES, y * SAMPLES) for x, y in points], fill=255)
    fine = np.asarray(mask, float) / 255
    return fine.reshape(size, SAMPLES, size, SAMPLES).mean(axis=(1, 3))


def _layout(size):
    """The shapes' places in pixels, whole numbers where an edge runs along the grid."""
    ground = round(size * 0.19)  # rows of snow
    trunk = max(1, round(size * 0.07))  # rows of trunk above the snow
    tiers = 2 if size < 24 else 3
    base = size - ground - trunk  # the lowest tier's base row
    apex = round(size * 0.25)  # the top tier's apex, below the star
    half = round(size * 0.36)  # the lowest tier's half-width
    return ground, trunk, tiers, base, apex, half


def _tiers(size):
    """(apex, base, half-width) of each tier, top first, overlapping like boughs."""
    ground, trunk, count, base, apex, half = _layout(size)
    height = base - apex
    shapes = []
    for index in range(count):
        # Each tier reaches further down and out than the one above it.
        tier_base = apex + round(height * (index + 1) / count)
        tier_apex = apex if index == 0 else apex + round(height * index / count * 0.55)
        tier_half = round(half * (0.55 + 0.45 * (index + 1) / count))
        shapes.append((tier_apex, tier_base, tier_half))
    return shapes


def paint_small_icon(size):
    """RGBA bytes of the icon at size x size pixels."""
    ground, trunk, _, base, apex, _ = _layout(size)
    middle = size / 2
    rows = np.arange(size)[:, None] * np.ones((1, size))
    share = np.clip(rows / max(1, size - ground), 0, 1)[..., None]
    rgb = SKY_TOP * (1 - share) + SKY_LOW * share

    def paint(colour, cover):
        nonlocal rgb
        rgb = rgb * (1 - cover[..., None]) + colour * cover[..., None]

    # Stars where the tree leaves the sky free, from 20 pixels on.
    if size >= 20:
        for fx, fy in ((0.17, 0.22), (0.8, 0.16), (0.86, 0.42), (0.12, 0.5)):
            x, y = int(fx * size), int(fy * size)
            rgb[y, x] = rgb[y, x] * 0.35 + SNOW * 0.65

    # The snow, with a rise under the tree from 24 pixels on.
    snow_top = size - ground

    def snow(x, y):
        rise = 1.0 if size >= 24 else 0.0
        return y >= snow_top - rise * np.clip(1 - np.abs(x - middle) / (size * 0.45), 0, 1)

    paint(SNOW, _coverage(size, snow))
    paint(SNOW_SHADE, _coverage(size, lambda x, y: (y >= size - max(1, ground // 3))))

    # The trunk: two columns on the axis (three at 32 pixels), whole rows down to the snow.
    width = 2 if size < 32 else 4
    trunk_cover = np.zeros((size, size))
    trunk_cover[base:snow_top, int(middle - width / 2):int(middle + width / 2)] = 1
    paint(TRUNK, trunk_cover)

    # The tiers: lit on the left, in shade on the right of the axis.
    for tier_apex, tier_base, tier_half in _tiers(size):
        def tier(x, y, a=tier_apex, b=tier_base, h=tier_half):
            reach = (y - a) / max(1, b - a) * h
            return (y >= a) & (y < b) & (np.abs(x - middle) <= reach)
        cover = _coverage(size, tier)
        left = np.arange(size)[None, :] < middle
        paint(NEEDLES_LIT, cover * left)
        paint(NEEDLES_SHADE, cover * ~left)
        # At 32 pixels each bough carries a line of snow along its base; smaller, the lines would
        # cut the tree into stripes.
        if size >= 32:
            line = np.zeros((size, size))
            line[tier_base - 1, :] = cover[tier_base - 1] > 0.5
            paint(SNOW * 0.9 + NEEDLES_LIT * 0.1, line * 0.8)

    # Baubles, one pixel each, from 20 pixels on.
    if size >= 20:
        for index, (tier_apex, tier_base, tier_half) in enumerate(_tiers(size)):
            row = tier_base - 2
            reach = int(tier_half * (row - tier_apex) / max(1, tier_base - tier_apex))
            for side, colour in ((-1, BAUBLES[index % 3]), (1, BAUBLES[(index + 1) % 3])):
                x = int(middle + side * max(1, reach - 1)) - (1 if side < 0 else 0)
                rgb[row, x] = colour

    # The star over the apex. Below 32 pixels a plus of one-pixel arms round a 2 x 2 core on the
    # axis, which reads as a spark; at 32 a five-pointed star, which smaller would be a blot.
    if size < 32:
        core_x, core_y = int(middle) - 1, apex - 2
        star = np.zeros((size, size))
        star[core_y - 1:core_y + 3, core_x:core_x + 2] = 1
        star[core_y:core_y + 2, core_x - 1:core_x + 3] = 1
        paint(STAR, star)
        core = np.zeros((size, size))
        core[core_y:core_y + 2, core_x:core_x + 2] = 1
        paint(STAR_CORE, core * 0.7)
    else:
        outer, inner = size * 0.13, size * 0.055
        centre_y = apex - outer * 0.35
        points = []
        for k in range(10):
            angle = -np.pi / 2 + k * np.pi / 5
            reach = outer if k % 2 == 0 else inner
            points.append((middle + reach * np.cos(angle), centre_y + reach * np.sin(angle)))
        paint(STAR, _polygon_coverage(size, points))
        paint(STAR_CORE, _coverage(size, lambda x, y: np.hypot(x - middle, y - centre_y)
                                   <= inner * 0.9) * 0.7)

    # The rounded square, with a frosty rim a pixel wide that keeps it apart from a dark panel.
    radius = max(2.5, size * 0.19)

    def outside(x, y):
        dx = np.maximum(np.maximum(radius - x, x - (size - radius)), 0)
        dy = np.maximum(np.maximum(radius - y, y - (size - radius)), 0)
        return np.hypot(dx, dy) - radius

    alpha = _coverage(size, lambda x, y: outside(x, y) <= 0)
    rim = alpha - _coverage(size, lambda x, y: outside(x, y) <= -1)
    paint(RIM, np.clip(rim, 0, 1) * 0.8)

    out = np.empty((size, size, 4), np.uint8)
    out[..., :3] = np.clip(np.round(rgb), 0, 255).astype(np.uint8)
    out[..., 3] = np.clip(np.round(alpha * 255), 0, 255).astype(np.uint8)
    return out
