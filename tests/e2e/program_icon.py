"""Whether a window shows the program's own icon: the icon's picture of the size a message box
draws, laid by its alpha over the window's background, found pixel for pixel (within a few
levels, for the blend's rounding) somewhere in a shot of the window."""
import io
import os
import subprocess

import numpy as np
from PIL import Image

ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "pictures", "icons")


def window_shot(session, window):
    """The window's pixels, rows of R, G, B."""
    png = subprocess.run(["/usr/bin/import", "-window", str(window), "png:-"], env=session.env,
                         capture_output=True, timeout=20, check=True).stdout
    return np.asarray(Image.open(io.BytesIO(png)).convert("RGB")).astype(int)


def shows_icon(shot, sizes=(32, 48, 64), tolerance=4):
    """Whether one of the program's icons of these sizes, the ones a style draws a message box's
    icon at, is in the shot, over the shot's commonest colour."""
    return any(_shows(shot, size, tolerance) for size in sizes)


def _shows(shot, size, tolerance):
    icon = np.asarray(Image.open(os.path.join(ICONS, f"frostlume-{size}.png")).convert("RGBA"))
    icon = icon.astype(int)
    colours, counts = np.unique(shot.reshape(-1, 3), axis=0, return_counts=True)
    background = colours[np.argmax(counts)]
    alpha = icon[..., 3:] / 255.0
    expected = icon[..., :3] * alpha + background * (1 - alpha)
    # Candidates: where the icon's middle pixel, opaque, matches; then the whole square.
    my, mx = size // 2, size // 2
    near = np.all(np.abs(shot - expected[my, mx]) <= tolerance, axis=2)
    for y, x in zip(*np.nonzero(near)):
        top, left = y - my, x - mx
        if top < 0 or left < 0 or top + size > shot.shape[0] or left + size > shot.shape[1]:
            continue
        if np.abs(shot[top:top + size, left:left + size] - expected).max() <= tolerance:
            return True
    return False
