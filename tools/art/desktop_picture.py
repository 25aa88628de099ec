#!/usr/bin/python3
"""The picture of the ornament on a desktop that the README shows: the program's own --render of
one tick, laid by its alpha over the art generator's winter wallpaper at the place a first start
puts the window, the bottom-right corner, 5 pixels in from the right.

    /usr/bin/python3 tools/art/desktop_picture.py FROSTLUME_PROGRAM OUTPUT.png

The render runs on virtual time from a fixed clock, and the wallpaper from a fixed seed, so a
program that draws the same frames makes the same file.
"""

import io
import os
import subprocess
import sys

import numpy as np
from PIL import Image

# Keep the source tree free of bytecode caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import wallpaper  # noqa: E402
from artlib.canvas import write_png  # noqa: E402

# Late afternoon, the sun low over the towers, five days before Christmas.
RENDER = ["--render", "2700", "--now", "2026-12-20T15:00:00"]
WINDOW = (430, 297)


def compose(frame, desktop):
    """The straight-alpha frame over the opaque desktop at the first-start place."""
    width, height = WINDOW
    x, y = desktop.shape[1] - width - 5, desktop.shape[0] - height
    under = desktop[y:y + height, x:x + width, :3].astype(np.uint32)
    colour = frame[..., :3].astype(np.uint32)
    alpha = frame[..., 3:4].astype(np.uint32)
    # Rounded to the nearest level, in integers, so every machine gives the same bytes.
    over = (colour * alpha + under * (255 - alpha) + 127) // 255
    out = desktop.copy()
    out[y:y + height, x:x + width, :3] = over.astype(np.uint8)
    return out


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    program, output = argv[1], argv[2]
    png = subprocess.run([program, *RENDER, "--output", "-"], check=True,
                         stdout=subprocess.PIPE).stdout
    frame = np.asarray(Image.open(io.BytesIO(png)).convert("RGBA"))
    if frame.shape[:2] != (WINDOW[1], WINDOW[0]):
        print(f"the render is {frame.shape[1]}x{frame.shape[0]}, not {WINDOW[0]}x{WINDOW[1]}")
        return 1
    write_png(output, compose(frame, wallpaper.paint_wallpaper()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
