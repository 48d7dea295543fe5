/*
 * Runs the main menu screen one frame at a time. CGameFrame::RunMainMenu sets the screen up when a
 * state change is taken, then reads the input and calls CMenuMain::Run each frame. Run finds the
 * item under the cursor, advances the missiles, draws, and only then acts on a click by setting
 * the next game state. The sprites and the picture must outlive the drawing, so they are released
 * at the end of the frame that leaves the state.
 */
#include "frontend/menu_main.h"

#include "app/game_app.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/level_load.h"
#include "battlefield/world.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/input/mouse_thread.h"
#include "display/sprite_font.h"
#include "frontend/frontend_texts.h"
#include "frontend/menu_missiles.h"
#include "ingame/control.h"
#include "net/net_session.h"
#include "saves/options.h"
#include "sound/audio.h"

MenuSprites g_MenuButtonSprites(50);
MenuSprites g_MenuCreditsSprites(50);
MenuSprites g_MenuLightSprites(50);

namespace {

constexpr int kSfxHover = 30, kSfxClick = 29;
// Frames 0 to 5 are the highlights, 6 to 11 the plain labels and 12 to 17 the hovered ones: item 3
// uses highlight 3 and label 9, or 15 while hovered.
constexpr int kFirstLabel = 6, kFirstHoveredLabel = 12;

// The session is closed and the game reset before the level is tried, so both have happened even
// when the load fails. The state changes only after a successful load; until then Run keeps the
// menu's resources.
void StartTutorial() {
  NetClose();
  NewGame();
  // A tutorial that cannot be loaded leaves the menu as it is.
  if (!StartLevel(0, CString(), false)) return;
  g_Options[g_LocalPlayer].Load();
  SetGameState(kStateTutorialStart);
}

}  // namespace

bool MenuFrameHit(const SpriteFrame* frame, int x, int y) {
  if (!frame) return false;
  // With a hot spot of (320, 240) and a width of 100, left is 0 and x hits from 1 to 100.
  const int left = 320 - FrameHotX(frame), top = 240 - FrameHotY(frame);
  return left < x && x < left + FrameWidth(frame) + 1 && top < y &&
         y < top + FrameHeight(frame) + 1;
}

bool CMenuMain::Enter() {
  g_Options[g_LocalPlayer].Load();
  NetClose();
  // A picture that is still loaded is kept. Failing to load it also calls QuitGame, while a
  // failing sprite file only returns false.
  if (!g_MainMenuPicture && !LoadMenuPicture(&g_MainMenuPicture, "data\\pictures\\MainMenu.srf")) {
    QuitGame();
    return false;
  }
  if (!g_MenuButtonSprites.Load("sprites2\\menu\\001_buttons") ||
      !g_MenuCreditsSprites.Load("sprites2\\menu\\credits") ||
      !g_MenuLightSprites.Load("sprites2\\menu\\001_lights"))
    return false;
  // Forgetting the old hover makes the hover sound play again if the cursor already rests on an
  // item.
  m_Hovered = m_PrevHovered = -1;
  return true;
}

void CMenuMain::Release() {
  ReleaseMenuPicture(&g_MainMenuPicture);
  g_MenuButtonSprites.Free();
  g_MenuCreditsSprites.Free();
  g_MenuLightSprites.Free();
  // The missiles' trails hold frames of the light sprites just freed.
  for (AnimSprite* trail : g_AnimSpritesB) delete trail;
  // The deleted trails must leave the list too, since UpdateMenuMissiles and DrawMenuMissiles go
  // through its pointers when the menu returns.
  g_AnimSpritesB.RemoveAll();
}

int CMenuMain::ItemAt(int x, int y) {
  int item = -1;
  for (int i = 0; i < kItems && item < 0; ++i)
    if (MenuFrameHit(g_MenuButtonSprites.Frame(i), x, y)) item = i;
  // Tested last and without regard to the loop's result, so the credits area wins where it
  // overlaps a button.
  if (MenuFrameHit(g_MenuCreditsSprites.Frame(0), x, y) ||
      MenuFrameHit(g_MenuCreditsSprites.Frame(2), x, y))
    item = kCreditsItem;
  return item;
}

bool CMenuMain::Run() {
  const CControl& control = MenuControl();
  m_Hovered = ItemAt(control.m_CursorX, control.m_CursorY);
  if (m_Hovered != m_PrevHovered) {
    m_PrevHovered = m_Hovered;
    if (m_Hovered != -1) g_Audio.PlaySfx(kSfxHover, -1, -1, false, false);
  }
  // World drawing equals screen drawing in the menu.
  g_ViewX = g_ViewY = 0;
  UpdateMenuMissiles();
  Draw();

  // Clicks come after Draw, so the frame is complete before a new state leads to Release. A
  // tutorial that fails to load leaves the state alone, and the menu simply continues.
  if (control.m_LeftPressed && m_Hovered != -1) {
    g_Audio.PlaySfx(kSfxClick, -1, -1, false, false);
    switch (m_Hovered) {
      case 0:
        SetGameState(kStateBriefingCampaign);
        break;
      case 1:
        SetGameState(kStateLoadFromMenu);
        break;
      case 2:
        StartTutorial();
        break;
      case 3:
        SetGameState(kStateNetworkMenu);
        break;
      case 4:
        SetGameState(kStateOptionsFromMenu);
        break;
      case 5:
        SetGameState(kStateNone);
        QuitGame();
        break;
      case kCreditsItem:
        SetGameState(kStateCredits);
        break;
      default:
        break;
    }
  }
  // The missiles fly on when the menu comes back.
  if (GetGameState() != kStateMainMenu) Release();
  return true;
}

void CMenuMain::Draw() {
  BlitPictureFull(g_MainMenuPicture);
  DrawLocked([&](int pitch, uint16_t* pixels) {
    auto at = [&](const SpriteFrame* frame) { DrawScreenSprite(320, 240, frame, pitch, pixels); };
    at(g_MenuCreditsSprites.Frame(0));
    if (m_Hovered == kCreditsItem) {
      at(g_MenuCreditsSprites.Frame(1));
      at(g_MenuCreditsSprites.Frame(3));
    } else {
      at(g_MenuCreditsSprites.Frame(2));
    }
    // The range check keeps the credits value out: button frame 10 is the plain label of item 4,
    // not a highlight.
    if (m_Hovered >= 0 && m_Hovered < kItems) at(g_MenuButtonSprites.Frame(m_Hovered));
    m_PrevHovered = m_Hovered;
    DrawMenuMissiles(pitch, pixels);
    for (int i = 0; i < kItems; ++i)
      at(g_MenuButtonSprites.Frame((m_Hovered == i ? kFirstHoveredLabel : kFirstLabel) + i));

    // Two lines of changing characters along the bottom.
    char text[91] =
        "12345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
        "0";
    // Only the first 80 characters change; the rest of the literal and its terminator stay.
    for (int i = 0; i < 80; ++i) text[i] = static_cast<char>('0' + LocalRandom(30));
    const CString line(text);
    DrawSpriteText(0, 459, line, 2, pitch, pixels, 2, 0, 64, 0, kTextAdditive, 0);
    DrawSpriteText(-10, 468, line, 2, pitch, pixels, 2, 0, 64, 0, kTextAdditive, 0);
  });
  CString version;
  version.Format(kGbMainMenuVersion, 1, 5);
  // The black copy goes one pixel right and down, and the white one over it, giving the text a
  // shadow.
  DrawBackText(g_FontSimFang14, 556, 463, version.c_str(), version.GetLength(),
               platform::RGB(0, 0, 0));
  DrawBackText(g_FontSimFang14, 555, 462, version.c_str(), version.GetLength(),
               platform::RGB(255, 255, 255));
}

bool CGameFrame::RunMainMenu() {
  if (TakeStateChange()) {
    ClearWorld();
    // The hit boxes and sprites are placed around (320, 240), the centre of this mode.
    if (!SetDisplayMode(640, 480)) return false;
    if (!g_MenuMain.Enter()) return false;
    EnableMouseThread();
    g_Audio.PlayMusic("menu.wav");
  }
  ReadMenuInput(*this);
  return g_MenuMain.Run();
}
