// The screens without a screen object of their own: the credits, the mission end, the network
// game over, the pause and the wait for the host. Their handlers are CGameFrame members.
#pragma once

#include "platform/classlib/cstring.h"

constexpr int kCreditsLineCapacity = 100;
constexpr int kCreditsLinesUsed = 36;
// The credits lines, each led by its kind: '!' a heading, '@' a name.
extern CString g_CreditsLines[kCreditsLineCapacity];
extern int g_CreditsLineCount;
// Fills the list with the fixed 36 lines.
void FillCreditsLines();

// The mission-end and network-game-over screens accept a click or a key from this tick on.
constexpr int kEndScreenDelayTicks = 120;
// The state parameter the mission end hands to the statistics screen.
constexpr int kMissionLostParam = 28;
constexpr int kMissionWonParam = 29;
// The credits leave when their tick counter passes this.
constexpr int kCreditsMaxTicks = 5350;

// Releases what the simple screens hold (at shutdown).
void ReleaseSimpleScreens();
