// The side panel's stock of air strikes with its column of buttons, and its savegame record.
#include "ingame/panel.h"

void CPanel2::AddStrike(int) {
  // Not built yet.
}

void CPanel2::RemoveStrike(int) {
  // Not built yet.
}

int CPanel2::GetStrikeCount(int) const {
  // Not built yet.
  return 0;
}

void CPanel2::ClearStrikes() {
  // Not built yet.
}

void CPanel2::Serialize(CArchive&) {
  // Not built yet.
}
