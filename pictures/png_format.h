// The pieces of the PNG format that the program's writer and the build's reader both need: the
// signature, the chunk CRC and the five row filters' predictions.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace frostlume::png_format {

inline constexpr std::array<std::uint8_t, 8> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};
inline constexpr int kRgbaBytes = 4;

// The chunk's CRC covers its type and its data.
inline std::uint32_t ChunkCrc(const std::uint8_t* type_and_data, std::size_t size) {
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

inline int Paeth(int left, int up, int up_left) {
  const int estimate = left + up - up_left;
  const int to_left = std::abs(estimate - left);
  const int to_up = std::abs(estimate - up);
  const int to_up_left = std::abs(estimate - up_left);
  if (to_left <= to_up && to_left <= to_up_left)
    return left;
  return to_up <= to_up_left ? up : up_left;
}

// What filter type `filter` predicts for byte i of an RGBA row from the unfiltered bytes before
// it and the unfiltered row above (all zero above the first row).
inline std::uint8_t Predict(int filter, const std::uint8_t* row, const std::uint8_t* above,
                            std::size_t i) {
  const int left = i >= kRgbaBytes ? row[i - kRgbaBytes] : 0;
  const int up = above[i];
  const int up_left = i >= kRgbaBytes ? above[i - kRgbaBytes] : 0;
  switch (filter) {
    case 1:
      return static_cast<std::uint8_t>(left);
    case 2:
      return static_cast<std::uint8_t>(up);
    case 3:
      return static_cast<std::uint8_t>((left + up) / 2);
    case 4:
      return static_cast<std::uint8_t>(Paeth(left, up, up_left));
    default:
      return 0;
  }
}

}  // namespace frostlume::png_format
