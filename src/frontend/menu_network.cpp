/*
 * Runs the network screen as three phases, connections, sessions and lobby, of which Run calls one
 * each frame. A phase moves on by setting m_Phase together with m_PhaseEntered; the connection and
 * session phases clear that flag on their first frame and reset their selection. Input is handled
 * in the same methods that draw, including the host's level list. Leaving the state, by Escape or
 * otherwise, frees the picture and sprites only after the phase has finished its frame.
 */
#include "frontend/menu_network.h"

#include <algorithm>
#include <string>

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/world.h"
#include "datafiles/file_helpers.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/screen_prims.h"
#include "display/sprite_font.h"
#include "ingame/control.h"
#include "ingame/messages.h"
#include "net/net_session.h"
#include "platform/system/file_ops.h"

CMenuNetwork g_MenuNetwork;

namespace {

constexpr int kSfxHover = 30, kSfxArrow = 33, kSfxSwitch = 34, kSfxStart = 38, kSfxOther = 39;
constexpr int kPressTicks = 5;

// Loads a sprite file of the screen when it is there; a missing one is not reported.
void LoadQuietly(MenuSprites& sprites, const char* name) {
  if (sprites.Loaded()) return;
  if (FileExists(CString("data\\") + name + ".tsp")) sprites.Load(name);
}

// Case-insensitive order of the level names; passes repeat until one makes no swap.
void BubbleSortNoCase(CStringArray& names) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    // Only a strictly greater name is swapped. Swapping names that compare equal would repeat on
    // each pass, and the outer loop would never end.
    for (int i = 0; i + 1 < names.GetSize(); ++i)
      if (names[i].CompareNoCase(names[i + 1].c_str()) > 0) {
        std::swap(names[i], names[i + 1]);
        swapped = true;
      }
  }
}

}  // namespace

bool CMenuNetwork::Enter() {
  if (!m_Picture && !LoadMenuPicture(&m_Picture, "data\\pictures\\network.srf")) {
    QuitGame();
    return false;
  }
  LoadQuietly(m_Arrows, "sprites2\\menu\\net_arrows");
  LoadQuietly(m_Others, "sprites2\\menu\\net_others");
  LoadQuietly(m_Turrets, "sprites2\\menu\\net_turrets");
  LoadQuietly(m_Numbers, "sprites2\\menu\\options_numbers");
  LoadQuietly(m_Join, "sprites2\\menu\\net_join");

  m_LevelNames.RemoveAll();
  // Cutting four characters relies on each listed name ending in ".net": "abc.net" is kept as
  // "abc". DrawLevelList adds the folder and the ending again.
  for (const std::string& name : platform::ListFiles("data\\levels", ".net"))
    m_LevelNames.Add(CString(name.substr(0, name.size() - 4).c_str()));
  BubbleSortNoCase(m_LevelNames);

  SetUpButtons();
  g_NetGameSettings = LevelHeader{};
  m_LevelDefaults = LevelHeader{};
  FillBlack(g_BackBuffer);
  // Run follows in the same frame, so RunConnections finds the flag set and lists the connections
  // at once.
  m_Phase = kPhaseConnections;
  m_PhaseEntered = 1;
  m_PeerPresent = 0;
  NetClose();
  NewGame();
  g_StateChanged = 0;
  return true;
}

// The buttons take their frames from the sprite files, so this must follow the loads in Enter, and
// it is repeated on each entry because Release frees those files.
void CMenuNetwork::SetUpButtons() {
  for (int i = 0; i < kSwitches; ++i) {
    const SpriteFrame* f = m_Turrets.Frame(i);
    SetUpCentredButton(m_Switches[i], f, nullptr, f, 0, kSfxHover, kSfxSwitch);
  }
  for (int i = 0; i < kArrows; ++i) {
    const SpriteFrame* f = m_Arrows.Frame(i);
    SetUpCentredButton(m_ArrowButtons[i], f, f, f, 0, kSfxHover, kSfxArrow);
    // The third sprite comes from a second set of 28 frames behind the first: arrow 3 uses frames
    // 3 and 31.
    m_ArrowButtons[i].SetSprites(f, f, m_Arrows.Frame(kArrows + i));
  }
  // A hover index of -1 means the button has no hover frame.
  auto plain = [&](CPanel2Button& b, MenuSprites& sprites, int normal, int hover, int sound) {
    const SpriteFrame* f = sprites.Frame(normal);
    SetUpCentredButton(b, f, hover < 0 ? nullptr : sprites.Frame(hover), f, 0, kSfxHover, sound);
  };
  plain(m_Start, m_Others, 0, -1, kSfxStart);
  plain(m_Back, m_Others, 1, -1, kSfxOther);
  plain(m_GreenSide, m_Others, 4, 5, kSfxOther);
  plain(m_BlueSide, m_Others, 2, 3, kSfxOther);
  plain(m_ConnectionOk, m_Join, 1, 2, kSfxOther);
  plain(m_Host, m_Join, 3, 4, kSfxOther);
  plain(m_Refresh, m_Join, 5, 6, kSfxOther);
  plain(m_JoinButton, m_Join, 7, 8, kSfxOther);
  // The side buttons only show which half is whose.
  m_GreenSide.m_Inactive = m_BlueSide.m_Inactive = 1;
}

void CMenuNetwork::Release() {
  ReleaseMenuPicture(&m_Picture);
  m_Arrows.Free();
  m_Others.Free();
  m_Turrets.Free();
  m_Numbers.Free();
  m_Join.Free();
}

bool CMenuNetwork::Run() {
  for (CPanel2Button* b : {&m_Start, &m_Back, &m_ConnectionOk, &m_Host, &m_Refresh, &m_JoinButton})
    b->Tick();
  for (CPanel2Button& b : m_ArrowButtons) b.Tick();
  for (CPanel2Button& b : m_Switches) b.Tick();

  // Escape only changes the state; the current phase still runs and draws below, which is why
  // Release waits until after the switch.
  if (EscapePressed()) SetGameState(kStateMainMenu);
  switch (m_Phase) {
    case kPhaseConnections:
      RunConnections();
      break;
    case kPhaseSessions:
      RunSessions();
      break;
    case kPhaseLobby:
      RunLobby();
      break;
    default:
      SetGameState(kStateMainMenu);
      break;
  }
  if (GetGameState() != kStateNetworkMenu) {
    // The lobby's chat entry ends with the screen.
    if (m_Phase == kPhaseLobby) g_TextEntryActive = 0;
    Release();
  }
  return true;
}

void CMenuNetwork::RunConnections() {
  if (m_PhaseEntered) {
    m_PhaseEntered = 0;
    NetEnumConnections();
    m_SelectedConnection = NetGetConnectionCount() > 0 ? 0 : -1;
  }
  const CControl& control = MenuControl();
  const int w = g_ScreenWidth, h = g_ScreenHeight;
  if (control.m_LeftPressed && control.m_CursorX >= 0 && control.m_CursorX <= w) {
    // Row i begins 13 pixels above its text. On a 480-pixel screen y = 130 gives (130 - 87) / 32 =
    // 1, the second connection. Division rounds toward zero, so y from 56 to 86 also gives row 0,
    // and 24 to 55 gives -1, which clears the selection.
    const int row = (control.m_CursorY - h / 2 + 153) / 32;
    if (row >= -1 && row < NetGetConnectionCount()) m_SelectedConnection = row;
  }
  if (ButtonClicked(m_ConnectionOk)) {
    m_ConnectionOk.Press(kPressTicks);
    // When the connection cannot be initialised the phase stays, and the user can choose again. On
    // success this list is still drawn once more, and the sessions phase begins with the next
    // frame.
    if (NetInitConnection(m_SelectedConnection)) {
      m_Phase = kPhaseSessions;
      m_PhaseEntered = 1;
    }
  }

  BlitPictureCentred(m_Picture);
  for (int i = 0; i < NetGetConnectionCount(); ++i) {
    const CString name = NetGetConnectionName(i);
    const int width = MeasureText(g_FontSans15, name.c_str(), name.GetLength());
    const uint32_t colour =
        i == m_SelectedConnection ? platform::RGB(255, 220, 0) : platform::RGB(255, 255, 255);
    DrawBackText(g_FontSans15, w / 2 - width / 2, h / 2 + 32 * i - 140, name.c_str(),
                 name.GetLength(), colour);
  }
  DrawLocked([&](int pitch, uint16_t* pixels) {
    DrawScreenSprite(w / 2, h / 2, m_Join.Frame(0), pitch, pixels);
    m_ConnectionOk.Draw(pixels, pitch);
  });
}

void CMenuNetwork::RunSessions() {
  if (m_PhaseEntered) {
    m_PhaseEntered = 0;
    // Entering does not search for sessions; that happens on a click on Refresh, which then
    // selects the first one found. Without a selection the join button is neither drawn nor
    // accepted.
    m_SelectedSession = -1;
  }
  const CControl& control = MenuControl();
  if (ButtonClicked(m_Refresh)) {
    m_Refresh.Press(kPressTicks);
    // Brings the GDI surface to the front before the call, so that a window opened during it would
    // be visible. Hosting below does the same.
    FlipToGDI();
    NetEnumSessions();
    m_SelectedSession = NetGetSessionCount() > 0 ? 0 : -1;
  } else if (control.m_LeftPressed && control.m_CursorX >= 350 && control.m_CursorX <= 620) {
    // Names are 30 pixels apart from y = 100: y = 175 gives 75 / 30 = 2, the third session. From
    // 41 to 70 the row is -1, which deselects. Being in the else branch, a click on Refresh never
    // counts as a row.
    const int row = (control.m_CursorY - 100) / 30;
    if (row >= -1 && row < NetGetSessionCount()) m_SelectedSession = row;
  }
  if (ButtonClicked(m_Host)) {
    m_Host.Press(kPressTicks);
    FlipToGDI();
    if (NetHostSession()) {
      m_Phase = kPhaseLobby;
      m_PhaseEntered = 1;
    }
  }
  // Hosting may have moved to the lobby a few lines above; the phase test keeps the same frame
  // from joining a session as well.
  if (m_Phase == kPhaseSessions && m_SelectedSession >= 0 && ButtonClicked(m_JoinButton)) {
    m_JoinButton.Press(kPressTicks);
    if (NetJoinSession(m_SelectedSession)) {
      m_Phase = kPhaseLobby;
      m_PhaseEntered = 1;
    }
  }
  // After a successful host or join nothing of the session list is drawn; the lobby takes over on
  // the next frame.
  if (m_Phase != kPhaseSessions) return;

  BlitPictureCentred(m_Picture);
  DrawLocked([&](int pitch, uint16_t* pixels) {
    for (int i = 0; i < NetGetSessionCount(); ++i) {
      const CString name = NetGetSessionName(i);
      const int width = GetSpriteTextWidth(name, 2, 6);
      const int grey = i == m_SelectedSession ? 0 : 192;
      DrawSpriteText(480 - width / 2, 100 + 30 * i, name, 2, pitch, pixels, 6,
                     i == m_SelectedSession ? 255 : 192, grey, grey, kTextAdditive, 0);
    }
    m_Host.Draw(pixels, pitch);
    m_Refresh.Draw(pixels, pitch);
    if (m_SelectedSession >= 0) m_JoinButton.Draw(pixels, pitch);
  });
}

void CMenuNetwork::DrawNumber(int x, int y, int value, int pitch, uint16_t* pixels) const {
  // The upper bound matches the five entries of digits.
  value = std::clamp(value, 0, 99999);
  int digits[5];
  int count = 0;
  // Digits are collected from the last to the first, and the loop body runs at least once so that
  // 0 shows a digit. For 250 the array holds 0, 5, 2; drawn backwards from x - 12, they read 2, 5,
  // 0 at x - 12, x and x + 12.
  do {
    digits[count++] = value % 10;
    value /= 10;
  } while (value > 0 && count < 5);
  // Digits 12 pixels apart, centred on x.
  int dx = x - 6 * (count - 1);
  for (int i = count - 1; i >= 0; --i, dx += 12)
    DrawScreenSprite(dx, y, m_Numbers.Frame(digits[i]), pitch, pixels);
}

void CMenuNetwork::DrawLobby() {
  const int w = g_ScreenWidth, h = g_ScreenHeight;
  BlitPictureCentred(m_Picture);
  DrawLocked([&](int pitch, uint16_t* pixels) {
    m_BlueSide.Draw(pixels, pitch);
    m_GreenSide.Draw(pixels, pitch);
    for (CPanel2Button* b : {&m_Start, &m_Back})
      if (b->m_Outside == 0 || b->m_PressCountdown > 0) b->Draw(pixels, pitch);
    for (CPanel2Button& b : m_ArrowButtons) b.Draw(pixels, pitch);

    // Each value 10 pixels below the row of its down arrow.
    const int32_t* v = g_NetGameSettings.values;
    for (int side = 0; side < 2; ++side) {
      const int stocksX = w / 2 + (side == 0 ? -55 : 155);
      const int moneyX = w / 2 + (side == 0 ? 45 : 255);
      for (int pair = 0; pair < kLobbyValues; ++pair) {
        // Each side owns 14 buttons, two per pair, with the down arrow first: pair 2 of side 1 is
        // button 14 + 4 = 18. Taking y from the button keeps the number in line with it. Pairs 0
        // to 4 stand in the stocks column, 5 and 6 in the other.
        const CPanel2Button& down = m_ArrowButtons[side * 14 + 2 * pair];
        const int y = down.ScreenY() + down.m_HitTop + 10;
        DrawNumber(pair < 5 ? stocksX : moneyX, y, v[LobbyValueIndex(pair, side)], pitch, pixels);
      }
    }
    const uint8_t* bytes = g_NetGameSettings.Bytes();
    for (int i = 0; i < kSwitches; ++i) {
      CPanel2Button& s = m_Switches[i];
      s.Draw(pixels, pitch);
      // A zero setting byte puts frame 6 over the middle of the switch's hit area.
      if (bytes[SwitchByte(i)] == 0)
        DrawScreenSprite(w / 2 + (i < 5 ? 24 : 234), s.ScreenY() + (s.m_HitTop + s.m_HitBottom) / 2,
                         m_Others.Frame(6), pitch, pixels);
    }
    // Dims the other player's half, after its controls are drawn so that they are covered too.
    // Player 0's values lie left of player 1's, so player 0 darkens the right rectangle.
    if (g_LocalPlayer == 0)
      DarkenRect(430, 31, 638, 331, pitch, pixels, 0);
    else
      DarkenRect(220, 31, 426, 331, pitch, pixels, 0);
  });
  DrawChat();
  if (g_LocalPlayer != 0) {
    static const char kSelected[] = "Selected level:";
    const int width = MeasureText(g_FontSans15, kSelected, sizeof kSelected - 1);
    DrawBackText(g_FontSans15, w / 2 - 220 - width / 2, h / 2 - 7, kSelected, sizeof kSelected - 1,
                 platform::RGB(235, 235, 235));
    // Strips the 12 characters of "data\levels\" and the 4 of ".net": a 19-character path leaves
    // Mid(12, 3). A path of 16 characters or fewer has no name to show and gives an empty text.
    const CString name =
        m_LevelPath.GetLength() > 16 ? m_LevelPath.Mid(12, m_LevelPath.GetLength() - 16) : "";
    const int nameWidth = MeasureText(g_FontSans15Bold, name.c_str(), name.GetLength());
    DrawBackText(g_FontSans15Bold, w / 2 - 220 - nameWidth / 2, h / 2 + 7, name.c_str(),
                 name.GetLength(), platform::RGB(255, 255, 255));
  } else {
    DrawLevelList();
  }
}

void CMenuNetwork::DrawChat() {
  const int w = g_ScreenWidth, h = g_ScreenHeight;
  // The list of input lines may be empty, so its first entry is read only after the check.
  CString edited = g_TextInputLines.IsEmpty() ? CString() : g_TextInputLines[0];
  if (g_GameTime.tick <= 35) edited += "|";
  DrawBackText(g_FontSans15, w / 2 - 90, h / 2 + 224, edited.c_str(), edited.GetLength(),
               platform::RGB(255, 255, 255));
  // The newest line is lowest, at h / 2 + 200, and each older one 15 pixels higher, seven at most.
  for (int i = 0; i < m_ShownChat.GetSize() && i < 7; ++i) {
    const CString& line = m_ShownChat[i];
    if (line.IsEmpty()) continue;
    // The first character is a colour mark and is not drawn: "1hello" appears as a blue "hello",
    // another mark gives green. The empty check above protects this read and the length minus one.
    const uint32_t colour =
        line[0] == '1' ? platform::RGB(128, 128, 255) : platform::RGB(0, 255, 0);
    DrawBackText(g_FontSans15, w / 2 - 90, h / 2 + 200 - 15 * i, line.c_str() + 1,
                 line.GetLength() - 1, colour);
  }
}

void CMenuNetwork::DrawLevelList() {
  const int w = g_ScreenWidth, h = g_ScreenHeight;
  const CControl& control = MenuControl();
  for (int i = 0; i < m_LevelNames.GetSize(); ++i) {
    const int top = h / 2 - 224 + 15 * i;
    // The lower bound is inclusive and the upper exclusive, so neighbouring rows never both claim
    // the cursor. With a height of 480, row 2 covers y from 46 to 60.
    const bool under =
        control.m_CursorY >= top && control.m_CursorY < top + 15 && control.m_CursorX <= 200;
    if (under && control.m_LeftPressed) {
      // DrawLobby calls this method only for player 0, so only the host picks levels. Setting the
      // index before the text is drawn makes the clicked name bold in the same frame.
      m_SelectedLevel = i;
      SetLevel("data\\levels\\" + m_LevelNames[i] + ".net");
      // Passing the path makes the message carry the level file, so this is done only on a click
      // and with a peer there to receive it.
      if (m_PeerPresent) SendLobbyMessage(false, m_LevelPath);
    }
    const CString& name = m_LevelNames[i];
    DrawBackText(i == m_SelectedLevel ? g_FontSans15Bold : g_FontSans15, w / 2 - 308, top,
                 name.c_str(), name.GetLength(),
                 under ? platform::RGB(255, 0, 0) : platform::RGB(255, 255, 255));
  }
}

bool CGameFrame::RunNetworkMenu() {
  // Enter runs only on the frame that takes the state change; if it fails, neither input nor the
  // screen is processed.
  if (TakeStateChange() && !g_MenuNetwork.Enter()) return false;
  ReadMenuInput(*this);
  return g_MenuNetwork.Run();
}
