// The pictures' PNG reader, over zlib's inflate alone.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/png_format.h"
#include "tools/embed_pictures/picture_reader.h"

namespace frostlume {
namespace {

using png_format::kRgbaBytes;

DecodedPicture Failure(std::string text) {
  DecodedPicture result;
  result.error = std::move(text);
  return result;
}

// PNG numbers are big-endian. The caller checks that four bytes exist at `at`.
std::uint32_t GetBe32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 |
         static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

}  // namespace

DecodedPicture DecodeAlphaPicture(std::span<const std::uint8_t> file) {
  if (file.size() < png_format::kSignature.size() ||
      !std::equal(png_format::kSignature.begin(), png_format::kSignature.end(), file.begin())) {
    return Failure("no PNG signature");
  }
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> deflated;
  bool have_header = false;
  bool ended = false;
  std::size_t at = png_format::kSignature.size();
  while (!ended) {
    // Twelve bytes are the least a chunk takes: length, type and CRC, four each. `at` never passes
    // the end of the file, so the subtraction cannot wrap.
    if (file.size() - at < 12)
      return Failure("truncated chunk");
    const std::uint32_t length = GetBe32(file, at);
    // Compares the length with what is left instead of adding it to `at`, so a huge length cannot
    // overflow the check.
    if (length > file.size() - at - 12)
      return Failure("truncated chunk");
    const std::string_view type(reinterpret_cast<const char*>(file.data() + at + 4), 4);
    const std::span<const std::uint8_t> data = file.subspan(at + 8, length);
    // The CRC covers the type and the data but not the length field, so it starts four bytes into
    // the chunk.
    if (png_format::ChunkCrc(file.data() + at + 4, 4 + std::size_t{length}) !=
        GetBe32(file, at + 8 + length))
      return Failure("CRC mismatch in chunk " + std::string(type));
    at += 12 + std::size_t{length};

    // The header must come first, and its length of 13 makes data[12] the last valid index. A
    // second IHDR ends up in the unknown critical chunk branch below.
    if (!have_header) {
      if (type != "IHDR" || length != 13)
        return Failure("the first chunk is not IHDR");
      have_header = true;
      width = GetBe32(data, 0);
      height = GetBe32(data, 4);
      if (data[8] != 8 || data[9] != 6) {
        return Failure("not an 8-bit RGBA PNG (colour type " + std::to_string(data[9]) +
                       ", bit depth " + std::to_string(data[8]) + ")");
      }
      if (data[10] != 0 || data[11] != 0)
        return Failure("unknown compression or filter method");
      if (data[12] != 0)
        return Failure("interlaced PNG");
      // Bounds both sides before any buffer size is calculated from them.
      if (width == 0 || height == 0 || width > kLargestPictureSide || height > kLargestPictureSide)
        return Failure("image size out of range");
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks at any byte, so the pieces are
      // joined before inflating.
      deflated.insert(deflated.end(), data.begin(), data.end());
    } else if (type == "IEND") {
      ended = true;
    } else if ((type[0] & 0x20) == 0 && type != "PLTE") {
      // An ancillary chunk (lower-case first letter) can be passed over; a critical one cannot.
      return Failure("unknown critical chunk " + std::string(type));
    }
  }

  const std::size_t row_bytes = std::size_t{width} * kRgbaBytes;
  // Each stored row has one filter byte before its pixels: a 2 by 2 picture takes (8 + 1) * 2 = 18
  // bytes.
  const std::size_t expected = (row_bytes + 1) * height;
  std::vector<std::uint8_t> filtered(expected);
  uLongf inflated_size = static_cast<uLongf>(expected);
  // Too much data makes uncompress fail for lack of room, and too little leaves inflated_size
  // short, so both conditions are needed.
  if (uncompress(filtered.data(), &inflated_size, deflated.data(),
                 static_cast<uLong>(deflated.size())) != Z_OK ||
      inflated_size != expected) {
    return Failure("image data do not inflate to the image's size");
  }

  DecodedPicture result;
  result.png_color_type = 6;
  result.pixels = Bitmap(static_cast<int>(width), static_cast<int>(height));
  const std::vector<std::uint8_t> zero_row(row_bytes, 0);
  // The first row has nothing above it, and the PNG filters then take the missing row as zeros.
  std::vector<std::uint8_t> above = zero_row;
  std::vector<std::uint8_t> row(row_bytes);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* line = filtered.data() + (row_bytes + 1) * y;
    const int filter = line[0];
    if (filter > 4)
      return Failure("unknown row filter " + std::to_string(filter));
    // Bytes are rebuilt from left to right because a filter may use bytes of this row already
    // restored. The sum is kept modulo 256: 200 + 100 gives 44.
    for (std::size_t i = 0; i < row_bytes; ++i)
      row[i] = static_cast<std::uint8_t>(line[1 + i] +
                                         png_format::Predict(filter, row.data(), above.data(), i));
    std::uint8_t* out = result.pixels.row(static_cast<int>(y)).data();
    // PNG stores red, green, blue, alpha; the bitmap's own channel offsets decide where each one
    // goes. Alpha is copied without multiplying the colours by it.
    for (std::size_t i = 0; i < row_bytes; i += kRgbaBytes) {
      out[i + kBlue] = row[i + 2];
      out[i + kGreen] = row[i + 1];
      out[i + kRed] = row[i + 0];
      out[i + kAlpha] = row[i + 3];
    }
    // The finished row becomes the one above for the next pass, and the older buffer is reused and
    // overwritten.
    above.swap(row);
  }
  return result;
}

}  // namespace frostlume
