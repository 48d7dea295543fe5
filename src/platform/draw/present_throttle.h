// Which presents of the primary a display shows: every whole-frame present (a flip, a blit,
// fill or unlock over the whole primary), and small writes onto it (cursor copies, the loading
// bar) only when no whole frame came within the last 100 ms, and then only once 16 ms, or as
// long as the last present took if longer, have passed since it ended: a screen drawn straight
// onto the primary spends at most half its time showing itself. A write held back is shown by
// TakeHeld, so that such a screen ends on screen as drawn.
#pragma once

#include <cstdint>

namespace platform {

class PresentThrottle {
 public:
  static constexpr uint32_t kFrameGapMs = 100;
  static constexpr uint32_t kWriteGapMs = 16;

  // True when the present at nowMs is to be shown now; Shown follows when it has been.
  bool Admit(uint32_t nowMs, bool major);
  // True (once) when a write was held back since the last present shown; *waitMs is how long
  // to wait first, so that it starts kWriteGapMs after the last one.
  bool TakeHeld(uint32_t nowMs, uint32_t* waitMs);
  // The present admitted last has been shown; nowMs is the time it ended.
  void Shown(uint32_t nowMs);

  int ShownCount() const { return shown_; }
  // The shortest time between the starts of two presents shown (0 before the second).
  uint32_t ClosestMs() const { return closest_; }

 private:
  void Start(uint32_t nowMs);

  uint32_t lastMajorMs_ = 0;
  uint32_t lastStartMs_ = 0;
  uint32_t lastEndMs_ = 0;
  uint32_t gapMs_ = kWriteGapMs;  // a small write waits this long after the last present
  bool held_ = false;
  int shown_ = 0;
  uint32_t closest_ = 0;
};

}  // namespace platform
