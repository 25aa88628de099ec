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

struct Picture {
  std::string_view name;
  PictureKind kind = PictureKind::kAlphaPicture;
  Bitmap pixels;                       // B, G, R, alpha, rows from the top
  int png_color_type = -1;             // alpha pictures only
  std::span<const std::uint8_t> file;  // the file as compiled in, for independent decodes
  int width() const { return pixels.width(); }
  int height() const { return pixels.height(); }
};

class PictureStore {
 public:
  // The pictures compiled into the program, decoded on first use. The build has checked every
  // file, so a failure here means a corrupted executable: it ends the program with a message.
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
