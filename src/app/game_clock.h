// The 60 Hz game clock. Elapsed real time, in units of 10 microseconds, is turned at the end of
// every frame into the ticks due in the next frame; one tick is 1666 units.
#pragma once

#include <cstdint>

struct CGameTime {
  int seconds = 0;
  int tick = 0;  // 0..59
};

constexpr int kMaxStepsPerFrame = 60001;
constexpr uint32_t kUnitsPerTick = 1666;

extern CGameTime g_GameTime;
extern CGameTime g_PrevGameTime;
extern int g_StepsThisFrame;
extern int g_StepTicks[kMaxStepsPerFrame];
extern int g_TickInSecond;
extern uint32_t g_TimeAccumulator;
extern uint32_t g_FrameTimerLast;
extern int g_FrameCount;
extern int g_Fps;

void StartFrameTimer();
// Milliseconds since the last lap, times 100, saturated to 32 bits.
uint32_t LapFrameTimer();
void ResetGameClock();
void AdvanceGameClock();
