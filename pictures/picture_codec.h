// Reading the two picture file formats, and writing a PNG.
//
// The PNG writer is the program's own, over zlib's deflate, on every platform: a frame rendered
// on Linux and on Windows is then the same file byte for byte, which no two encoders promise.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/bitmap.h"

namespace frostlume {

// No picture of the program is wider or taller; a file that says otherwise is damaged.
inline constexpr std::uint32_t kLargestPictureSide = 16384;

struct DecodedPicture {
  Bitmap pixels;            // B, G, R, alpha; rows from the top; colour exactly as stored
  int png_color_type = -1;  // the PNG colour type of an alpha picture, -1 for an overlay bitmap
  std::string error;        // empty on success
  bool ok() const { return error.empty(); }
};

// An alpha picture: an 8-bit RGBA PNG (colour type 6), not interlaced, straight colour. libspng
// decodes it where the platform has it, InflateAlphaPicture elsewhere.
DecodedPicture DecodeAlphaPicture(std::span<const std::uint8_t> file);

// The same, with zlib's inflate alone: every chunk's CRC checked, the five row filters undone.
// Any correct decoder gives the same pixels, so both platforms draw the same bytes.
DecodedPicture InflateAlphaPicture(std::span<const std::uint8_t> file);

// An overlay bitmap: a 32-bit uncompressed bitmap file with a 40-byte information header, no
// colour table and rows stored bottom-up; the fourth byte of each pixel is alpha. The rows are
// turned top-down, the bytes are kept exactly as stored.
DecodedPicture DecodeOverlayBitmap(std::span<const std::uint8_t> file);

// An 8-bit RGBA PNG (colour type 6) of straight-alpha pixels given as R, G, B, A rows from the
// top: the signature, IHDR, one IDAT and IEND; each row filtered with the filter whose output
// has the smallest sum of magnitudes, deflated at zlib's default level. Returns an empty vector
// when the encoder fails.
std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace frostlume
