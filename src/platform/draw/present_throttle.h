// Which presents of the primary a display shows: every whole-frame present (a flip, a blit,
// fill or unlock over the whole primary), and small writes onto it (cursor copies, the loading
// bar) only when no whole frame came within the last 100 ms, and then at most one every 16 ms.
// A write held back is shown by TakeHeld, so that a screen drawn straight onto the primary
// ends on screen as drawn.
#pragma once

#include <cstdint>

namespace platform {

class PresentThrottle {
 public:
  static constexpr uint32_t kFrameGapMs = 100;
  static constexpr uint32_t kWriteGapMs = 16;

  // True when the present at nowMs is to be shown now.
  bool Admit(uint32_t nowMs, bool major);
  // True (once) when a write was held back since the last present shown; *waitMs is how long
  // to wait first, so that it too comes kWriteGapMs after the last one.
  bool TakeHeld(uint32_t nowMs, uint32_t* waitMs);

  int Shown() const { return shown_; }
  // The shortest time between two presents shown so far (0 before the second).
  uint32_t ClosestMs() const { return closest_; }

 private:
  void Count(uint32_t nowMs);

  uint32_t lastMajorMs_ = 0;
  uint32_t lastShowMs_ = 0;
  bool held_ = false;
  int shown_ = 0;
  uint32_t closest_ = 0;
};

}  // namespace platform
