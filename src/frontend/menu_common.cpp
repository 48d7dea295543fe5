/*
 * Gives the menu screens their common input, button, picture, text and sprite helpers.
 * ReadMenuInput fills the local player's control once per frame, and the key, click and button
 * tests read that same control, so it has to run before them. Pictures and sprite sets free what
 * they held before loading anew, and their release leaves null behind, so it can be repeated. The
 * drawing helpers work on the back buffer or on pixels the caller has locked.
 */
#include "frontend/menu_common.h"

#include <cstdlib>
#include <cstring>

#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/map/play_map.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/input/input_package.h"
#include "display/picture.h"
#include "display/sprites.h"
#include "frontend/menu_briefing.h"
#include "frontend/menu_copyright.h"
#include "frontend/menu_load.h"
#include "frontend/menu_main.h"
#include "frontend/menu_missiles.h"
#include "frontend/menu_network.h"
#include "frontend/menu_options.h"
#include "frontend/menu_statistic.h"
#include "frontend/simple_screens.h"
#include "ingame/control.h"
#include "ingame/panel_button.h"
#include "platform/input/dik.h"

// Looked up on every call, so it follows a change of g_LocalPlayer, which must be a valid index.
CControl& MenuControl() {
  return g_Controls[g_LocalPlayer];
}

void ReadMenuInput(CGameFrame& frame) {
  frame.ReadDeviceInput(&g_MenuInputPackage);
  MenuControl().ReadInput(&g_MenuInputPackage);
}

void RequestMapRedraw() {
  g_Map.m_GroundRedraw = 1;
}

// Reads and clears the flag in one go: only the first call after a change returns true, so a state
// handler must ask once per frame and do its set-up then.
bool TakeStateChange() {
  if (!g_StateChanged) return false;
  g_StateChanged = 0;
  return true;
}

// Only the exact value kKeyPressed counts, not just any nonzero key state. Codes outside 0 to 255
// return false instead of reading past the key table.
bool KeyPressed(int code) {
  return code >= 0 && code < 256 && MenuControl().m_Keys[code] == kKeyPressed;
}

bool EscapePressed() {
  return KeyPressed(platform::DIK_ESCAPE);
}

bool LeftClicked() {
  return MenuControl().m_LeftPressed != 0;
}

bool RightClicked() {
  return MenuControl().m_RightPressed != 0;
}

// Looks at codes 0 to 249 only; the last six are left out.
bool AnyKeyPressed() {
  for (int code = 0; code < 250; ++code)
    if (KeyPressed(code)) return true;
  return false;
}

void SetUpCentredButton(CPanel2Button& b, const SpriteFrame* normal, const SpriteFrame* hover,
                        const SpriteFrame* hitFrame, int inset, int hoverSound, int clickSound) {
  // Drops whatever the button held before, so anything a screen sets itself must come after this
  // call.
  b = CPanel2Button();
  b.SetPos(g_ScreenWidth / 2, g_ScreenHeight / 2);
  b.SetSprites(normal, hover);
  if (hitFrame) {
    // The rectangle is relative to the button position, and the inset trims only top and bottom. A
    // 100x40 frame with hot spot (50, 20) and inset 5 gives (-50, -15) to (51, 16). Without a hit
    // frame no rectangle is set.
    const int hx = FrameHotX(hitFrame), hy = FrameHotY(hitFrame);
    b.SetHitRect(-hx, inset - hy, FrameWidth(hitFrame) + 1 - hx,
                 FrameHeight(hitFrame) + 1 - hy - inset);
  }
  b.m_HoverSound = hoverSound;
  b.m_ClickSound = clickSound;
}

bool ButtonClicked(CPanel2Button& b) {
  const CControl& control = MenuControl();
  // HitTest stands first so that it runs on every call, whether or not the button is down.
  return b.HitTest(control.m_CursorX, control.m_CursorY) && control.m_LeftPressed;
}

MenuSprites::~MenuSprites() {
  std::free(buffer_);
}

// The number of slots limits how many frames are taken. LoadSpriteFile frees the old buffer
// itself, so loading twice needs no Free in between.
bool MenuSprites::Load(const char* name) {
  return LoadSpriteFile(name, frames_.data(), static_cast<int>(frames_.size()), &buffer_);
}

void MenuSprites::Free() {
  // The frames lie inside the buffer, so their pointers are cleared together with it. Frame then
  // returns null, and the destructor frees nothing a second time.
  std::fill(frames_.begin(), frames_.end(), nullptr);
  std::free(buffer_);
  buffer_ = nullptr;
}

const SpriteFrame* MenuSprites::Frame(int index) const {
  if (index < 0 || index >= static_cast<int>(frames_.size())) return nullptr;
  return frames_[static_cast<size_t>(index)];
}

bool LoadMenuPicture(platform::Surface** surface, const char* path) {
  ReleaseMenuPicture(surface);
  int width = 0, height = 0;
  if (LoadPicture(surface, path, &width, &height, 0)) return true;
  // Clears anything a failed load left, so after false the pointer is null and the blit helpers
  // skip it.
  ReleaseMenuPicture(surface);
  return false;
}

void ReleaseMenuPicture(platform::Surface** surface) {
  if (*surface) (*surface)->Release();
  *surface = nullptr;
}

namespace {

void BlitPictureAt(platform::Surface* picture, int x, int y) {
  if (!picture || !g_BackBuffer) return;
  // The source is always the full 640x480 picture, whatever the screen size.
  const RECT source{0, 0, 640, 480};
  g_BackBuffer->BltFast(x, y, picture, &source, platform::DDBLTFAST_WAIT);
}

}  // namespace

// On an 800x600 screen the picture lands at (80, 60), at 640x480 at (0, 0).
void BlitPictureCentred(platform::Surface* picture) {
  BlitPictureAt(picture, g_ScreenWidth / 2 - 320, g_ScreenHeight / 2 - 240);
}

void BlitPictureFull(platform::Surface* picture) {
  BlitPictureAt(picture, 0, 0);
}

void FillBlack(platform::Surface* surface) {
  if (surface) surface->ColorFill(nullptr, 0);
}

void CopyPrimaryToBack() {
  if (!g_BackBuffer || !g_PrimarySurface) return;
  const RECT screen{0, 0, g_ScreenWidth, g_ScreenHeight};
  g_BackBuffer->BltFast(0, 0, g_PrimarySurface, &screen, platform::DDBLTFAST_WAIT);
}

void DrawBackText(platform::Font* font, int x, int y, const char* text, int length, uint32_t rgb) {
  // A length of 0 is normal here: a line whose typing has not begun passes it.
  if (!font || !g_BackBuffer || length <= 0) return;
  platform::TextDC dc(g_BackBuffer);
  if (!dc.Ok()) return;
  dc.SelectObject(font);
  // Only the letters are painted, so shadow copies and the picture behind remain visible.
  dc.SetBkMode(platform::TRANSPARENT);
  dc.SetTextColor(rgb);
  dc.TextOut(x, y, text, length);
}

// Measures without a surface. A missing font or a failed measurement gives 0, so centred text then
// starts at the middle.
int MeasureText(platform::Font* font, const char* text, int length) {
  if (!font || length <= 0) return 0;
  platform::TextDC dc;
  dc.SelectObject(font);
  platform::TextExtent extent;
  return dc.GetTextExtentPoint32(text, length, &extent) ? extent.cx : 0;
}

void DrawScreenSprite(int x, int y, const SpriteFrame* frame, int pitch, uint16_t* pixels) {
  // DrawSprite subtracts the view position, so adding it first keeps the sprite fixed on the
  // screen. With the view at (1000, 500), screen point (320, 240) is passed as (1320, 740).
  DrawSprite(x + g_ViewX, y + g_ViewY, 0, frame, pitch, pixels);
}

void DrawScreenSpriteAdditive(int x, int y, const SpriteFrame* frame, int pitch, uint16_t* pixels) {
  DrawSpriteAdditive(x + g_ViewX, y + g_ViewY, 0, frame, pitch, pixels);
}

void ReleaseFrontendResources() {
  ReleaseSimpleScreens();
  CMenuMain::Release();
  ClearMenuMissiles();
  g_MenuOptions.Release();
  g_MenuNetwork.Release();
  g_MenuLoad.Release();
  g_MenuBriefing.Release();
  g_MenuStatistic.Release();
  ReleaseMenuPicture(&g_CopyrightPicture);
}
