/*
 * Runs the options screen from entry to release. RunOptionsMenu calls Enter once when the state
 * changes, then reads the input and calls Run in each frame. Clicks write directly to the local
 * player's COptions or to g_Audio, and Draw reads the values back from there, so the screen keeps
 * no copy that could differ. Run looks at the game state after handling the clicks: while it is
 * still an options state it draws, otherwise it frees the picture and the sprites.
 */
#include "frontend/menu_options.h"

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "display/blitters.h"
#include "display/sprite_sets.h"
#include "ingame/control.h"
#include "net/net_exchange.h"
#include "saves/options.h"
#include "sound/audio.h"

int g_OptionsDecorationJ = 0;
// Half a turn away from the first counter, so the two decorations do not show matching frames.
int g_OptionsDecorationK = 8;
int g_OptionsDecorationCountdown = 0;

namespace {

// Frames of the options sprite file: 2 to 12 are the overlays of the 11 toggles, 13 to 26 the
// steppers, 27 to 40 their hover pictures and 41 to 51 the toggles. A change of kToggles or
// kSteppers shifts these ranges.
constexpr int kFrameCancel = 0, kFrameOk = 1, kFirstOverlay = 2, kFirstStepper = 13,
              kFirstStepperHover = 27, kFirstToggle = 41;
// These frames are also kFirstOverlay + 8 to + 10. There is no clash, since ToggleOn is false for
// toggles 8 to 10.
constexpr int kOverlayScreenSize = 10;  // 10, 11, 12 for 640, 800, 1024
constexpr int kSfxHover = 30, kSfxStepper = 33, kSfxToggle = 34, kSfxOk = 38, kSfxCancel = 39;
constexpr int kVolumeStep = 5;

// Looked up on each call, so it follows a change of g_LocalPlayer.
COptions& Options() {
  return g_Options[g_LocalPlayer];
}

// Whether the option behind toggle i is on; toggles 8 to 10 stand for nothing.
bool ToggleOn(int i) {
  const COptions& o = Options();
  switch (i) {
    case 0:
      return o.m_minimap != 0;
    case 1:
      return o.m_screenShake != 0;
    // Any level above 0 counts as on; the level itself appears as a number beside its steppers.
    case 2:
      return o.m_cloudLevel != 0;
    case 3:
      return g_Audio.m_effectsOn;
    case 4:
      return g_Audio.m_speechOn;
    case 5:
      return g_Audio.IsMusicEnabled();
    case 6:
      return o.m_vsyncWait != 0;
    case 7:
      return o.m_cursorThread != 0;
    default:
      return false;
  }
}

}  // namespace

bool CMenuOptions::Enter() {
  // A picture still held from before is used again; Release sets the pointer up for a fresh load.
  if (!m_Picture && !LoadMenuPicture(&m_Picture, "data\\pictures\\Options.srf")) {
    QuitGame();
    return false;
  }
  // The first file may be loaded when the second fails; RunOptionsMenu then calls Release, which
  // frees both.
  if (!m_Sprites.Load("sprites2\\menu\\options") ||
      !m_Numbers.Load("sprites2\\menu\\options_numbers"))
    return false;
  m_Unused[0] = m_Unused[1] = -1;
  for (int i = 0; i < kToggles; ++i) {
    const SpriteFrame* toggle = m_Sprites.Frame(kFirstToggle + i);
    SetUpCentredButton(m_Toggles[i], toggle, nullptr, toggle, 1, kSfxHover, kSfxToggle);
  }
  for (int i = 0; i < kSteppers; ++i) {
    // The hover picture has the same index as its stepper: stepper 3 uses frames 16 and 30.
    const SpriteFrame* stepper = m_Sprites.Frame(kFirstStepper + i);
    SetUpCentredButton(m_Steppers[i], stepper, m_Sprites.Frame(kFirstStepperHover + i), stepper, 0,
                       kSfxHover, kSfxStepper);
  }
  const SpriteFrame* ok = m_Sprites.Frame(kFrameOk);
  const SpriteFrame* cancel = m_Sprites.Frame(kFrameCancel);
  SetUpCentredButton(m_Ok, ok, nullptr, ok, 0, kSfxHover, kSfxOk);
  SetUpCentredButton(m_Cancel, cancel, nullptr, cancel, 0, kSfxHover, kSfxCancel);
  // Draw does not clear the buffer itself, so whatever the last screen left around the picture has
  // to go here.
  FillBlack(g_BackBuffer);
  return true;
}

// The cases must match those of ToggleOn, which decides whether the overlay of the same toggle is
// drawn.
void CMenuOptions::Toggle(int i) {
  COptions& o = Options();
  switch (i) {
    case 0:
      o.m_minimap = o.m_minimap ? 0 : 1;
      break;
    case 1:
      o.m_screenShake = o.m_screenShake ? 0 : 1;
      break;
    case 2:
      // Switching the clouds on always gives level 2.
      o.m_cloudLevel = o.m_cloudLevel == 0 ? 2 : 0;
      break;
    case 3:
      g_Audio.m_effectsOn = !g_Audio.m_effectsOn;
      break;
    case 4:
      g_Audio.m_speechOn = !g_Audio.m_speechOn;
      break;
    case 5:
      // Music goes through a call, unlike effects and speech, whose flags are set directly.
      g_Audio.EnableMusic(!g_Audio.IsMusicEnabled());
      break;
    case 6:
      o.m_vsyncWait = o.m_vsyncWait ? 0 : 1;
      break;
    case 7:
      o.m_cursorThread = o.m_cursorThread ? 0 : 1;
      break;
    default:
      break;
  }
}

void CMenuOptions::Step(int i) {
  COptions& o = Options();
  // Steppers come in pairs, the even one down and the odd one up: stepper 5 adds 5 to the speech
  // volume. Only the three volumes use delta; the other pairs have their own calls.
  const int delta = i % 2 == 0 ? -kVolumeStep : kVolumeStep;
  switch (i) {
    case 0:
      o.DecClouds();
      break;
    case 1:
      o.IncClouds();
      break;
    case 2:
    case 3:
      g_Audio.SetEffectsVolume(g_Audio.GetEffectsVolume() + delta);
      break;
    case 4:
    case 5:
      g_Audio.SetSpeechVolume(g_Audio.GetSpeechVolume() + delta);
      break;
    case 6:
    case 7:
      g_Audio.SetMusicVolume(g_Audio.GetMusicVolume() + delta);
      break;
    case 8:
      o.DecKeyScroll();
      break;
    case 9:
      o.IncKeyScroll();
      break;
    case 10:
      o.DecMouseScroll();
      break;
    case 11:
      o.IncMouseScroll();
      break;
    case 12:
      o.DecResolution();
      break;
    case 13:
      o.IncResolution();
      break;
    default:
      break;
  }
}

void CMenuOptions::LeaveScreen() {
  // The state still tells where the screen was opened from, so it is tested before being changed.
  if (GetGameState() == kStateOptionsFromMenu) {
    SetGameState(kStateMainMenu);
    return;
  }
  SetGameState(kStatePlay);
  // Tells the other machine that the host is back; RunWaitForHost polls for the end of that wait.
  if (IsNetHost(g_LocalPlayer)) NetSendHostWait(0);
}

bool CMenuOptions::Run() {
  // Ticked before any click is handled, so a press begun in this frame keeps its full countdown
  // until the next one.
  for (CPanel2Button& b : m_Toggles) b.Tick();
  for (CPanel2Button& b : m_Steppers) b.Tick();
  m_Ok.Tick();
  m_Cancel.Tick();

  if (ButtonClicked(m_Cancel) || EscapePressed()) {
    m_Cancel.Press(kPressTicks);
    // Reading the file back undoes every change (the defaults without a file).
    Options().Load();
    LeaveScreen();
  } else if (ButtonClicked(m_Ok)) {
    m_Ok.Press(kPressTicks);
    // The changes are already in force; saving only makes them last beyond this visit.
    Options().Save();
    LeaveScreen();
  } else {
    for (int i = 0; i < kToggles; ++i)
      if (ButtonClicked(m_Toggles[i])) {
        m_Toggles[i].Press(kPressTicks);
        Toggle(i);
      }
    for (int i = 0; i < kSteppers; ++i)
      if (ButtonClicked(m_Steppers[i])) {
        m_Steppers[i].Press(kPressTicks);
        Step(i);
      }
  }
  // Read again because LeaveScreen may have changed it. In that case the screen is released and
  // not drawn once more.
  const int state = GetGameState();
  if (state == kStateOptionsInGame || state == kStateOptionsFromMenu)
    Draw();
  else
    Release();
  return true;
}

void CMenuOptions::Release() {
  ReleaseMenuPicture(&m_Picture);
  m_Sprites.Free();
  m_Numbers.Free();
}

void CMenuOptions::DrawNumber(int x, int y, int value, int pitch, uint16_t* pixels) {
  // Keeps the number within the three digits the array holds and the loop free of negative
  // remainders.
  if (value > 999) value = 999;
  if (value < 0) value = 0;
  int digits[3];
  int count = 0;
  // Runs at least once, so 0 gives one digit. The digits come out lowest first: 75 is stored as 5,
  // 7.
  do {
    digits[count++] = value % 10;
    value /= 10;
  } while (value > 0 && count < 3);
  // Digits 12 pixels apart, centred on x.
  int dx = x - 6 * (count - 1);
  // Backwards, to draw the highest digit first. For 75 dx starts at x - 6, so the 7 stands at x -
  // 6 and the 5 at x + 6.
  for (int i = count - 1; i >= 0; --i, dx += 12)
    DrawScreenSprite(dx, y, m_Numbers.Frame(digits[i]), pitch, pixels);
}

void CMenuOptions::Draw() {
  for (int t = 0; t < g_StepsThisFrame; ++t) {
    // The countdown runs 3, 2, 1, 0 and the frame changes when it falls below 0, which makes 4
    // ticks a frame.
    if (--g_OptionsDecorationCountdown < 0) {
      g_OptionsDecorationJ = (g_OptionsDecorationJ + 1) % 16;
      g_OptionsDecorationK = (g_OptionsDecorationK + 1) % 16;
      g_OptionsDecorationCountdown = 3;
    }
  }
  BlitPictureCentred(m_Picture);
  const int w = g_ScreenWidth, h = g_ScreenHeight;
  DrawLocked([&](int pitch, uint16_t* pixels) {
    // The set may be missing; both frames are then null.
    SpriteFrame* const* kruh = SpriteSet("extras\\kruh");
    const SpriteFrame* a = kruh ? kruh[g_OptionsDecorationJ] : nullptr;
    // Counted from the far end, so this one turns the opposite way: K = 8 shows frame 7, K = 9
    // frame 6.
    const SpriteFrame* b = kruh ? kruh[15 - g_OptionsDecorationK] : nullptr;
    // The view offset is added for the shadows only; the sprites below take plain screen
    // positions. Each shadow lies 3 pixels right of and below its sprite.
    DrawShadow(w / 2 + 108 + g_ViewX, h / 2 + 83 + g_ViewY, a, pitch, pixels, 1);
    DrawShadow(w / 2 + 189 + g_ViewX, h / 2 + 84 + g_ViewY, b, pitch, pixels, 1);
    DrawScreenSpriteAdditive(w / 2 + 105, h / 2 + 80, a, pitch, pixels);
    DrawScreenSpriteAdditive(w / 2 + 186, h / 2 + 81, b, pitch, pixels);

    // OK and cancel are drawn only under the cursor or during a press; otherwise the picture alone
    // shows.
    for (CPanel2Button* b : {&m_Cancel, &m_Ok})
      if (b->m_Outside == 0 || b->m_PressCountdown > 0) b->Draw(pixels, pitch);
    for (CPanel2Button& s : m_Steppers) s.Draw(pixels, pitch);
    for (CPanel2Button& t : m_Toggles) t.Draw(pixels, pitch);
    // Drawn after the toggles, so the mark of an option that is on lies over its button.
    for (int i = 0; i < kToggles; ++i)
      if (ToggleOn(i))
        DrawScreenSprite(w / 2, h / 2, m_Sprites.Frame(kFirstOverlay + i), pitch, pixels);
    const int width = Options().m_screenWidth;
    // Any width other than 800 or 1024 shows the mark for 640.
    const int size = width == 800 ? 1 : width == 1024 ? 2 : 0;
    DrawScreenSprite(w / 2, h / 2, m_Sprites.Frame(kOverlayScreenSize + size), pitch, pixels);

    // Each number on the row of its first stepper.
    auto row = [&](int stepper) {
      const CPanel2Button& s = m_Steppers[stepper];
      return s.ScreenY() + s.m_HitTop + 12;
    };
    const COptions& o = Options();
    DrawNumber(w / 2 - 65, row(0), o.m_cloudLevel, pitch, pixels);
    DrawNumber(w / 2 + 230, row(2), g_Audio.GetEffectsVolume(), pitch, pixels);
    DrawNumber(w / 2 + 230, row(4), g_Audio.GetSpeechVolume(), pitch, pixels);
    DrawNumber(w / 2 + 230, row(6), g_Audio.GetMusicVolume(), pitch, pixels);
    DrawNumber(w / 2 - 36, row(8), o.m_keyScrollSpeed, pitch, pixels);
    DrawNumber(w / 2 - 36, row(10), o.m_mouseScrollSpeed, pitch, pixels);
  });
}

bool CGameFrame::RunOptionsMenu() {
  if (TakeStateChange() && !g_MenuOptions.Enter()) {
    // Enter can fail with part of its files loaded, so they are freed before the state changes.
    g_MenuOptions.Release();
    SetGameState(kStateMainMenu);
    return true;
  }
  // Must come before Run, which tests the buttons against this frame's input.
  ReadMenuInput(*this);
  return g_MenuOptions.Run();
}
