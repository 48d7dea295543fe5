// The input service over SDL: keyboard events by scancode (never by key symbol) turned into
// scan codes, key repeats dropped, mouse motion and buttons, and the focus of the main window.
// The desktop pointer stays free, hidden over the window while the exclusive mouse is
// acquired: its place in the game's picture becomes the relative motion the game reads
// (PointerTracker), so that the game's cursor goes where the pointer goes, whether a mouse or
// a program moves it. The system service's event pump hands every SDL event to
// SdlInputHandleEvent; the display tells SdlInputSetPictureArea where the picture lies.
#pragma once

#include <cstdint>

#include "platform/input/input.h"
#include "platform/input/pointer_map.h"

union SDL_Event;

namespace platform {

class SdlSystem;

class SdlInput : public InputSystem {
 public:
  // Installs this object as the input service; uninstalls in the destructor.
  SdlInput();
  ~SdlInput() override;

  // Feeds one SDL event of the main window (`mainWindow`: its SDL window id). Before the
  // picture's place is known, mouse motion counts as SDL reports it.
  void HandleEvent(const SDL_Event& event, uint32_t mainWindow);
  // The game's picture now lies at `area` of the window `window` (an SDL window id); while
  // the mouse is acquired the pointer is put back under the game's cursor.
  void SetPictureArea(const PictureArea& area, uint32_t window);
  const PointerTracker& Pointer() const { return tracker_; }

 protected:
  void AcquisitionChanged(const InputDevice& device, bool acquired) override;
  uint32_t TimeStamp() override;

 private:
  // Puts the desktop pointer at the game's cursor (once the picture's place is known).
  void PlacePointer();

  PointerTracker tracker_;
  uint32_t window_ = 0;
  bool mouseAcquired_ = false;
  bool focusSeen_ = false;   // a pointer can be placed only in a window that had the focus
  bool homed_ = false;       // the cursor was driven into the corner once
  bool buttonDown_[4] = {};  // the presses this window has seen, by button index
};

// The scan code of an SDL scancode; 0 for keys without one.
uint8_t ScanCodeFromSdl(int sdlScancode);

// Called by the system service for every SDL event it takes; does nothing without an
// installed SdlInput.
void SdlInputHandleEvent(const SDL_Event& event, uint32_t mainWindow);
// Called by the display whenever it lays the picture out; does nothing without an SdlInput.
void SdlInputSetPictureArea(const PictureArea& area, uint32_t window);

}  // namespace platform
