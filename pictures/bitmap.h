// The one pixel format of the program, and the buffers that hold it.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace frostlume {

// Every bitmap the program composes holds four bytes per pixel in memory order blue, green, red,
// fourth byte (alpha), rows from the top. It is the only format because it is the window system's
// own 32-bit surface order (QImage::Format_ARGB32 on a little-endian machine): a composed buffer
// reaches the screen without a conversion.
inline constexpr int kBytesPerPixel = 4;
inline constexpr int kBlue = 0;
inline constexpr int kGreen = 1;
inline constexpr int kRed = 2;
inline constexpr int kAlpha = 3;

// Maps the pages of a large new buffer in one go, ahead of its first writes. Where every page's
// first touch is a fault of its own, and faults are dear (as under some virtual machines), this
// makes a window-sized buffer several times cheaper to start. Only a hint: nothing changes where
// the system cannot do it.
void PrefaultPages(void* start, std::size_t bytes);

// The allocator of a bitmap's own pixels: the standard one, with a large buffer's pages mapped
// at once before the bitmap writes them.
template <typename T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <typename U>
  explicit PixelAllocator(const PixelAllocator<U>&) {}
  T* allocate(std::size_t count) {
    T* start = std::allocator<T>().allocate(count);
    PrefaultPages(start, count * sizeof(T));
    return start;
  }
  void deallocate(T* start, std::size_t count) { std::allocator<T>().deallocate(start, count); }
  friend bool operator==(const PixelAllocator&, const PixelAllocator&) = default;
};

// A rectangle of whole pixels; empty when either side is 0 or less.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixels both rectangles hold; empty when they do not meet.
inline PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.right(), b.right());
  const int bottom = std::min(a.bottom(), b.bottom());
  if (right <= left || bottom <= top)
    return {};
  return {left, top, right - left, bottom - top};
}

// The smallest rectangle holding both; an empty one adds nothing.
inline PixelRect BoundingRect(const PixelRect& a, const PixelRect& b) {
  if (a.empty())
    return b;
  if (b.empty())
    return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

// A non-owning window onto pixels: a pointer, a size and a stride in bytes. Byte is uint8_t for a
// writable view and const uint8_t for a read-only one.
template <typename Byte>
class BasicBitmapView {
 public:
  BasicBitmapView() = default;
  BasicBitmapView(Byte* pixels, int width, int height, std::ptrdiff_t stride)
      : pixels_(pixels), width_(width), height_(height), stride_(stride) {}
  // A writable view converts to a read-only one.
  template <typename Other>
  requires(std::is_const_v<Byte> && !std::is_const_v<Other>)
      BasicBitmapView(const BasicBitmapView<Other>& other)
      : BasicBitmapView(other.data(), other.width(), other.height(), other.stride()) {}

  int width() const { return width_; }
  int height() const { return height_; }
  std::ptrdiff_t stride() const { return stride_; }
  Byte* data() const { return pixels_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  // Row y as width * 4 bytes. Out-of-range rows are a programming error, caught in debug builds.
  std::span<Byte> row(int y) const {
    assert(y >= 0 && y < height_);
    return {pixels_ + y * stride_, static_cast<std::size_t>(width_) * kBytesPerPixel};
  }
  Byte* pixel(int x, int y) const {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    return pixels_ + y * stride_ + static_cast<std::ptrdiff_t>(x) * kBytesPerPixel;
  }

 private:
  Byte* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::ptrdiff_t stride_ = 0;
};

using BitmapView = BasicBitmapView<std::uint8_t>;
using ConstBitmapView = BasicBitmapView<const std::uint8_t>;

// The part of view inside rect, which must lie within it.
template <typename Byte>
BasicBitmapView<Byte> SubView(const BasicBitmapView<Byte>& view, const PixelRect& rect) {
  assert(rect.x >= 0 && rect.y >= 0 && rect.right() <= view.width() &&
         rect.bottom() <= view.height());
  if (rect.empty())
    return {};
  return {view.pixel(rect.x, rect.y), rect.width, rect.height, view.stride()};
}

// The pixels of source copied into target, which has the same size.
void CopyPixels(BitmapView target, ConstBitmapView source);

// Every pixel of the view set to the same four bytes.
void FillPixels(BitmapView pixels, std::uint8_t blue, std::uint8_t green, std::uint8_t red,
                std::uint8_t alpha);

// Memory for a bitmap's pixels that another part of the program provides: a buffer that a
// display server reads where it is, so that nothing is copied on the way to the screen.
class PixelMemory {
 public:
  virtual ~PixelMemory() = default;
  virtual std::span<std::uint8_t> bytes() = 0;
  // Returns once nothing reads the memory any more: the pixels may change from here on.
  virtual void AwaitReaders() {}
};

// A bitmap with tightly packed rows (stride = width * 4), in memory of its own or in a
// PixelMemory that it keeps alive. A copy is always in memory of its own.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height)
      : width_(width),
        height_(height),
        bytes_(static_cast<std::size_t>(width) * height * kBytesPerPixel),
        data_(bytes_.data()) {}
  // In memory, which holds at least width * height * 4 bytes; in memory of its own when memory
  // is null. The pixels start as the memory holds them.
  Bitmap(int width, int height, std::shared_ptr<PixelMemory> memory)
      : Bitmap(memory ? 0 : width, memory ? 0 : height) {
    if (memory) {
      assert(memory->bytes().size() >= static_cast<std::size_t>(width) * height * kBytesPerPixel);
      width_ = width;
      height_ = height;
      data_ = memory->bytes().data();
      memory_ = std::move(memory);
    }
  }
  // A copy of the pixels of source, tightly packed.
  explicit Bitmap(ConstBitmapView source) : Bitmap(source.width(), source.height()) {
    CopyPixels(view(), source);
  }
  Bitmap(const Bitmap& other) : Bitmap(other.view()) {}
  Bitmap& operator=(const Bitmap& other) {
    if (this != &other)
      *this = Bitmap(other);
    return *this;
  }
  Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }
  Bitmap& operator=(Bitmap&& other) noexcept {
    if (this != &other) {
      width_ = std::exchange(other.width_, 0);
      height_ = std::exchange(other.height_, 0);
      bytes_ = std::move(other.bytes_);  // the buffer moves with its address
      data_ = std::exchange(other.data_, nullptr);
      memory_ = std::move(other.memory_);
      other.bytes_.clear();
    }
    return *this;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  std::ptrdiff_t stride() const { return static_cast<std::ptrdiff_t>(width_) * kBytesPerPixel; }
  bool empty() const { return size_bytes() == 0; }
  std::uint8_t* data() { return data_; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size_bytes() const { return static_cast<std::size_t>(stride()) * height_; }
  // The memory the pixels are in; null when they are in the bitmap's own.
  PixelMemory* memory() const { return memory_.get(); }

  BitmapView view() { return {data_, width_, height_, stride()}; }
  ConstBitmapView view() const { return {data_, width_, height_, stride()}; }
  std::span<std::uint8_t> row(int y) { return view().row(y); }
  std::span<const std::uint8_t> row(int y) const { return view().row(y); }
  std::uint8_t* pixel(int x, int y) { return view().pixel(x, y); }
  const std::uint8_t* pixel(int x, int y) const { return view().pixel(x, y); }

  // Every pixel set to the same four bytes.
  void Fill(std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint8_t alpha);

  // Equal sizes and equal pixels, wherever they are.
  friend bool operator==(const Bitmap& a, const Bitmap& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ &&
           std::equal(a.data_, a.data_ + a.size_bytes(), b.data_);
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t, PixelAllocator<std::uint8_t>> bytes_;
  std::uint8_t* data_ = nullptr;
  std::shared_ptr<PixelMemory> memory_;
};

}  // namespace frostlume
