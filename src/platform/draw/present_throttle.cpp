/*
 * Paces presents by unsigned differences, which stay right when the clock wraps; Admit or TakeHeld
 * records a start, and Shown must follow to time it.
 */
#include "platform/draw/present_throttle.h"

namespace platform {

bool PresentThrottle::Admit(uint32_t nowMs, bool major) {
  if (major) {
    lastMajorMs_ = nowMs;
  } else if (nowMs - lastMajorMs_ < kFrameGapMs || (shown_ > 0 && nowMs - lastEndMs_ < gapMs_)) {
    held_ = true;
    return false;
  }
  Start(nowMs);
  return true;
}

bool PresentThrottle::TakeHeld(uint32_t nowMs, uint32_t* waitMs) {
  *waitMs = 0;
  if (!held_) return false;
  const uint32_t since = nowMs - lastStartMs_;
  if (shown_ > 0 && since < kWriteGapMs) *waitMs = kWriteGapMs - since;
  // Starting at the future time counts the caller's wait: last start 1000, now 1010 gives 1016.
  Start(nowMs + *waitMs);
  return true;
}

void PresentThrottle::Shown(uint32_t nowMs) {
  const uint32_t took = nowMs - lastStartMs_;
  lastEndMs_ = nowMs;
  // A present from 1000 to 1040 took 40 ms, so small writes wait until 1080.
  gapMs_ = took > kWriteGapMs ? took : kWriteGapMs;
}

void PresentThrottle::Start(uint32_t nowMs) {
  if (shown_ > 0 && (shown_ == 1 || nowMs - lastStartMs_ < closest_))
    closest_ = nowMs - lastStartMs_;
  ++shown_;
  lastStartMs_ = lastEndMs_ = nowMs;
  held_ = false;
}

}  // namespace platform
