// The picture files compiled into the program (generated at build time from pictures/art/).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace frostlume {

struct EmbeddedPictureFile {
  std::string_view name;  // the catalogue name
  std::span<const std::uint8_t> bytes;
  // The file decoded at build time (tools/embed_pictures): B, G, R, alpha, rows from the top,
  // tightly packed. The program reads its pictures from here and decodes nothing itself.
  std::span<const std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  int png_color_type = -1;  // as DecodedPicture has it
};

// One file for every catalogue entry, in catalogue order.
std::span<const EmbeddedPictureFile> EmbeddedPictureFiles();

}  // namespace frostlume
