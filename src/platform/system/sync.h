// Threads, events and critical sections.
// Events share one mutex and condition variable, so that a wait for several events can test
// and take all of them at once, as a wait-for-all must.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

constexpr uint32_t kInfinite = 0xFFFFFFFF;

// Recursive: the owning thread may enter again.
class CriticalSection {
 public:
  void Enter() { m_.lock(); }
  void Leave() { m_.unlock(); }

 private:
  std::recursive_mutex m_;
};

class Event {
 public:
  explicit Event(bool manualReset, bool initiallySet = false)
      : manual_(manualReset), set_(initiallySet) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  void Set();
  void Reset();
  bool IsSet() const;
  // Waits until the event is set (an auto-reset event is then cleared); false on time-out.
  bool Wait(uint32_t timeoutMs = kInfinite);

 private:
  friend bool WaitForAll(Event* const* events, int count, uint32_t timeoutMs);
  friend bool WaitsAsleep(Event* const* events, int count);
  const bool manual_;
  bool set_;
  int waiters_ = 0;  // threads blocked in a wait that includes this event
};

// Waits until every event is set at the same moment, then clears the auto-reset ones among
// them; false on time-out.
bool WaitForAll(Event* const* events, int count, uint32_t timeoutMs = kInfinite);
// True while some thread is blocked in a wait that includes events[0] and the events are not
// all set, so that a wait for all of them stays asleep until one is set. Tests use it to let a
// waiting thread finish what their input woke it for.
bool WaitsAsleep(Event* const* events, int count);

class Thread {
 public:
  Thread() = default;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  ~Thread();  // joins a thread still running
  void Start(std::function<void()> body);
  void Join();
  bool Started() const { return t_.joinable(); }

 private:
  std::thread t_;
};

}  // namespace platform
