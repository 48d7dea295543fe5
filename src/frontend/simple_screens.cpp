/*
 * Runs the credits, the mission end, the end of a network game, the pause and the wait for the
 * host. Each Run method does its setup when TakeStateChange reports a new state, then reads the
 * input and sets the next state when the screen is done. The first three share
 * m_ScreenTickCounter, which they reset on entry, and free their pictures, sprites or fonts in the
 * frame that leaves their state. Pause and wait draw once on entry over the last picture of play
 * and hold nothing afterwards.
 */
#include "frontend/simple_screens.h"

#include <cstring>
#include <iterator>

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/map/play_map.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/input/mouse_thread.h"
#include "display/screen_prims.h"
#include "display/sprite_sets.h"
#include "frontend/frontend_texts.h"
#include "frontend/menu_common.h"
#include "ingame/control.h"
#include "net/net_exchange.h"
#include "platform/input/dik.h"
#include "sound/audio.h"

int g_CreditsLineCount = 0;

namespace {

// Credits.
MenuSprites g_CreditsSprites(10);
platform::Font* g_CreditsHeadingFont = nullptr;
platform::Font* g_CreditsNameFont = nullptr;
// Mission end.
MenuSprites g_WinLooseSprites(10);
// Network game over.
platform::Surface* g_NetworkPicture = nullptr;
platform::Font* g_NetOverFont = nullptr;

// Clears the pointer as well, so a second release does not delete the same font again.
void DeleteFontAt(platform::Font** font) {
  DeleteFont(*font);
  *font = nullptr;
}

void ReleaseCredits() {
  ReleaseMenuPicture(&g_CreditsPicture);
  g_CreditsSprites.Free();
  DeleteFontAt(&g_CreditsHeadingFont);
  DeleteFontAt(&g_CreditsNameFont);
}

void ReleaseNetGameOver() {
  ReleaseMenuPicture(&g_NetworkPicture);
  DeleteFontAt(&g_NetOverFont);
}

// The darkened copy of the last picture of play that the pause and the wait show.
void DarkenLastPicture() {
  // The last picture of play is on the primary surface; it must be in the back buffer before it
  // can be darkened.
  CopyPrimaryToBack();
  DrawLocked([](int pitch, uint16_t* pixels) { ScanlineBlack(pitch, pixels); });
}

void ResumePlay() {
  SetGameState(kStatePlay);
  // The darkened picture covers the map, so the whole map has to be drawn anew.
  RequestMapRedraw();
}

bool EndScreenAcknowledged() {
  return LeftClicked() || RightClicked() || AnyKeyPressed();
}

}  // namespace

// The first character of a line is a mark and is not drawn: '!' makes a yellow heading, anything
// else a white name. Lines with the mark alone leave a gap.
void FillCreditsLines() {
  static const char* const kLines[] = {
      "@",
      "!Programming",
      "@Arvid Lindqvist",
      "!Artwork and Animations",
      "@Oriana Castell",
      "!Music and Sfx",
      "@Teodor Varga",
      "!Special thanks to",
      "@Nadia Haldane",
      "@Piet Ormsby",
      "@Lucja Brenner",
      "@Colm Ferrier",
      "@Ines Moravec",
      "@Jasper Quill",
      "@Halvard Stene",
      "@Mireille Dufort",
      "@Rasmus Tegner",
      "@Elif Sancak",
      "@Owen Castellan",
      "@",
      "!",
      "!",
      "!",
      "!",
      "@",
  };
  static const char* const kChineseNames[] = {
      kGbCreditsName01, kGbCreditsName02, kGbCreditsName03, kGbCreditsName04,
      kGbCreditsName05, kGbCreditsName06, kGbCreditsName07, kGbCreditsName08,
      kGbCreditsName09, kGbCreditsName10, kGbCreditsName11,
  };
  // Stops the build when a line is added or removed without changing kCreditsLinesUsed.
  static_assert(std::size(kLines) + std::size(kChineseNames) == kCreditsLinesUsed);
  int n = 0;
  for (const char* line : kLines) g_CreditsLines[n++] = line;
  // These names come without a mark and get one here, since RunCredits cuts off the first
  // character of each line.
  for (const char* name : kChineseNames) g_CreditsLines[n++] = CString("@") + name;
  g_CreditsLineCount = n;
}

bool CGameFrame::RunCredits() {
  if (TakeStateChange()) {
    ReleaseMenuPicture(&g_CreditsPicture);
    if (!LoadMenuPicture(&g_CreditsPicture, "data\\pictures\\credits.srf")) {
      SetGameState(kStateMainMenu);
      return true;
    }
    g_CreditsSprites.Load("sprites2\\menu\\creditsB");
    DisableMouseThread();
    DeleteFontAt(&g_CreditsHeadingFont);
    DeleteFontAt(&g_CreditsNameFont);
    g_CreditsHeadingFont = CreateFont(28, 400, false, "Times New Roman");
    g_CreditsNameFont = CreateFont(28, 400, false, "Times New Roman");
    BlitPictureFull(g_CreditsPicture);
    FillCreditsLines();
    // Loading takes time. Restarting the timer and clearing the steps keeps that time out of the
    // scroll, which then begins at 0.
    StartFrameTimer();
    g_StepsThisFrame = 0;
    m_ScreenTickCounter = 0;
  }
  BlitPictureFull(g_CreditsPicture);
  ReadMenuInput(*this);
  const CControl& control = MenuControl();
  // Holding a button halts the scroll.
  if (!control.m_LeftDown && !control.m_RightDown) m_ScreenTickCounter += g_StepsThisFrame;
  // One pixel for every two ticks. Sprites and text both subtract h and so move together.
  const int h = m_ScreenTickCounter / 2;

  DrawLocked([&](int pitch, uint16_t* pixels) {
    const int cx = g_ScreenWidth / 2, cy = g_ScreenHeight / 2;
    DrawScreenSprite(cx, cy + 255 - h, g_CreditsSprites.Frame(0), pitch, pixels);
    DrawScreenSprite(cx, cy + 1155 - h, g_CreditsSprites.Frame(1), pitch, pixels);
  });

  // At h = 0 the first line, a name, stands at 530 and the heading after it at 590, below the
  // visible part.
  int y = 500 - h;
  int nextToLastShadowY = 0;
  for (int i = 0; i < g_CreditsLineCount; ++i) {
    const CString& line = g_CreditsLines[i];
    const bool heading = line.GetLength() > 0 && line[0] == '!';
    y += heading ? 60 : 30;
    // Noted before the test below, which would skip the line once it is off the screen and lose
    // the value that ends the credits.
    if (i == g_CreditsLineCount - 2) nextToLastShadowY = y + 1;
    // Lines outside the screen are not drawn, but their height has already been added, so the
    // later ones keep their places.
    if (y + 1 < -99 || y + 1 > 581) continue;
    // The length is tested so that an empty line is not read past its end.
    const char* text = line.c_str() + (line.GetLength() > 0 ? 1 : 0);
    const int length = line.GetLength() > 0 ? line.GetLength() - 1 : 0;
    platform::Font* font = heading ? g_CreditsHeadingFont : g_CreditsNameFont;
    const int x = g_ScreenWidth / 2 - MeasureText(font, text, length) / 2;
    // The shadow goes first, one pixel right of and below the text, which then covers it.
    DrawBackText(font, x - 2, y + 1, text, length, platform::RGB(0, 0, 0));
    DrawBackText(font, x - 3, y, text, length,
                 heading ? platform::RGB(255, 255, 0) : platform::RGB(255, 255, 255));
  }
  // The shadow of the next-to-last line can pass -99 between two frames: at or above it ends
  // the list.
  if ((g_CreditsLineCount >= 2 && nextToLastShadowY <= -99) || EscapePressed() ||
      m_ScreenTickCounter > kCreditsMaxTicks)
    SetGameState(kStateMainMenu);
  // Comes last, as the drawing above still needs the fonts and the picture in the frame that
  // leaves.
  if (GetGameState() != kStateCredits) ReleaseCredits();
  return true;
}

bool CGameFrame::RunMissionEnd() {
  // Taken before the state can change below; the same value picks the picture, the speech and the
  // parameter for the next screen.
  const bool failed = GetGameState() == kStateMissionFailed;
  if (TakeStateChange()) {
    DisableMouseThread();
    if (!g_WinLooseSprites.Load("sprites2\\extras\\WinLoose")) {
      QuitGame();
      return false;
    }
    // The result is drawn once, over a dimmed copy of play. Repeating this in later frames would
    // dim it further.
    CopyPrimaryToBack();
    DrawLocked([&](int pitch, uint16_t* pixels) {
      DimScreen(pitch, pixels);
      DrawScreenSprite(g_ScreenWidth / 2, g_ScreenHeight / 2,
                       g_WinLooseSprites.Frame(failed ? 1 : 0), pitch, pixels);
    });
    g_Audio.PlaySpeech(failed ? "data\\sounds\\speech\\01-mis-failed.wav"
                              : "data\\sounds\\speech\\01-mis-complet.wav");
    StartFrameTimer();
    g_StepsThisFrame = 0;
    m_ScreenTickCounter = 0;
  }
  m_ScreenTickCounter += g_StepsThisFrame;
  ReadMenuInput(*this);
  // Input before the delay has passed is ignored, so a click still meant for the battle does not
  // close the screen.
  if (m_ScreenTickCounter >= kEndScreenDelayTicks && EndScreenAcknowledged()) {
    EnableMouseThread();
    // CMenuStatistic::Leave reads this parameter to decide whether the level counts as passed.
    SetStateParam(failed ? kMissionLostParam : kMissionWonParam);
    // The tutorial has no statistics.
    SetGameState(g_LevelNumber == 0 ? kStateMainMenu : kStateStatistics);
  }
  const int state = GetGameState();
  if (state != kStateMissionFailed && state != kStateMissionComplete) g_WinLooseSprites.Free();
  return true;
}

bool CGameFrame::RunNetGameOver() {
  if (TakeStateChange()) {
    DisableMouseThread();
    m_ScreenTickCounter = 0;
    // The text below is placed for this size: 320 is the middle of its width.
    if (!SetDisplayMode(640, 480)) return false;
    if (!g_NetworkPicture && !LoadMenuPicture(&g_NetworkPicture, "data\\pictures\\network.srf")) {
      QuitGame();
      return false;
    }
    DeleteFontAt(&g_NetOverFont);
    g_NetOverFont = CreateFont(22, 400, true, "SimFang");
  }
  m_ScreenTickCounter += g_StepsThisFrame;
  ReadMenuInput(*this);
  if (m_ScreenTickCounter >= kEndScreenDelayTicks && EndScreenAcknowledged()) {
    EnableMouseThread();
    SetGameState(kStateMainMenu);
  }
  BlitPictureFull(g_NetworkPicture);
  const char* text = GetStateParam() == 0   ? kGbNetOverGreenLeft
                     : GetStateParam() == 1 ? kGbNetOverBlueLeft
                                            : kGbNetOverFailed;
  // The length is in bytes, as strlen counts them, and the same length goes to measuring and
  // drawing.
  const int length = static_cast<int>(std::strlen(text));
  DrawBackText(g_NetOverFont, 320 - MeasureText(g_NetOverFont, text, length) / 2, 240, text, length,
               platform::RGB(255, 255, 255));
  if (GetGameState() != kStateNetGameOver) ReleaseNetGameOver();
  return true;
}

bool CGameFrame::RunPause() {
  if (TakeStateChange()) {
    // The picture is taken before the mouse thread may draw its cursor on the screen again.
    DarkenLastPicture();
    DrawLocked([](int pitch, uint16_t* pixels) {
      const SpriteFrame* const* pause = SpriteSet("extras\\pause");
      DrawScreenSprite(g_ScreenWidth / 2, g_ScreenHeight / 2, pause ? pause[0] : nullptr, pitch,
                       pixels);
    });
    EnableMouseThread();
  }
  ReadMenuInput(*this);
  // An end sent by the other player is looked for first and needs no answer. Only a local press of
  // P is reported with NetSendPause.
  if (NetPollPauseEnd()) {
    ResumePlay();
  } else if (KeyPressed(platform::DIK_P)) {
    ResumePlay();
    NetSendPause(0);
  }
  return true;
}

bool CGameFrame::RunWaitForHost() {
  if (TakeStateChange()) {
    // As for the pause: the picture first, then the mouse thread's cursor.
    DarkenLastPicture();
    // The text is drawn just once, so the font is made and deleted here and needs no release
    // later.
    platform::Font* font = CreateFont(28, 700, true, "Courier");
    static const char kText[] = "Waiting for the server";
    // Without the closing zero: 22 characters.
    const int length = static_cast<int>(sizeof kText - 1);
    const int x = g_ScreenWidth / 2 - MeasureText(font, kText, length) / 2;
    DrawBackText(font, x + 2, g_ScreenHeight / 2 + 2, kText, length, platform::RGB(0, 0, 0));
    DrawBackText(font, x, g_ScreenHeight / 2, kText, length, platform::RGB(255, 255, 255));
    DeleteFont(font);
    EnableMouseThread();
  }
  ReadMenuInput(*this);
  // No key or click ends this screen; it lasts until the network reports the end of the wait.
  if (NetPollHostWaitEnd()) ResumePlay();
  return true;
}

// Can be called whichever screen was last shown, since each release leaves its pointers ready for
// another one.
void ReleaseSimpleScreens() {
  ReleaseCredits();
  g_WinLooseSprites.Free();
  ReleaseNetGameOver();
}
