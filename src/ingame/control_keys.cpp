// The hotkeys of play.
#include "ingame/control.h"

bool CControl::HandleKeys() {
  // Not built yet.
  return true;
}
