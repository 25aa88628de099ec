// The program's own PNG writer, over zlib's deflate.
#include <cstdlib>
#include <string_view>

#include "pictures/picture_codec.h"
#include "pictures/png_format.h"

namespace frostlume {
namespace {

using png_format::kRgbaBytes;

// Most significant byte first, the order PNG uses for lengths, sizes and CRCs: 13 becomes 0, 0, 0,
// 13.
void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(std::vector<std::uint8_t>& png, std::string_view type,
                 std::span<const std::uint8_t> data) {
  PutBe32(png, static_cast<std::uint32_t>(data.size()));
  // An index, since the inserts below may move the vector's storage. The CRC starts here, after
  // the length field, which it leaves out.
  const std::size_t type_at = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  PutBe32(png, png_format::ChunkCrc(png.data() + type_at, type.size() + data.size()));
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
  // One byte more per row than the pixels take, for the filter type.
  filtered.reserve((row_bytes + 1) * static_cast<std::size_t>(height));
  const std::vector<std::uint8_t> zero_row(row_bytes, 0);
  std::vector<std::uint8_t> candidate(row_bytes);
  std::vector<std::uint8_t> best(row_bytes);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba.data() + row_bytes * static_cast<std::size_t>(y);
    // Points at the source pixels, not the filtered ones: a reader predicts from restored rows, so
    // the writer has to use the same values.
    const std::uint8_t* above = y == 0 ? zero_row.data() : row - row_bytes;
    int best_filter = -1;
    std::uint64_t best_sum = 0;
    for (int filter = 0; filter <= 4; ++filter) {
      std::uint64_t sum = 0;
      for (std::size_t i = 0; i < row_bytes; ++i) {
        // The difference wraps modulo 256 and counts by its distance from zero: a byte 3 predicted
        // as 5 is stored as 254, read as -2, and adds 2 to the sum.
        candidate[i] =
            static_cast<std::uint8_t>(row[i] - png_format::Predict(filter, row, above, i));
        sum += static_cast<std::uint64_t>(
            std::abs(static_cast<int>(static_cast<std::int8_t>(candidate[i]))));
      }
      if (best_filter < 0 || sum < best_sum) {  // on a tie the lower type stays
        best_filter = filter;
        best_sum = sum;
        // best takes the winner without a copy; the old contents left in candidate are overwritten
        // in full by the next filter.
        best.swap(candidate);
      }
    }
    filtered.push_back(static_cast<std::uint8_t>(best_filter));
    filtered.insert(filtered.end(), best.begin(), best.end());
  }

  // Room for the worst case. compress2 takes this as the capacity and replaces it with the size
  // written, to which the vector is then cut.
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

  std::vector<std::uint8_t> png(png_format::kSignature.begin(), png_format::kSignature.end());
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", deflated);
  // Without data the chunk still has its length of 0, its type and a CRC over the type: 12 bytes.
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace frostlume
