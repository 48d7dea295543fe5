// The headless system for tests: a fake clock that only the test (or Sleep) advances, a message
// queue the test fills, recorded message boxes, sounds, shell opens and dialogs that return at
// once, and settable machine facts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/system/message_queue.h"
#include "platform/system/system.h"

namespace platform {

class HeadlessSystem : public ISystem {
 public:
  struct Box {
    std::string text;
    std::string caption;
    unsigned style;
    int answer = IDOK;  // the button the box returned
  };
  struct Window {
    WindowHandle handle;
    std::string title;
    int x, y, width, height;
    uint32_t style;
    int shown = -1;  // last ShowWindow command
    bool destroyed = false;
  };

  // Installs this object as the system service; uninstalls in the destructor.
  HeadlessSystem();
  ~HeadlessSystem() override;

  uint32_t GetTickCount() override { return ms_; }
  uint32_t TimeGetTime() override { return ms_; }
  // Advances the fake clock instead of waiting.
  void Sleep(uint32_t ms) override { ms_ += ms; }
  std::time_t Now() override { return now_; }

  WindowHandle CreateMainWindow(const WindowDesc& desc) override;
  void ShowWindow(WindowHandle window, int command) override;
  void DestroyWindow(WindowHandle window) override;
  void ActivateWindow(WindowHandle window) override { activated.push_back(window); }
  void ShowCursor(bool show) override { cursorShown = show; }

  bool PeekMessage(Message* out, bool remove) override {
    if (onPeek) onPeek();
    return queue_.Peek(out, remove);
  }
  // On an empty queue there is nothing that could ever arrive: onStall runs (a test fails
  // there) and a quit message is queued so that the caller's loop ends.
  void WaitMessage() override;
  // Advances the fake clock by the time unless a message is queued.
  void WaitMessageFor(uint32_t ms) override {
    if (queue_.Empty()) ms_ += ms;
  }
  bool PostMessage(const Message& msg) override;
  void PostQuitMessage(int exitCode) override;

  // Records the box and answers its default button (the first, or the one MB_DEFBUTTON2 or
  // MB_DEFBUTTON3 names), or what onBox says.
  int MessageBox(WindowHandle owner, const char* text, const char* caption,
                 unsigned style) override;
  void MessageBeep(unsigned type) override { beeps.push_back(type); }
  void PlaySoundFile(const char* gamePath) override { sounds.emplace_back(gamePath); }
  void ShellOpen(const char* gamePath) override { shellOpens.emplace_back(gamePath); }
  // Runs onDialog (which scripts the dialog's events) or, without one, answers IDOK.
  int RunDialog(IDialog& dialog) override;

  bool GetDiskFreeSpace(const char* hostPath, uint64_t* freeBytes) override;
  bool GetUserName(std::string* name) override;
  int32_t CoInitialize() override { return coInitializeResult; }

  // Test controls.
  void AdvanceMs(uint32_t ms) { ms_ += ms; }
  void SetMs(uint32_t ms) { ms_ = ms; }
  void SetNow(std::time_t t) { now_ = t; }
  bool QueueEmpty() const { return queue_.Empty(); }

  std::vector<Box> boxes;
  std::vector<unsigned> beeps;
  std::vector<std::string> sounds;
  std::vector<std::string> shellOpens;
  std::vector<WindowHandle> activated;
  std::vector<std::string> dialogTitles;  // of every dialog run
  std::vector<Window> windows;
  std::vector<Message> posted;  // every message posted, in order
  bool cursorShown = true;
  int quitCode = -1;  // exit code of the last PostQuitMessage
  std::function<void()> onStall;
  // Runs at every look at the queue: a test's way to act between frames of the main loop.
  std::function<void()> onPeek;
  std::function<int(IDialog&)> onDialog;
  // Runs at every message box, which is recorded with its default button as the answer; the
  // result is the button pressed instead (a test's way to answer a box).
  std::function<int(const Box&)> onBox;
  bool diskQueryFails = false;
  uint64_t freeDiskBytes = 1ull << 32;
  std::string userName = "tester";  // empty: no user name
  int32_t coInitializeResult = 0;

 private:
  MessageQueue queue_;
  uint32_t ms_ = 1000;
  std::time_t now_ = 946684800;  // 2000-01-01 00:00:00 UTC
};

}  // namespace platform
