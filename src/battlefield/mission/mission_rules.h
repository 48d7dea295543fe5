// The countdown of a level. The mission rules themselves are CGameFrame::CheckMissionEnd,
// RunMissionScript and RunMissionCountdown.
#pragma once

#include <cstdint>

enum CountdownOutcome : int32_t {
  kCountdownWins = 0,   // the mission is won when the countdown has fired
  kCountdownLoses = 1,  // it is lost
};

// Set from the level header; a saved game keeps the minutes, seconds and fired flag.
extern int32_t g_CountdownActive;
extern int32_t g_CountdownMinutes;
extern int32_t g_CountdownSeconds;
// 1 once the countdown has reached 0:00; level 1 uses it as its scripted event's flag.
extern uint8_t g_CountdownFired;
extern int32_t g_CountdownOutcome;

// A CarryAll of the local side flying to the target (map pixels) with the cargo pack; its
// start is moved sideways by xOffset. Level openings and countdown events send them.
void LaunchCarrier(int targetX, int targetY, int pack, int xOffset = 0);
