/*
 * Guards a first-in, first-out message queue with one mutex; Post wakes the threads sleeping in
 * WaitFor.
 */
#include "platform/system/message_queue.h"

#include <chrono>

namespace platform {

void MessageQueue::Post(const Message& m) {
  {
    std::lock_guard<std::mutex> g(m_);
    q_.push_back(m);
  }
  cv_.notify_all();
}

bool MessageQueue::Peek(Message* out, bool remove) {
  std::lock_guard<std::mutex> g(m_);
  if (q_.empty()) return false;
  if (out) *out = q_.front();
  // With a null out and remove set, the front message is simply discarded.
  if (remove) q_.pop_front();
  return true;
}

bool MessageQueue::WaitFor(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(m_);
  // The predicate returns at once for a message already queued and ignores spurious wakeups.
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !q_.empty(); });
}

bool MessageQueue::Empty() const {
  std::lock_guard<std::mutex> g(m_);
  return q_.empty();
}

void MessageQueue::Clear() {
  std::lock_guard<std::mutex> g(m_);
  q_.clear();
}

}  // namespace platform
