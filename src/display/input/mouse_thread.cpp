#include "display/input/mouse_thread.h"

#include "app/globals.h"
#include "display/input/direct_input.h"
#include "ingame/control.h"
#include "saves/options.h"

platform::CriticalSection g_InputLock;
platform::Event* g_MouseEvent = nullptr;
platform::Event* g_HwCursorEvent = nullptr;
platform::Event* g_DisplayReadyEvent = nullptr;
uint8_t g_DisplayReady = 0;
platform::Thread* g_MouseThread = nullptr;
uint8_t g_MouseThreadQuit = 0;

void StartMouseThread() {
  g_MouseThreadQuit = 0;
  g_MouseEvent = new platform::Event(false);
  g_HwCursorEvent = new platform::Event(true);
  g_DisplayReadyEvent = new platform::Event(true);
  g_MouseThread = new platform::Thread();
  g_MouseThread->Start(MouseThreadProc);
}

void StopMouseThread() {
  if (g_MouseThread) {
    g_InputLock.Enter();
    g_MouseThreadQuit = 1;
    g_InputLock.Leave();
    g_DisplayReadyEvent->Set();
    g_HwCursorEvent->Set();
    g_MouseEvent->Set();
    g_MouseThread->Join();
    delete g_MouseThread;
    g_MouseThread = nullptr;
  }
  // The mouse no longer signals an event that is about to go.
  g_InputLock.Enter();
  if (g_MouseDevice) g_MouseDevice->SetEventNotification(nullptr);
  g_InputLock.Leave();
  delete g_MouseEvent;
  delete g_HwCursorEvent;
  delete g_DisplayReadyEvent;
  g_MouseEvent = g_HwCursorEvent = g_DisplayReadyEvent = nullptr;
  g_DisplayReady = 0;
}

void MouseThreadProc() {
  platform::Event* events[3] = {g_MouseEvent, g_HwCursorEvent, g_DisplayReadyEvent};
  for (;;) {
    platform::WaitForAll(events, 3);
    g_InputLock.Enter();
    if (g_MouseThreadQuit) {
      g_InputLock.Leave();
      return;
    }
    // The gate may have closed between the wait and the lock: the screen is then off limits.
    if (g_DisplayReady && HasMouseDevice() && ReadMouseState(0) &&
        g_Options[g_LocalPlayer].m_cursorThread) {
      CControl& control = g_Controls[g_LocalPlayer];
      control.RestorePrimaryBackground();
      control.SavePrimaryBackground(g_MouseCursorDX, g_MouseCursorDY);
      control.DrawCursorOnPrimary(g_MouseCursorDX, g_MouseCursorDY);
    }
    g_InputLock.Leave();
  }
}

bool MouseThreadIdle() {
  if (!g_MouseThread || !g_MouseThread->Started()) return true;
  platform::Event* events[3] = {g_MouseEvent, g_HwCursorEvent, g_DisplayReadyEvent};
  return platform::WaitsAsleep(events, 3);
}

void EnableMouseThread() {
  g_InputLock.Enter();
  if (g_DisplayReadyEvent) g_DisplayReadyEvent->Set();
  g_DisplayReady = 1;
  g_InputLock.Leave();
}

void DisableMouseThread() {
  // Closing the gate under the lock: the thread is either outside its drawing step or finishes
  // it before the gate closes, never halfway through a drawing the screen change would tear.
  g_InputLock.Enter();
  if (g_DisplayReadyEvent) g_DisplayReadyEvent->Reset();
  g_DisplayReady = 0;
  g_InputLock.Leave();
  // A software cursor that an earlier present left on the screen is taken off it.
  g_Controls[g_LocalPlayer].RestoreCursorToPrimary();
}
