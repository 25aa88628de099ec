#include "pictures/picture_store.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <thread>

#include "pictures/embedded_files.h"

namespace frostlume {

const PictureStore& PictureStore::Embedded() {
  static const PictureStore store = [] {
    const auto catalogue = PictureCatalogue();
    const auto files = EmbeddedPictureFiles();
    PictureStore decoded;
    decoded.pictures_.resize(catalogue.size());
    // Decoding is most of the start-up's own work: the pictures are shared out over the cores,
    // the largest first, each worker taking the next one left, so that no worker is left with
    // the sky while the others wait.
    std::vector<std::size_t> order(catalogue.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&files](std::size_t a, std::size_t b) {
      return files[a].bytes.size() > files[b].bytes.size();
    });
    std::atomic<std::size_t> next{0};
    const auto decode = [&] {
      for (std::size_t taken = next++; taken < order.size(); taken = next++) {
        const std::size_t i = order[taken];
        const CatalogueEntry& entry = catalogue[i];
        DecodedPicture result = entry.kind == PictureKind::kAlphaPicture
                                    ? DecodeAlphaPicture(files[i].bytes)
                                    : DecodeOverlayBitmap(files[i].bytes);
        if (!result.ok()) {
          std::fprintf(stderr, "frostlume: built-in picture %.*s is damaged: %s\n",
                       static_cast<int>(entry.name.size()), entry.name.data(),
                       result.error.c_str());
          std::abort();
        }
        Picture& picture = decoded.pictures_[i];
        picture =
            Picture{entry.name,     entry.kind, std::move(result.pixels), result.png_color_type,
                    files[i].bytes, {}};
        picture.runs = FindPixelRuns(picture.pixels.view());
      }
    };
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> helpers;
    for (std::size_t w = 1; w < workers; ++w)
      helpers.emplace_back(decode);
    decode();
    for (std::thread& helper : helpers)
      helper.join();
    return decoded;
  }();
  return store;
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
    picture.runs = FindPixelRuns(picture.pixels.view());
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
