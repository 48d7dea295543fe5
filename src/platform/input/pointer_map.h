// Where the game's picture lies in its window, and the desktop pointer turned into the
// relative motion the game reads. The display scales the surface into the window whole, with
// black bars at the sides or above and below (PictureArea); the pointer's place in the window
// maps to a surface pixel, and PointerTracker reports the motion that takes the game's cursor
// there. The game's cursor moves only by that motion and stops at the surface's edges, so the
// tracker keeps its own copy of where the cursor should be, and pushes past an edge whenever
// the pointer reaches it: any difference between the two then ends at the edge. While the right
// button is held the game scrolls by the motion and its cursor stands: the tracker's copy
// stands too, and the motion goes without pushes.
#pragma once

namespace platform {

struct PictureArea {
  int x = 0, y = 0, width = 0, height = 0;  // window pixels the picture covers
  int surfaceWidth = 0, surfaceHeight = 0;  // the game's surface
  bool Valid() const { return width > 0 && height > 0 && surfaceWidth > 0 && surfaceHeight > 0; }
  bool operator==(const PictureArea&) const = default;
};

// The largest area of the surface's shape inside the window, centred; an invalid area when a
// size is not positive.
PictureArea LetterboxArea(int windowWidth, int windowHeight, int surfaceWidth, int surfaceHeight);

// The surface pixel under a window point, clamped into the surface. *edgeX and *edgeY (may be
// null) are -1 or 1 where the point is at or past the left/top or right/bottom edge, else 0.
void WindowToSurface(const PictureArea& area, int windowX, int windowY, int* surfaceX,
                     int* surfaceY, int* edgeX = nullptr, int* edgeY = nullptr);
// The window point in the middle of a surface pixel's picture (clamped into the surface);
// WindowToSurface maps it back to the same pixel wherever the picture is not smaller than the
// surface.
void SurfaceToWindow(const PictureArea& area, int surfaceX, int surfaceY, int* windowX,
                     int* windowY);

class PointerTracker {
 public:
  // The picture moved or changed size: the cursor keeps its surface pixel (clamped into a
  // smaller surface).
  void SetArea(const PictureArea& area);
  const PictureArea& Area() const { return area_; }
  // Where the game's cursor should be, in surface pixels.
  int CursorX() const { return held_ ? heldX_ : cursorX_; }
  int CursorY() const { return held_ ? heldY_ : cursorY_; }

  // The motion that takes the cursor under the pointer at a window point; past an edge it
  // includes a push of a whole surface beyond it. No motion before the area is known.
  void Move(int windowX, int windowY, int* dx, int* dy);
  // The motion that drives the cursor into the top-left corner from wherever it is; the
  // tracker's copy is put there too.
  void Home(int* dx, int* dy);
  // The right button went down (true) or up: on release the copy is back where it stood.
  void Hold(bool held);
  bool Held() const { return held_; }

 private:
  PictureArea area_;
  int cursorX_ = 0, cursorY_ = 0;
  int heldX_ = 0, heldY_ = 0;  // where the cursor stands while held
  bool held_ = false;
};

}  // namespace platform
