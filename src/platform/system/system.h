// The system service: clocks, windows and their message queue, message boxes, the shell, and
// facts about the machine. One implementation runs over SDL and the host, one is headless for
// tests (platform/system/system_headless.h). The game reaches it through System().
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/system/winapi.h"

namespace platform {

class IDialog;

struct WindowDesc {
  const char* title = "";
  int x = 0, y = 0, width = 0, height = 0;
  uint32_t style = 0;
};

class ISystem {
 public:
  virtual ~ISystem() = default;

  // Milliseconds since some start, wrapping as 32-bit values (GetTickCount, timeGetTime).
  virtual uint32_t GetTickCount() = 0;
  virtual uint32_t TimeGetTime() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // Calendar time in seconds.
  virtual std::time_t Now() = 0;

  // The main window. Messages for it arrive through the queue below.
  virtual WindowHandle CreateMainWindow(const WindowDesc& desc) = 0;
  virtual void ShowWindow(WindowHandle window, int command) = 0;
  virtual void DestroyWindow(WindowHandle window) = 0;
  // Makes the window active, gives it the keyboard focus and brings it to the front.
  virtual void ActivateWindow(WindowHandle window) = 0;
  virtual void ShowCursor(bool show) = 0;

  // The message queue of the main thread.
  virtual bool PeekMessage(Message* out, bool remove) = 0;
  // Blocks until a message is queued.
  virtual void WaitMessage() = 0;
  // Blocks until a message is queued or `ms` milliseconds have passed.
  virtual void WaitMessageFor(uint32_t ms) { Sleep(ms); }
  virtual bool PostMessage(const Message& msg) = 0;
  virtual void PostQuitMessage(int exitCode) = 0;

  // A modal box; returns the button pressed (IDOK).
  virtual int MessageBox(WindowHandle owner, const char* text, const char* caption,
                         unsigned style) = 0;
  virtual void MessageBeep(unsigned type) = 0;
  // Plays a WAV file without waiting for it; a missing file is silent.
  virtual void PlaySoundFile(const char* gamePath) = 0;
  // Opens a document with the desktop's opener; failures are ignored.
  virtual void ShellOpen(const char* gamePath) = 0;
  // Runs a small modal dialog window until it ends; returns its result.
  virtual int RunDialog(IDialog& dialog) = 0;

  // Free bytes for the caller of the file system holding the host path; false when it cannot
  // be queried.
  virtual bool GetDiskFreeSpace(const char* hostPath, uint64_t* freeBytes) = 0;
  // The login name of the user; false when there is none.
  virtual bool GetUserName(std::string* name) = 0;

  // The component runtime used by the media and session services: nothing to start on this
  // system, but a failure can be injected in tests.
  virtual int32_t CoInitialize() { return 0; }
  virtual void CoUninitialize() {}
};

// The installed system service. Installing is done once at start-up by main or by a test.
ISystem& System();
void SetSystem(ISystem* system);
bool HasSystem();

}  // namespace platform
