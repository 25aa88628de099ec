"""Shared helpers: picture files, noise, and small numeric tools.

Painters work in floating point (colour 0..255, alpha 0..1) and round to bytes once, at the
end, so that no step in between loses precision.
"""

import struct

import numpy as np
from PIL import Image


def write_png(path, rgba):
    """8-bit RGBA PNG (colour type 6), never interlaced: the program's decoder takes only that."""
    assert rgba.dtype == np.uint8 and rgba.ndim == 3 and rgba.shape[2] == 4
    Image.fromarray(rgba, "RGBA").save(path, format="PNG", optimize=False, compress_level=9)


def write_bmp(path, rgba):
    """32-bit uncompressed bitmap, rows bottom-up, bytes B, G, R, A, no colour table.

    The overlay blend reads these rows byte by byte, so the layout is written out here by hand
    rather than left to an image library's choice of header.
    """
    height, width = rgba.shape[:2]
    bgra = rgba[::-1, :, [2, 1, 0, 3]]
    pixels = np.ascontiguousarray(bgra).tobytes()
    offset = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(pixels),
                              2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(file_header + info_header + pixels)


def read_picture(path):
    """Reads one of our pictures back as an H x W x 4 RGBA byte array, BMPs included."""
    if str(path).endswith(".bmp"):
        data = open(path, "rb").read()
        offset, = struct.unpack_from("<I", data, 10)
        width, height = struct.unpack_from("<ii", data, 18)
        bgra = np.frombuffer(data, np.uint8, width * height * 4, offset).reshape(height, width, 4)
        return np.ascontiguousarray(bgra[::-1, :, [2, 1, 0, 3]])
    return np.asarray(Image.open(path).convert("RGBA"))


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def lerp(a, b, t):
    a = np.asarray(a, dtype=float)
    b = np.asarray(b, dtype=float)
    t = np.asarray(t, dtype=float)
    if a.ndim == 1 and t.ndim >= 1:
        t = t[..., None]
    return a + (b - a) * t


def value_noise(shape, cell, rng):
    """Smooth noise in 0..1 on a lattice of the given cell size (pixels), smoothstep-interpolated."""
    h, w = shape
    gh = int(np.ceil(h / cell)) + 2
    gw = int(np.ceil(w / cell)) + 2
    grid = rng.random((gh, gw))
    ys = np.arange(h) / cell
    xs = np.arange(w) / cell
    y0 = ys.astype(int)
    x0 = xs.astype(int)
    ty = ys - y0
    tx = xs - x0
    ty = (ty * ty * (3 - 2 * ty))[:, None]
    tx = (tx * tx * (3 - 2 * tx))[None, :]
    g00 = grid[y0][:, x0]
    g01 = grid[y0][:, x0 + 1]
    g10 = grid[y0 + 1][:, x0]
    g11 = grid[y0 + 1][:, x0 + 1]
    top = g00 + (g01 - g00) * tx
    bottom = g10 + (g11 - g10) * tx
    return top + (bottom - top) * ty


def fbm(shape, cell, octaves, rng, gain=0.5):
    """Fractal sum of value noise, normalised to 0..1."""
    total = np.zeros(shape)
    weight = 1.0
    norm = 0.0
    for _ in range(octaves):
        total += weight * value_noise(shape, max(cell, 1.0), rng)
        norm += weight
        weight *= gain
        cell /= 2.0
    return total / norm


def box_blur(a, radius):
    """Separable box blur with edge clamping; three passes approximate a Gaussian."""
    if radius <= 0:
        return a
    k = 2 * radius + 1
    out = a
    for axis in (0, 1):
        pad = [(0, 0)] * out.ndim
        pad[axis] = (radius + 1, radius)
        padded = np.pad(out, pad, mode="edge")
        csum = np.cumsum(padded, axis=axis)
        n = out.shape[axis]
        hi = np.take(csum, np.arange(k, k + n), axis=axis)
        lo = np.take(csum, np.arange(0, n), axis=axis)
        out = (hi - lo) / k
    return out


def gaussian_blur(a, sigma):
    """Gaussian blur by direct separable convolution (zero outside the array)."""
    if sigma <= 0:
        return a
    r = int(np.ceil(3 * sigma))
    x = np.arange(-r, r + 1)
    kernel = np.exp(-x * x / (2 * sigma * sigma))
    kernel /= kernel.sum()
    out = np.apply_along_axis(lambda v: np.convolve(v, kernel, mode="same"), 0, a)
    return np.apply_along_axis(lambda v: np.convolve(v, kernel, mode="same"), 1, out)


def downsample(a, factor):
    """Averages factor x factor blocks (for supersampled painting)."""
    h, w = a.shape[0] // factor, a.shape[1] // factor
    return a.reshape(h, factor, w, factor, *a.shape[2:]).mean(axis=(1, 3))
