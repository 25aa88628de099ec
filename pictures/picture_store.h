// The named pictures: decoded once, looked up by name.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/catalogue.h"
#include "pictures/picture_codec.h"

namespace frostlume {

// A stretch of one picture row whose pixels are all opaque, or all partly transparent.
// Fully transparent pixels belong to no run: drawing skips them.
struct PixelRun {
  std::int32_t start;
  std::int32_t length;
  bool opaque;
};

// The runs of every row, left to right.
std::vector<std::vector<PixelRun>> FindPixelRuns(ConstBitmapView pixels);

struct Picture {
  // A picture whose pixels were decoded at run time (a test's fixture); copies share them.
  static Picture Decoded(std::string_view name, PictureKind kind, Bitmap pixels,
                         int png_color_type);

  std::string_view name;
  PictureKind kind = PictureKind::kAlphaPicture;
  // B, G, R, alpha, rows from the top: compiled into the program, or held by `decoded`.
  ConstBitmapView pixels;
  int png_color_type = -1;                  // alpha pictures only
  std::span<const std::uint8_t> file;       // the file as compiled in, for independent decodes
  std::vector<std::vector<PixelRun>> runs;  // filled by the store: FindPixelRuns(pixels)
  std::shared_ptr<const Bitmap> decoded;    // none for a picture compiled in
  int width() const { return pixels.width(); }
  int height() const { return pixels.height(); }
};

class PictureStore {
 public:
  // The pictures compiled into the program, decoded by the build: the first use only finds each
  // picture's runs.
  static const PictureStore& Embedded();

  // A store of the given pictures, for tests with small fixtures of their own.
  static PictureStore FromPictures(std::vector<Picture> pictures);

  // The picture of that name, compared without regard to letter case; null for a name that is
  // not in the catalogue.
  const Picture* FindPicture(std::string_view name) const;

  std::span<const Picture> pictures() const { return pictures_; }

 private:
  std::vector<Picture> pictures_;
};

}  // namespace frostlume
