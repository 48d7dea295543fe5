#include <gtest/gtest.h>

#include <vector>

#include "app/game_clock.h"
#include "platform/system/system_headless.h"

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameClock();
    g_StepsThisFrame = 0;
    StartFrameTimer();
  }
  // Adds `units` (10 microseconds each, in whole milliseconds) and advances the clock.
  void Advance(uint32_t ms) {
    sys.AdvanceMs(ms);
    AdvanceGameClock();
  }
  // Puts exactly `units` into the accumulator before the next advance.
  void AdvanceUnits(uint32_t units) {
    g_TimeAccumulator += units;
    AdvanceGameClock();  // the frame timer adds nothing: the fake clock stands still
  }
  platform::HeadlessSystem sys;
};

TEST_F(ClockTest, UnitsBecomeTicksKeepingOneToOneTickOfRemainder) {
  struct Case {
    uint32_t units;
    int ticks;
    uint32_t kept;
  };
  const std::vector<Case> cases = {
      {0, 0, 0},    {1666, 0, 1666}, {1667, 1, 1},
      {3333, 2, 1}, {3332, 1, 1666}, {1666 * 60 + 1, 60, 1},
  };
  for (const Case& c : cases) {
    ResetGameClock();
    AdvanceUnits(c.units);
    EXPECT_EQ(g_StepsThisFrame, c.ticks) << c.units;
    EXPECT_EQ(g_TimeAccumulator, c.kept) << c.units;
  }
}

TEST_F(ClockTest, AnySplitOfTheSameTimeYieldsTheSameTicks) {
  // However the elapsed time falls into frames, U units in all give floor((U - 1) / 1666) ticks.
  const std::vector<std::vector<uint32_t>> splits = {
      {100000}, {1, 99999}, {1666, 1, 98333}, {50000, 50000}, {333, 333, 333, 99001}};
  for (const auto& split : splits) {
    ResetGameClock();
    g_StepsThisFrame = 0;
    int total = 0;
    for (uint32_t u : split) {
      AdvanceUnits(u);
      total += g_StepsThisFrame;
    }
    EXPECT_EQ(total, (100000 - 1) / 1666);
  }
}

TEST_F(ClockTest, TickNumbersWrapAndCarryIntoSeconds) {
  ResetGameClock();
  AdvanceUnits(59 * 1666 + 1);  // ticks 0..58 are due
  ASSERT_EQ(g_StepsThisFrame, 59);
  AdvanceUnits(61 * 1666);  // 61 more, from tick number 59
  ASSERT_EQ(g_StepsThisFrame, 61);
  EXPECT_EQ(g_StepTicks[0], 59);
  EXPECT_EQ(g_StepTicks[1], 0);
  EXPECT_EQ(g_StepTicks[60], 59);
  EXPECT_EQ(g_PrevGameTime.seconds, 0);
  EXPECT_EQ(g_PrevGameTime.tick, 59);
  EXPECT_EQ(g_GameTime.seconds, 2);
  EXPECT_EQ(g_GameTime.tick, 0);
}

TEST_F(ClockTest, ResetLeavesOneTickNumberedZeroAndTheNextIsZeroToo) {
  AdvanceUnits(10 * 1666 + 1);
  ResetGameClock();
  EXPECT_EQ(g_StepsThisFrame, 1);
  EXPECT_EQ(g_StepTicks[0], 0);
  EXPECT_EQ(g_GameTime.seconds, 0);
  EXPECT_EQ(g_GameTime.tick, 0);
  AdvanceUnits(1667);
  EXPECT_EQ(g_StepTicks[0], 0);  // kept on purpose: two ticks in a row are numbered 0
}

TEST_F(ClockTest, FrameTimerCountsHundredUnitsPerMillisecondAcrossTheWrap) {
  sys.SetMs(0xFFFFFFF0u);
  StartFrameTimer();
  sys.AdvanceMs(0x20);  // wraps past 2^32
  EXPECT_EQ(LapFrameTimer(), 0x20u * 100u);
  // A very long absence saturates instead of wrapping into a small number.
  sys.AdvanceMs(0x7FFFFFFF);
  EXPECT_EQ(LapFrameTimer(), 0xFFFFFFFFu);
}

TEST_F(ClockTest, AbsenceLongerThanTheTickListIsSpreadOverLaterFrames) {
  sys.AdvanceMs(20 * 60 * 1000);  // twenty minutes without a frame
  AdvanceGameClock();
  EXPECT_EQ(g_StepsThisFrame, kMaxStepsPerFrame);
  const int first = g_StepsThisFrame;
  AdvanceGameClock();
  EXPECT_EQ(first + g_StepsThisFrame, static_cast<int>((20u * 60u * 1000u * 100u - 1) / 1666u));
}

TEST_F(ClockTest, FramesPerSecondStaysZeroInTheFirstSecond) {
  g_Fps = 0;
  for (int i = 0; i < 30; ++i) Advance(16);
  EXPECT_EQ(g_Fps, 0);
}

// The figure is the frames since the last measurement times 1000 over its milliseconds, taken
// once more than a second has passed.
TEST_F(ClockTest, FramesPerSecondIsMeasuredOnceMoreThanASecondHasPassed) {
  Advance(5000);  // whatever came before, this frame measures: the next interval starts here
  for (int i = 0; i < 40; ++i) Advance(25);
  EXPECT_EQ(g_Fps, 0);  // exactly 1000 ms: not yet
  Advance(25);
  EXPECT_EQ(g_Fps, 41 * 1000 / 1025);
  for (int i = 0; i < 10; ++i) Advance(100);
  EXPECT_EQ(g_Fps, 40);
  Advance(101);
  EXPECT_EQ(g_Fps, 11 * 1000 / 1101);
}

}  // namespace
