#include "app/game_app.h"

#include "app/error_box.h"
#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/launcher_dlg.h"
#include "display/input/mouse_thread.h"
#include "net/net_thread.h"
#include "platform/system/system.h"

using platform::System;

bool CGameApp::InitInstance() {
  ClearRunning();
  if (RunLauncher() == platform::IDCANCEL) return false;
  System().Sleep(500);
  auto* frame = new CGameFrame();
  m_pMainWnd = frame;
  frame->ShowWindow(platform::SW_SHOWNORMAL);
  System().ShowCursor(false);
  return true;
}

int CGameApp::Run() {
  // The program's status tells a failed start or a failed screen from an ordinary end.
  constexpr int kFailed = 1;
  CGameFrame* frame = static_cast<CGameFrame*>(m_pMainWnd);
  if (!frame) {
    ExitInstance();
    return kFailed;
  }
  if (!frame->Initialize()) {
    frame->Shutdown();
    // The window never ran a frame; it goes without the close messages.
    m_pMainWnd = nullptr;
    delete frame;
    ExitInstance();
    return kFailed;
  }
  bool failed = false;
  SetRunning();
  StartFrameTimer();
  // Frames start with a 60 Hz timer: between them the loop waits for the timer or a message
  // instead of spinning. The game clock still turns the time that passed into ticks.
  uint32_t nextFrameMs = System().TimeGetTime();
  int frameThirds = 0;
  for (;;) {
    platform::Message m;
    if (System().PeekMessage(&m, false)) {
      if (!PumpMessage()) break;
    } else if (IsRunning()) {
      const uint32_t now = System().TimeGetTime();
      const int32_t early = static_cast<int32_t>(nextFrameMs - now);
      if (early > 0) {
        System().WaitMessageFor(static_cast<uint32_t>(early));
        continue;
      }
      // 1000 / 60 ms a frame, as 16, 17 and 17; a frame far behind does not rush the next.
      frameThirds += 2;
      nextFrameMs += 16 + frameThirds / 3;
      frameThirds %= 3;
      if (static_cast<int32_t>(now - nextFrameMs) > 100) nextFrameMs = now;
      if (!static_cast<CGameFrame*>(m_pMainWnd)->Frame()) {
        failed = true;
        ClearRunning();
        QuitGame();
      }
    } else {
      System().WaitMessage();
    }
  }
  const int code = ExitInstance();
  return failed ? kFailed : code;
}

CGameFrame* CGameApp::GetGameFrame() {
  if (!m_pMainWnd) {
    System().MessageBeep(platform::MB_ICONQUESTION);
    ErrorBox("FATAL ERROR: failed to GetGameFrame. (try to reboot and run the game again.)");
    return nullptr;
  }
  return static_cast<CGameFrame*>(m_pMainWnd);
}

uint32_t MainWindowHandle() {
  return g_theApp.m_pMainWnd ? g_theApp.m_pMainWnd->m_hWnd : 0;
}

bool QuitGame() {
  if (!g_theApp.m_pMainWnd) {
    System().PostQuitMessage(0);
    return false;
  }
  return g_theApp.m_pMainWnd->PostMessage(platform::WM_CLOSE);
}

bool SaveGame(const CString& name, int slot) {
  if (!g_theApp.m_pMainWnd) return false;
  return static_cast<CGameFrame*>(g_theApp.m_pMainWnd)->SaveGame(name, slot);
}

bool LoadGame(int slot) {
  if (!g_theApp.m_pMainWnd) return false;
  return static_cast<CGameFrame*>(g_theApp.m_pMainWnd)->LoadGame(slot);
}
