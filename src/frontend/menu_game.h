// The escape menu (state 20), opened over a running game: resume, load, save, options,
// restart and return to the main menu, the last two after a yes.
#pragma once

#include <cstdint>

#include "ingame/panel_button.h"
#include "platform/classlib/object.h"

class CMenuGame : public CObject {
 public:
  static constexpr int kItems = 6;
  static constexpr int kPressTicks = 5;
  enum Pending : int {
    kNone = -1,
    kLoad = 1,
    kSave = 2,
    kOptions = 3,
    kRestart = 4,   // awaiting yes
    kMainMenu = 5,  // awaiting yes
  };
  enum Item : int { kResume = 0, kLoadItem, kSaveItem, kOptionsItem, kRestartItem, kMainMenuItem };

  // Active, nothing pending, the buttons at the screen centre; sound 35.
  void Enter();
  // One frame of the menu's logic while active.
  void Run();
  // Draws the menu over the darkened game picture while active.
  void Draw();
  // Whether button i takes clicks: not load and save in the tutorial, not load, save and
  // restart in a network game.
  static bool ItemAvailable(int item);

  uint8_t m_Active = 0;
  int32_t m_Pending = kNone;
  CPanel2Button m_Yes;
  CPanel2Button m_Cancel;
  CPanel2Button m_Buttons[8];
};

extern CMenuGame g_MenuGame;
