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
  CGameFrame* frame = static_cast<CGameFrame*>(m_pMainWnd);
  if (!frame) return ExitInstance();
  if (!frame->Initialize()) {
    frame->Shutdown();
    // The window never ran a frame; it goes without the close messages.
    m_pMainWnd = nullptr;
    delete frame;
    return ExitInstance();
  }
  SetRunning();
  StartFrameTimer();
  for (;;) {
    platform::Message m;
    if (System().PeekMessage(&m, false)) {
      if (!PumpMessage()) break;
    } else if (IsRunning()) {
      if (!static_cast<CGameFrame*>(m_pMainWnd)->Frame()) {
        ClearRunning();
        QuitGame();
      }
    } else {
      System().WaitMessage();
    }
  }
  return ExitInstance();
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
