// The picture files compiled into the program (generated at build time from pictures/art/).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace frostlume {

struct EmbeddedPictureFile {
  std::string_view name;  // the catalogue name
  std::span<const std::uint8_t> bytes;
};

// One file for every catalogue entry, in catalogue order.
std::span<const EmbeddedPictureFile> EmbeddedPictureFiles();

}  // namespace frostlume
