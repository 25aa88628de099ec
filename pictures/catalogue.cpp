/*
 * Holds a fixed table of picture names, sizes and kinds, handed out as a read-only span, with
 * helpers that compare names without regard to ASCII case and pick a file extension by kind.
 */
#include "pictures/catalogue.h"

#include <array>

namespace frostlume {
namespace {

// Not the channel index of the same name in pictures/bitmap.h: this one is a PictureKind, local to
// this file.
constexpr PictureKind kAlpha = PictureKind::kAlphaPicture;
constexpr PictureKind kOverlay = PictureKind::kOverlayBitmap;

// The count must change with the list: an entry too many does not compile, but one too few leaves
// a last entry with an empty name and zero size.
constexpr std::array<CatalogueEntry, 39> kCatalogue = {{
    {"imgBg", kFramePictureWidth, kFramePictureHeight, kAlpha},
    {"imgSky", 400, 892, kAlpha},
    {"imgStars", 400, 87, kAlpha},
    {"sun1", 161, 161, kAlpha},
    {"sun2", 161, 161, kAlpha},
    {"sun3", 161, 161, kAlpha},
    {"sun4", 161, 161, kAlpha},
    {"sun5", 161, 161, kAlpha},
    {"sundown1", 161, 161, kAlpha},
    {"sundown2", 161, 161, kAlpha},
    {"sundown3", 161, 161, kAlpha},
    {"sundown4", 161, 161, kAlpha},
    {"sundown5", 161, 161, kAlpha},
    {"moon1", 121, 121, kAlpha},
    {"moon2", 121, 121, kAlpha},
    {"moon3", 121, 121, kAlpha},
    {"moon4", 121, 121, kAlpha},
    {"moon5", 121, 121, kAlpha},
    {"imgClouds", 400, 186, kOverlay},
    {"imgDay", 400, 267, kAlpha},
    {"imgNight", 400, 267, kOverlay},
    {"Snow1", 1, 1, kAlpha},
    {"Snow2", 3, 3, kAlpha},
    {"Snow3", 1, 1, kAlpha},
    {"Snow4", 3, 3, kAlpha},
    {"Snow5", 7, 7, kAlpha},
    {"Snow6", 7, 7, kAlpha},
    {"d0", 17, 20, kAlpha},
    {"d1", 11, 20, kAlpha},
    {"d2", 19, 20, kAlpha},
    {"d3", 18, 20, kAlpha},
    {"d4", 18, 20, kAlpha},
    {"d5", 17, 20, kAlpha},
    {"d6", 17, 20, kAlpha},
    {"d7", 16, 20, kAlpha},
    {"d8", 18, 20, kAlpha},
    {"d9", 18, 20, kAlpha},
    {"imgDDay", 41, 20, kAlpha},
    {"imgDays", 53, 20, kAlpha},
}};

// Independent of the locale, unlike std::tolower; digits and bytes outside ASCII pass through
// unchanged.
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::span<const CatalogueEntry> PictureCatalogue() {
  // The table has static storage and its names are literals, so the span stays valid for the whole
  // run.
  return kCatalogue;
}

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
  // Equal lengths let the loop index b by the size of a.
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i]))
      return false;
  }
  return true;
}

std::string_view PictureFileExtension(PictureKind kind) {
  // The result starts with the dot and leaves out the name. Every kind but kAlphaPicture gets
  // ".bmp", so a new kind needs its own case here.
  return kind == PictureKind::kAlphaPicture ? ".png" : ".bmp";
}

}  // namespace frostlume
