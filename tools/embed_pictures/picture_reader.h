// Reading the two picture file formats: the build's only decoder of the pictures. The program
// does not carry it; it draws the pixels this reader gave at build time.
#pragma once

#include <cstdint>
#include <span>

#include "pictures/picture_codec.h"

namespace frostlume {

// An alpha picture: an 8-bit RGBA PNG (colour type 6), not interlaced, straight colour, read
// with zlib's inflate alone: every chunk's CRC checked, the five row filters undone.
DecodedPicture DecodeAlphaPicture(std::span<const std::uint8_t> file);

// An overlay bitmap: a 32-bit uncompressed bitmap file with a 40-byte information header, no
// colour table and rows stored bottom-up; the fourth byte of each pixel is alpha. The rows are
// turned top-down, the bytes are kept exactly as stored.
DecodedPicture DecodeOverlayBitmap(std::span<const std::uint8_t> file);

}  // namespace frostlume
