// The overlays of the local control in the scene: the selection box, the panel tooltip and the
// sentry footprint.
#include "ingame/control.h"

void CControl::MarkSelectionBoxDirty() {
  // Not built yet.
}

void CControl::DrawSelectionBox() {
  // Not built yet.
}

void CControl::MarkTooltipDirty() {
  // Not built yet.
}

void CControl::DrawTooltip() {
  // Not built yet.
}

void CControl::MarkPlacementDirty() {
  // Not built yet.
}

void CControl::DrawPlacement() {
  // Not built yet.
}
