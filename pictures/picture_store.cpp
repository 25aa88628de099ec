#include "pictures/picture_store.h"

#include <cstdio>
#include <cstdlib>

#include "pictures/embedded_files.h"

namespace frostlume {

const PictureStore& PictureStore::Embedded() {
  static const PictureStore store = [] {
    PictureStore decoded;
    const auto catalogue = PictureCatalogue();
    const auto files = EmbeddedPictureFiles();
    decoded.pictures_.reserve(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
      const CatalogueEntry& entry = catalogue[i];
      DecodedPicture result = entry.kind == PictureKind::kAlphaPicture
                                  ? DecodeAlphaPicture(files[i].bytes)
                                  : DecodeOverlayBitmap(files[i].bytes);
      if (!result.ok()) {
        std::fprintf(stderr, "frostlume: built-in picture %.*s is damaged: %s\n",
                     static_cast<int>(entry.name.size()), entry.name.data(), result.error.c_str());
        std::abort();
      }
      decoded.pictures_.push_back(Picture{entry.name, entry.kind, std::move(result.pixels),
                                          result.png_color_type, files[i].bytes});
    }
    return decoded;
  }();
  return store;
}

PictureStore PictureStore::FromPictures(std::vector<Picture> pictures) {
  PictureStore store;
  store.pictures_ = std::move(pictures);
  return store;
}

const Picture* PictureStore::FindPicture(std::string_view name) const {
  for (const Picture& picture : pictures_) {
    if (NamesEqualIgnoringCase(picture.name, name))
      return &picture;
  }
  return nullptr;
}

}  // namespace frostlume
