// Message lines, the chat line and the text entry of every typed text.
#include "ingame/messages.h"

#include "app/game_frame.h"

void AgeMessages() {
  // Not built yet.
}

void CGameFrame::OnChar(uint32_t, uint32_t, uint32_t) {
  // Not built yet.
}

void CGameFrame::DrawMessages() {
  // Not built yet.
}

void CGameFrame::MarkMessagesDirty() {
  // Not built yet.
}
