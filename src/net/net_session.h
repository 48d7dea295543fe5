// The session layer of network play: the connections of this machine, the sessions of the game
// on the network, hosting (player 0, blue) or joining (player 1, green) one, the local player,
// the remote players and the send queue. Every failure of the session service shows
// DPErrorBox with the operation's context text and gives false.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"
#include "platform/session/session.h"

// A connection (service provider) that works on this machine.
class CNetConnection : public CObject {
 public:
  platform::SessionGuid m_Guid;
  std::vector<uint8_t> m_Connection;  // the blob that initialises it
  CString m_Name;
  uint32_t m_Flags = 0;
};

// A session found on the network. Its description's name and password point to the entry's
// own heap copies (password null when none).
class CNetSessionInfo : public CObject {
 public:
  CNetSessionInfo() = default;
  CNetSessionInfo(const CNetSessionInfo& other) { *this = other; }
  CNetSessionInfo& operator=(const CNetSessionInfo& other);
  ~CNetSessionInfo() override;
  // Frees the copies; the entry then has no name.
  void FreeStrings();

  platform::SessionDesc m_Desc;
  uint32_t m_Timeout = 0;
  uint32_t m_Flags = 0;
};

// A remote player of the session.
class CNetPlayerInfo : public CObject {
 public:
  platform::DPID m_Id = 0;
  uint32_t m_Type = 0;
  CString m_Name;
  uint32_t m_Flags = 0;
};

// The open interface of the session service, null when none.
extern platform::Session* g_DirectPlay;
extern platform::DPID g_LocalDpid;
// "Player1" on the host, "Player2" on the joining machine.
extern CString g_NetPlayerName;
extern platform::SessionDesc g_NetSessionDesc;
extern const platform::SessionGuid g_NetAppGuid;
extern CArray<CNetConnection> g_NetConnections;
extern CArray<CNetSessionInfo> g_NetSessions;
extern CArray<CNetPlayerInfo> g_NetPlayers;
// A hosted session is named after the user only when this is set; otherwise it is
// "Korvanth session", so the login name does not travel to every machine that looks.
extern int g_NetSessionNameFromUser;

// A new interface, or null after the box "Cannot create IDirectPlay4A interface".
platform::Session* NetCreateDirectPlay();
// Rebuilds g_NetConnections with every connection that initialises; false after the box
// "Cannot enumerate connections".
bool NetEnumConnections();
int NetGetConnectionCount();
CString NetGetConnectionName(int index);
// Opens g_DirectPlay on the connection of that index (-1: false at once), releasing an
// interface left open before; false after "Cannot initialize connection".
bool NetInitConnection(int index);
// Rebuilds g_NetSessions, newest first; false after "Can't enumerate sessions.".
bool NetEnumSessions();
int NetGetSessionCount();
CString NetGetSessionName(int index);
// Hosts a session for two players and creates player 0; false after "Cannot open new
// session." (or the player's box).
bool NetHostSession();
// Joins the listed session and creates player 1; false after "Cannot open session " + name.
bool NetJoinSession(int index);
// Creates the local player named g_NetPlayerName; false after "Can't create the net-player".
bool NetCreatePlayer();
// Rebuilds g_NetPlayers with the remote players; returns their number.
int NetEnumPlayers();
// True when the local player has no message waiting to be sent or acknowledged; false without
// an interface and after "Can't send network message".
bool NetSendQueueEmpty();
// Empties the lists and closes and releases the interface.
void NetClose();
// A heap copy (malloc) of the text with its terminating 0.
char* StrDupMalloc(const char* text);
