// Drawing of the side panel: its rectangles, buttons, minimap, stock counts and counters.
#include "ingame/panel.h"

void CPanel2::AddDirtyRects() {
  // Not built yet.
}

void CPanel2::Draw() {
  // Not built yet.
}

void CPanel2::DrawMinimap(int, uint16_t*) {
  // Not built yet.
}

void CPanel2::DrawNumber(int, int, int, int, uint16_t*) {
  // Not built yet.
}

void DrawCreditsCounter(int, int, int, uint16_t*) {
  // Not built yet.
}

void DrawResearchCounter(int, int, int, uint16_t*) {
  // Not built yet.
}
