#include "app/win32/tick_timer.h"

namespace frostlume {
namespace {

// Not in every SDK's headers yet: a waitable timer that keeps to about a millisecond without
// raising the whole system's clock rate (Windows 10 1803 on; older systems refuse it).
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// The performance counter in the waitable timer's unit, 100 ns.
std::int64_t Now100ns() {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return count.QuadPart / frequency * 10'000'000 +
         count.QuadPart % frequency * 10'000'000 / frequency;
}

}  // namespace

TickTimer::TickTimer(HWND window, UINT message, int interval_ms)
    : window_(window),
      message_(message),
      interval_ms_(interval_ms),
      wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      timer_(CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                    TIMER_ALL_ACCESS)) {
  if (timer_ == nullptr)  // the program asks the system for 1 ms periods (timeBeginPeriod)
    timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  thread_ = std::thread([this] { Run(); });
}

TickTimer::~TickTimer() {
  stop_ = true;
  SetEvent(wake_);
  thread_.join();
  CloseHandle(timer_);
  CloseHandle(wake_);
}

void TickTimer::SetInterval(int interval_ms) {
  interval_ms_ = interval_ms;
  SetEvent(wake_);
}

void TickTimer::SetRunning(bool running) {
  paused_ = !running;
  SetEvent(wake_);
}

void TickTimer::Run() {
  int interval = interval_ms_;
  std::int64_t next = Now100ns() + interval * std::int64_t{10'000};
  while (!stop_) {
    if (paused_) {
      WaitForSingleObject(wake_, INFINITE);
      interval = interval_ms_;
      next = Now100ns() + interval * std::int64_t{10'000};
      continue;
    }
    const std::int64_t wait = next - Now100ns();
    if (wait > 0) {
      LARGE_INTEGER due;
      due.QuadPart = -wait;  // relative
      SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
      const HANDLE handles[] = {wake_, timer_};
      if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0) {
        CancelWaitableTimer(timer_);
        if (!stop_) {
          interval = interval_ms_;
          next = Now100ns() + interval * std::int64_t{10'000};
        }
        continue;
      }
    }
    if (!pending_.exchange(true))
      PostMessageW(window_, message_, 0, 0);
    next += interval * std::int64_t{10'000};
    // Far behind (the machine slept, the thread was starved): start the count again from now
    // instead of firing the missed ticks in a burst.
    if (const std::int64_t now = Now100ns(); now - next > interval * std::int64_t{10'000})
      next = now + interval * std::int64_t{10'000};
  }
}

}  // namespace frostlume
