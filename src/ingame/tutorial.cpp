// The tutorial's script: initialisation, animation, the arrow, presentation and step rules.
#include "ingame/tutorial.h"

#include "app/game_frame.h"

void CGameFrame::UpdateTutorial() {
  // Not built yet.
}

bool AllTutorialFlagsSet(int) {
  // Not built yet.
  return false;
}

void ClearTutorialFlags() {
  // Not built yet.
}

void SetTutorialFlag(int) {
  // Not built yet.
}
