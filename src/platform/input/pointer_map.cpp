#include "platform/input/pointer_map.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Motion past an edge: more than any surface is wide or high, so that the game's cursor
// reaches the edge from anywhere.
constexpr int kPush = 4096;

int MapAxis(int offset, int span, int surface, int* edge) {
  // Floor division: a point left of the picture must not round towards it.
  const int64_t scaled = static_cast<int64_t>(offset) * surface;
  int64_t pixel = scaled / span;
  if (scaled % span != 0 && scaled < 0) --pixel;
  int e = 0;
  if (pixel <= 0) {
    pixel = 0;
    e = -1;
  } else if (pixel >= surface - 1) {
    pixel = surface - 1;
    e = 1;
  }
  if (edge) *edge = e;
  return static_cast<int>(pixel);
}

}  // namespace

PictureArea LetterboxArea(int windowWidth, int windowHeight, int surfaceWidth, int surfaceHeight) {
  PictureArea area;
  if (windowWidth <= 0 || windowHeight <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0) return area;
  area.surfaceWidth = surfaceWidth;
  area.surfaceHeight = surfaceHeight;
  const int64_t ww = windowWidth, wh = windowHeight, sw = surfaceWidth, sh = surfaceHeight;
  if (ww * sh <= wh * sw) {  // bars above and below
    area.width = windowWidth;
    area.height = static_cast<int>(std::max<int64_t>(1, ww * sh / sw));
  } else {  // bars at the sides
    area.height = windowHeight;
    area.width = static_cast<int>(std::max<int64_t>(1, wh * sw / sh));
  }
  area.x = (windowWidth - area.width) / 2;
  area.y = (windowHeight - area.height) / 2;
  return area;
}

void WindowToSurface(const PictureArea& area, int windowX, int windowY, int* surfaceX,
                     int* surfaceY, int* edgeX, int* edgeY) {
  if (!area.Valid()) {
    *surfaceX = *surfaceY = 0;
    if (edgeX) *edgeX = 0;
    if (edgeY) *edgeY = 0;
    return;
  }
  *surfaceX = MapAxis(windowX - area.x, area.width, area.surfaceWidth, edgeX);
  *surfaceY = MapAxis(windowY - area.y, area.height, area.surfaceHeight, edgeY);
}

void SurfaceToWindow(const PictureArea& area, int surfaceX, int surfaceY, int* windowX,
                     int* windowY) {
  if (!area.Valid()) {
    *windowX = *windowY = 0;
    return;
  }
  // The middle of the window pixels that map to the surface pixel.
  const auto axis = [](int pixel, int offset, int span, int surface) {
    const int64_t p = std::clamp(pixel, 0, surface - 1);
    const int64_t first = (p * span + surface - 1) / surface;
    const int64_t last = std::max(first, ((p + 1) * span + surface - 1) / surface - 1);
    return offset + static_cast<int>((first + last) / 2);
  };
  *windowX = axis(surfaceX, area.x, area.width, area.surfaceWidth);
  *windowY = axis(surfaceY, area.y, area.height, area.surfaceHeight);
}

void PointerTracker::SetArea(const PictureArea& area) {
  area_ = area;
  if (!area.Valid()) return;
  cursorX_ = std::clamp(cursorX_, 0, area.surfaceWidth - 1);
  cursorY_ = std::clamp(cursorY_, 0, area.surfaceHeight - 1);
}

void PointerTracker::Move(int windowX, int windowY, int* dx, int* dy) {
  *dx = *dy = 0;
  if (!area_.Valid()) return;
  int x = 0, y = 0, edgeX = 0, edgeY = 0;
  WindowToSurface(area_, windowX, windowY, &x, &y, &edgeX, &edgeY);
  // A push would scroll the map by a whole surface.
  if (held_) edgeX = edgeY = 0;
  *dx = x - cursorX_ + edgeX * kPush;
  *dy = y - cursorY_ + edgeY * kPush;
  cursorX_ = x;
  cursorY_ = y;
}

void PointerTracker::Hold(bool held) {
  if (held == held_) return;
  held_ = held;
  if (held) {
    heldX_ = cursorX_;
    heldY_ = cursorY_;
  } else {
    cursorX_ = heldX_;
    cursorY_ = heldY_;
  }
}

void PointerTracker::Home(int* dx, int* dy) {
  *dx = *dy = -kPush;
  cursorX_ = cursorY_ = 0;
}

}  // namespace platform
