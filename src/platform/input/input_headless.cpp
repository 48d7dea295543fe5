/*
 * Stands in for a real input source in tests: scripted events are only queued until RunScript is
 * given their frame number, then key, mouse and focus events go through the same Feed* calls as
 * real input. The base runs Check at the start of its calls, which is where they are logged and
 * made to fail.
 */
#include "platform/input/input_headless.h"

#include <algorithm>

#include "platform/system/system.h"

namespace platform {

HeadlessInput::HeadlessInput() {
  SetInputSystem(this);
}

HeadlessInput::~HeadlessInput() {
  SetInputSystem(nullptr);
}

void HeadlessInput::FailCall(const std::string& call, HRESULT result, int count,
                             const std::string& device) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  faults_.push_back(Fault{call, device, result, count});
}

int HeadlessInput::CallCount(const std::string& call) const {
  int n = 0;
  // The added space keeps names whole: "Acquire" counts "Acquire mouse", but a longer name with
  // the same beginning is not counted.
  for (const std::string& c : calls)
    if (c == call || c.rfind(call + " ", 0) == 0) ++n;
  return n;
}

HRESULT HeadlessInput::Check(const char* call, const InputDevice* device) {
  const std::string name = call;
  std::string dev;
  if (device) dev = device->Kind() == InputDeviceKind::kMouse ? "mouse" : "keyboard";
  // Logged before the faults are searched, so failed calls count too.
  calls.push_back(dev.empty() ? name : name + " " + dev);
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->call != name || (!it->device.empty() && it->device != dev)) continue;
    const HRESULT r = it->result;
    // A count of 2 fails two calls and is then erased; -1 is not counted down and stays until
    // ClearFaults. The result is copied first because erase invalidates the iterator.
    if (it->count > 0 && --it->count == 0) faults_.erase(it);
    return r;
  }
  return DI_OK;
}

uint32_t HeadlessInput::TimeStamp() {
  return HasSystem() ? System().GetTickCount() : 0;
}

void HeadlessInput::KeyAt(int frame, uint8_t scanCode, bool down) {
  script_.push_back({frame, ScriptEvent{ScriptEvent::kKey, scanCode, down ? 1 : 0}});
}
void HeadlessInput::MotionAt(int frame, int dx, int dy) {
  script_.push_back({frame, ScriptEvent{ScriptEvent::kMotion, dx, dy}});
}
void HeadlessInput::ButtonAt(int frame, int button, bool down) {
  script_.push_back({frame, ScriptEvent{ScriptEvent::kButton, button, down ? 1 : 0}});
}
void HeadlessInput::FocusAt(int frame, bool active) {
  script_.push_back({frame, ScriptEvent{ScriptEvent::kFocus, active ? 1 : 0, 0}});
}
void HeadlessInput::CharAt(int frame, unsigned char c) {
  script_.push_back({frame, ScriptEvent{ScriptEvent::kChar, c, 0}});
}

void HeadlessInput::Focus(bool active, WindowHandle window) {
  FeedFocus(active);
  // The focus is fed before the message is posted, so an Acquire made in answer to it finds the
  // new state.
  if (HasSystem()) System().PostMessage(Message{window, WM_ACTIVATEAPP, active ? 1u : 0u, 0});
}

void HeadlessInput::RunScript(int frame, WindowHandle window) {
  // Events are not removed, so running the same frame again plays them again.
  for (const auto& [at, e] : script_) {
    if (at != frame) continue;
    switch (e.kind) {
      case ScriptEvent::kKey:
        FeedKey(static_cast<uint8_t>(e.a), e.b != 0);
        break;
      case ScriptEvent::kMotion:
        FeedMouseMotion(e.a, e.b);
        break;
      case ScriptEvent::kButton:
        FeedMouseButton(e.a, e.b != 0);
        break;
      case ScriptEvent::kFocus:
        Focus(e.a != 0, window);
        break;
      case ScriptEvent::kChar:
        if (HasSystem())
          System().PostMessage(Message{window, WM_CHAR, static_cast<uint64_t>(e.a), 1});
        break;
    }
  }
}

}  // namespace platform
