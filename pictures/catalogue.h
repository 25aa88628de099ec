// The 39 pictures the program is built with: their names, sizes and kinds.
#pragma once

#include <span>
#include <string_view>

namespace frostlume {

// The frame picture imgBg, the window's background and shadow. Its size is the window's: the
// placement, the scene's place in the window and the catalogue's entry are taken from here.
inline constexpr int kFramePictureWidth = 430;
inline constexpr int kFramePictureHeight = 297;

enum class PictureKind {
  // An 8-bit RGBA PNG with straight colour, drawn with DrawPicture.
  kAlphaPicture,
  // An uncompressed 32-bit bitmap file whose rows are read as stored by BlendOverlay.
  kOverlayBitmap,
};

struct CatalogueEntry {
  std::string_view name;
  int width;
  int height;
  PictureKind kind;
};

// All entries, in the order the form declares its pictures.
std::span<const CatalogueEntry> PictureCatalogue();

// True when a and b are equal ignoring ASCII letter case.
bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);

// The file name of a picture inside pictures/art/: "<name>.png" or "<name>.bmp".
std::string_view PictureFileExtension(PictureKind kind);

}  // namespace frostlume
