// What the display needs from subsystems that sit above it: the cursor and the local player's
// control and the play map. Each link is a plain function that
// the owning subsystem installs; until then a link does nothing (or answers 0).
#pragma once

#include <cstdint>

struct DisplayLinks {
  // Cursor steps of the present, on the local player's control.
  void (*clearHeldF9)() = nullptr;
  void (*saveCursorBackground)() = nullptr;
  void (*drawCursor)() = nullptr;
  void (*clearPrimaryCursorRect)() = nullptr;
  void (*restoreCursorToPrimary)() = nullptr;
  void (*savePrimaryBackground)() = nullptr;
  void (*drawCursorOnPrimary)() = nullptr;
  void (*restoreCursorBackground)() = nullptr;
  // The play map: a full redraw request, whether one is pending, and the scroll limits.
  void (*requestMapRedraw)() = nullptr;
  bool (*mapRedrawPending)() = nullptr;
  void (*updateScrollLimits)() = nullptr;
};

extern DisplayLinks g_DisplayLinks;

inline void CallLink(void (*link)()) {
  if (link) link();
}
inline bool MapRedrawPending() {
  return g_DisplayLinks.mapRedrawPending && g_DisplayLinks.mapRedrawPending();
}
