// A window that records what the engine asks of it, for tests of the engine's side.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "window/window_host.h"

namespace frostlume {

// Memory a window gives for the surface, starting as noise, that tells whether its pixels changed
// between a present from it and the engine's wait for the window to have read them.
class WatchedMemory final : public PixelMemory {
 public:
  explicit WatchedMemory(std::size_t size) : bytes_(size, 0xab) {}
  std::span<std::uint8_t> bytes() override { return bytes_; }
  void AwaitReaders() override {
    ++awaits;
    CheckUnchanged();
    reading_ = false;
  }
  void Presented() {
    CheckUnchanged();  // a present with no wait since the last one
    presented_ = bytes_;
    reading_ = true;
  }
  bool Holds(ConstBitmapView view) const {
    return view.data() >= bytes_.data() && view.data() < bytes_.data() + bytes_.size();
  }

  int awaits = 0;
  bool changed_while_read = false;

 private:
  void CheckUnchanged() {
    if (reading_ && bytes_ != presented_)
      changed_while_read = true;
  }
  std::vector<std::uint8_t> bytes_;
  std::vector<std::uint8_t> presented_;
  bool reading_ = false;
};

class RecordingHost : public WindowHost {
 public:
  std::string MakeLayered() override { return layered_error; }
  void ResizeWindow(int width, int height) override { resized_to = {width, height}; }
  std::shared_ptr<PixelMemory> SurfaceMemory(std::size_t bytes) override {
    if (!gives_memory)
      return nullptr;
    memory = std::make_shared<WatchedMemory>(bytes);
    return memory;
  }
  bool SceneVisible() override { return visible; }
  bool Present(ConstBitmapView surface, std::uint8_t constant_alpha, const SurfaceDamage& damage,
               PresentKind kind) override {
    presents.push_back(constant_alpha);
    kinds.push_back(kind);
    if (memory != nullptr && memory->Holds(surface))
      memory->Presented();
    if (on_present)
      on_present(surface, damage);
    return present_succeeds;
  }
  void ShowFailure(std::string_view message) override {
    failures.emplace_back(message);
    if (on_failure)
      on_failure();
  }

  // What the window answers.
  std::string layered_error;
  bool visible = true;
  bool present_succeeds = true;
  std::function<void()> on_failure;  // runs while the message is "open"
  std::function<void(ConstBitmapView, const SurfaceDamage&)> on_present;
  bool gives_memory = false;              // memory for the surface from SurfaceMemory
  std::shared_ptr<WatchedMemory> memory;  // the last memory given

  // What the engine did.
  std::pair<int, int> resized_to{0, 0};
  // The constant alpha of each present and what the present was, until Forget.
  std::vector<int> presents;
  std::vector<PresentKind> kinds;
  void Forget() {
    presents.clear();
    kinds.clear();
  }
  std::vector<std::string> failures;
};

}  // namespace frostlume
