#include "app/game_app.h"
#include "app/game_frame.h"
#include "display/input/mouse_thread.h"
#include "net/net_thread.h"

// Stops the threads before anything they use is released; running it twice is harmless.
void CGameFrame::Shutdown() {
  StopMouseThread();
  StopNetThread();
  ReleaseAll();
}
