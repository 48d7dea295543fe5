#include "platform/draw/present_throttle.h"

#include <gtest/gtest.h>

namespace {

using platform::PresentThrottle;

// Presents in time order, each shown one taking `takes` ms: whole frames always show; small
// writes only 100 ms after the last whole frame, and 16 ms (or as long as the last present
// took) after the last present ended; the last write held back shows on request, 16 ms after
// the one before started.
TEST(PresentThrottleTest, WholeFramesShowAndSmallWritesAreHeldBack) {
  struct Step {
    uint32_t ms;
    bool major;
    bool shown;
    uint32_t takes;
  };
  const Step steps[] = {
      {1000, true, true, 2},                             // a frame
      {1050, false, false, 0},                           // a cursor copy right after it
      {1099, false, false, 0}, {1100, false, true, 2},   // 100 ms after the frame: the loading bar
      {1110, false, false, 0},                           // within 16 ms of the end of the last one
      {1117, false, false, 0}, {1118, false, true, 30},  // a slow present...
      {1160, false, false, 0},  // ...keeps the next one 30 ms away from its end
      {1178, false, true, 2},  {1182, true, true, 2},  // a frame shows however soon
      {1300, false, true, 2},
  };
  PresentThrottle t;
  uint32_t wait = 0;
  EXPECT_FALSE(t.TakeHeld(0, &wait));
  for (const Step& s : steps) {
    ASSERT_EQ(t.Admit(s.ms, s.major), s.shown) << s.ms;
    if (s.shown) t.Shown(s.ms + s.takes);
  }
  EXPECT_FALSE(t.TakeHeld(1305, &wait));  // nothing held since the last one shown
  EXPECT_FALSE(t.Admit(1310, false));
  EXPECT_TRUE(t.TakeHeld(1311, &wait));
  EXPECT_EQ(wait, 5u);
  t.Shown(1318);
  EXPECT_FALSE(t.TakeHeld(1320, &wait));  // once
  EXPECT_FALSE(t.Admit(1330, false));     // the held one counts as shown
  EXPECT_EQ(t.ShownCount(), 7);
  EXPECT_EQ(t.ClosestMs(), 4u);  // 1178 to 1182
}

}  // namespace
