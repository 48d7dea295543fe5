#include "app/game_state.h"

void SetGameState(int state) {
  g_StateChanged = 1;
  // The tutorial survives play, the escape menu and the in-game load, save and options
  // screens; any other screen ends it.
  switch (state) {
    case kStatePlay:
    case kStateLoadInGame:
    case kStateSaveInGame:
    case kStateOptionsInGame:
    case kStateEscapeMenu:
      break;
    default:
      g_TutorialStep = -1;
  }
  g_GameState = state;
  if (state == kStateTutorialStart) {
    g_TutorialStep = 0;
    g_GameState = kStatePlay;
  }
}

int GetGameState() {
  return g_GameState;
}
int GetStateParam() {
  return g_StateParam;
}
void SetStateParam(int param) {
  g_StateParam = param;
}
