// The system service over SDL and the host: SDL windows whose events become the main thread's
// messages, SDL message boxes (stderr without a display), a small private audio device for
// click sounds, xdg-open for documents, and the host's clock, disk and user facts.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/message_queue.h"
#include "platform/system/system.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

struct SdlWindowDeleter {
  void operator()(SDL_Window* window) const;
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

// A character set converter (iconv); null when the conversion is not available.
struct IconvDeleter {
  void operator()(void* cd) const;
};
using IconvPtr = std::unique_ptr<void, IconvDeleter>;

class SdlSystem : public ISystem {
 public:
  // Starts SDL's video and events and installs this object as the system service. Without a
  // display (none named, or none reachable) it says "korvanth: no display" on stderr and goes
  // on without video: no window can be made and boxes go to stderr. SDL's invisible drivers
  // ("offscreen", "dummy") count as no display unless SDL_VIDEODRIVER asked for them.
  SdlSystem();
  bool HasDisplay() const { return videoOk_; }
  ~SdlSystem() override;
  SdlSystem(const SdlSystem&) = delete;
  SdlSystem& operator=(const SdlSystem&) = delete;

  uint32_t GetTickCount() override;
  uint32_t TimeGetTime() override;
  void Sleep(uint32_t ms) override;
  std::time_t Now() override;

  WindowHandle CreateMainWindow(const WindowDesc& desc) override;
  void ShowWindow(WindowHandle window, int command) override;
  void DestroyWindow(WindowHandle window) override;
  void ActivateWindow(WindowHandle window) override;
  void ShowCursor(bool show) override;

  bool PeekMessage(Message* out, bool remove) override;
  void WaitMessage() override;
  void WaitMessageFor(uint32_t ms) override;
  // Safe from any thread: wakes a main thread blocked in WaitMessage.
  bool PostMessage(const Message& msg) override;
  void PostQuitMessage(int exitCode) override;

  int MessageBox(WindowHandle owner, const char* text, const char* caption,
                 unsigned style) override;
  void MessageBeep(unsigned type) override;
  void PlaySoundFile(const char* gamePath) override;
  void ShellOpen(const char* gamePath) override;
  int RunDialog(IDialog& dialog) override;

  bool GetDiskFreeSpace(const char* hostPath, uint64_t* freeBytes) override;
  bool GetUserName(std::string* name) override;

  // The main window for the display service, which turns it full screen and draws into it;
  // null when there is none.
  SDL_Window* MainSdlWindow() const;

 private:
  class AudioDevice;

  SDL_Window* FindWindow(WindowHandle window) const;
  // Takes every pending SDL event and turns those of the main window into messages.
  void PumpEvents();
  void Translate(const SDL_Event& event);
  void SetMainActive(bool active);
  void PostChar(unsigned char c);
  // Game texts are GB2312 (code page 936) bytes; SDL wants UTF-8.
  std::string ToUtf8(const char* text);
  void ReapChildren();

  MessageQueue queue_;
  bool videoOk_ = false;
  bool eventsOk_ = false;
  uint32_t wakeEvent_ = 0;  // SDL event type that PostMessage pushes
  std::map<WindowHandle, SdlWindowPtr> windows_;
  WindowHandle main_ = 0;
  bool mainActive_ = false;
  IconvPtr toGb_;    // UTF-8 to GB2312
  IconvPtr fromGb_;  // GBK to UTF-8
  std::unique_ptr<AudioDevice> audio_;
  bool audioTried_ = false;
  std::vector<int> children_;  // openers started by ShellOpen, not yet reaped
};

}  // namespace platform
