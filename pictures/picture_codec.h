// Pictures as the program knows them, and the PNG it writes.
//
// The program reads no picture file: the build decodes the pictures with its reader
// (tools/embed_pictures/picture_reader.h) and compiles their pixels in. It writes PNG with its own
// writer, over zlib's deflate, on every platform: a frame rendered on Linux and on Windows is
// then the same file byte for byte, which no two encoders promise.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/bitmap.h"

namespace frostlume {

// No picture of the program is wider or taller; a file that says otherwise is damaged.
inline constexpr std::uint32_t kLargestPictureSide = 16384;

// A picture's pixels and PNG colour type: a decode of its file (at build time, or in a test), or
// the copy of the frame picture that the window surface keeps.
struct DecodedPicture {
  Bitmap pixels;            // B, G, R, alpha; rows from the top; colour exactly as stored
  int png_color_type = -1;  // the PNG colour type of an alpha picture, -1 for an overlay bitmap
  std::string error;        // empty on success
  bool ok() const { return error.empty(); }
};

// An 8-bit RGBA PNG (colour type 6) of straight-alpha pixels given as R, G, B, A rows from the
// top: the signature, IHDR, one IDAT and IEND; each row filtered with the filter whose output
// has the smallest sum of magnitudes, deflated at zlib's default level. Returns an empty vector
// when the encoder fails.
std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace frostlume
