// The window and application classes the game's main window and application object derive
// from: a window receives its messages through WindowProc; default processing closes, destroys
// and minimises as a desktop window does; destroying the application's main window ends the
// message loop with a quit message.
#pragma once

#include <cstdint>

#include "platform/system/system.h"

namespace platform {

class CWnd {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  virtual ~CWnd();

  bool CreateEx(const WindowDesc& desc);
  // Sends WM_DESTROY, removes the window, then calls PostNcDestroy (which may delete this).
  bool DestroyWindow();
  bool ShowWindow(int command);
  bool PostMessage(uint32_t message, uint64_t wparam = 0, int64_t lparam = 0);
  int64_t SendMessage(uint32_t message, uint64_t wparam = 0, int64_t lparam = 0) {
    return WindowProc(message, wparam, lparam);
  }
  WindowHandle GetSafeHwnd() const { return m_hWnd; }

  // Dispatches one message to this window's handlers; DefWindowProc for the rest.
  virtual int64_t WindowProc(uint32_t message, uint64_t wparam, int64_t lparam);
  int64_t DefWindowProc(uint32_t message, uint64_t wparam, int64_t lparam);
  // The class library's part of WM_DESTROY handling.
  void OnDestroyBase() {}

  WindowHandle m_hWnd = 0;

 protected:
  virtual void PostNcDestroy() {}
};

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  virtual bool InitInstance() { return true; }
  virtual int Run();
  virtual int ExitInstance() { return exitCode_; }
  // Takes one message off the queue and dispatches it; false when it was the quit message.
  bool PumpMessage();

  CWnd* m_pMainWnd = nullptr;

 protected:
  int exitCode_ = 0;
};

// The application object, as the class library keeps it.
CWinApp* AfxGetApp();

}  // namespace platform

using platform::CWinApp;
using platform::CWnd;
