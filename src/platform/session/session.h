// The session service: connections, sessions of a game found and hosted, at most two players,
// guaranteed ordered messages between them, the send queue and the system messages for a
// player that left and a lost session. Results are the session codes of
// platform/system/result.h.
//
// A Session object stands for one interface of the game: it lists the connections, is
// initialised with one of them, finds sessions, hosts or joins one, creates the local player
// and then sends and receives. The base class holds everything that is the same in every
// implementation (players, the receive queue, the join handshake, the checks on every frame
// from the peer); an implementation is a transport of frames over links to peers: ENet over
// UDP (platform/session/session_enet.h) or an in-memory hub for tests
// (platform/session/session_hub.h).
//
// Wire frames on a link: one type byte, then
//   0 message:  the game message's bytes (at most kMaxMessageBytes)
//   1 hello:    joiner to host: application GUID (16), protocol version (1)
//   2 welcome:  host to joiner: session instance GUID (16)
//   3 refused:  host to joiner: reason (1): 1 the session is full, 2 another game or version
//   4 player:   the sender's local player was created: name length (1, at most 63), name
// A message is accepted only from the link of the joined peer after its player exists; its
// sender is that link's player, whatever the bytes say.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/system/result.h"

namespace platform {

class Event;

using DPID = uint32_t;
constexpr DPID DPID_SYSMSG = 0;
constexpr DPID DPID_ALLPLAYERS = 0;

struct SessionGuid {
  uint8_t bytes[16] = {};
  friend bool operator==(const SessionGuid&, const SessionGuid&) = default;
};

// The one connection every implementation offers.
constexpr SessionGuid DPSPGUID_TCPIP = {{0xE0, 0x5E, 0xE9, 0x36, 0x77, 0x85, 0xCF, 0x11, 0x96, 0x0C,
                                         0x00, 0x80, 0xC7, 0x53, 0x4E, 0x82}};

// Session flags (as reported; the service always keeps messages guaranteed and ordered).
constexpr uint32_t DPSESSION_NEWPLAYERSDISABLED = 0x1;
constexpr uint32_t DPSESSION_MIGRATEHOST = 0x4;
constexpr uint32_t DPSESSION_KEEPALIVE = 0x40;
constexpr uint32_t DPSESSION_DIRECTPLAYPROTOCOL = 0x2000;
constexpr uint32_t DPSESSION_NOPRESERVEORDER = 0x4000;
constexpr uint32_t DPSESSION_OPTIMIZELATENCY = 0x8000;

// Open.
constexpr uint32_t DPOPEN_JOIN = 0x1;
constexpr uint32_t DPOPEN_CREATE = 0x2;
// EnumSessions.
constexpr uint32_t DPENUMSESSIONS_AVAILABLE = 0x1;
constexpr uint32_t DPENUMSESSIONS_ALL = 0x2;
constexpr uint32_t DPESC_TIMEDOUT = 0x1;
// EnumPlayers.
constexpr uint32_t DPENUMPLAYERS_LOCAL = 0x8;
constexpr uint32_t DPENUMPLAYERS_REMOTE = 0x10;
constexpr uint32_t DPPLAYERTYPE_PLAYER = 1;
// Send (messages are always guaranteed and ordered).
constexpr uint32_t DPSEND_GUARANTEED = 0x1;
// Receive.
constexpr uint32_t DPRECEIVE_ALL = 0x1;
constexpr uint32_t DPRECEIVE_TOPLAYER = 0x2;
constexpr uint32_t DPRECEIVE_FROMPLAYER = 0x4;
constexpr uint32_t DPRECEIVE_PEEK = 0x8;
// GetMessageQueue.
constexpr uint32_t DPMESSAGEQUEUE_SEND = 0x1;
constexpr uint32_t DPMESSAGEQUEUE_RECEIVE = 0x2;

// System message types: the first 32-bit word (little-endian) of a message from DPID_SYSMSG.
// A created or destroyed player's message goes on with its player type and DPID (32 bits each).
constexpr uint32_t DPSYS_CREATEPLAYERORGROUP = 0x0003;
constexpr uint32_t DPSYS_DESTROYPLAYERORGROUP = 0x0005;
constexpr uint32_t DPSYS_SESSIONLOST = 0x0031;

// The largest game message a session sends or accepts.
constexpr uint32_t kMaxMessageBytes = 20000;
// The longest session and player names on the wire.
constexpr size_t kMaxSessionName = 63;

// The description of a session; the name pointers are valid while the call that handed the
// description over runs.
struct SessionDesc {
  uint32_t dwSize = sizeof(SessionDesc);
  uint32_t dwFlags = 0;
  SessionGuid guidInstance;
  SessionGuid guidApplication;
  uint32_t dwMaxPlayers = 0;
  uint32_t dwCurrentPlayers = 0;
  const char* lpszSessionNameA = nullptr;
  const char* lpszPasswordA = nullptr;
};

struct DPNAME {
  uint32_t dwSize = sizeof(DPNAME);
  uint32_t dwFlags = 0;
  const char* lpszShortNameA = nullptr;
  const char* lpszLongNameA = nullptr;
};

// Return false to end an enumeration.
using EnumConnectionsFn =
    std::function<bool(const SessionGuid& provider, const void* connection, uint32_t connectionSize,
                       const DPNAME& name, uint32_t flags)>;
using EnumSessionsFn =
    std::function<bool(const SessionDesc* desc, uint32_t* timeoutMs, uint32_t flags)>;
using EnumPlayersFn =
    std::function<bool(DPID id, uint32_t playerType, const DPNAME& name, uint32_t flags)>;

// Where sessions are looked for and offered. The game's start-up fills it from its settings.
struct SessionSettings {
  // The host answers session queries on this UDP port; 0 takes a free one (tests).
  uint16_t discoveryPort = 28760;
  // The host's game port; 0 takes a free one.
  uint16_t gamePort = 28761;
  // Where queries go: "a.b.c.d" or "a.b.c.d:port" (port defaults to discoveryPort).
  std::vector<std::string> discoveryTargets = {"255.255.255.255", "127.0.0.1"};
  uint32_t enumTimeoutMs = 1000;   // what an EnumSessions time-out of 0 means
  uint32_t joinTimeoutMs = 5000;   // connecting and the join handshake
  uint32_t peerTimeoutMs = 10000;  // a peer silent this long is lost
};

// Reads the settings from variables of the environment (KORVANTH_NET_DISCOVERY_PORT,
// KORVANTH_NET_GAME_PORT, KORVANTH_NET_TARGETS as a comma-separated list,
// KORVANTH_NET_TIMEOUT_MS for the peer time-out); bad values keep the default.
SessionSettings SessionSettingsFromEnvironment(const std::function<const char*(const char*)>& get);

// A connection as an implementation offers it. initResult is what initialising it gives.
struct ConnectionDesc {
  SessionGuid provider;
  std::string name;
  std::vector<uint8_t> blob;
  uint32_t flags = 0;
  HRESULT initResult = DP_OK;
};

// A session found by a query, or the one this object hosts.
struct FoundSession {
  SessionGuid instance;
  SessionGuid application;
  std::string name;
  uint32_t currentPlayers = 0;
  uint32_t maxPlayers = 2;
  uint32_t flags = 0;
  std::string address;  // where the transport reaches the host
};

class Session {
 public:
  Session();
  virtual ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Every connection offered for the application, in order.
  HRESULT EnumConnections(const SessionGuid* application, const EnumConnectionsFn& callback,
                          uint32_t flags);
  // DPERR_INVALIDPARAMS for a blob that names no offered connection, the connection's
  // failure, DPERR_ALREADYINITIALIZED when done already.
  HRESULT InitializeConnection(const void* connection, uint32_t size, uint32_t flags);
  // Queries for sessions of desc's application and waits timeoutMs (0: the settings' time);
  // then calls back once per session found and a last time with DPESC_TIMEDOUT and no desc.
  // DPENUMSESSIONS_AVAILABLE leaves out full sessions.
  HRESULT EnumSessions(const SessionDesc& desc, uint32_t timeoutMs, const EnumSessionsFn& callback,
                       uint32_t flags);
  // DPOPEN_CREATE hosts a session for at most two players named by desc; DPOPEN_JOIN joins
  // the session of desc's instance GUID found by the last EnumSessions (DPERR_NOSESSIONS when
  // it is not among them, DPERR_ACCESSDENIED when it is full, DPERR_TIMEOUT when the host
  // does not answer).
  HRESULT Open(const SessionDesc& desc, uint32_t flags);
  // The local player; one per object (DPERR_CANTCREATEPLAYER for another). The event is set
  // whenever a message for the player arrives.
  HRESULT CreatePlayer(DPID* id, const DPNAME* name, Event* receiveEvent, const void* data,
                       uint32_t dataSize, uint32_t flags);
  HRESULT EnumPlayers(const SessionGuid* instance, const EnumPlayersFn& callback, uint32_t flags);
  // DPMESSAGEQUEUE_SEND: messages of the local player not yet sent or not yet acknowledged;
  // DPMESSAGEQUEUE_RECEIVE: messages waiting to be received.
  HRESULT GetMessageQueue(DPID from, DPID to, uint32_t flags, uint32_t* messages, uint32_t* bytes);
  // From the local player to all (DPID_ALLPLAYERS) or to the remote player; guaranteed and
  // ordered. DPERR_SENDTOOBIG above kMaxMessageBytes; with nobody to reach, DP_OK.
  HRESULT Send(DPID from, DPID to, uint32_t flags, const void* data, uint32_t size);
  // The oldest waiting message. DPERR_NOMESSAGES when none; DPERR_BUFFERTOOSMALL with *size
  // set to the message's size when it does not fit (the message stays). System messages come
  // from DPID_SYSMSG.
  HRESULT Receive(DPID* from, DPID* to, uint32_t flags, void* data, uint32_t* size);
  // Leaves the session (the peer sees the player leave) and forgets players and messages.
  HRESULT Close();
  // Deletes the object (an implementation's destructor stops its transport).
  void Release() { delete this; }

  bool IsOpen() const;
  bool IsHosting() const;

 protected:
  using LinkId = uint32_t;

  // Every call passes here first; a result other than DP_OK ends the call with it.
  virtual HRESULT Check(const char* call);
  virtual std::vector<ConnectionDesc> Connections();
  virtual HRESULT FindSessions(const SessionGuid& application, uint32_t timeoutMs,
                               std::vector<FoundSession>* found) = 0;
  // Starts offering the session (queries are answered through OfferedSession).
  virtual HRESULT StartHosting() = 0;
  // Opens a link to the host of the session (the join handshake then runs over it).
  virtual HRESULT ConnectTo(const FoundSession& session, LinkId* link) = 0;
  virtual void SendFrame(LinkId link, std::vector<uint8_t> frame) = 0;
  // Ends one link: gracefully (the peer sees the player leave) or at once.
  virtual void CloseLink(LinkId link, bool graceful) = 0;
  // Frames of the local side not yet sent or not yet acknowledged.
  virtual uint32_t FramesInFlight() = 0;
  // Ends every link gracefully and stops the transport.
  virtual void StopTransport() = 0;
  // How long the join handshake may take.
  virtual uint32_t JoinTimeoutMs() { return 5000; }

  // From the transport, on any thread.
  void DeliverFrame(LinkId link, const uint8_t* data, size_t size);
  // The link ended; graceful when the peer closed it, not when it fell silent.
  void LinkClosed(LinkId link, bool graceful);
  // What a query about the hosted session is answered with; false when none is hosted.
  bool OfferedSession(FoundSession* session) const;

 private:
  struct Player {
    DPID id = 0;
    std::string name;
    uint32_t flags = 0;  // DPENUMPLAYERS_LOCAL or DPENUMPLAYERS_REMOTE
  };
  struct Queued {
    DPID from = 0;
    DPID to = 0;
    std::vector<uint8_t> bytes;
  };
  enum class JoinState { kNone, kWaiting, kWelcomed, kRefusedFull, kRefusedOther, kLinkLost };

  void QueueLocked(DPID from, std::vector<uint8_t> bytes);
  void QueueSystemLocked(uint32_t type, DPID player);
  std::vector<uint8_t> PlayerFrameLocked() const;
  DPID RemoteIdLocked() const;

  mutable std::mutex mutex_;
  std::condition_variable joinChanged_;
  bool initialized_ = false;
  bool open_ = false;
  bool hosting_ = false;
  FoundSession session_;  // the open session
  std::vector<FoundSession> found_;
  bool linked_ = false;  // the joined peer's link is up
  LinkId peerLink_ = 0;
  JoinState joinState_ = JoinState::kNone;
  bool hasLocal_ = false;
  Player local_;
  bool hasRemote_ = false;
  Player remote_;
  Event* receiveEvent_ = nullptr;
  std::deque<Queued> queue_;
};

// The installed implementation, which creates the session objects.
class SessionService {
 public:
  virtual ~SessionService();
  virtual Session* CreateSession() = 0;
};

// A new session object of the installed service; REGDB_E_CLASSNOTREG when none is installed.
HRESULT SessionCreate(Session** out);
void SetSessionService(SessionService* service);

// The DPIDs of the two players: the host's and the joiner's.
constexpr DPID kHostPlayerId = 0x4B560001;
constexpr DPID kJoinerPlayerId = 0x4B560002;
// The protocol version in the hello frame.
constexpr uint8_t kSessionProtocolVersion = 1;

}  // namespace platform
