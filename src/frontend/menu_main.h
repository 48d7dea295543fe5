// The main menu (state 28): campaign, load, tutorial, network, options and quit, the credits
// area, and decorative missiles flying across the picture.
#pragma once

#include <cstdint>

#include "frontend/menu_common.h"
#include "platform/classlib/object.h"

class CMenuMain : public CObject {
 public:
  static constexpr int kItems = 6;
  static constexpr int kCreditsItem = 10;

  // The stored options, the picture (QuitGame and false when it cannot be loaded) and the
  // three sprite files (false when one cannot be loaded).
  bool Enter();
  // One frame: hover, missiles, drawing and the clicked item. Always true.
  bool Run();
  void Draw();
  // The item under the screen point: 0..5, 10 for the credits area, -1 for none.
  static int ItemAt(int x, int y);
  // Frees the picture and the sprite files.
  static void Release();

  int32_t m_Hovered = -1;
  int32_t m_PrevHovered = -1;
};

extern CMenuMain g_MenuMain;
// The main menu's sprite files: the item highlights and labels, the credits area, and the
// lights that the menu missiles (bullet kind 32) are drawn with.
extern MenuSprites g_MenuButtonSprites;
extern MenuSprites g_MenuCreditsSprites;
extern MenuSprites g_MenuLightSprites;

// The hit box of a frame drawn with its hot spot at (320, 240): both edges exclusive.
bool MenuFrameHit(const SpriteFrame* frame, int x, int y);
