// The lobby of the network screen: its frame, the settings, the chat and the lobby message.
#include <algorithm>
#include <memory>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/map/level_load.h"
#include "frontend/menu_network.h"
#include "ingame/control.h"
#include "ingame/messages.h"
#include "net/net_exchange.h"
#include "net/net_message.h"
#include "net/net_session.h"
#include "platform/system/log.h"
#include "saves/options.h"
#include "sound/audio.h"

namespace {

constexpr int kSfxPeer = 29;
constexpr int kPressTicks = 5;
constexpr int kLobbyVersion[2] = {1, 5};
// Of one side in the message's order: credits, research, then the stocks of [3 + p], [6 + p],
// [9 + p], [12 + p] and [15 + p]; as arrow pairs.
constexpr int kWireOrder[7] = {5, 6, 1, 4, 3, 2, 0};
// Bits for each entry of kWireOrder, so the two tables must change together. One side takes 2 * 16
// + 5 * 8 + 5 switch bits = 77 bits.
constexpr int kWireWidth[7] = {16, 16, 8, 8, 8, 8, 8};

// Writes one side's settings from g_NetGameSettings. GetSide must read the same fields with the
// same widths in the same order, since the message carries no field marks.
void PutSide(CNetMessage& m, int side) {
  for (int k = 0; k < 7; ++k) {
    const int32_t v = g_NetGameSettings.values[CMenuNetwork::LobbyValueIndex(kWireOrder[k], side)];
    m.PutBits(static_cast<uint32_t>(v), kWireWidth[k]);
  }
  const uint8_t* bytes = g_NetGameSettings.Bytes();
  // A switch byte may hold any nonzero value; only on or off travels.
  for (int i = 0; i < 5; ++i) m.PutBits(bytes[CMenuNetwork::SwitchByte(5 * side + i)] ? 1 : 0, 1);
}

// Reads what PutSide wrote into a separate struct, so a message dropped later leaves the live
// settings alone. Values are stored by arrow pair, not by wire position: the first one read lands
// in values[5].
LobbySideSettings GetSide(CNetMessage& m) {
  LobbySideSettings s;
  for (int k = 0; k < 7; ++k)
    s.values[kWireOrder[k]] = static_cast<int32_t>(m.GetBits(kWireWidth[k]));
  for (uint8_t& sw : s.switches) sw = static_cast<uint8_t>(m.GetBits(1));
  return s;
}

// Takes the peer's values for the side, each within what the lobby lets a player set.
void ApplySide(const LobbySideSettings& s, int side, const LevelHeader& level) {
  for (int pair = 0; pair < CMenuNetwork::kLobbyValues; ++pair) {
    const int index = CMenuNetwork::LobbyValueIndex(pair, side);
    g_NetGameSettings.values[index] =
        CMenuNetwork::ClampLobbyValue(pair, s.values[pair], level.values[index]);
  }
  uint8_t* bytes = g_NetGameSettings.Bytes();
  for (int i = 0; i < 5; ++i) bytes[CMenuNetwork::SwitchByte(5 * side + i)] = s.switches[i];
}

// Returns false so that ReadLobbyMessage can log the reason and refuse the message in one
// statement.
bool DropLobbyMessage(int from, const char* why) {
  platform::LogLine("net", "lobby message from player %d dropped: %s", from, why);
  return false;
}

}  // namespace

// The header keeps the two sides' values next to each other, so the side is added to the index of
// the pair: pair 5 of side 1 is kHeaderCredits + 1. The pair must be 0 to 6.
int CMenuNetwork::LobbyValueIndex(int pair, int side) {
  static constexpr int kIndex[kLobbyValues] = {
      kHeaderFighterStock, kHeaderBomberStock, kHeaderTriplerStock, kHeaderCarryAllStock,
      kHeaderMeteorStock,  kHeaderCredits,     kHeaderResearch};
  return kIndex[pair] + side;
}

int CMenuNetwork::LobbyValueStep(int pair) {
  return pair == 5 ? 500 : pair == 6 ? 100 : 1;
}

int CMenuNetwork::LobbyValueLimit(int pair) {
  return pair == 5 ? 19000 : pair == 6 ? 2000 : 20;
}

int32_t CMenuNetwork::ClampLobbyValue(int pair, int32_t value, int32_t levelValue) {
  // An up arrow adds a step to anything below the limit, so one step short of it is the most.
  const int32_t most = std::max(LobbyValueLimit(pair) + LobbyValueStep(pair) - 1, levelValue);
  // For credits the most is 19000 + 500 - 1 = 19499, reached by a click at 18999. A level that
  // itself gives more raises the bound, so its own value passes unchanged.
  return std::clamp(value, 0, most);
}

// Switches 0 to 4 are side 0 and 5 to 9 side 1, whose bytes start kHeaderSwitchBytesPerSide later.
// Switch 7 is thus byte 2 of the second block.
int CMenuNetwork::SwitchByte(int i) {
  return kHeaderSwitchBytes + (i < 5 ? i : kHeaderSwitchBytesPerSide + i - 5);
}

// Loads the level's header straight into the live settings, which discards what the players had
// set. The copy in m_LevelDefaults is replaced only on success and later serves ApplySide as the
// upper bound.
void CMenuNetwork::SetLevel(const CString& levelPath) {
  m_LevelPath = levelPath;
  CEditorScript script;
  if (script.LoadHeaderFile(levelPath, &g_NetGameSettings, &m_LevelNumber))
    m_LevelDefaults = g_NetGameSettings;
}

void CMenuNetwork::EnterLobby() {
  m_PhaseEntered = 0;
  if (g_LocalPlayer == 0) {
    m_SelectedLevel = 0;
    if (m_LevelNames.IsEmpty())
      m_LevelPath = "data\\levels\\.net";  // names no file: there is nothing to start
    else
      SetLevel("data\\levels\\" + m_LevelNames[0] + ".net");
    // A peer may already be there on entry; one that comes later gets the level from WatchPeer.
    if (m_PeerPresent) SendLobbyMessage(false, m_LevelPath);
  }
  // Each machine sets only its own side.
  const int other = g_LocalPlayer == 0 ? 1 : 0;
  for (int i = 0; i < kSwitches; ++i) m_Switches[i].m_Inactive = i / 5 == other ? 1 : 0;
  // Each side has 14 arrows, a down and an up arrow for each of the 7 values.
  for (int i = 0; i < kArrows; ++i) m_ArrowButtons[i].m_Inactive = i / 14 == other ? 1 : 0;
  g_TextEntryActive = 1;
  g_TextInputLines.RemoveAll();
  // Entry 0 must exist and stays in place: TakeChatLines treats only the entries from 1 on as
  // finished lines.
  g_TextInputLines.Add(CString());
  m_ShownChat.RemoveAll();
  m_OutgoingChat.RemoveAll();
  LoadMenuPicture(&m_Picture, "data\\pictures\\network2.srf");
}

void CMenuNetwork::RunLobby() {
  if (m_PhaseEntered) {
    EnterLobby();
  } else {
    for (int t = 0; t < g_StepsThisFrame; ++t) {
      // Messages are exchanged on ticks divisible by 15. Each tick of the frame is tested, so a
      // frame that covers several ticks does not miss one.
      if (g_StepTicks[t] % 15 != 0) continue;
      if (m_PeerPresent) SendLobbyMessage(false, CString());
      ReceiveLobbyMessages();
      // A start message received here has already switched to play, so nothing of the lobby may
      // run or be drawn after it.
      if (GetGameState() != kStateNetworkMenu) return;
    }
  }

  if (g_LocalPlayer == 0 && m_PeerPresent && ButtonClicked(m_Start)) {
    m_Start.Press(kPressTicks);
    // Sent before the level starts here, while the settings are still those of the lobby; the
    // message carries both sides so that the two machines begin with the same values.
    SendLobbyMessage(true, CString());
    StartNetworkLevel();
    return;
  }
  if (ButtonClicked(m_Back)) {
    m_Back.Press(kPressTicks);
    NetClose();
    SetGameState(kStateMainMenu);
    return;
  }
  for (int i = 0; i < kArrows; ++i)
    if (ButtonClicked(m_ArrowButtons[i])) ClickArrow(i);
  for (int i = 0; i < kSwitches; ++i)
    if (ButtonClicked(m_Switches[i])) {
      m_Switches[i].Press(kPressTicks);
      uint8_t& byte = g_NetGameSettings.Bytes()[SwitchByte(i)];
      byte = byte ? 0 : 1;
    }
  WatchPeer();
  // WatchPeer sends a client back to the main menu when the host is gone.
  if (GetGameState() != kStateNetworkMenu) return;
  TakeChatLines();
  DrawLobby();
}

void CMenuNetwork::ClickArrow(int arrow) {
  // The inactive half is never hit; the owner is tested again all the same.
  const int side = arrow / 14;
  if (side != g_LocalPlayer) return;
  m_ArrowButtons[arrow].Press(kPressTicks);
  // Even arrows lower a value and odd ones raise it. Arrow 25 is side 1, 25 % 14 = 11, so pair 5
  // and up: 500 more credits.
  const int pair = arrow % 14 / 2;
  int32_t& value = g_NetGameSettings.values[LobbyValueIndex(pair, side)];
  if (arrow % 2 == 0) {
    // Never below 0: a negative value would reach the peer as a large one.
    if (value > 0) value = std::max(0, value - LobbyValueStep(pair));
  } else if (value < LobbyValueLimit(pair)) {
    value += LobbyValueStep(pair);
  }
}

// The newest line is entry 0, so cutting the array to kMaxLobbyChat drops the oldest.
void CMenuNetwork::AddShownChat(const CString& line) {
  m_ShownChat.InsertAt(0, line);
  if (m_ShownChat.GetSize() > kMaxLobbyChat) m_ShownChat.SetSize(kMaxLobbyChat);
}

// Compares the players now in the session with m_PeerPresent, so sound, chat line and level file
// go out once for each arrival or departure rather than in every frame.
void CMenuNetwork::WatchPeer() {
  const bool seen = NetEnumPlayers() > 0;
  if (seen && !m_PeerPresent) {
    m_PeerPresent = 1;
    ResetGameClock();
    g_Audio.PlaySfx(kSfxPeer, -1, -1, false, false);
    AddShownChat("2Green player has joined the game");
    if (g_LocalPlayer == 0) SendLobbyMessage(false, m_LevelPath);
  } else if (!seen && m_PeerPresent) {
    m_PeerPresent = 0;
    // Without the host a client has no lobby and closes the session; the host stays and can take
    // another player.
    if (g_LocalPlayer != 0) {
      NetClose();
      SetGameState(kStateMainMenu);
      return;
    }
    g_Audio.PlaySfx(kSfxPeer, -1, -1, false, false);
    AddShownChat("2Green player has left the game");
  }
}

void CMenuNetwork::TakeChatLines() {
  // The first character of a chat line is its colour, as in the joined and left lines above.
  const char* colour = g_LocalPlayer == 0 ? "1" : "2";
  // Running downwards lets RemoveAt drop a line without moving those still to be visited.
  for (int i = g_TextInputLines.GetSize() - 1; i >= 1; --i) {
    const CString line = colour + g_TextInputLines[i];
    AddShownChat(line);
    m_OutgoingChat.Add(line);
    g_TextInputLines.RemoveAt(i);
  }
}

// Writes a file flag with the optional file, the version, the start flag, one or both sides, the
// level path and the chat. ReadLobbyMessage depends on this exact order.
void CMenuNetwork::SendLobbyMessage(bool start, const CString& levelPath) {
  // The periodic settings wait for the session; a level file and the start always go.
  if (!start && levelPath.IsEmpty() && !NetSendQueueEmpty()) return;
  auto m = std::make_unique<CNetMessage>();
  m->BeginLobby();
  m->SetHeaderField(kNetFieldSender, static_cast<uint32_t>(g_LocalPlayer));
  m->PutBits(levelPath.IsEmpty() ? 0 : 1, 1);
  if (!levelPath.IsEmpty()) m->PutFile(levelPath);
  m->PutBits(static_cast<uint32_t>(kLobbyVersion[0]), 8);
  m->PutBits(static_cast<uint32_t>(kLobbyVersion[1]), 8);
  m->PutBits(start ? 1 : 0, 1);
  if (start) {
    PutSide(*m, 0);
    PutSide(*m, 1);
  } else {
    // An ordinary message holds the sender's own side only, so it cannot overwrite what the other
    // player has just set.
    PutSide(*m, g_LocalPlayer == 0 ? 0 : 1);
  }
  m->PutString(m_LevelPath);
  for (const CString& line : m_OutgoingChat) {
    // A 1 bit announces each line and a 0 bit ends the list, so no count is needed.
    m->PutBits(1, 1);
    m->PutString(line);
  }
  // When the queue is busy the early return above comes first, and the lines wait for the next
  // message.
  m_OutgoingChat.RemoveAll();
  m->PutBits(0, 1);
  m->Send();
}

void CMenuNetwork::ReceiveLobbyMessages() {
  NetReceiveAll();
  auto m = std::make_unique<CNetMessage>();
  LobbyMessage read;
  while (!g_NetInQueue.IsEmpty() && GetGameState() == kStateNetworkMenu) {
    // Messages are taken from the upper end, where the oldest is, so later settings win.
    const int oldest = g_NetInQueue.GetUpperBound();
    m->CopyFrom(g_NetInQueue[oldest]);
    g_NetInQueue.RemoveAt(oldest);
    if (ReadLobbyMessage(*m, g_LocalPlayer, &read)) ApplyLobbyMessage(read);
  }
}

// Checks and reads a message without changing the lobby. On false, out may be half filled and must
// not be applied.
bool ReadLobbyMessage(CNetMessage& m, int localPlayer, LobbyMessage* out) {
  LobbyMessage& r = *out;
  r = LobbyMessage();
  const int from = m.SenderPlayer();
  r.sender = from;
  if (from < 0 || from == localPlayer ||
      static_cast<int>(m.GetHeaderField(kNetFieldSender)) != from)
    return DropLobbyMessage(from, "its header names another sender");
  if (m.GetHeaderField(kNetFieldKind) != kNetLobby)
    return DropLobbyMessage(from, "not a lobby message");
  const bool fromHost = from == 0;
  m.StartRead();
  if (m.GetBits(1)) {
    // Nothing behind the file is read.
    if (!fromHost) return DropLobbyMessage(from, "only the host sends a level");
    r.withFile = true;
    r.fileName = m.GetFile();
    return true;
  }
  // The bits must still be read to reach the start flag.
  m.GetBits(8);  // the version, not tested
  m.GetBits(8);
  r.start = m.GetBits(1) != 0;
  if (r.start && !fromHost) return DropLobbyMessage(from, "only the host starts");
  for (int side = 0; side < 2; ++side) {
    r.hasSide[side] = r.start || side == from;
    if (r.hasSide[side]) r.sides[side] = GetSide(m);
  }
  r.levelPath = m.GetString();
  while (!m.Overrun() && m.GetBits(1)) r.chat.Add(m.GetString());
  // One test at the end is enough, because everything read so far sits in r and has not been
  // applied.
  if (m.Overrun()) return DropLobbyMessage(from, "it is cut off");
  if (fromHost && !r.levelPath.IsEmpty() && !IsAcceptedLevelPath(r.levelPath))
    return DropLobbyMessage(from, "the level path is refused");
  return true;
}

// The order matters: sides, path and chat are taken over before the start, which uses the path at
// once.
void CMenuNetwork::ApplyLobbyMessage(const LobbyMessage& r) {
  if (r.withFile) {
    if (!r.fileName.IsEmpty()) SetLevel(r.fileName);
    return;
  }
  for (int side = 0; side < 2; ++side)
    if (r.hasSide[side]) ApplySide(r.sides[side], side, m_LevelDefaults);
  if (r.sender == 0) m_LevelPath = r.levelPath;
  for (const CString& line : r.chat) AddShownChat(line);
  if (r.start) StartNetworkLevel();
}

// Runs on both machines: on the host from the start button, on the client from the start message.
void CMenuNetwork::StartNetworkLevel() {
  StartLevel(m_LevelNumber, m_LevelPath, true);
  g_Options[g_LocalPlayer].Load();
  SetGameState(kStatePlay);
  g_NetGame = 1;
}
