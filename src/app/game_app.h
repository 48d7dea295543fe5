// The application object: the launcher, the main window, start-up and the main loop.
#pragma once

#include <cstdint>

#include "platform/classlib/cstring.h"
#include "platform/classlib/wnd.h"

class CGameFrame;

class CGameApp : public CWinApp {
 public:
  bool InitInstance() override;
  // Start-up, then the main loop until the window is closed; the program's exit status, 1 when
  // start-up failed or a frame returned false.
  int Run() override;

  void SetRunning() { m_Running = 1; }
  void ClearRunning() { m_Running = 0; }
  bool IsRunning() const { return m_Running != 0; }
  // The main window, or null after a box.
  CGameFrame* GetGameFrame();

  uint8_t m_Running = 0;
};

extern CGameApp g_theApp;
extern uint8_t g_ForceNoFlip;

// The service start-up run by CGameFrame::Initialize.
bool InitGameSystems();
// Releases every resource; safe to call twice.
void ReleaseAll();
// Posts WM_CLOSE to the main window; false when there is none (a quit message is posted then).
bool QuitGame();
bool SaveGame(const CString& name, int slot);
bool LoadGame(int slot);
// Makes the desktop visible over the full-screen display before a box.
void FlipToGDI();
// The main window's handle, 0 when there is none.
uint32_t MainWindowHandle();
