/*
 * Records what the program does to the display so that a test can look at it afterwards. Check
 * logs each call that reaches it and then looks for a matching fault, whose result ends the call
 * in the base class. Present counts presents and keeps copies of the latest frames.
 */
#include "platform/draw/draw_headless.h"

#include <algorithm>
#include <cstring>

namespace platform {

HeadlessDraw::HeadlessDraw() {
  // Set before any surface exists, because CreateSurface reads it for each new pitch.
  pitchPadding = 3;
  SetDrawDevice(this);
}

HeadlessDraw::~HeadlessDraw() {
  SetDrawDevice(nullptr);
}

void HeadlessDraw::FailCall(const std::string& call, HRESULT result, int count,
                            const std::string& label) {
  faults.push_back(Fault{call, label, result, count});
}

std::vector<std::string> HeadlessDraw::CallsOf(std::initializer_list<const char*> names) const {
  std::vector<std::string> out;
  for (const std::string& c : calls) {
    // An entry without a label has no space; find then gives npos and substr takes the whole
    // entry.
    const std::string name = c.substr(0, c.find(' '));
    if (std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; }))
      out.push_back(c);
  }
  return out;
}

HRESULT HeadlessDraw::Check(const char* call, const Surface* surface, const char* label) {
  // A surface's own label replaces the one passed in, which serves calls made before the surface
  // exists.
  if (surface) label = surface->Label();
  std::string entry = call;
  if (label) entry += std::string(" ") + label;
  // Logged before the faults are searched, so failed calls appear in the log too.
  calls.push_back(entry);
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    if (it->call != call) continue;
    // A fault with a label skips calls that have none.
    if (!it->label.empty() && (!label || it->label != label)) continue;
    const HRESULT result = it->result;
    // The first matching fault wins. A count of 2 fails two calls and is then erased; -1 is never
    // counted down. The result was copied first because erase invalidates the iterator.
    if (it->count > 0 && --it->count == 0) faults.erase(it);
    return result;
  }
  return DD_OK;
}

void HeadlessDraw::Present(const Surface& primary, bool flipped, bool major) {
  ++presentCount;
  if (flipped) ++flipCount;
  // The counters above still advance when no frames are kept.
  if (keepPresents == 0) return;
  Frame frame;
  frame.width = primary.Width();
  frame.height = primary.Height();
  frame.flipped = flipped;
  frame.major = major;
  frame.pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y)
    std::memcpy(
        frame.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width),
        primary.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(primary.PitchPixels()),
        static_cast<size_t>(frame.width) * 2);
  presents.push_back(std::move(frame));
  while (presents.size() > keepPresents) presents.pop_front();
}

}  // namespace platform
