#include "pictures/picture_store.h"

#include <memory>
#include <utility>

#include "pictures/embedded_files.h"

namespace frostlume {

const PictureStore& PictureStore::Embedded() {
  static const PictureStore store = [] {
    const auto catalogue = PictureCatalogue();
    const auto files = EmbeddedPictureFiles();
    PictureStore embedded;
    embedded.pictures_.reserve(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
      const EmbeddedPictureFile& file = files[i];
      Picture& picture = embedded.pictures_.emplace_back();
      picture.name = catalogue[i].name;
      picture.kind = catalogue[i].kind;
      // The pixels stay where the program was loaded: nothing is decoded or copied at the start,
      // and only the pages a picture's runs touch are read in.
      picture.pixels = ConstBitmapView(file.pixels.data(), file.width, file.height,
                                       static_cast<std::ptrdiff_t>(file.width) * kBytesPerPixel);
      picture.png_color_type = file.png_color_type;
      picture.file = file.bytes;
      picture.runs = FindPixelRuns(picture.pixels);
    }
    return embedded;
  }();
  return store;
}

Picture Picture::Decoded(std::string_view name, PictureKind kind, Bitmap pixels,
                         int png_color_type) {
  Picture picture;
  picture.name = name;
  picture.kind = kind;
  picture.decoded = std::make_shared<const Bitmap>(std::move(pixels));
  picture.pixels = picture.decoded->view();
  picture.png_color_type = png_color_type;
  return picture;
}

std::vector<std::vector<PixelRun>> FindPixelRuns(ConstBitmapView pixels) {
  std::vector<std::vector<PixelRun>> rows(static_cast<std::size_t>(pixels.height()));
  for (int y = 0; y < pixels.height(); ++y) {
    const std::uint8_t* row = pixels.row(y).data();
    int x = 0;
    while (x < pixels.width()) {
      const std::uint8_t alpha = row[x * 4 + kAlpha];
      if (alpha == 0) {
        ++x;
        continue;
      }
      const bool opaque = alpha == 255;
      const int start = x;
      while (x < pixels.width() && row[x * 4 + kAlpha] != 0 &&
             (row[x * 4 + kAlpha] == 255) == opaque) {
        ++x;
      }
      rows[static_cast<std::size_t>(y)].push_back({start, x - start, opaque});
    }
  }
  return rows;
}

PictureStore PictureStore::FromPictures(std::vector<Picture> pictures) {
  PictureStore store;
  store.pictures_ = std::move(pictures);
  for (Picture& picture : store.pictures_)
    picture.runs = FindPixelRuns(picture.pixels);
  return store;
}

const Picture* PictureStore::FindPicture(std::string_view name) const {
  // The names the program asks for are spelt as the catalogue spells them: every tick asks for
  // a dozen, so the exact spelling is tried first.
  for (const Picture& picture : pictures_) {
    if (picture.name == name)
      return &picture;
  }
  for (const Picture& picture : pictures_) {
    if (NamesEqualIgnoringCase(picture.name, name))
      return &picture;
  }
  return nullptr;
}

}  // namespace frostlume
