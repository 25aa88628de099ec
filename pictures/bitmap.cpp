/*
 * Fills and copies pixels row by row through views, so that strides wider than a row work and
 * padding stays untouched, and on Linux asks the kernel to map a large buffer's pages ahead of
 * use.
 */
#include "pictures/bitmap.h"

#include <algorithm>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace frostlume {

void PrefaultPages([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__)
  // Below a few pages the faults cost less than the call.
  constexpr std::size_t kWorthIt = 64 * 1024;
  if (bytes < kWorthIt)
    return;
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it harmlessly
#endif
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // The whole pages inside the buffer.
  const auto first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
  // The start rounds up and the end down, so only pages wholly inside the buffer are named. With
  // 4096-byte pages, a buffer from 5000 to 80000 gives 8192 to 77824.
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) / page * page;
  // The result is ignored: after a refusal the pages are simply mapped at their first write.
  if (first < end)
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
}

void Bitmap::Fill(std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint8_t alpha) {
  FillPixels(view(), blue, green, red, alpha);
}

void FillPixels(BitmapView pixels, std::uint8_t blue, std::uint8_t green, std::uint8_t red,
                std::uint8_t alpha) {
  // Laid out once through the channel indices, so each pixel is then a single four-byte copy.
  std::uint8_t bytes[kBytesPerPixel];
  bytes[kBlue] = blue;
  bytes[kGreen] = green;
  bytes[kRed] = red;
  bytes[kAlpha] = alpha;
  for (int y = 0; y < pixels.height(); ++y) {
    std::uint8_t* row = pixels.row(y).data();
    for (int x = 0; x < pixels.width(); ++x)
      std::memcpy(row + 4 * x, bytes, sizeof bytes);
  }
}

void CopyPixels(BitmapView target, ConstBitmapView source) {
  // A precondition for the caller, since the loop takes its bounds from source alone. The two must
  // not overlap either, as memcpy requires.
  assert(target.width() == source.width() && target.height() == source.height());
  const auto row_bytes = static_cast<std::size_t>(source.width()) * kBytesPerPixel;
  for (int y = 0; y < source.height(); ++y)
    std::memcpy(target.row(y).data(), source.row(y).data(), row_bytes);
}

}  // namespace frostlume
