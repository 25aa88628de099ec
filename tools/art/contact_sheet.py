#!/usr/bin/python3
"""Lays every picture over a checkerboard at 1:1 and 3x, the icons painted from them (the small
ones at 1:1 and 4x), and rendered frames, on one sheet.

    /usr/bin/python3 tools/art/contact_sheet.py ART_DIR OUTPUT.png [FROSTLUME_PROGRAM]

The icons are read from the icons folder beside ART_DIR. With the program given, the frames of
eight ticks through the day cycle are rendered with its --render option and shown at 1:1 beside
the pictures, as the user would see them.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw, ImageFont

# Keep the source tree free of bytecode caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib.canvas import read_picture  # noqa: E402

# Dawn, morning, noon under the clouds, afternoon, dusk, night, moonlit night, the small hours.
TICKS = [350, 800, 1800, 2700, 3350, 3800, 4600, 5200]
SHEET_WIDTH = 1900
GAP = 12
LABEL_H = 16
BACKGROUND = (58, 62, 70)
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SMALL_ICON_LIMIT = 32


def checkerboard(width, height, cell=8):
    ys, xs = np.mgrid[0:height, 0:width]
    light = ((xs // cell + ys // cell) % 2 == 0)
    board = np.where(light[..., None], 205, 150).astype(np.uint8)
    return Image.fromarray(np.repeat(board, 3, axis=2), "RGB")


def over_checkerboard(rgba, scale, premultiplied=False):
    """The picture as the program would lay it over something, shown at scale x."""
    rgba = rgba.astype(float)
    if premultiplied:
        a = rgba[..., 3:4]
        rgba[..., :3] = np.where(a > 0, rgba[..., :3] * 255.0 / np.maximum(a, 1), 0)
    img = Image.fromarray(np.clip(rgba, 0, 255).astype(np.uint8), "RGBA")
    if scale != 1:
        img = img.resize((img.width * scale, img.height * scale), Image.NEAREST)
    board = checkerboard(img.width, img.height, 8 * scale if scale > 1 else 8)
    board.paste(img, (0, 0), img)
    return board


def tiles(art_dir, program):
    names = sorted(os.listdir(art_dir), key=str.lower)
    for name in names:
        stem, ext = os.path.splitext(name)
        if ext not in (".png", ".bmp"):
            continue
        rgba = read_picture(os.path.join(art_dir, name))
        premultiplied = stem == "imgNight"
        yield f"{stem} 1:1", over_checkerboard(rgba, 1, premultiplied)
        yield f"{stem} 3x", over_checkerboard(rgba, 3, premultiplied)
    icon_dir = os.path.join(os.path.dirname(os.path.abspath(art_dir)), "icons")
    if os.path.isdir(icon_dir):
        # frostlume-SIZE.png, smallest first.
        sizes = sorted(int(f.rsplit("-", 1)[1][:-4]) for f in os.listdir(icon_dir)
                       if f.endswith(".png"))
        for size in sizes:
            rgba = read_picture(os.path.join(icon_dir, f"frostlume-{size}.png"))
            yield f"icon {size}", over_checkerboard(rgba, 1)
            # The small ones are drawn pixel by pixel: enlarged, every pixel shows.
            if size <= SMALL_ICON_LIMIT:
                yield f"icon {size} 4x", over_checkerboard(rgba, 4)
    if program:
        with tempfile.TemporaryDirectory() as tmp:
            for tick in TICKS:
                out = os.path.join(tmp, f"tick{tick}.png")
                subprocess.run([program, "--render", str(tick), "--output", out], check=True)
                rgba = np.asarray(Image.open(out).convert("RGBA"))
                yield f"frame of tick {tick}", over_checkerboard(rgba, 1)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    art_dir, output = argv[1], argv[2]
    program = argv[3] if len(argv) > 3 and os.path.exists(argv[3]) else None
    font = ImageFont.truetype(FONT, 11)
    placed = []
    x = y = GAP
    shelf = 0
    for label, img in tiles(art_dir, program):
        if x + img.width > SHEET_WIDTH and x > GAP:
            x = GAP
            y += shelf + LABEL_H + GAP
            shelf = 0
        placed.append((x, y, label, img))
        x += max(img.width, 80) + GAP
        shelf = max(shelf, img.height)
    sheet = Image.new("RGB", (SHEET_WIDTH, y + shelf + LABEL_H + GAP), BACKGROUND)
    draw = ImageDraw.Draw(sheet)
    for x, y, label, img in placed:
        draw.text((x, y), label, font=font, fill=(230, 230, 230))
        sheet.paste(img, (x, y + LABEL_H))
    sheet.save(output)
    print(f"contact sheet: {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
