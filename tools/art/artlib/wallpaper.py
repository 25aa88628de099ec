"""A winter wallpaper for the picture of the ornament on a desktop: an evening sky over rows of
snowy hills, a few stars, and a dither of one level so that the long ramps show no bands."""

import numpy as np

from .canvas import fbm, lerp, smoothstep

SIZE = (960, 600)  # width, height

# Top to bottom of the sky: deep blue, a violet band, the last light above the hills.
SKY_TOP = (18, 32, 72)
SKY_MIDDLE = (70, 74, 130)
SKY_LOW = (196, 150, 170)
# Each row of hills: where its ridge lies (share of the height), how far it rolls, its snow's
# colour in the evening light, nearest last.
HILLS = [
    (0.58, 0.035, (128, 134, 176)),
    (0.66, 0.045, (164, 170, 208)),
    (0.76, 0.055, (206, 212, 236)),
]


def paint_wallpaper(seed=1225):
    width, height = SIZE
    rng = np.random.default_rng(seed)
    yy = np.arange(height, dtype=float)[:, None] / height * np.ones((1, width))
    upper = smoothstep(0.0, 0.45, yy)
    low = smoothstep(0.35, 0.62, yy)[..., None]
    rgb = lerp(SKY_TOP, SKY_MIDDLE, upper) * (1 - low) + np.array(SKY_LOW, float) * low

    # Faint stars high up, where the sky is dark enough to show them.
    stars = (rng.random((height, width)) > 0.9985) & (yy < 0.4)
    glint = (rng.uniform(0.25, 0.8, (height, width)) * stars * (1 - upper))[..., None]
    rgb = rgb * (1 - glint) + np.array((235, 238, 255), float) * glint

    xs = np.arange(width, dtype=float) / width
    for index, (ridge, roll, snow) in enumerate(HILLS):
        line = fbm((1, width), width / 3.0, 4, np.random.default_rng(seed + index))[0]
        top = (ridge + roll * (line - 0.5) * 2 - 0.02 * np.sin(xs * (3 + index) * np.pi)) * height
        # A soft edge of a pixel and a half, and the snow shaded darker towards each ridge's foot.
        cover = np.clip((yy * height - top[None, :]) / 1.5 + 0.5, 0, 1)
        depth = np.clip((yy * height - top[None, :]) / (0.25 * height), 0, 1)
        colour = lerp(snow, np.array(snow, float) * 0.78, depth)
        rgb = rgb * (1 - cover[..., None]) + colour * cover[..., None]

    rgb = np.floor(rgb + rng.random((height, width, 3)))
    out = np.empty((height, width, 4), np.uint8)
    out[..., :3] = np.clip(rgb, 0, 255).astype(np.uint8)
    out[..., 3] = 255
    return out
