"""The scrolling sky and the cloud overlay."""

import numpy as np

from .canvas import fbm, gaussian_blur, smoothstep, value_noise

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

# Cumulus clusters: (centre column, base row, width, height). Each is built from rounded
# puffs above a flat base; the gaps between them stay clear.
CLOUD_BANKS = [
    (28, 88, 92, 50), (132, 70, 120, 62), (250, 96, 86, 44), (345, 78, 110, 58),
    (196, 134, 70, 26), (70, 146, 64, 22), (312, 142, 76, 24),
]


def paint_clouds(seed=4242):
    width, height = CLOUD_SIZE
    rng = np.random.default_rng(seed)
    ys, xs = np.mgrid[0:height, 0:width].astype(float)
    density = np.zeros((height, width))
    for cx, base, w, h in CLOUD_BANKS:
        bank = np.zeros((height, width))
        puffs = max(5, int(w / 11))
        for i in range(puffs):
            t = (i + 0.5) / puffs
            px = cx - w / 2 + t * w + rng.normal(0, 4)
            # Puffs are tallest in the middle of the bank: the classic cauliflower dome.
            dome = np.sin(np.pi * t) ** 0.8
            radius = (0.35 + 0.45 * dome) * h * rng.uniform(0.75, 1.05)
            py = base - radius * rng.uniform(0.55, 0.8)
            d = np.hypot((xs - px) / 1.05, ys - py) / radius
            bank = np.maximum(bank, smoothstep(1.0, 0.55, d))
        # Flatten the base: fade out just below the bank's base row.
        bank *= smoothstep(base + 6, base - 4, ys)
        density = np.maximum(density, bank)
    detail = fbm((height, width), 24, 4, rng)
    density = density * (0.55 + 0.7 * detail)
    # Wisps between the banks, thin and mostly high.
    wisps = smoothstep(0.58, 0.85, fbm((height, width), 48, 4, rng)) * 0.35
    wisps *= smoothstep(150, 40, ys)
    density = np.clip(np.maximum(density, wisps), 0, 1)
    density = gaussian_blur(density, 1.2)
    density *= smoothstep(175, 125, ys) * 0.85 + 0.15 * smoothstep(168, 150, ys)

    alpha = np.clip(density * 1.25, 0, 1) * CLOUD_MAX_ALPHA
    # Dense parts are white, thin edges keep the sky's pale blue; tops catch more light.
    light = np.clip(density * 1.4, 0, 1)
    rgb = CLOUD_THIN + (CLOUD_DENSE - CLOUD_THIN) * light[..., None]
    rgba = np.empty((height, width, 4), np.uint8)
    a = np.clip(np.floor(alpha + 0.5), 0, CLOUD_MAX_ALPHA).astype(np.uint8)
    rgba[..., :3] = np.clip(np.rint(rgb), 0, 255).astype(np.uint8)
    rgba[..., 3] = a
    rgba[a == 0, :3] = np.rint(CLOUD_THIN).astype(np.uint8)
    return rgba
