// The side panel: layout, production rows, ticking and the hit test.
#include "ingame/panel.h"

KORVANTH_IMPLEMENT_SERIAL(CPanel2, 1)

void CPanel2::Reset(int) {
  // Not built yet.
}

void CPanel2::LayoutMinimap() {
  // Not built yet.
}

void CPanel2::Update() {
  // Not built yet.
}

void CPanel2::UpdateProduction() {
  // Not built yet.
}

void CPanel2::Tick() {
  // Not built yet.
}

int CPanel2::HitTest(int, int, uint8_t) {
  // Not built yet.
  return kPanelButtonNone;
}

void CPanel2::GetMinimapOrigin(int* x, int* y) const {
  // Not built yet.
  *x = *y = 0;
}
