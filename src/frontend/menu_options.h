// The options screen (state 19 from the main menu, 14 from the escape menu): toggles and
// stepper pairs that change the local player's options and the sound settings at once; OK
// writes the options file, cancel or Escape reads it back.
#pragma once

#include <cstdint>

#include "frontend/menu_common.h"
#include "ingame/panel_button.h"
#include "platform/classlib/object.h"

class CMenuOptions : public CObject {
 public:
  static constexpr int kToggles = 11;
  static constexpr int kSteppers = 14;
  static constexpr int kPressTicks = 5;

  CMenuOptions() : m_Sprites(70), m_Numbers(20) {}

  // The picture (QuitGame and false when it cannot be loaded), the two sprite files (false
  // when one cannot be loaded), the buttons; a black back buffer.
  bool Enter();
  // One frame, drawing included; always true.
  bool Run();
  void Draw();
  // What a click on toggle i or stepper i does.
  static void Toggle(int i);
  static void Step(int i);
  void Release();

  int32_t m_Unused[2] = {-1, -1};
  CPanel2Button m_Toggles[kToggles];
  CPanel2Button m_Steppers[kSteppers];
  CPanel2Button m_Ok;
  CPanel2Button m_Cancel;

  platform::Surface* m_Picture = nullptr;
  MenuSprites m_Sprites;
  MenuSprites m_Numbers;

 private:
  // Leaves the screen as cancel and OK do: back to the main menu or to play.
  static void LeaveScreen();
  void DrawNumber(int x, int y, int value, int pitch, uint16_t* pixels);
};

extern CMenuOptions g_MenuOptions;
// The turning decorations: two frame counters 0..15 that step every 4 ticks, kept between
// visits.
extern int g_OptionsDecorationJ;
extern int g_OptionsDecorationK;
extern int g_OptionsDecorationCountdown;
