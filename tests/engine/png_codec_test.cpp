// The PNG writer and the build's reader: the writer's bytes are pinned, because a frame rendered
// on Linux and on Windows must be the same file; the reader must give every picture exactly the
// pixels libspng gives it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string_view>

#include "app/render_command.h"
#include "pictures/picture_codec.h"
#include "pictures/picture_store.h"
#include "scene/random.h"
#include "tools/embed_pictures/picture_reader.h"
#ifndef _WIN32
#include "tests/engine/libspng_decode.h"
#endif

namespace frostlume {
namespace {

std::uint32_t Crc(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

// R, G, B, A rows as the writer takes them, from a decoded B, G, R, A picture.
std::vector<std::uint8_t> ToRgba(ConstBitmapView pixels) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      const std::uint8_t* p = pixels.row(y).data() + x * 4;
      rgba.insert(rgba.end(), {p[kRed], p[kGreen], p[kBlue], p[kAlpha]});
    }
  }
  return rgba;
}

// The chunk of that type in a PNG file: the offset of its length field.
std::size_t FindChunk(const std::vector<std::uint8_t>& png, std::string_view type) {
  std::size_t at = 8;
  while (at + 8 <= png.size()) {
    const std::size_t length = static_cast<std::size_t>(png[at]) << 24 | png[at + 1] << 16 |
                               png[at + 2] << 8 | png[at + 3];
    if (std::string_view(reinterpret_cast<const char*>(&png[at + 4]), 4) == type)
      return at;
    at += 12 + length;
  }
  ADD_FAILURE() << "no " << type << " chunk";
  return 0;
}

// A decode by other code than the reader's where the platform has one: libspng on Linux. On
// Windows it is the reader itself, which the pinned sum of all pictures holds to the same pixels.
DecodedPicture IndependentDecode(std::span<const std::uint8_t> png) {
#ifdef _WIN32
  return DecodeAlphaPicture(png);
#else
  return DecodeWithLibspng(png);
#endif
}

// Puts a correct CRC back after a chunk was changed on purpose.
void FixCrc(std::vector<std::uint8_t>& png, std::size_t chunk) {
  const std::size_t length = static_cast<std::size_t>(png[chunk]) << 24 | png[chunk + 1] << 16 |
                             png[chunk + 2] << 8 | png[chunk + 3];
  const std::uint32_t crc = Crc(std::span<const std::uint8_t>(png).subspan(chunk + 4, length + 4));
  for (int i = 0; i < 4; ++i)
    png[chunk + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

TEST(PngCodec, TheReaderGivesEveryPictureThePixelsOfAnIndependentDecoder) {
  std::vector<std::uint32_t> sums;
  for (const Picture& picture : PictureStore::Embedded().pictures()) {
    if (picture.kind != PictureKind::kAlphaPicture)
      continue;
    SCOPED_TRACE(picture.name);
    const DecodedPicture inflated = DecodeAlphaPicture(picture.file);
    ASSERT_TRUE(inflated.ok()) << inflated.error;
    EXPECT_EQ(inflated.png_color_type, 6);
    EXPECT_EQ(inflated.pixels, IndependentDecode(picture.file).pixels);
    sums.push_back(Crc({inflated.pixels.data(), inflated.pixels.size_bytes()}));
  }
  EXPECT_EQ(sums.size(), 37u);
  EXPECT_EQ(Crc({reinterpret_cast<const std::uint8_t*>(sums.data()), sums.size() * 4}),
            1468506749u);
}

TEST(PngCodec, ThePixelsCompiledInAreThoseOfTheFilesCompiledIn) {
  // The build decodes the pictures for the program; a stale or mis-written copy would draw other
  // pixels than the files hold, or pixels of another size.
  for (const Picture& picture : PictureStore::Embedded().pictures()) {
    SCOPED_TRACE(picture.name);
    const DecodedPicture decoded = picture.kind == PictureKind::kAlphaPicture
                                       ? IndependentDecode(picture.file)
                                       : DecodeOverlayBitmap(picture.file);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(picture.png_color_type, decoded.png_color_type);
    ASSERT_EQ(picture.width(), decoded.pixels.width());
    ASSERT_EQ(picture.height(), decoded.pixels.height());
    EXPECT_EQ(Bitmap(picture.pixels), decoded.pixels);
  }
}

TEST(PngCodec, WhatTheWriterWritesReadsBackExactly) {
  // Noise defeats every filter, a ramp favours Sub and Up, a flat field compresses to nothing:
  // each row's filter choice and its undoing are crossed.
  Random random(7);
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{37, 23}, std::pair{300, 5}}) {
    for (int pattern = 0; pattern < 3; ++pattern) {
      SCOPED_TRACE(testing::Message() << width << "x" << height << " pattern " << pattern);
      std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
      for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = pattern == 0   ? static_cast<std::uint8_t>(random(256))
                  : pattern == 1 ? static_cast<std::uint8_t>(i * 3 + i / 97)
                                 : std::uint8_t{200};
      }
      const std::vector<std::uint8_t> png = EncodeRgbaPng(width, height, rgba);
      ASSERT_FALSE(png.empty());
      for (const DecodedPicture& decoded : {DecodeAlphaPicture(png), IndependentDecode(png)}) {
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        EXPECT_EQ(ToRgba(decoded.pixels.view()), rgba);
      }
    }
  }
  EXPECT_TRUE(EncodeRgbaPng(2, 2, std::vector<std::uint8_t>(15)).empty()) << "short data";
  EXPECT_TRUE(EncodeRgbaPng(0, 2, {}).empty());
}

TEST(PngCodec, ARenderedFrameIsTheSameFileOnEveryPlatform) {
  // Pinned bytes of the written file, not only its pixels: the Windows build runs this test
  // too. After a deliberate change to the writer or the scene, take the values from the failure.
  const std::pair<std::int64_t, std::uint32_t> frames[] = {
      {0, 3466667746u}, {1500, 3708225429u}, {4000, 2709989730u}};
  for (const auto& [tick, pinned] : frames) {
    RenderOptions options;
    options.tick = tick;
    options.now = LocalDateTime{2026, 12, 20, 18, 0, 0, 0};
    const Bitmap surface = RenderSurface(options);
    const std::vector<std::uint8_t> png =
        EncodeRgbaPng(surface.width(), surface.height(), ToStraightRgba(surface.view()));
    EXPECT_EQ(Crc(png), pinned) << "tick " << tick << ", " << png.size() << " bytes";
  }
}

TEST(PngCodec, DamagedFilesFailCleanly) {
  const std::vector<std::uint8_t> rgba(8 * 4 * 4, 90);
  const std::vector<std::uint8_t> good = EncodeRgbaPng(8, 4, rgba);
  ASSERT_TRUE(DecodeAlphaPicture(good).ok());
  const std::size_t header = FindChunk(good, "IHDR");
  const std::size_t data = FindChunk(good, "IDAT");

  struct Case {
    std::string_view what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    std::string_view error;
    bool libspng_refuses = true;  // libspng reads a file that ends after its image data
  };
  const Case cases[] = {
      {"signature", [](auto& png) { png[1] = 'X'; }, "no PNG signature"},
      {"cut inside the data", [&](auto& png) { png.resize(data + 20); }, "truncated chunk"},
      {"no IEND", [](auto& png) { png.erase(png.end() - 12, png.end()); }, "truncated chunk",
       false},
      {"a flipped data byte", [&](auto& png) { png[data + 10] ^= 1; },
       "CRC mismatch in chunk IDAT"},
      {"colour type 2",
       [&](auto& png) {
         png[header + 8 + 9] = 2;
         FixCrc(png, header);
       },
       "not an 8-bit RGBA PNG (colour type 2, bit depth 8)"},
      {"interlaced",
       [&](auto& png) {
         png[header + 8 + 12] = 1;
         FixCrc(png, header);
       },
       "interlaced PNG"},
      {"taller than its data",
       [&](auto& png) {
         png[header + 8 + 7] = 5;
         FixCrc(png, header);
       },
       "image data do not inflate to the image's size"},
      {"huge",
       [&](auto& png) {
         png[header + 8 + 1] = 0xff;
         FixCrc(png, header);
       },
       "image size out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> png = good;
    c.damage(png);
    const DecodedPicture decoded = DecodeAlphaPicture(png);
    EXPECT_EQ(decoded.error, c.error);
#ifndef _WIN32
    EXPECT_EQ(!DecodeWithLibspng(png).ok(), c.libspng_refuses);
#endif
  }

  // A row filter past the five there are: the data re-deflated with filter type 5 on row 0.
  std::vector<std::uint8_t> filtered((8 * 4 + 1) * 4, 90);
  for (int row = 0; row < 4; ++row)
    filtered[static_cast<std::size_t>(row) * 33] = row == 0 ? 5 : 0;
  uLongf size = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<std::uint8_t> deflated(size);
  ASSERT_EQ(compress2(deflated.data(), &size, filtered.data(), filtered.size(), 6), Z_OK);
  deflated.resize(size);
  std::vector<std::uint8_t> png(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(data));
  png.insert(
      png.end(),
      {static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
       static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size), 'I', 'D', 'A', 'T'});
  png.insert(png.end(), deflated.begin(), deflated.end());
  png.insert(png.end(), 4, 0);
  FixCrc(png, data);
  png.insert(png.end(), good.end() - 12, good.end());
  EXPECT_EQ(DecodeAlphaPicture(png).error, "unknown row filter 5");
}

}  // namespace
}  // namespace frostlume
