// The program's own PNG writer and its inflate-based reader, over zlib alone.
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "pictures/picture_codec.h"

namespace frostlume {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};
// Bytes per pixel, and so the distance from a byte to the same channel of the pixel on its left.
constexpr int kRgbaBytes = 4;
// As large as the bitmap reader takes: far past any picture, and the row arithmetic stays small.

DecodedPicture Failure(std::string text) {
  DecodedPicture result;
  result.error = std::move(text);
  return result;
}

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Counterpart of PutBe32: bytes 0, 0, 1, 2 give 258. The caller makes sure that four bytes are
// there from at on.
std::uint32_t GetBe32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 |
         static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

// The chunk's CRC covers its type and its data.
std::uint32_t ChunkCrc(const std::uint8_t* type_and_data, std::size_t size) {
  // Zero is zlib's starting value for a CRC, and each part continues from the result of the one
  // before, so the split does not alter the outcome.
  std::uint32_t crc = 0;
  // zlib takes its lengths as uInt; a chunk of ours is far below 4 GiB, a read one is checked.
  while (size > 0) {
    const auto part = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    crc = static_cast<std::uint32_t>(crc32(crc, type_and_data, part));
    type_and_data += part;
    size -= part;
  }
  return crc;
}

void AppendChunk(std::vector<std::uint8_t>& png, std::string_view type,
                 std::span<const std::uint8_t> data) {
  PutBe32(png, static_cast<std::uint32_t>(data.size()));
  // Marks where the type starts, as the CRC skips the length field. Kept as an index because an
  // insert may reallocate the vector.
  const std::size_t type_at = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  PutBe32(png, ChunkCrc(png.data() + type_at, type.size() + data.size()));
}

// Picks the neighbour closest to left + up - up_left; ties go to left, then up, and reader and
// writer must agree on that order. With left 10, up 20 and up_left 12 the estimate is 18, the
// distances are 8, 2 and 6, and the result is 20.
int Paeth(int left, int up, int up_left) {
  const int estimate = left + up - up_left;
  const int to_left = std::abs(estimate - left);
  const int to_up = std::abs(estimate - up);
  const int to_up_left = std::abs(estimate - up_left);
  if (to_left <= to_up && to_left <= to_up_left)
    return left;
  return to_up <= to_up_left ? up : up_left;
}

// What filter type `filter` predicts for byte i of a row from the unfiltered bytes before it and
// the unfiltered row above (all zero above the first row).
std::uint8_t Predict(int filter, const std::uint8_t* row, const std::uint8_t* above,
                     std::size_t i) {
  // The first pixel has no left neighbour and uses zero; without the test the index would reach
  // outside the row.
  const int left = i >= kRgbaBytes ? row[i - kRgbaBytes] : 0;
  const int up = above[i];
  const int up_left = i >= kRgbaBytes ? above[i - kRgbaBytes] : 0;
  switch (filter) {
    case 1:
      return static_cast<std::uint8_t>(left);
    case 2:
      return static_cast<std::uint8_t>(up);
    case 3:
      // The sum is formed as an int, so 200 and 100 give 150 instead of being cut to a byte before
      // the halving.
      return static_cast<std::uint8_t>((left + up) / 2);
    case 4:
      return static_cast<std::uint8_t>(Paeth(left, up, up_left));
    default:
      return 0;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > kLargestPictureSide ||
      static_cast<std::uint32_t>(height) > kLargestPictureSide ||
      rgba.size() != static_cast<std::size_t>(width) * height * kRgbaBytes) {
    return {};
  }
  const std::size_t row_bytes = static_cast<std::size_t>(width) * kRgbaBytes;
  // Each row, its filter type first, filtered with the type that leaves the smallest sum of
  // magnitudes (bytes read as signed): the usual heuristic, and what makes runs deflate well.
  std::vector<std::uint8_t> filtered;
  filtered.reserve((row_bytes + 1) * static_cast<std::size_t>(height));
  const std::vector<std::uint8_t> zero_row(row_bytes, 0);
  std::vector<std::uint8_t> candidate(row_bytes);
  std::vector<std::uint8_t> best(row_bytes);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba.data() + row_bytes * static_cast<std::size_t>(y);
    const std::uint8_t* above = y == 0 ? zero_row.data() : row - row_bytes;
    int best_filter = -1;
    std::uint64_t best_sum = 0;
    for (int filter = 0; filter <= 4; ++filter) {
      std::uint64_t sum = 0;
      for (std::size_t i = 0; i < row_bytes; ++i) {
        // Subtraction modulo 256, undone by the addition in InflateAlphaPicture: 10 predicted as
        // 250 leaves 16, and 250 + 16 gives 10 again.
        candidate[i] = static_cast<std::uint8_t>(row[i] - Predict(filter, row, above, i));
        sum += static_cast<std::uint64_t>(
            std::abs(static_cast<int>(static_cast<std::int8_t>(candidate[i]))));
      }
      // The starting -1 lets the first filter win whatever its sum, so best is filled anew for
      // every row.
      if (best_filter < 0 || sum < best_sum) {  // on a tie the lower type stays
        best_filter = filter;
        best_sum = sum;
        best.swap(candidate);
      }
    }
    filtered.push_back(static_cast<std::uint8_t>(best_filter));
    filtered.insert(filtered.end(), best.begin(), best.end());
  }

  uLongf deflated_size = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<std::uint8_t> deflated(deflated_size);
  if (compress2(deflated.data(), &deflated_size, filtered.data(),
                static_cast<uLong>(filtered.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    return {};
  }
  deflated.resize(deflated_size);

  std::vector<std::uint8_t> header;
  PutBe32(header, static_cast<std::uint32_t>(width));
  PutBe32(header, static_cast<std::uint32_t>(height));
  // Bit depth 8, colour type 6 (RGBA), deflate, adaptive filtering, not interlaced.
  header.insert(header.end(), {8, 6, 0, 0, 0});

  std::vector<std::uint8_t> png(kSignature.begin(), kSignature.end());
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", deflated);
  AppendChunk(png, "IEND", {});
  return png;
}

// Walks the chunks, checking each one's length and CRC before using its data, gathers the IDAT
// bytes, inflates them in one go and then undoes the filters row by row. The loop ends only at
// IEND or with a failure; bytes after IEND are not looked at.
DecodedPicture InflateAlphaPicture(std::span<const std::uint8_t> file) {
  if (file.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), file.begin())) {
    return Failure("no PNG signature");
  }
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> deflated;
  bool have_header = false;
  bool ended = false;
  std::size_t at = kSignature.size();
  while (!ended) {
    // Twelve bytes are the least a chunk takes: length, type and CRC, four each. at never passes
    // the end of the file, so the subtraction cannot wrap.
    if (file.size() - at < 12)
      return Failure("truncated chunk");
    const std::uint32_t length = GetBe32(file, at);
    // Compared by subtraction, as adding 12 to a huge length could wrap. It also bounds the reads
    // of this chunk below.
    if (length > file.size() - at - 12)
      return Failure("truncated chunk");
    const std::string_view type(reinterpret_cast<const char*>(file.data() + at + 4), 4);
    const std::span<const std::uint8_t> data = file.subspan(at + 8, length);
    if (ChunkCrc(file.data() + at + 4, 4 + std::size_t{length}) != GetBe32(file, at + 8 + length))
      return Failure("CRC mismatch in chunk " + std::string(type));
    // An IHDR of 13 data bytes moves at from 8 to 33.
    at += 12 + std::size_t{length};

    if (!have_header) {
      // The exact length lets the fields be read at offsets 0 to 12 without further checks.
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
      if (width == 0 || height == 0 || width > kLargestPictureSide || height > kLargestPictureSide)
        return Failure("image size out of range");
    } else if (type == "IDAT") {
      // An image may be split over several IDAT chunks; only joined do they form one zlib stream.
      deflated.insert(deflated.end(), data.begin(), data.end());
    } else if (type == "IEND") {
      ended = true;
    } else if ((type[0] & 0x20) == 0 && type != "PLTE") {
      // An ancillary chunk (lower-case first letter) can be passed over; a critical one cannot.
      return Failure("unknown critical chunk " + std::string(type));
    }
  }

  const std::size_t row_bytes = std::size_t{width} * kRgbaBytes;
  // One filter byte leads each row. At the largest size this is 65537 * 16384, a little over 1
  // GiB, which still fits a 32-bit uLongf.
  const std::size_t expected = (row_bytes + 1) * height;
  std::vector<std::uint8_t> filtered(expected);
  uLongf inflated_size = static_cast<uLongf>(expected);
  // Too much data makes uncompress fail for want of room; too little can succeed with a smaller
  // inflated_size, which the second test catches.
  if (uncompress(filtered.data(), &inflated_size, deflated.data(),
                 static_cast<uLong>(deflated.size())) != Z_OK ||
      inflated_size != expected) {
    return Failure("image data do not inflate to the image's size");
  }

  DecodedPicture result;
  result.png_color_type = 6;
  result.pixels = Bitmap(static_cast<int>(width), static_cast<int>(height));
  const std::vector<std::uint8_t> zero_row(row_bytes, 0);
  std::vector<std::uint8_t> above = zero_row;
  std::vector<std::uint8_t> row(row_bytes);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* line = filtered.data() + (row_bytes + 1) * y;
    const int filter = line[0];
    // Checked here since Predict would treat an unknown type as no filter.
    if (filter > 4)
      return Failure("unknown row filter " + std::to_string(filter));
    // Has to run left to right: Predict reads bytes of this row already restored, four places
    // back.
    for (std::size_t i = 0; i < row_bytes; ++i)
      row[i] =
          static_cast<std::uint8_t>(line[1 + i] + Predict(filter, row.data(), above.data(), i));
    std::uint8_t* out = result.pixels.row(static_cast<int>(y)).data();
    for (std::size_t i = 0; i < row_bytes; i += kRgbaBytes) {
      out[i + kBlue] = row[i + 2];
      out[i + kGreen] = row[i + 1];
      out[i + kRed] = row[i + 0];
      out[i + kAlpha] = row[i + 3];
    }
    // The restored row becomes the one above; the older bytes now in row are overwritten before
    // Predict reads them.
    above.swap(row);
  }
  return result;
}

}  // namespace frostlume
