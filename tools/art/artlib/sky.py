"""The scrolling sky and the cloud overlay."""

import numpy as np

from .canvas import fbm, gaussian_blur, smoothstep

# Row -> average colour of that row. The day cycle scrolls the scene window over these rows,
# so this table is the colour of night, dawn, day and dusk.
SKY_STOPS = [
    (0, (6, 51, 85)), (100, (7, 65, 108)), (150, (52, 84, 112)), (200, (118, 110, 113)),
    (250, (187, 139, 115)), (300, (241, 165, 120)), (350, (254, 193, 134)),
    (400, (254, 222, 158)), (450, (254, 241, 183)), (500, (243, 243, 205)),
    (550, (225, 243, 230)), (600, (202, 234, 250)), (650, (177, 219, 254)),
    (680, (154, 201, 242)), (700, (138, 187, 230)), (750, (102, 154, 197)),
    (800, (87, 140, 184)), (890, (87, 140, 184)),
]
SKY_SIZE = (400, 892)


def sky_row_colours(rows):
    """Colour of each row, a monotone cubic through the stops so no kink shows as a band."""
    stops = np.array([s[0] for s in SKY_STOPS], float)
    colours = np.array([s[1] for s in SKY_STOPS], float)
    out = np.empty((len(rows), 3))
    for c in range(3):
        out[:, c] = _pchip(stops, colours[:, c], np.asarray(rows, float))
    return out


def _pchip(x, y, xq):
    """Piecewise cubic Hermite interpolation with Fritsch-Carlson slopes (never overshoots)."""
    h = np.diff(x)
    delta = np.diff(y) / h
    slopes = np.zeros_like(y)
    for k in range(1, len(x) - 1):
        if delta[k - 1] * delta[k] > 0:
            w1 = 2 * h[k] + h[k - 1]
            w2 = h[k] + 2 * h[k - 1]
            slopes[k] = (w1 + w2) / (w1 / delta[k - 1] + w2 / delta[k])
    slopes[0] = delta[0] if delta[0] * (delta[1] if len(delta) > 1 else 1) > 0 else 0
    slopes[-1] = 0.0
    idx = np.clip(np.searchsorted(x, xq, side="right") - 1, 0, len(x) - 2)
    t = (xq - x[idx]) / h[idx]
    h00 = 2 * t ** 3 - 3 * t ** 2 + 1
    h10 = t ** 3 - 2 * t ** 2 + t
    h01 = -2 * t ** 3 + 3 * t ** 2
    h11 = t ** 3 - t ** 2
    return (h00 * y[idx] + h10 * h[idx] * slopes[idx] + h01 * y[idx + 1]
            + h11 * h[idx] * slopes[idx + 1])


def paint_sky(seed=1701):
    """The gradient with a random dither of one level, so slow ramps show no bands."""
    width, height = SKY_SIZE
    rng = np.random.default_rng(seed)
    rows = sky_row_colours(np.arange(height))
    dither = rng.random((height, width, 3))
    rgb = np.floor(rows[:, None, :] + dither)
    rgba = np.empty((height, width, 4), np.uint8)
    rgba[..., :3] = np.clip(rgb, 0, 255).astype(np.uint8)
    rgba[..., 3] = 255
    # The last row is transparent: the sky never shows its lower edge as a line.
    rgba[-1, :, 3] = 0
    return rgba


CLOUD_SIZE = (400, 186)
CLOUD_THIN = np.array([182.0, 213.0, 246.0])
CLOUD_DENSE = np.array([247.0, 250.0, 254.0])
CLOUD_MAX_ALPHA = 244

# Cumulus banks: (centre column, base row, width, height). Each is a heap of rounded puffs over
# a flat base; the gaps between banks stay clear.
CLOUD_BANKS = [
    (34, 96, 84, 46), (156, 80, 108, 56), (276, 104, 70, 36), (372, 88, 84, 48),
    (222, 134, 52, 20), (86, 142, 46, 16), (334, 148, 50, 14),
]
CLOUD_SHADE = np.array([204.0, 220.0, 242.0])


def _cloud_bank(xs, ys, cx, base, w, h, rng):
    """Heap of round puffs over a flat base, as a height field (0 outside the heap)."""
    height = np.zeros_like(xs)
    puffs = max(6, int(w / 9))
    centres = []
    for i in range(puffs):
        t = (i + 0.5) / puffs
        dome = np.sin(np.pi * t) ** 0.7
        radius = (0.3 + 0.5 * dome) * h * rng.uniform(0.8, 1.1)
        px = cx - w / 2 + t * w + rng.normal(0, 3)
        py = base - radius * rng.uniform(0.5, 0.75)
        centres.append((px, py, radius))
        # A smaller puff riding on the big ones makes the cauliflower crown.
        if dome > 0.5 and rng.random() < 0.7:
            r2 = radius * rng.uniform(0.45, 0.65)
            centres.append((px + rng.normal(0, 4), py - radius * 0.7, r2))
    for px, py, radius in centres:
        d2 = ((xs - px) ** 2 + ((ys - py) * 1.08) ** 2) / (radius * radius)
        height = np.maximum(height, radius * np.sqrt(np.clip(1.0 - d2, 0, 1)))
    return height * smoothstep(base + 4, base - 5, ys)


def paint_clouds(seed=4242):
    width, height = CLOUD_SIZE
    rng = np.random.default_rng(seed)
    ys, xs = np.mgrid[0:height, 0:width].astype(float)
    heap = np.zeros((height, width))
    for bank in CLOUD_BANKS:
        heap = np.maximum(heap, _cloud_bank(xs, ys, *bank, rng))
    # Fluffy rims: noise moves the edge in and out; clear sky stays clear.
    rim_noise = fbm((height, width), 12, 4, rng) - 0.5
    density = smoothstep(0.0, 7.0, heap + 5.0 * rim_noise * (heap > 0))
    density = gaussian_blur(density, 0.6)
    density *= smoothstep(170, 150, ys)

    # Light from above: a point under a lot of cloud is in shade; the tops are bright.
    above = np.zeros_like(density)
    for k in range(1, 30):
        above[k:] += density[:-k]
    depth_lit = np.clip(1.0 - (above - 3.0) / 26.0, 0, 1) ** 0.8
    # Each puff is lit from the upper left: its own rounded form shows inside the heap.
    bumps = 2.5 * fbm((height, width), 7, 3, rng) * (heap > 0)
    gy, gx = np.gradient(gaussian_blur(heap + bumps, 1.0))
    normal = np.stack([-gx, -gy, np.ones_like(gx)], axis=-1)
    normal /= np.linalg.norm(normal, axis=-1, keepdims=True)
    light = np.array([-0.45, -0.75, 0.5])
    facing = normal @ (light / np.linalg.norm(light))
    lit = np.clip(0.4 * depth_lit + 0.6 * (0.55 + 0.6 * facing), 0, 1)
    inner = smoothstep(0.2, 0.9, density)
    body = CLOUD_SHADE + (CLOUD_DENSE - CLOUD_SHADE) * lit[..., None]
    rgb = CLOUD_THIN + (body - CLOUD_THIN) * inner[..., None]

    alpha = np.clip(density, 0, 1) ** 0.9 * CLOUD_MAX_ALPHA
    rgba = np.empty((height, width, 4), np.uint8)
    a = np.clip(np.rint(alpha), 0, CLOUD_MAX_ALPHA).astype(np.uint8)
    rgba[..., :3] = np.clip(np.rint(rgb), 0, 255).astype(np.uint8)
    rgba[..., 3] = a
    # Straight colour: where a pixel is fully clear it still holds the sky's pale blue.
    rgba[a == 0, :3] = np.rint(CLOUD_THIN).astype(np.uint8)
    return rgba
