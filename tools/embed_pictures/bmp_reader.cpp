// The overlay bitmaps' reader.
#include <cstring>
#include <string>

#include "tools/embed_pictures/picture_reader.h"

namespace frostlume {
namespace {

DecodedPicture Failure(std::string text) {
  DecodedPicture result;
  result.error = std::move(text);
  return result;
}

// The caller makes sure that four bytes exist at `at`. Each byte is widened before its shift, so a
// high top byte never lands in the sign bit of an int.
std::uint32_t ReadLe32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t ReadLe16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

DecodedPicture DecodeOverlayBitmap(std::span<const std::uint8_t> file) {
  constexpr std::size_t kFileHeader = 14;
  constexpr std::size_t kInfoHeader = 40;
  // Makes the fixed header reads below safe: the furthest one starts at 46 and ends before byte 50
  // of the 54 required.
  if (file.size() < kFileHeader + kInfoHeader)
    return Failure("too short for a bitmap file");
  if (file[0] != 'B' || file[1] != 'M')
    return Failure("no BM signature");
  const std::uint32_t data_offset = ReadLe32(file, 10);
  const std::uint32_t header_size = ReadLe32(file, 14);
  // Width and height are signed in the format, and a negative height marks rows stored top-down,
  // which the range check below refuses.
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
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    return Failure("bitmap size out of range or rows not stored bottom-up");
  }
  // With both sides at most 16384, the pixel data are at most 16384 * 4 * 16384 = 2^30 bytes,
  // which fits even a 32-bit size_t.
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  const std::size_t data_size = row_bytes * static_cast<std::size_t>(height);
  // The offset is compared with the file size first, because the unsigned subtraction after it
  // would wrap for an offset beyond the end.
  if (data_offset < kFileHeader + kInfoHeader || data_offset > file.size() ||
      file.size() - data_offset < data_size) {
    return Failure("pixel data truncated");
  }

  DecodedPicture result;
  result.pixels = Bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    // For height 3, y = 0 copies stored row 2 and y = 2 copies stored row 0. Rows of four-byte
    // pixels need no padding.
    const std::uint8_t* stored = file.data() + data_offset + row_bytes * (height - 1 - y);
    std::memcpy(result.pixels.row(y).data(), stored, row_bytes);
  }
  return result;
}

}  // namespace frostlume
