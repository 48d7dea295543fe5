/*
 * Keeps the state of a two-player session and drives it from two sides: the game calls the public
 * methods, and the transport reports through DeliverFrame and LinkClosed. One mutex guards that
 * state; it is released before the code sends, connects, searches or runs the game's callbacks,
 * since these may come back into the same object. A joiner needs InitializeConnection,
 * EnumSessions, Open and CreatePlayer in that order, while a host can leave out EnumSessions.
 * Incoming frames either become queued messages for Receive or move the join state that Open waits
 * on.
 */
#include "platform/session/session.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/system/log.h"
#include "platform/system/sync.h"

namespace platform {

namespace {

SessionService* g_service = nullptr;

enum FrameType : uint8_t {
  kFrameMessage = 0,
  kFrameHello = 1,
  kFrameWelcome = 2,
  kFrameRefused = 3,
  kFramePlayer = 4,
};
constexpr uint8_t kRefusedFull = 1;
constexpr uint8_t kRefusedOther = 2;

// The blob of the one connection: what identifies it to InitializeConnection.
constexpr uint8_t kTcpIpBlob[] = {'K', 'V', 'T', 'C', 'P', 'I', 'P', 1};

// Duplicate removal and joining both go by this GUID, so sessions are told apart by its random
// bits alone.
SessionGuid NewInstanceGuid() {
  std::random_device device;
  SessionGuid g;
  for (int i = 0; i < 16; i += 4) {
    const uint32_t r = device();
    std::memcpy(g.bytes + i, &r, 4);
  }
  return g;
}

// Null becomes an empty name. The cut counts bytes, and it keeps a player name's length within the
// single length byte of the player frame.
std::string Bounded(const char* text) {
  std::string s = text ? text : "";
  if (s.size() > kMaxSessionName) s.resize(kMaxSessionName);
  return s;
}

// Lowest byte first, whatever the machine's own order: 0x31 becomes 31 00 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Leaves *out alone on failure, which is how a bad setting keeps its default. Trailing text fails
// the end check, and a number too large for strtoul comes back as ULONG_MAX, above the limits used
// here.
bool ParseU32(const char* text, uint32_t max, uint32_t* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text, &end, 10);
  if (*end != '\0' || v > max) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

SessionSettings SessionSettingsFromEnvironment(const std::function<const char*(const char*)>& get) {
  SessionSettings s;
  uint32_t v = 0;
  if (ParseU32(get("KORVANTH_NET_DISCOVERY_PORT"), 65535, &v)) s.discoveryPort = v;
  if (ParseU32(get("KORVANTH_NET_GAME_PORT"), 65535, &v)) s.gamePort = v;
  if (ParseU32(get("KORVANTH_NET_TIMEOUT_MS"), 600000, &v) && v >= 100) s.peerTimeoutMs = v;
  if (const char* targets = get("KORVANTH_NET_TARGETS"); targets && *targets) {
    s.discoveryTargets.clear();
    std::string all = targets;
    size_t start = 0;
    // Empty entries are skipped: "a,,b" gives "a" and "b". The last entry has no comma, so the end
    // of the string stands in for it and start then moves past the size, which ends the loop.
    while (start <= all.size()) {
      const size_t comma = std::min(all.find(',', start), all.size());
      if (comma > start) s.discoveryTargets.push_back(all.substr(start, comma - start));
      start = comma + 1;
    }
  }
  return s;
}

// Service ---------------------------------------------------------------------------------------

SessionService::~SessionService() {
  // Uninstalls only itself; a service set after this one remains.
  if (g_service == this) g_service = nullptr;
}

// The caller owns the new object and gives it up through Release. *out is null on every failure.
HRESULT SessionCreate(Session** out) {
  *out = nullptr;
  if (!g_service) return REGDB_E_CLASSNOTREG;
  *out = g_service->CreateSession();
  return *out ? DP_OK : DPERR_OUTOFMEMORY;
}

void SetSessionService(SessionService* service) {
  g_service = service;
}

// Session ---------------------------------------------------------------------------------------

Session::Session() = default;
Session::~Session() = default;

HRESULT Session::Check(const char*) {
  return DP_OK;
}

std::vector<ConnectionDesc> Session::Connections() {
  ConnectionDesc tcp;
  tcp.provider = DPSPGUID_TCPIP;
  tcp.name = "TCP/IP";
  tcp.blob.assign(std::begin(kTcpIpBlob), std::end(kTcpIpBlob));
  return {tcp};
}

bool Session::IsOpen() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return open_;
}

bool Session::IsHosting() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return open_ && hosting_;
}

HRESULT Session::EnumConnections(const SessionGuid*, const EnumConnectionsFn& callback, uint32_t) {
  if (const HRESULT hr = Check("EnumConnections"); hr != DP_OK) return hr;
  for (const ConnectionDesc& c : Connections()) {
    DPNAME name;
    // Points into the list being walked, so the callback has to copy the name if it wants to keep
    // it.
    name.lpszShortNameA = c.name.c_str();
    if (!callback(c.provider, c.blob.data(), static_cast<uint32_t>(c.blob.size()), name, c.flags))
      break;
  }
  return DP_OK;
}

HRESULT Session::InitializeConnection(const void* connection, uint32_t size, uint32_t) {
  if (const HRESULT hr = Check("InitializeConnection"); hr != DP_OK) return hr;
  if (!connection) return DPERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> guard(mutex_);
  if (initialized_) return DPERR_ALREADYINITIALIZED;
  for (const ConnectionDesc& c : Connections()) {
    // The sizes are compared first, so memcmp reads no more than either blob holds.
    if (c.blob.size() != size || std::memcmp(c.blob.data(), connection, size) != 0) continue;
    // A failing connection leaves initialized_ false, so the game can try again.
    if (c.initResult != DP_OK) return c.initResult;
    initialized_ = true;
    return DP_OK;
  }
  return DPERR_INVALIDPARAMS;
}

HRESULT Session::EnumSessions(const SessionDesc& desc, uint32_t timeoutMs,
                              const EnumSessionsFn& callback, uint32_t flags) {
  if (const HRESULT hr = Check("EnumSessions"); hr != DP_OK) return hr;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!initialized_) return DPERR_UNINITIALIZED;
    if (open_) return DPERR_ALREADYINITIALIZED;
  }
  std::vector<FoundSession> found;
  if (const HRESULT hr = FindSessions(desc.guidApplication, timeoutMs, &found); hr != DP_OK)
    return hr;
  std::vector<FoundSession> listed;
  for (FoundSession& f : found) {
    if (!(f.application == desc.guidApplication)) continue;
    // Flags of 0 also leave out full sessions, such as one with 2 of 2 players; only
    // DPENUMSESSIONS_ALL keeps them.
    if ((flags & DPENUMSESSIONS_ALL) == 0 && f.currentPlayers >= f.maxPlayers) continue;
    // One host can be found more than once, for example through two discovery targets; the first
    // answer is kept.
    const bool seen = std::any_of(listed.begin(), listed.end(),
                                  [&](const FoundSession& l) { return l.instance == f.instance; });
    if (!seen) listed.push_back(std::move(f));
  }
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // Stored before the callbacks run, so a session can be joined even if the callback stops the
    // enumeration at it. The callbacks get names from the local copy, which a change to found_
    // does not touch.
    found_ = listed;
  }
  for (const FoundSession& f : listed) {
    SessionDesc d;
    d.dwFlags = f.flags;
    d.guidInstance = f.instance;
    d.guidApplication = f.application;
    d.dwMaxPlayers = f.maxPlayers;
    d.dwCurrentPlayers = f.currentPlayers;
    d.lpszSessionNameA = f.name.c_str();
    uint32_t timeout = timeoutMs;
    // Stopping early also skips the closing time-out call.
    if (!callback(&d, &timeout, 0)) return DP_OK;
  }
  uint32_t timeout = timeoutMs;
  callback(nullptr, &timeout, DPESC_TIMEDOUT);
  return DP_OK;
}

HRESULT Session::Open(const SessionDesc& desc, uint32_t flags) {
  if (const HRESULT hr = Check("Open"); hr != DP_OK) return hr;
  std::unique_lock<std::mutex> lock(mutex_);
  if (!initialized_) return DPERR_UNINITIALIZED;
  if (open_) return DPERR_ALREADYINITIALIZED;
  if (flags & DPOPEN_CREATE) {
    session_ = FoundSession{};
    session_.instance = NewInstanceGuid();
    session_.application = desc.guidApplication;
    session_.name = Bounded(desc.lpszSessionNameA);
    session_.flags = desc.dwFlags;
    // Fixed at two, whatever count the description asks for.
    session_.maxPlayers = 2;
    hosting_ = true;
    // Set before hosting starts, because OfferedSession and the hello handling turn queries and
    // joiners away until the session is open and hosted. A failed start takes both flags back.
    open_ = true;
    lock.unlock();
    const HRESULT hr = StartHosting();
    if (hr != DP_OK) {
      lock.lock();
      open_ = hosting_ = false;
    }
    return hr;
  }
  if ((flags & DPOPEN_JOIN) == 0) return DPERR_INVALIDFLAGS;
  const auto it = std::find_if(found_.begin(), found_.end(), [&](const FoundSession& f) {
    return f.instance == desc.guidInstance;
  });
  if (it == found_.end()) return DPERR_NOSESSIONS;
  // A copy, since found_ may be replaced once the lock is released.
  const FoundSession target = *it;
  hosting_ = false;
  joinState_ = JoinState::kWaiting;
  lock.unlock();

  LinkId link = 0;
  if (const HRESULT hr = ConnectTo(target, &link); hr != DP_OK) {
    lock.lock();
    joinState_ = JoinState::kNone;
    return hr;
  }
  lock.lock();
  // Stored before the hello goes out: DeliverFrame ignores a welcome or refusal whose link is not
  // peerLink_.
  peerLink_ = link;
  // 1 type byte, 16 GUID bytes and 1 version byte make the 18 bytes the host checks for.
  std::vector<uint8_t> hello = {kFrameHello};
  hello.insert(hello.end(), std::begin(target.application.bytes),
               std::end(target.application.bytes));
  hello.push_back(kSessionProtocolVersion);
  lock.unlock();
  SendFrame(link, std::move(hello));
  lock.lock();
  // The condition is tested before sleeping, so an answer that came in while the lock was free is
  // not missed.
  joinChanged_.wait_for(lock, std::chrono::milliseconds(JoinTimeoutMs()),
                        [&] { return joinState_ != JoinState::kWaiting; });
  const JoinState state = joinState_;
  // Reset under the same lock as the read, so an answer arriving after the time-out is ignored.
  joinState_ = JoinState::kNone;
  if (state == JoinState::kWelcomed) {
    session_ = target;
    open_ = true;
    return DP_OK;
  }
  lock.unlock();
  CloseLink(link, false);
  switch (state) {
    case JoinState::kRefusedFull:
      return DPERR_ACCESSDENIED;
    case JoinState::kRefusedOther:
      return DPERR_NOSESSIONS;
    case JoinState::kLinkLost:
      return DPERR_NOCONNECTION;
    // Still kWaiting: neither an answer nor a lost link was reported in time.
    default:
      return DPERR_TIMEOUT;
  }
}

HRESULT Session::CreatePlayer(DPID* id, const DPNAME* name, Event* receiveEvent, const void*,
                              uint32_t, uint32_t) {
  if (const HRESULT hr = Check("CreatePlayer"); hr != DP_OK) return hr;
  if (!id) return DPERR_INVALIDPARAMS;
  std::unique_lock<std::mutex> lock(mutex_);
  if (!open_) return DPERR_NOCONNECTION;
  if (hasLocal_) return DPERR_CANTCREATEPLAYER;
  hasLocal_ = true;
  // The ids follow from the role, so both sides agree on them without sending them.
  local_.id = hosting_ ? kHostPlayerId : kJoinerPlayerId;
  local_.name = Bounded(name ? name->lpszShortNameA : nullptr);
  local_.flags = DPENUMPLAYERS_LOCAL;
  receiveEvent_ = receiveEvent;
  *id = local_.id;
  // A host may create its player before anyone joins; the reply to the hello then carries the
  // player frame. Both places decide under the lock, so a link gets that frame from just one of
  // them.
  if (!linked_) return DP_OK;
  std::vector<uint8_t> frame = PlayerFrameLocked();
  const LinkId link = peerLink_;
  lock.unlock();
  SendFrame(link, std::move(frame));
  return DP_OK;
}

HRESULT Session::EnumPlayers(const SessionGuid*, const EnumPlayersFn& callback, uint32_t flags) {
  if (const HRESULT hr = Check("EnumPlayers"); hr != DP_OK) return hr;
  // Copied under the lock so that the callbacks can run without it.
  std::vector<Player> players;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!open_) return DPERR_NOCONNECTION;
    // Each flag shuts out the other kind: 0 lists both players, one flag lists its own kind, and
    // both flags together list nobody.
    const bool local = (flags & DPENUMPLAYERS_REMOTE) == 0;
    const bool remote = (flags & DPENUMPLAYERS_LOCAL) == 0;
    if (local && hasLocal_) players.push_back(local_);
    if (remote && hasRemote_) players.push_back(remote_);
  }
  for (const Player& p : players) {
    DPNAME name;
    name.lpszShortNameA = p.name.c_str();
    if (!callback(p.id, DPPLAYERTYPE_PLAYER, name, p.flags)) break;
  }
  return DP_OK;
}

HRESULT Session::GetMessageQueue(DPID from, DPID, uint32_t flags, uint32_t* messages,
                                 uint32_t* bytes) {
  if (const HRESULT hr = Check("GetMessageQueue"); hr != DP_OK) return hr;
  uint32_t count = 0, total = 0;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!open_) return DPERR_NOCONNECTION;
    if (from != 0 && (!hasLocal_ || from != local_.id)) return DPERR_INVALIDPLAYER;
    if (flags == 0 || (flags & DPMESSAGEQUEUE_RECEIVE)) {
      count += static_cast<uint32_t>(queue_.size());
      for (const Queued& q : queue_) total += static_cast<uint32_t>(q.bytes.size());
    }
  }
  // Frames in flight add to the count but not to the bytes. With waiting messages of 5 and 12
  // bytes and 3 frames in flight, flags of 0 give 5 messages and 17 bytes.
  if (flags == 0 || (flags & DPMESSAGEQUEUE_SEND)) count += FramesInFlight();
  if (messages) *messages = count;
  if (bytes) *bytes = total;
  return DP_OK;
}

HRESULT Session::Send(DPID from, DPID to, uint32_t, const void* data, uint32_t size) {
  if (const HRESULT hr = Check("Send"); hr != DP_OK) return hr;
  if (size > kMaxMessageBytes) return DPERR_SENDTOOBIG;
  if (!data || size == 0) return DPERR_INVALIDPARAMS;
  std::unique_lock<std::mutex> lock(mutex_);
  if (!open_ || !hasLocal_ || from != local_.id) return DPERR_INVALIDPLAYER;
  // Once the remote player has gone, its id is refused here, while a send to DPID_ALLPLAYERS goes
  // on and succeeds.
  if (to != DPID_ALLPLAYERS && (!hasRemote_ || to != remote_.id)) return DPERR_INVALIDPLAYER;
  // A session whose peer has gone reaches nobody: the send succeeds with nothing to do.
  if (!linked_ || !hasRemote_) return DP_OK;
  std::vector<uint8_t> frame(size + 1);
  frame[0] = kFrameMessage;
  std::memcpy(frame.data() + 1, data, size);
  const LinkId link = peerLink_;
  lock.unlock();
  SendFrame(link, std::move(frame));
  return DP_OK;
}

HRESULT Session::Receive(DPID* from, DPID* to, uint32_t flags, void* data, uint32_t* size) {
  if (const HRESULT hr = Check("Receive"); hr != DP_OK) return hr;
  if (!size) return DPERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> guard(mutex_);
  auto it = queue_.begin();
  // from and to serve as filters here and as results below. A filter flag whose pointer is null is
  // ignored, and without filter flags the oldest message is taken, as with DPRECEIVE_ALL.
  if ((flags & DPRECEIVE_ALL) == 0) {
    it = std::find_if(queue_.begin(), queue_.end(), [&](const Queued& q) {
      if ((flags & DPRECEIVE_FROMPLAYER) && from && q.from != *from) return false;
      if ((flags & DPRECEIVE_TOPLAYER) && to && q.to != *to) return false;
      return true;
    });
  }
  if (it == queue_.end()) return DPERR_NOMESSAGES;
  const uint32_t needed = static_cast<uint32_t>(it->bytes.size());
  // Null data is a way to ask for the size: the message stays queued and from and to are not
  // written.
  if (!data || *size < needed) {
    *size = needed;
    return DPERR_BUFFERTOOSMALL;
  }
  std::memcpy(data, it->bytes.data(), needed);
  *size = needed;
  if (from) *from = it->from;
  if (to) *to = it->to;
  if ((flags & DPRECEIVE_PEEK) == 0) queue_.erase(it);
  return DP_OK;
}

HRESULT Session::Close() {
  bool wasOpen;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    wasOpen = open_;
  }
  // Runs without the lock, because a transport that reports closed links from here ends up in
  // LinkClosed, which takes it. Clearing afterwards also removes system messages queued during the
  // stop.
  if (wasOpen) StopTransport();
  std::lock_guard<std::mutex> guard(mutex_);
  // initialized_ is kept, so the object can host again at once; joining needs a new EnumSessions
  // because found_ is emptied.
  open_ = hosting_ = linked_ = hasLocal_ = hasRemote_ = false;
  receiveEvent_ = nullptr;
  queue_.clear();
  found_.clear();
  return DP_OK;
}

// From the transport --------------------------------------------------------------------------

void Session::DeliverFrame(LinkId link, const uint8_t* data, size_t size) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Replies are collected under the lock and sent after it is released, in this order.
  std::vector<std::pair<LinkId, std::vector<uint8_t>>> replies;
  bool closeLink = false;
  // An empty frame gets a type no case handles, so its data is not read.
  const uint8_t type = size > 0 ? data[0] : 0xFF;
  const bool fromPeer = linked_ && link == peerLink_;
  switch (type) {
    case kFrameMessage:
      if (!fromPeer || !hasRemote_) {
        LogLine("session", "message from a link without a player dropped");
      } else if (size - 1 > kMaxMessageBytes || size == 1) {
        LogLine("session", "message of %zu bytes dropped", size - 1);
      } else {
        QueueLocked(remote_.id, std::vector<uint8_t>(data + 1, data + size));
      }
      break;
    case kFrameHello: {
      // A repeated hello from the peer already joined is ignored, not refused as full.
      if (!open_ || !hosting_ || fromPeer) break;
      uint8_t reason = 0;
      // The size test comes first and covers the reads up to data[17]. A foreign game hears that
      // reason even when the session is full.
      if (size != 18 || std::memcmp(data + 1, session_.application.bytes, 16) != 0 ||
          data[17] != kSessionProtocolVersion) {
        reason = kRefusedOther;
      } else if (linked_) {
        reason = kRefusedFull;
      }
      if (reason != 0) {
        LogLine("session", "joiner refused (%s)", reason == kRefusedFull ? "full" : "not ours");
        replies.push_back({link, {kFrameRefused, reason}});
        closeLink = true;
        break;
      }
      linked_ = true;
      peerLink_ = link;
      std::vector<uint8_t> welcome = {kFrameWelcome};
      welcome.insert(welcome.end(), std::begin(session_.instance.bytes),
                     std::end(session_.instance.bytes));
      // The welcome has to precede the player frame: the joiner drops a player frame from a link
      // it does not yet count as joined.
      replies.push_back({link, std::move(welcome)});
      if (hasLocal_) replies.push_back({link, PlayerFrameLocked()});
      break;
    }
    case kFrameWelcome:
    case kFrameRefused:
      if (joinState_ != JoinState::kWaiting || link != peerLink_) break;
      if (type == kFrameWelcome && size == 17) {
        // Linked from here on: the host's player frame follows right behind.
        joinState_ = JoinState::kWelcomed;
        linked_ = true;
      } else if (type == kFrameRefused && size == 2) {
        joinState_ = data[1] == kRefusedFull ? JoinState::kRefusedFull : JoinState::kRefusedOther;
      } else {
        break;
      }
      joinChanged_.notify_all();
      break;
    case kFramePlayer:
      // The size is known to be at least 2 before data[1] is read. A 3-byte name needs a frame of
      // exactly 5 bytes, and a second player frame from the same peer is dropped.
      if (!fromPeer || hasRemote_ || size < 2 || data[1] > kMaxSessionName ||
          size != 2u + data[1]) {
        LogLine("session", "player frame dropped");
        break;
      }
      hasRemote_ = true;
      remote_.id = RemoteIdLocked();
      remote_.name.assign(reinterpret_cast<const char*>(data + 2), data[1]);
      remote_.flags = DPENUMPLAYERS_REMOTE;
      QueueSystemLocked(DPSYS_CREATEPLAYERORGROUP, remote_.id);
      break;
    default:
      LogLine("session", "frame of type %d dropped", type);
      break;
  }
  lock.unlock();
  for (auto& [to, frame] : replies) SendFrame(to, std::move(frame));
  // After the replies, since the refusal needs the link to still be there.
  if (closeLink) CloseLink(link, true);
}

void Session::LinkClosed(LinkId link, bool graceful) {
  std::lock_guard<std::mutex> guard(mutex_);
  // Wakes Open at once with DPERR_NOCONNECTION instead of letting it wait out the time-out.
  if (joinState_ == JoinState::kWaiting && link == peerLink_) {
    joinState_ = JoinState::kLinkLost;
    joinChanged_.notify_all();
    return;
  }
  // The end of a refused or abandoned link must not disturb the current peer.
  if (!linked_ || link != peerLink_) return;
  // Lets a host accept the next hello. open_ stays set on both sides until Close.
  linked_ = false;
  // The host goes on with its session when the joiner goes; a joiner whose host falls silent
  // has lost the session.
  if (!hosting_ && !graceful) {
    QueueSystemLocked(DPSYS_SESSIONLOST, 0);
  } else if (hasRemote_) {
    // Also what a joiner gets when the host leaves gracefully. A peer that never created a player
    // goes without a message.
    QueueSystemLocked(DPSYS_DESTROYPLAYERORGROUP, remote_.id);
  }
  hasRemote_ = false;
}

bool Session::OfferedSession(FoundSession* session) const {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!open_ || !hosting_) return false;
  *session = session_;
  // Counts the link, not the remote player, so the joiner's place is taken from the welcome on. A
  // host with its own player and a linked joiner reports 2 of 2.
  session->currentPlayers = (hasLocal_ ? 1 : 0) + (linked_ ? 1 : 0);
  return true;
}

// The caller holds mutex_. The message goes in before the event is set, so a woken receiver finds
// it; until a local player exists it is addressed to 0.
void Session::QueueLocked(DPID from, std::vector<uint8_t> bytes) {
  queue_.push_back(Queued{from, hasLocal_ ? local_.id : 0, std::move(bytes)});
  if (receiveEvent_) receiveEvent_->Set();
}

// A lost session is the 4-byte type alone; the others take 12 bytes. For the joiner's creation
// these are 03 00 00 00, 01 00 00 00, 02 00 56 4B.
void Session::QueueSystemLocked(uint32_t type, DPID player) {
  std::vector<uint8_t> bytes;
  PutU32(bytes, type);
  if (type != DPSYS_SESSIONLOST) {
    PutU32(bytes, DPPLAYERTYPE_PLAYER);
    PutU32(bytes, player);
  }
  QueueLocked(DPID_SYSMSG, std::move(bytes));
}

// The length fits its byte because CreatePlayer has cut the name to 63 bytes. "Ann" gives 4, 3,
// 'A', 'n', 'n'.
std::vector<uint8_t> Session::PlayerFrameLocked() const {
  std::vector<uint8_t> frame = {kFramePlayer, static_cast<uint8_t>(local_.name.size())};
  frame.insert(frame.end(), local_.name.begin(), local_.name.end());
  return frame;
}

// The opposite of the choice in CreatePlayer; the peer's frame has no say in its id.
DPID Session::RemoteIdLocked() const {
  return hosting_ ? kJoinerPlayerId : kHostPlayerId;
}

}  // namespace platform
