#include "platform/draw/present_throttle.h"

namespace platform {

bool PresentThrottle::Admit(uint32_t nowMs, bool major) {
  if (major) {
    lastMajorMs_ = nowMs;
  } else if (nowMs - lastMajorMs_ < kFrameGapMs || nowMs - lastShowMs_ < kWriteGapMs) {
    held_ = true;
    return false;
  }
  Count(nowMs);
  return true;
}

bool PresentThrottle::TakeHeld(uint32_t nowMs, uint32_t* waitMs) {
  *waitMs = 0;
  if (!held_) return false;
  const uint32_t since = nowMs - lastShowMs_;
  if (shown_ > 0 && since < kWriteGapMs) *waitMs = kWriteGapMs - since;
  Count(nowMs + *waitMs);
  return true;
}

void PresentThrottle::Count(uint32_t nowMs) {
  if (shown_ > 0 && (shown_ == 1 || nowMs - lastShowMs_ < closest_)) closest_ = nowMs - lastShowMs_;
  ++shown_;
  lastShowMs_ = nowMs;
  held_ = false;
}

}  // namespace platform
