// A thread-safe queue of window messages, shared by the system implementations.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/system/winapi.h"

namespace platform {

class MessageQueue {
 public:
  void Post(const Message& m);
  bool Peek(Message* out, bool remove);
  // Waits up to timeoutMs for a message; true when one is queued.
  bool WaitFor(uint32_t timeoutMs);
  bool Empty() const;
  void Clear();

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::deque<Message> q_;
};

}  // namespace platform
