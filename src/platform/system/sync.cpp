/*
 * Builds events and threads on the standard library. One mutex guards the flags and waiter counts
 * of all events, and one condition variable wakes their waiters, each of which then tests its own
 * events again.
 */
#include "platform/system/sync.h"

#include <chrono>
#include <condition_variable>

namespace platform {
namespace {

std::mutex& EventMutex() {
  static std::mutex m;
  return m;
}
std::condition_variable& EventCv() {
  static std::condition_variable cv;
  return cv;
}

// Waits on the shared condition until ready() holds; false on time-out.
template <typename Ready>
bool WaitUntil(std::unique_lock<std::mutex>& lock, uint32_t timeoutMs, Ready ready) {
  // kInfinite must not reach wait_for, where it would be a time-out of about 49.7 days.
  if (timeoutMs == kInfinite) {
    EventCv().wait(lock, ready);
    return true;
  }
  return EventCv().wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

}  // namespace

void Event::Set() {
  {
    std::lock_guard<std::mutex> g(EventMutex());
    set_ = true;
  }
  // Waiters for different events share the condition, so waking just one could pick a thread this
  // event does not concern.
  EventCv().notify_all();
}

void Event::Reset() {
  std::lock_guard<std::mutex> g(EventMutex());
  set_ = false;
}

bool Event::IsSet() const {
  std::lock_guard<std::mutex> g(EventMutex());
  return set_;
}

bool Event::Wait(uint32_t timeoutMs) {
  Event* self = this;
  return WaitForAll(&self, 1, timeoutMs);
}

bool WaitForAll(Event* const* events, int count, uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(EventMutex());
  auto all = [&] {
    for (int i = 0; i < count; ++i)
      if (!events[i]->set_) return false;
    return true;
  };
  // The counts change only under the shared mutex, which the wait holds again when it returns, so
  // WaitsAsleep sees them consistent.
  for (int i = 0; i < count; ++i) ++events[i]->waiters_;
  const bool woken = WaitUntil(lock, timeoutMs, all);
  for (int i = 0; i < count; ++i) --events[i]->waiters_;
  if (!woken) return false;
  // Still under the lock, so no other waiter can take an auto-reset event in between. A time-out
  // returns earlier and clears none.
  for (int i = 0; i < count; ++i)
    if (!events[i]->manual_) events[i]->set_ = false;
  return true;
}

bool WaitsAsleep(Event* const* events, int count) {
  std::lock_guard<std::mutex> g(EventMutex());
  if (count <= 0 || events[0]->waiters_ == 0) return false;
  for (int i = 0; i < count; ++i)
    if (!events[i]->set_) return true;
  return false;
}

Thread::~Thread() {
  Join();
}

void Thread::Start(std::function<void()> body) {
  // Assigning to or destroying a std::thread that is still joinable ends the process, so an
  // earlier body must finish first.
  Join();
  t_ = std::thread(std::move(body));
}

void Thread::Join() {
  if (t_.joinable()) t_.join();
}

}  // namespace platform
