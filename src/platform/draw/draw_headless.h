// The headless display device for tests: memory surfaces only, a log of every call, results
// injected per call, and a copy of the primary at every present.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/draw/draw.h"

namespace platform {

class HeadlessDraw : public DrawDevice {
 public:
  struct Frame {
    int width = 0, height = 0;
    bool flipped = false;          // made by a flip (else a write onto the primary)
    bool major = false;            // a whole frame (else a small write a display may hold back)
    std::vector<uint16_t> pixels;  // width x height, no padding
  };
  struct Fault {
    std::string call;   // "BltFast", "Lock", ...
    std::string label;  // only calls on the surface of this label; empty: any
    HRESULT result;
    int count;  // how many calls fail; -1: all
  };

  // Installs this object as the display device; uninstalls in the destructor. Rows of every
  // surface are padded by 3 pixels, so that pitch and width differ.
  HeadlessDraw();
  ~HeadlessDraw() override;

  // The next `count` calls of the name (on surfaces of the label) return the result.
  void FailCall(const std::string& call, HRESULT result, int count = 1,
                const std::string& label = "");
  // Calls whose name is in the list, as "Call label" ("BltFast primary", "SetDisplayMode").
  std::vector<std::string> CallsOf(std::initializer_list<const char*> names) const;

  std::vector<std::string> calls;
  std::vector<Fault> faults;
  std::deque<Frame> presents;  // the last `keepPresents` presents, oldest first
  size_t keepPresents = 4;
  int presentCount = 0;
  int flipCount = 0;
  int vblankWaits = 0;
  int heldShows = 0;            // calls of ShowHeldPresent
  int presentsAtHeldShow = -1;  // presentCount at the last of them

 protected:
  HRESULT Check(const char* call, const Surface* surface, const char* label) override;
  void Present(const Surface& primary, bool flipped, bool major) override;
  void WaitVerticalBlank() override { ++vblankWaits; }
  // Nothing is held back here: every present was kept already.
  void ShowHeld(const Surface&) override {
    ++heldShows;
    presentsAtHeldShow = presentCount;
  }
};

}  // namespace platform
