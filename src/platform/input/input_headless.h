// The headless input service for tests: it installs itself, logs every call, fails chosen
// calls, and plays a script of key, mouse, focus and character events frame by frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace platform {

class HeadlessInput : public InputSystem {
 public:
  struct ScriptEvent {
    enum Kind { kKey, kMotion, kButton, kFocus, kChar } kind;
    int a = 0;  // scan code, dx, button, focus (1 active), character
    int b = 0;  // down, dy
  };

  HeadlessInput();
  ~HeadlessInput() override;

  // The next `count` calls of that name ("DirectInputCreate", "CreateDevice", "SetDataFormat",
  // "SetCooperativeLevel", "SetEventNotification", "SetProperty", "Acquire", "Unacquire",
  // "GetDeviceState", "GetDeviceData") fail with `result`; -1: every later call. `device`
  // limits the fault to "mouse" or "keyboard" calls.
  void FailCall(const std::string& call, HRESULT result, int count = 1,
                const std::string& device = "");
  void ClearFaults() { faults_.clear(); }
  // How many calls of that name ("Acquire mouse" names one device's calls) were made.
  int CallCount(const std::string& call) const;

  // Script: events delivered by RunScript(frame).
  void KeyAt(int frame, uint8_t scanCode, bool down);
  void MotionAt(int frame, int dx, int dy);
  void ButtonAt(int frame, int button, bool down);
  // A focus change also posts the window's activation message, as the window system does.
  void FocusAt(int frame, bool active);
  // A character message (a CP936 byte, or 8, 13, 27) for the main window.
  void CharAt(int frame, unsigned char c);
  // Delivers the events scheduled for `frame`, in the order they were scheduled; `window` is
  // the main window for the messages.
  void RunScript(int frame, WindowHandle window);

  // Immediate forms of the script events.
  void Focus(bool active, WindowHandle window);

  std::vector<std::string> calls;  // "Call device" ("Acquire mouse"), in order

 protected:
  HRESULT Check(const char* call, const InputDevice* device) override;
  uint32_t TimeStamp() override;

 private:
  struct Fault {
    std::string call;
    std::string device;
    HRESULT result;
    int count;
  };
  std::vector<Fault> faults_;
  std::vector<std::pair<int, ScriptEvent>> script_;
};

}  // namespace platform
