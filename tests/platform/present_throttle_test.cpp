#include "platform/draw/present_throttle.h"

#include <gtest/gtest.h>

namespace {

using platform::PresentThrottle;

// Presents in time order: whole frames always show; small writes only 100 ms after the last
// whole frame and 16 ms after the last present shown; the last write held back shows on
// request, 16 ms after the one before.
TEST(PresentThrottleTest, WholeFramesShowAndSmallWritesAreHeldBack) {
  struct Step {
    uint32_t ms;
    bool major;
    bool shown;
  };
  const Step steps[] = {
      {1000, true, true},                         // a frame
      {1050, false, false},                       // a cursor copy right after it
      {1099, false, false}, {1100, false, true},  // 100 ms after the frame: the loading bar
      {1110, false, false},                       // within 16 ms of it
      {1115, false, false}, {1116, false, true}, {1120, true, true},  // a frame shows however soon
      {1300, false, true},
  };
  PresentThrottle t;
  uint32_t wait = 0;
  EXPECT_FALSE(t.TakeHeld(0, &wait));
  for (const Step& s : steps) EXPECT_EQ(t.Admit(s.ms, s.major), s.shown) << s.ms;
  EXPECT_FALSE(t.TakeHeld(1305, &wait));  // nothing held since the last one shown
  EXPECT_FALSE(t.Admit(1310, false));
  EXPECT_TRUE(t.TakeHeld(1311, &wait));
  EXPECT_EQ(wait, 5u);
  EXPECT_FALSE(t.TakeHeld(1320, &wait));  // once
  EXPECT_FALSE(t.Admit(1330, false));     // 16 ms after the held one, which counts as shown
  EXPECT_EQ(t.Shown(), 6);
  EXPECT_EQ(t.ClosestMs(), 4u);  // 1116 to 1120
}

}  // namespace
