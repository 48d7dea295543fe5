// What every front-end screen shares: the front-end input of the frame, the state-change test
// of the entry work, sprite files and pictures owned by a screen, and text on the back buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "display/display.h"
#include "display/sprite_frame.h"
#include "platform/draw/draw.h"
#include "platform/text/text.h"

class CGameFrame;
class CControl;
class CPanel2Button;

// The local player's control, which the front end reads.
CControl& MenuControl();
// Reads the devices into g_MenuInputPackage and that package into the local control.
void ReadMenuInput(CGameFrame& frame);
// True once after a state change: clears the flag.
bool TakeStateChange();
// The play map draws its ground in full in the next frame of play.
void RequestMapRedraw();

// Input of this frame on the local control.
bool EscapePressed();
bool LeftClicked();
bool RightClicked();
// Any key code 0 to 249 pressed this frame.
bool AnyKeyPressed();
bool KeyPressed(int code);

// A fresh button at the screen centre with its sprites, sounds and a hit rectangle from the
// frame's box: -hot spot to width + 1 - hot spot, shrunk by `inset` at the top and the bottom.
void SetUpCentredButton(CPanel2Button& button, const SpriteFrame* normal, const SpriteFrame* hover,
                        const SpriteFrame* hitFrame, int inset, int hoverSound, int clickSound);
// The button lies under the local cursor (its hover and leave sounds play) and the left button
// went down this frame.
bool ButtonClicked(CPanel2Button& button);

// A loose sprite file that a screen loads on entry and frees when it is left. Frames outside
// the file, or of a file that failed to load, are null, so drawing them draws nothing.
class MenuSprites {
 public:
  explicit MenuSprites(int capacity) : frames_(static_cast<size_t>(capacity), nullptr) {}
  ~MenuSprites();
  MenuSprites(const MenuSprites&) = delete;
  MenuSprites& operator=(const MenuSprites&) = delete;

  // LoadSpriteFile below "data\" (box on failure); the old buffer is freed first.
  bool Load(const char* name);
  void Free();
  bool Loaded() const { return buffer_ != nullptr; }
  const SpriteFrame* Frame(int index) const;
  // The frame table (capacity entries, null where nothing was loaded), for animations.
  SpriteFrame* const* Frames() const { return frames_.data(); }

 private:
  std::vector<SpriteFrame*> frames_;
  void* buffer_ = nullptr;
};

// Loads a picture into *surface (released first); a surface half made by a failed load is
// released again, so *surface is null after any failure.
bool LoadMenuPicture(platform::Surface** surface, const char* path);
void ReleaseMenuPicture(platform::Surface** surface);
// Copies 640 x 480 of the picture to the back buffer, centred on the screen; a missing
// picture leaves the back buffer as it is.
void BlitPictureCentred(platform::Surface* picture);
// The same at the top-left corner (the screens that run at 640 x 480).
void BlitPictureFull(platform::Surface* picture);
// Fills the surface with black, waiting for the blitter; nothing for a null surface.
void FillBlack(platform::Surface* surface);
// Copies the visible screen into the back buffer.
void CopyPrimaryToBack();

// Text on the back buffer with a transparent background; nothing without a font or when the
// back buffer cannot be locked. The back buffer must not be locked by the caller.
void DrawBackText(platform::Font* font, int x, int y, const char* text, int length, uint32_t rgb);
// The width of the text in the font; 0 without a font.
int MeasureText(platform::Font* font, const char* text, int length);

// Runs draw(pitch, pixels) on the locked back buffer; false when it cannot be locked.
template <class Draw>
bool DrawLocked(Draw&& draw);

// Screen drawing with the world blitters: the frame's hot spot at the screen point, whatever
// the view origin.
void DrawScreenSprite(int x, int y, const SpriteFrame* frame, int pitch, uint16_t* pixels);
void DrawScreenSpriteAdditive(int x, int y, const SpriteFrame* frame, int pitch, uint16_t* pixels);

// Releases the pictures and sprite files of every front-end screen (at shutdown).
void ReleaseFrontendResources();

template <class Draw>
bool DrawLocked(Draw&& draw) {
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockBackBuffer(&pitch, &pixels)) return false;
  draw(pitch, pixels);
  UnlockBackBuffer();
  return true;
}
