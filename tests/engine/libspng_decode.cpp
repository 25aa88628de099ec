#include "tests/engine/libspng_decode.h"

#include <spng.h>

#include <memory>
#include <string>
#include <utility>

namespace frostlume {
namespace {

struct SpngContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextDeleter>;

DecodedPicture Failure(std::string text) {
  DecodedPicture result;
  result.error = std::move(text);
  return result;
}

}  // namespace

DecodedPicture DecodeWithLibspng(std::span<const std::uint8_t> file) {
  SpngContext ctx(spng_ctx_new(0));
  if (!ctx)
    return Failure("out of memory");
  // The pictures are ours, but a damaged file must fail cleanly, never read out of bounds.
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  if (int rc = spng_set_png_buffer(ctx.get(), file.data(), file.size()); rc != 0) {
    return Failure(spng_strerror(rc));
  }
  spng_ihdr ihdr{};
  if (int rc = spng_get_ihdr(ctx.get(), &ihdr); rc != 0)
    return Failure(spng_strerror(rc));
  if (ihdr.color_type != SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || ihdr.bit_depth != 8) {
    return Failure("not an 8-bit RGBA PNG (colour type " + std::to_string(ihdr.color_type) +
                   ", bit depth " + std::to_string(ihdr.bit_depth) + ")");
  }
  if (ihdr.interlace_method != SPNG_INTERLACE_NONE)
    return Failure("interlaced PNG");
  if (ihdr.width > kLargestPictureSide || ihdr.height > kLargestPictureSide)
    return Failure("image size out of range");

  std::size_t size = 0;
  if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); rc != 0) {
    return Failure(spng_strerror(rc));
  }
  DecodedPicture result;
  result.png_color_type = ihdr.color_type;
  result.pixels = Bitmap(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
  if (size != result.pixels.size_bytes())
    return Failure("image size out of range");
  // Decoded straight into the picture, whose red and blue then change places: one pass over
  // memory that is new to the process, not two.
  std::uint8_t* pixels = result.pixels.data();
  if (int rc = spng_decode_image(ctx.get(), pixels, size, SPNG_FMT_RGBA8, 0); rc != 0)
    return Failure(spng_strerror(rc));
  static_assert(kBlue == 0 && kRed == 2, "RGBA and the pictures' B, G, R, A differ in R and B");
  for (std::size_t i = 0; i < size; i += kBytesPerPixel)
    std::swap(pixels[i], pixels[i + 2]);
  return result;
}

}  // namespace frostlume
