#include "app/error_box.h"
#include "app/game_app.h"
#include "app/game_frame.h"
#include "battlefield/world.h"
#include "display/input/direct_input.h"
#include "display/input/mouse_thread.h"
#include "net/net_session.h"
#include "net/net_thread.h"

// Stops the threads before anything they use is released; running it twice is harmless.
void CGameFrame::Shutdown() {
  if (g_MouseDevice && g_DirectInput) {
    HRESULT hr = g_MouseDevice->Unacquire();
    if (!DiSucceeded(hr) && g_ForceNoFlip) DIErrorBox("Direct Input (mouse) Unacquire", hr);
    hr = g_MouseDevice->SetEventNotification(nullptr);
    if (!DiSucceeded(hr) && g_ForceNoFlip)
      DIErrorBox("Direct Input (mouse) Set Notification Event Failed", hr);
  }
  StopMouseThread();
  // The session sets the network event while it runs, so it closes before the event goes.
  NetClose();
  StopNetThread();
  ClearWorld();
  ReleaseAll();
}
