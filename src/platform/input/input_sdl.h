// The input service over SDL: keyboard events by scancode (never by key symbol) turned into
// scan codes, key repeats dropped, relative mouse motion and buttons, the focus of the main
// window, and SDL's relative mouse mode while the exclusive mouse is acquired. The system
// service's event pump hands every SDL event to SdlInputHandleEvent.
#pragma once

#include <cstdint>

#include "platform/input/input.h"

union SDL_Event;

namespace platform {

class SdlSystem;

class SdlInput : public InputSystem {
 public:
  // Installs this object as the input service; uninstalls in the destructor.
  SdlInput();
  ~SdlInput() override;

  // Feeds one SDL event of the main window (`mainWindow`: its SDL window id).
  void HandleEvent(const SDL_Event& event, uint32_t mainWindow);

 protected:
  void AcquisitionChanged(const InputDevice& device, bool acquired) override;
  uint32_t TimeStamp() override;
};

// The scan code of an SDL scancode; 0 for keys without one.
uint8_t ScanCodeFromSdl(int sdlScancode);

// Called by the system service for every SDL event it takes; does nothing without an
// installed SdlInput.
void SdlInputHandleEvent(const SDL_Event& event, uint32_t mainWindow);

}  // namespace platform
