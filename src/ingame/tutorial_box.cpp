// The tutorial's text box: wrapping, drawing and its rectangle.
#include "app/game_frame.h"
#include "ingame/tutorial.h"

void WrapTutorialText(int) {
  // Not built yet.
}

void CGameFrame::DrawTutorialBox() {
  // Not built yet.
}

void CGameFrame::MarkTutorialBoxDirty() {
  // Not built yet.
}
