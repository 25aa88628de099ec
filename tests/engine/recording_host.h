// A window that records what the engine asks of it, for tests of the engine's side.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "window/window_host.h"

namespace frostlume {

class RecordingHost : public WindowHost {
 public:
  std::string MakeLayered() override { return layered_error; }
  void ResizeWindow(int width, int height) override { resized_to = {width, height}; }
  bool SceneVisible() override { return visible; }
  bool Present(ConstBitmapView surface, std::uint8_t constant_alpha, const SurfaceDamage& damage,
               PresentKind kind) override {
    presents.push_back(constant_alpha);
    kinds.push_back(kind);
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
