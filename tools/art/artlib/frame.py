"""The window frame with its shadow, the stars and the snowflakes."""

import numpy as np

FRAME_SIZE = (430, 297)
# Opaque inner rectangle: columns 15..413, rows 15..280.
INNER = (15, 15, 414, 281)
# Shadow alpha at pixel centres 0.5, 1.5, ... 8.5 pixels outside the rectangle; 0 from 9.5 on.
SHADOW_PROFILE = [112, 89, 69, 52, 37, 24, 15, 7, 2, 0]
# The pixel diagonally outside each corner gets this alpha; the corner radius follows from it.
CORNER_ALPHA = 61


def _shadow_alpha(distance):
    centres = np.arange(len(SHADOW_PROFILE)) + 0.5
    return np.interp(distance, centres, SHADOW_PROFILE, left=SHADOW_PROFILE[0], right=0)


def paint_frame():
    """Black rectangle in a soft shadow that rounds off at the corners.

    The shadow is a function of the distance to a rectangle inset by a corner radius, so it is
    straight along the edges and round at the corners. The radius is chosen so that the corner
    pixel (14, 14) gets exactly CORNER_ALPHA.
    """
    width, height = FRAME_SIZE
    left, top, right, bottom = INNER
    centres = np.arange(len(SHADOW_PROFILE)) + 0.5
    corner_distance = np.interp(-CORNER_ALPHA, -np.array(SHADOW_PROFILE, float), centres)
    # The diagonal pixel's centre lies sqrt(2) * (R + 0.5) from the inset corner's centre.
    radius = (corner_distance - 0.5 * np.sqrt(2)) / (np.sqrt(2) - 1)

    ys, xs = np.mgrid[0:height, 0:width] + 0.5
    dx = np.maximum(np.maximum(left + radius - xs, xs - (right - radius)), 0)
    dy = np.maximum(np.maximum(top + radius - ys, ys - (bottom - radius)), 0)
    distance = np.hypot(dx, dy) - radius
    alpha = np.rint(_shadow_alpha(distance))
    inside = (xs > left) & (xs < right) & (ys > top) & (ys < bottom)
    alpha[inside] = 255
    rgba = np.zeros((height, width, 4), np.uint8)
    rgba[..., 3] = alpha.astype(np.uint8)
    return rgba


# (column, row, peak alpha, spread in pixels). Faint stars are tight dots; the brightest
# two get short spikes so that they twinkle rather than look like smudges.
STARS = [
    (9, 37, 18, 0.75), (41, 9, 26, 0.8), (70, 48, 18, 0.75), (96, 22, 115, 0.85),
    (131, 41, 30, 0.8), (158, 6, 18, 0.75), (187, 29, 62, 0.8), (214, 52, 26, 0.8),
    (241, 15, 34, 0.8), (268, 38, 99, 0.85), (296, 9, 18, 0.75), (318, 27, 30, 0.8),
    (341, 54, 64, 0.8), (360, 18, 18, 0.75),
]


def paint_stars():
    width, height = 400, 87
    alpha = np.zeros((height, width))
    ys, xs = np.mgrid[0:height, 0:width]
    for x, y, peak, spread in STARS:
        r2 = (xs - x) ** 2 + (ys - y) ** 2
        blob = peak * np.exp(-r2 / (2 * spread * spread))
        if peak >= 90:
            # Thin cross spikes, fading along their length.
            along_x = (ys == y) & (np.abs(xs - x) <= 3)
            along_y = (xs == x) & (np.abs(ys - y) <= 3)
            spike = peak * 0.28 * np.exp(-np.abs(xs - x - 0.0) / 1.4 - np.abs(ys - y) / 1.4)
            blob = np.where(along_x | along_y, np.maximum(blob, spike), blob)
        alpha = np.maximum(alpha, blob)
    rgba = np.zeros((height, width, 4), np.uint8)
    rgba[..., :3] = 255
    rgba[..., 3] = np.clip(np.rint(alpha), 0, 255).astype(np.uint8)
    return rgba


# Alpha of the six flakes, rows from the top. The snow layers draw these as they are, so
# their values fix how bright each layer's snow looks.
FLAKES = {
    "Snow1": [[90]],
    "Snow2": [[5, 14, 5], [14, 38, 14], [5, 14, 5]],
    "Snow3": [[179]],
    "Snow4": [[25, 66, 25], [66, 179, 67], [25, 67, 25]],
    "Snow5": [[0, 0, 0, 1, 1, 0, 0], [0, 2, 7, 12, 7, 2, 0], [0, 7, 39, 71, 39, 7, 0],
              [1, 12, 71, 128, 71, 12, 1], [0, 7, 40, 71, 40, 7, 1], [0, 1, 7, 12, 7, 1, 0],
              [0, 0, 0, 1, 1, 0, 0]],
    "Snow6": [[0, 0, 0, 1, 1, 0, 0], [0, 2, 15, 27, 15, 2, 0], [0, 15, 82, 120, 82, 15, 0],
              [1, 27, 120, 128, 120, 27, 1], [0, 15, 82, 120, 83, 14, 1],
              [0, 2, 14, 27, 15, 2, 0], [0, 0, 0, 1, 1, 0, 0]],
}


def paint_flake(name):
    alpha = np.array(FLAKES[name], np.uint8)
    rgba = np.full(alpha.shape + (4,), 255, np.uint8)
    rgba[..., 3] = alpha
    return rgba
