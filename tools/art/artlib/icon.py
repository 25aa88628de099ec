"""The application's icon: the ornament's own night over the city, cut square, with the moon
above the roofs and a few flakes, in the sizes the hicolor theme asks for.

Painted from the finished pictures of pictures/art, so the icon always shows the art the
program shows. The sizes up to 32 pixels are drawn for their size instead (small_icon), since
the city brought down to them is a dark square with a pale dot.
"""

import struct

import numpy as np
from PIL import Image

from .canvas import read_picture
from .small_icon import SMALL_SIZES, paint_small_icon

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The sizes Windows asks an application's icon for: small icons, the taskbar, Explorer's views
# and Apps & features, at 100 % to 250 % scale.
WINDOWS_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)

# The square of the scene the icon shows: the middle of the city, its tall towers.
CROP = (66, 0, 267, 267)  # x, y, width, height in the 400 x 267 scene
# The rounded square's corner radius, and the frosty rim's distance inside its edge and its
# half-width, as shares of the icon's side.
CORNER = 0.18
RIM_INSET = 0.03
RIM_WIDTH = 0.02


def _over(base, top, x=0, y=0):
    """top (RGBA bytes) laid over base at (x, y), by its alpha."""
    layer = Image.new("RGBA", base.size, (0, 0, 0, 0))
    layer.paste(Image.fromarray(top, "RGBA"), (x, y))
    return Image.alpha_composite(base, layer)


def night_rows(sky):
    """The first of the sky picture's 267 rows that the night shows: the sky scrolls through its
    rows over the day, and the darkest 267 of them are the night's."""
    brightness = sky[:, :, :3].astype(np.float64).mean(axis=(1, 2))
    windows = np.convolve(brightness, np.ones(267), "valid")
    return int(np.argmin(windows))


def paint_scene(art_dir):
    """The scene at deep night: the darkest rows of the sky, the stars, the moon high in the
    middle, the city and its night view."""
    sky = read_picture(f"{art_dir}/imgSky.png")
    top = night_rows(sky)
    scene = Image.fromarray(np.ascontiguousarray(sky[top:top + 267]), "RGBA")
    scene = _over(scene, read_picture(f"{art_dir}/imgStars.png"))
    scene = _over(scene, read_picture(f"{art_dir}/moon1.png"), 140, 18)
    scene = _over(scene, read_picture(f"{art_dir}/imgDay.png"))
    scene = _over(scene, read_picture(f"{art_dir}/imgNight.bmp"))
    return scene.convert("RGB")


def paint_icons(art_dir, sizes=SIZES):
    """Yields (size, RGBA bytes) for every icon size: the small ones drawn for their size, the
    others the square cut of the night scene with rounded corners and a thin frosty rim."""
    x, y, w, h = CROP
    square = paint_scene(art_dir).crop((x, y, x + w, y + h)).convert("RGBA")
    for size in sizes:
        if size in SMALL_SIZES:
            yield size, paint_small_icon(size)
            continue
        # Drawn large and brought down once, so every size is smooth and none is blurred twice.
        big = 4 * size
        picture = square.resize((big, big), Image.LANCZOS)
        yy, xx = np.mgrid[0:big, 0:big] + 0.5
        radius = big * CORNER
        # Distance outside the rounded square, negative inside.
        dx = np.maximum(np.maximum(radius - xx, xx - (big - radius)), 0)
        dy = np.maximum(np.maximum(radius - yy, yy - (big - radius)), 0)
        outside = np.hypot(dx, dy) - radius
        alpha = np.clip(0.5 - outside / 2.0, 0, 1)
        rim = np.clip(1.0 - np.abs(outside + big * RIM_INSET) / (big * RIM_WIDTH), 0, 1)
        rgba = np.asarray(picture).astype(np.float64)
        rgba[:, :, :3] = rgba[:, :, :3] * (1 - 0.55 * rim[..., None]) + 235 * 0.55 * rim[..., None]
        rgba[:, :, 3] = 255 * alpha
        icon = Image.fromarray(np.clip(rgba + 0.5, 0, 255).astype(np.uint8), "RGBA")
        yield size, np.asarray(icon.resize((size, size), Image.LANCZOS))


def ico_bytes(images):
    """A Windows icon file holding each (size, PNG bytes) image as it is: a directory of
    entries, then the images. PNG entries are what Windows has read since Vista, at every size."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for size, png in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    return header + entries + b"".join(png for _, png in images)
