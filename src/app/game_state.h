// The game state: the number of the current screen, its parameter and the change flag.
#pragma once

#include <cstdint>

enum GameState : int {
  kStateNone = 0,
  kStateIntroVideo = 1,
  kStateOutroVideo = 2,
  kStateLoading = 3,
  kStateTutorialStart = 5,  // never current: becomes 7 with the tutorial on
  kStatePlay = 7,
  kStateCredits = 8,
  kStateMissionFailed = 9,
  kStateMissionComplete = 10,
  kStateMissionVideo = 11,
  kStateLoadInGame = 12,
  kStateSaveInGame = 13,
  kStateOptionsInGame = 14,
  kStatePause = 15,
  kStateWaitForHost = 16,
  kStateLoadFromMenu = 17,
  kStateSaveFromMenu = 18,
  kStateOptionsFromMenu = 19,
  kStateEscapeMenu = 20,
  kStateNetworkMenu = 21,
  kStateStatistics = 22,
  kStateCopyright = 23,
  kStateBriefingCampaign = 25,
  kStateBriefingFromGame = 26,
  kStateBriefingRestart = 27,
  kStateMainMenu = 28,
  kStateNetGameOver = 30,
};

extern int g_GameState;
extern int g_StateParam;
extern uint8_t g_StateChanged;
// -1 outside the tutorial.
extern int g_TutorialStep;

void SetGameState(int state);
int GetGameState();
int GetStateParam();
void SetStateParam(int param);
