/*
 * Converts between picture files and pixels: PNG through libspng, 32-bit bitmaps by reading their
 * headers byte by byte. Both decoders check the format before they allocate pixels and return rows
 * from the top as blue, green, red, alpha. A rejected file comes back as a DecodedPicture holding
 * only an error text, so callers test ok() first. The encoder goes the other way, from red, green,
 * blue, alpha to PNG bytes, and reports failure as an empty vector.
 */
#include "pictures/picture_codec.h"

#include <spng.h>

#include <cstring>
#include <memory>

namespace frostlume {
namespace {

// Frees the context on every return path, the early failures included.
struct SpngContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextDeleter>;

DecodedPicture Failure(std::string text) {
  DecodedPicture result;
  result.error = std::move(text);
  return result;
}

// The caller must have checked that at + 3 is inside the span. Each byte is widened before its
// shift, as a top byte of 128 or more shifted by 24 would not fit an int. Bytes 54, 0, 0, 0 give
// 54.
std::uint32_t ReadLe32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t ReadLe16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

DecodedPicture DecodeAlphaPicture(std::span<const std::uint8_t> file) {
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
  // libspng could convert other colour types to RGBA8, so they have to be turned away here.
  if (ihdr.color_type != SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || ihdr.bit_depth != 8) {
    return Failure("not an 8-bit RGBA PNG (colour type " + std::to_string(ihdr.color_type) +
                   ", bit depth " + std::to_string(ihdr.bit_depth) + ")");
  }
  if (ihdr.interlace_method != SPNG_INTERLACE_NONE)
    return Failure("interlaced PNG");

  std::size_t size = 0;
  if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); rc != 0) {
    return Failure(spng_strerror(rc));
  }
  std::vector<std::uint8_t> rgba(size);
  if (int rc = spng_decode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8, 0); rc != 0) {
    return Failure(spng_strerror(rc));
  }

  DecodedPicture result;
  result.png_color_type = ihdr.color_type;
  result.pixels = Bitmap(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
  std::uint8_t* out = result.pixels.data();
  // One index serves both buffers, so the bitmap's rows must lie tightly packed like the decoded
  // ones; only red and blue trade places.
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    out[i + kBlue] = rgba[i + 2];
    out[i + kGreen] = rgba[i + 1];
    out[i + kRed] = rgba[i + 0];
    out[i + kAlpha] = rgba[i + 3];
  }
  return result;
}

DecodedPicture DecodeOverlayBitmap(std::span<const std::uint8_t> file) {
  constexpr std::size_t kFileHeader = 14;
  constexpr std::size_t kInfoHeader = 40;
  if (file.size() < kFileHeader + kInfoHeader)
    return Failure("too short for a bitmap file");
  if (file[0] != 'B' || file[1] != 'M')
    return Failure("no BM signature");
  const std::uint32_t data_offset = ReadLe32(file, 10);
  const std::uint32_t header_size = ReadLe32(file, 14);
  const auto width = static_cast<std::int32_t>(ReadLe32(file, 18));
  const auto height = static_cast<std::int32_t>(ReadLe32(file, 22));
  const std::uint16_t planes = ReadLe16(file, 26);
  const std::uint16_t bits = ReadLe16(file, 28);
  const std::uint32_t compression = ReadLe32(file, 30);
  const std::uint32_t colours_used = ReadLe32(file, 46);
  if (header_size != kInfoHeader)
    return Failure("information header is not 40 bytes");
  if (planes != 1 || bits != 32)
    return Failure("not a 32-bit bitmap");
  if (compression != 0)
    return Failure("compressed bitmap");
  if (colours_used != 0)
    return Failure("bitmap has a colour table");
  // A negative height marks rows stored from the top, which the copy below would turn upside down.
  // The upper limits keep the data size at or below 16384 * 4 * 16384 bytes, 1 GiB.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    return Failure("bitmap size out of range or rows not stored bottom-up");
  }
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  const std::size_t data_size = row_bytes * static_cast<std::size_t>(height);
  // The offset is compared with the file size before the subtraction, which is unsigned and would
  // wrap round.
  if (data_offset < kFileHeader + kInfoHeader || data_offset > file.size() ||
      file.size() - data_offset < data_size) {
    return Failure("pixel data truncated");
  }

  DecodedPicture result;
  result.pixels = Bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    // The last stored row is the top one: with height 3, y = 0 reads stored row 2. Rows of 4-byte
    // pixels need no padding, so row_bytes is also the stored stride.
    const std::uint8_t* stored = file.data() + data_offset + row_bytes * (height - 1 - y);
    std::memcpy(result.pixels.row(y).data(), stored, row_bytes);
  }
  return result;
}

std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba) {
  SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx || width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    return {};
  }
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(width);
  ihdr.height = static_cast<std::uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (spng_set_ihdr(ctx.get(), &ihdr) != 0)
    return {};
  if (spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) !=
      0) {
    return {};
  }
  std::size_t size = 0;
  int error = 0;
  // The buffer now belongs to this function, so it is copied into the vector and released with
  // free.
  void* buffer = spng_get_png_buffer(ctx.get(), &size, &error);
  if (!buffer || error != 0)
    return {};
  std::vector<std::uint8_t> png(static_cast<std::uint8_t*>(buffer),
                                static_cast<std::uint8_t*>(buffer) + size);
  free(buffer);
  return png;
}

}  // namespace frostlume
