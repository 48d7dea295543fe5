// The network screen (state 21): the list of connections, the list of sessions with host,
// refresh and join, and the lobby, where the host picks a network level from
// "data\levels\*.net", both players set their own starting stocks, credits, research and sentry
// switches, chat, and the host's start button starts the level on both machines. The lobby
// message (kind 2) carries the level file, the settings, the start and the chat:
//
//   bit 7: file flag; with it the level path (string), its size (32) and bytes
//   version 8 bits (1) and 8 bits (5), start flag 1 bit
//   settings of both sides with the start, else of the sender's side: credits 16, research 16,
//     strike stocks [3 + p], [6 + p], [9 + p], [12 + p], [15 + p] 8 each, five sentry switches
//   the level path (string), then per chat line a 1 bit and the line (string), and a 0 bit
//
// What the peer sends is taken from the connection it came on: files, the level path and the
// start only from the host, settings only for the sender's own side (clamped to what the lobby
// lets a player set), and only lobby messages.
#pragma once

#include <cstdint>

#include "battlefield/map/level_script.h"
#include "frontend/menu_common.h"
#include "ingame/panel_button.h"
#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"

class CNetMessage;

// One side's settings as a lobby message carries them.
struct LobbySideSettings {
  int32_t values[7] = {};  // by arrow pair (CMenuNetwork::LobbyValueIndex)
  uint8_t switches[5] = {};
};

// A lobby message as read from the peer, before anything of it is used.
struct LobbyMessage {
  int sender = -1;
  bool withFile = false;
  CString fileName;  // the level file written here, "" when refused
  bool start = false;
  bool hasSide[2] = {};
  LobbySideSettings sides[2];
  CString levelPath;
  CStringArray chat;
};

// Reads a received message as a lobby message of the peer of `localPlayer`; false (with a log
// line) for anything to be dropped whole: a sender other than the connection's, another kind,
// a cut message, a level or a start from the joining machine, a host's level path outside the
// levels folder (the joining machine's path is read and not used). A level file from the host is
// written (see CNetMessage::GetFile).
bool ReadLobbyMessage(CNetMessage& message, int localPlayer, LobbyMessage* out);

class CMenuNetwork : public CObject {
 public:
  static constexpr int kSwitches = 10;  // 0-4 player 0's, 5-9 player 1's
  static constexpr int kArrows = 28;    // 0-13 player 0's, 14-27 player 1's
  // The seven values a side sets with its arrow pairs: the strike stocks of kinds 32, 30, 33,
  // 31 and 34, credits and research.
  static constexpr int kLobbyValues = 7;
  static constexpr int kMaxLobbyChat = 100;  // shown lines kept
  // The header value of arrow pair `pair` (0..6) of the side.
  static int LobbyValueIndex(int pair, int side);
  // The pair's step, and the limit below which an up arrow still adds a step.
  static int LobbyValueStep(int pair);
  static int LobbyValueLimit(int pair);
  // A value the peer sent for the pair, brought within what the arrows can reach from the
  // level's own value (levelValue, which may lie above the arrows' limit).
  static int32_t ClampLobbyValue(int pair, int32_t value, int32_t levelValue);
  // The header byte of sentry switch i (0..9).
  static int SwitchByte(int i);
  enum Phase { kPhaseConnections = 0, kPhaseSessions = 1, kPhaseLobby = 2 };

  CMenuNetwork() : m_Arrows(100), m_Others(25), m_Turrets(25), m_Numbers(20), m_Join(20) {}

  // Pictures and sprites (QuitGame and false when the picture cannot be loaded), the level
  // names, the buttons; the settings zeroed, the session closed, a new game, phase 0.
  bool Enter();
  // One frame; always true. Escape goes back to the main menu; the resources go when the state
  // is left.
  bool Run();
  void RunLobby();
  // Writes and sends one lobby message (see above); the level path, when given, sends its file.
  // Nothing is sent while the session still holds a message, unless a path or the start goes.
  void SendLobbyMessage(bool start, const CString& levelPath);
  // Receives, then reads every queued message as a lobby message; a start from the host starts
  // the level here and leaves the messages behind it for play.
  void ReceiveLobbyMessages();
  // Uses a message read by ReadLobbyMessage: the level of a file, or the sender's settings
  // (both sides with a start) within the arrows' reach, the host's level path, the chat
  // lines; a start starts the level.
  void ApplyLobbyMessage(const LobbyMessage& message);
  // The level path and its script's header in g_NetGameSettings and the level number.
  void SetLevel(const CString& levelPath);
  // Frees the picture and the sprite files.
  void Release();

  // Fields, in their order.
  int32_t m_LevelNumber = 0;
  int32_t m_Phase = kPhaseConnections;
  uint8_t m_PhaseEntered = 0;
  int32_t m_SelectedConnection = -1;
  int32_t m_SelectedSession = -1;
  CPanel2Button m_Switches[kSwitches];
  CPanel2Button m_ArrowButtons[kArrows];
  CPanel2Button m_Start, m_Back, m_GreenSide, m_BlueSide;
  CPanel2Button m_ConnectionOk, m_Host, m_Refresh, m_JoinButton;
  CStringArray m_ShownChat;     // newest at index 0
  CStringArray m_OutgoingChat;  // sent with the next lobby message
  CStringArray m_LevelNames;    // sorted, without ".net"
  int32_t m_SelectedLevel = 0;
  CString m_LevelPath;
  uint8_t m_PeerPresent = 0;

  platform::Surface* m_Picture = nullptr;
  MenuSprites m_Arrows, m_Others, m_Turrets, m_Numbers, m_Join;
  // The chosen level's own header: what a player's settings may reach beyond the arrows' limits.
  LevelHeader m_LevelDefaults = {};

 private:
  void RunConnections();
  void RunSessions();
  void SetUpButtons();
  void EnterLobby();
  void ClickArrow(int arrow);
  void WatchPeer();
  void TakeChatLines();
  void StartNetworkLevel();
  void DrawLobby();
  void DrawLevelList();
  void DrawChat();
  void DrawNumber(int x, int y, int value, int pitch, uint16_t* pixels) const;
  void AddShownChat(const CString& line);
};

extern CMenuNetwork g_MenuNetwork;
