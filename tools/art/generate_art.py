#!/usr/bin/python3
"""Paints all of Frostlume's pictures from code.

    /usr/bin/python3 tools/art/generate_art.py [OUTPUT_DIR]

Every random choice comes from a fixed seed, so a run always writes the same files. The
output directory defaults to pictures/art of this repository; the application's icons go to
the icons folder beside it, the Windows setup's side picture to the installer folder.
"""

import io
import os
import sys

# Keep the source tree free of bytecode caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import bodies, city, frame, icon, icon_svg, installer, lettering, sky  # noqa: E402
from artlib.canvas import write_bmp, write_png  # noqa: E402
from PIL import Image  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def pictures():
    """Yields (file name, kind, RGBA bytes) for every picture of the catalogue."""
    yield "imgBg", "png", frame.paint_frame()
    yield "imgSky", "png", sky.paint_sky()
    yield "imgStars", "png", frame.paint_stars()
    for n in range(1, bodies.FRAMES + 1):
        # The rising sun climbs right and up, the setting sun sinks right and down.
        yield f"sun{n}", "png", bodies.paint_sun(bodies.SUN_RISE_CENTRE, (1, -1), n)
        yield f"sundown{n}", "png", bodies.paint_sun(bodies.SUN_SET_CENTRE, (1, 1), n)
        yield f"moon{n}", "png", bodies.paint_moon(n)
    yield "imgClouds", "bmp", sky.paint_clouds()
    day, night = city.paint_city()
    yield "imgDay", "png", day
    yield "imgNight", "bmp", night
    for name in frame.FLAKES:
        yield name, "png", frame.paint_flake(name)
    for digit in lettering.DIGIT_WIDTHS:
        yield f"d{digit}", "png", lettering.paint_digit(digit)
    yield "imgDDay", "png", lettering.paint_word("day")
    yield "imgDays", "png", lettering.paint_word("days")


def main(argv):
    out_dir = argv[1] if len(argv) > 1 else os.path.join(REPO, "pictures", "art")
    os.makedirs(out_dir, exist_ok=True)
    count = 0
    for name, kind, rgba in pictures():
        path = os.path.join(out_dir, f"{name}.{kind}")
        (write_bmp if kind == "bmp" else write_png)(path, rgba)
        count += 1
    print(f"wrote {count} pictures to {out_dir}")
    # The application's icons, from the pictures just painted, beside them.
    icon_dir = os.path.join(os.path.dirname(out_dir), "icons")
    os.makedirs(icon_dir, exist_ok=True)
    for size, rgba in icon.paint_icons(out_dir):
        write_png(os.path.join(icon_dir, f"frostlume-{size}.png"), rgba)
    # Windows' icon: every size it asks for, in one file the program's resources hold.
    images = []
    for size, rgba in icon.paint_icons(out_dir, icon.WINDOWS_SIZES):
        png = io.BytesIO()
        Image.fromarray(rgba, "RGBA").save(png, format="PNG", optimize=False, compress_level=9)
        images.append((size, png.getvalue()))
    with open(os.path.join(icon_dir, "frostlume.ico"), "wb") as out:
        out.write(icon.ico_bytes(images))
    # The scalable icon: the same motif as vector shapes.
    with open(os.path.join(icon_dir, "frostlume.svg"), "w", encoding="utf-8", newline="\n") as out:
        out.write(icon_svg.paint_svg(out_dir))
    print(f"wrote {len(icon.SIZES)} icons, frostlume.ico and frostlume.svg to {icon_dir}")
    # The Windows setup's side picture: a 24-bit bitmap, the only kind its pages take.
    installer_dir = os.path.join(os.path.dirname(out_dir), "installer")
    os.makedirs(installer_dir, exist_ok=True)
    Image.fromarray(installer.paint_side_picture(out_dir), "RGB").save(
        os.path.join(installer_dir, "side.bmp"), format="BMP")
    print(f"wrote side.bmp to {installer_dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
