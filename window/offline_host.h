// A window that exists only in memory: always visible, every present succeeds, nothing to show a
// message on. It serves the offline renderer and the benchmarks.
#pragma once

#include "window/window_host.h"

namespace frostlume {

class OfflineHost final : public WindowHost {
 public:
  std::string MakeLayered() override { return {}; }
  void ResizeWindow(int, int) override {}
  bool SceneVisible() override { return true; }
  bool Present(ConstBitmapView, std::uint8_t, const SurfaceDamage&, PresentKind) override {
    return true;
  }
  void ShowFailure(std::string_view) override {}
};

}  // namespace frostlume
