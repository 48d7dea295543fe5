/*
 * Elapsed milliseconds become a list of due 60 Hz ticks here. Each advance adds the latest lap to
 * g_TimeAccumulator, takes whole ticks out and stores each one's place within its second in
 * g_StepTicks, with their number in g_StepsThisFrame. StartFrameTimer must set the lap start
 * before the first advance, or that lap would be measured from zero.
 */
#include "app/game_clock.h"

#include "platform/system/system.h"

namespace {
uint32_t g_FpsLastTick = 0;
int g_FpsLastFrame = 0;
}  // namespace

void StartFrameTimer() {
  g_FrameTimerLast = platform::System().TimeGetTime();
}

uint32_t LapFrameTimer() {
  const uint32_t now = platform::System().TimeGetTime();
  // The unsigned difference stays right when the millisecond counter wraps; widening before the
  // multiplication keeps laps above about 11.9 hours from overflowing.
  const uint64_t units = static_cast<uint64_t>(now - g_FrameTimerLast) * 100u;
  g_FrameTimerLast = now;
  return units > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(units);
}

void ResetGameClock() {
  // One tick numbered 0 is left due, so a step exists before any time is measured.
  g_StepsThisFrame = 1;
  g_StepTicks[0] = 0;
  g_TickInSecond = 0;
  g_GameTime = CGameTime{};
  g_PrevGameTime = CGameTime{};
  g_TimeAccumulator = 0;
}

void AdvanceGameClock() {
  g_FrameCount += 1;
  const uint32_t now = platform::System().GetTickCount();
  const uint32_t since = now - g_FpsLastTick;
  if (since > 1000) {
    // For example, 61 frames in 1016 ms give 61000 / 1016 = 60.
    g_Fps = static_cast<int>(static_cast<uint32_t>(g_FrameCount - g_FpsLastFrame) * 1000u / since);
    g_FpsLastTick = now;
    g_FpsLastFrame = g_FrameCount;
  }

  const uint64_t pending = static_cast<uint64_t>(g_TimeAccumulator) + LapFrameTimer();
  g_TimeAccumulator = pending > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(pending);

  // A tick is produced only when more than one tick's worth is pending, so the remainder kept
  // is 1..1666 units. More ticks than the tick list holds stay pending for later frames.
  uint32_t n = 0;
  if (g_TimeAccumulator > kUnitsPerTick) {
    // With 3332 units pending, 3331 / 1666 gives 1 tick and leaves 1666; with 5000, 3 ticks leave
    // 2.
    n = (g_TimeAccumulator - 1) / kUnitsPerTick;
    if (n > static_cast<uint32_t>(kMaxStepsPerFrame)) n = kMaxStepsPerFrame;
    for (uint32_t k = 0; k < n; ++k) {
      g_StepTicks[k] = g_TickInSecond;
      if (++g_TickInSecond == 60) g_TickInSecond = 0;
    }
    g_TimeAccumulator -= kUnitsPerTick * n;
  }
  g_StepsThisFrame = static_cast<int>(n);

  g_PrevGameTime = g_GameTime;
  g_GameTime.tick += static_cast<int>(n);
  while (g_GameTime.tick >= 60) {
    g_GameTime.tick -= 60;
    g_GameTime.seconds += 1;
  }
}
