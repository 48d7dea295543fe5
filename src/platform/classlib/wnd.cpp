/*
 * Keeps one window class and one application object working together: PumpMessage takes messages
 * from the system's queue and hands them to the main window's WindowProc, whose default path may
 * end in DestroyWindow. Destroying the main window posts the quit message, which a later
 * PumpMessage turns into the exit code and the end of Run. The two sides meet through g_app, set
 * by the application's constructor.
 */
#include "platform/classlib/wnd.h"

namespace platform {
namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp() {
  return g_app;
}

CWnd::~CWnd() {
  // HasSystem is asked first because a window object can outlive the system. No WM_DESTROY is sent
  // on this path.
  if (m_hWnd && HasSystem()) System().DestroyWindow(m_hWnd);
}

bool CWnd::CreateEx(const WindowDesc& desc) {
  m_hWnd = System().CreateMainWindow(desc);
  return m_hWnd != 0;
}

bool CWnd::DestroyWindow() {
  if (!m_hWnd) return false;
  // The handler runs while m_hWnd is still set, so it can use the window; the handle is cleared
  // only afterwards.
  WindowProc(WM_DESTROY, 0, 0);
  System().DestroyWindow(m_hWnd);
  m_hWnd = 0;
  CWinApp* app = AfxGetApp();
  const bool mainWindow = app && app->m_pMainWnd == this;
  if (mainWindow) {
    app->m_pMainWnd = nullptr;
    System().PostQuitMessage(0);
  }
  // This comes last because an override may delete this, after which no member may be touched.
  PostNcDestroy();
  return true;
}

bool CWnd::ShowWindow(int command) {
  if (!m_hWnd) return false;
  System().ShowWindow(m_hWnd, command);
  return true;
}

bool CWnd::PostMessage(uint32_t message, uint64_t wparam, int64_t lparam) {
  if (!m_hWnd) return false;
  return System().PostMessage(Message{m_hWnd, message, wparam, lparam});
}

int64_t CWnd::WindowProc(uint32_t message, uint64_t wparam, int64_t lparam) {
  return DefWindowProc(message, wparam, lparam);
}

int64_t CWnd::DefWindowProc(uint32_t message, uint64_t wparam, int64_t lparam) {
  (void)lparam;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are dropped before matching, so 0xF063 is handled as 0xF060.
      switch (wparam & 0xFFF0) {
        case SC_CLOSE:
          // Posted, not called, so the window is destroyed from a later PumpMessage and not inside
          // this handler.
          PostMessage(WM_CLOSE);
          break;
        case SC_MINIMIZE:
          ShowWindow(SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(SW_SHOWMAXIMIZED);
          break;
        case SC_RESTORE:
          ShowWindow(SW_RESTORE);
          break;
        default:
          break;
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return 0;
  }
}

CWinApp::CWinApp() {
  g_app = this;
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

bool CWinApp::PumpMessage() {
  Message m;
  while (!System().PeekMessage(&m, true)) System().WaitMessage();
  if (m.message == WM_QUIT) {
    exitCode_ = static_cast<int>(m.wparam);
    return false;
  }
  // Messages without a window also go to the main window; those for another window are dropped,
  // and the loop goes on.
  if (m_pMainWnd && (m.window == 0 || m.window == m_pMainWnd->m_hWnd))
    m_pMainWnd->WindowProc(m.message, m.wparam, m.lparam);
  return true;
}

int CWinApp::Run() {
  while (PumpMessage()) {
  }
  return ExitInstance();
}

}  // namespace platform
