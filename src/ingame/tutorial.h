// The tutorial: a scripted game on level 0 in 28 steps, each a text in a darkened box at the
// bottom left with an animated icon and a spoken version, most waiting for the player to do
// what it asks and then for a click on the arrow that presents the next step. The script and
// the box are CGameFrame's (app/game_frame.h): UpdateTutorial, DrawTutorialBox and
// MarkTutorialBoxDirty. g_TutorialStep lives with the game state (app/game_state.h).
#pragma once

#include <cstdint>

#include "platform/classlib/cstring.h"

constexpr int kTutorialTextCount = 40;
constexpr int kTutorialBoxLines = 10;
constexpr int kTutorialFlagCount = 12;

// Entries 1..27 hold the step texts (GB2312), each beginning with its icon code and a blank.
extern CString g_TutorialTexts[kTutorialTextCount];
// Entry 0 the icon code of the shown text, entries 1..9 its wrapped lines.
extern CString g_TutorialBoxLines[kTutorialBoxLines];
extern int32_t g_TutorialLineCount;  // wrapped lines - 1
extern int32_t g_TutorialBoxWidth;   // widest wrapped line + 50 pixels
// Set by the call that changes the step, cleared by the next one that runs the step rules.
extern uint8_t g_TutorialStepEntered;
extern uint8_t g_TutorialFlags[kTutorialFlagCount];
extern int32_t g_TutorialIconFrame, g_TutorialIconCountdown;
extern int32_t g_TutorialArrowFrame, g_TutorialArrowCountdown;
// Set by the world tick when a Headquarters gets a new Advancer.
extern uint8_t g_AdvancerReplaced;

// Wraps the step's text into g_TutorialBoxLines (lines up to 300 pixels in g_FontSimFang18)
// and sets g_TutorialLineCount and g_TutorialBoxWidth.
void WrapTutorialText(int step);
// True when flags 0..n-1 are all set.
bool AllTutorialFlagsSet(int n);
void ClearTutorialFlags();
void SetTutorialFlag(int i);
