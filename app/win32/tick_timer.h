// A steady timer for the window's message loop: a thread of its own waits on a high-resolution
// waitable timer and posts `message` to the window at every multiple of the interval, counted
// from its start, so that ticks do not drift. SetTimer would round 30 ms up to two or three
// periods of the system's 15.6 ms clock.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace frostlume {

class TickTimer {
 public:
  TickTimer(HWND window, UINT message, int interval_ms);
  ~TickTimer();
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  // A new interval starts counting from now, as a restarted timer does.
  void SetInterval(int interval_ms);
  // A stopped timer posts nothing and its thread sleeps; started again, it counts from now.
  void SetRunning(bool running);
  int interval_ms() const { return interval_ms_; }

  // The window calls this when it takes the message. Until then no further message is posted:
  // a thread that is held up misses ticks, as a timer does, rather than finding a pile of them
  // when it is back. (A drag, the menu and a message box run loops that dispatch the ticks.)
  void Delivered() { pending_ = false; }

 private:
  void Run();

  HWND window_;
  UINT message_;
  std::atomic<int> interval_ms_;
  std::atomic<bool> pending_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> paused_{false};
  HANDLE wake_;   // set for a new interval or the end
  HANDLE timer_;  // the waitable timer the thread sleeps on
  std::thread thread_;
};

}  // namespace frostlume
