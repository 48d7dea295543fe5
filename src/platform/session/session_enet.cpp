/*
 * Runs sessions over ENet with an I/O thread that services the ENet host and answers discovery
 * datagrams. StartHosting and ConnectTo create the host and start the thread; Run polls it, and
 * Handle turns its events into links, delivered frames and closed links for the Session base.
 * Other threads reach the same host through SendFrame, CloseLink and StopTransport, so enet_
 * guards the host and the link map on both sides. Code that waits for the I/O thread has to
 * release enet_ first, because Run needs it for each pass.
 */
#include "platform/session/session_enet.h"

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "platform/session/session_discovery.h"
#include "platform/system/log.h"

namespace platform {

namespace {

// The data of a disconnect that the peer asked for; a link that falls silent ends with 0.
constexpr enet_uint32 kByeData = 0x4B564259;
// Headroom for the frame's type byte.
constexpr size_t kMaxFrameBytes = kMaxMessageBytes + 64;
// The longest StopTransport waits for goodbyes; a peer that does not answer costs the caller this
// long.
constexpr uint32_t kLeaveWaitMs = 300;

// Lets early returns, such as a failed discovery bind in StartHosting, release the host.
struct HostDeleter {
  void operator()(ENetHost* host) const { enet_host_destroy(host); }
};
using HostPtr = std::unique_ptr<ENetHost, HostDeleter>;

// An owned datagram socket.
class Socket {
 public:
  Socket() = default;
  ~Socket() { Reset(); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  // Closes an earlier socket, then binds on all interfaces; with port 0 the system picks one,
  // which Port reads back. Non-blocking mode matters because AnswerQueries reads until nothing is
  // waiting while it holds the session's lock.
  bool Open(uint16_t port, bool reuse) {
    Reset();
    s_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s_ == ENET_SOCKET_NULL) return false;
    enet_socket_set_option(s_, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(s_, ENET_SOCKOPT_BROADCAST, 1);
    if (reuse) enet_socket_set_option(s_, ENET_SOCKOPT_REUSEADDR, 1);
    ENetAddress any{ENET_HOST_ANY, port};
    if (enet_socket_bind(s_, &any) < 0) {
      Reset();
      return false;
    }
    return true;
  }
  void Reset() {
    if (s_ != ENET_SOCKET_NULL) enet_socket_destroy(s_);
    s_ = ENET_SOCKET_NULL;
  }
  bool IsOpen() const { return s_ != ENET_SOCKET_NULL; }
  ENetSocket Get() const { return s_; }
  uint16_t Port() const {
    ENetAddress a{};
    return IsOpen() && enet_socket_get_address(s_, &a) == 0 ? a.port : 0;
  }
  void SendTo(const ENetAddress& to, const std::vector<uint8_t>& bytes) const {
    ENetBuffer b;
    // ENetBuffer has only a non-const pointer; sending just reads through it.
    b.data = const_cast<uint8_t*>(bytes.data());
    b.dataLength = bytes.size();
    enet_socket_send(s_, &to, &b, 1);
  }
  // One datagram, or -1 when none is waiting.
  int ReceiveFrom(ENetAddress* from, uint8_t* data, size_t capacity) const {
    ENetBuffer b;
    b.data = data;
    b.dataLength = capacity;
    const int n = enet_socket_receive(s_, from, &b, 1);
    return n > 0 ? n : -1;
  }

 private:
  ENetSocket s_ = ENET_SOCKET_NULL;
};

// "a.b.c.d" or "a.b.c.d:port".
bool ParseTarget(const std::string& text, uint16_t defaultPort, ENetAddress* out) {
  std::string host = text;
  uint32_t port = defaultPort;
  if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
    host = text.substr(0, colon);
    char* end = nullptr;
    const unsigned long p = std::strtoul(text.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || p == 0 || p > 65535) return false;
    port = static_cast<uint32_t>(p);
  }
  if (enet_address_set_host_ip(out, host.c_str()) != 0) return false;
  out->port = static_cast<enet_uint16>(port);
  return true;
}

std::string AddressText(const ENetAddress& a) {
  char ip[64] = "";
  enet_address_get_host_ip(&a, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(a.port);
}

class EnetSession : public Session {
 public:
  EnetSession(const SessionSettings& settings, bool started)
      : settings_(settings), started_(started) {}
  // The I/O thread calls into this object, so it has to be joined before any member goes; the base
  // destructor would be too late.
  ~EnetSession() override { StopTransport(); }

  // A joining session has a host as well, so hosting_ decides whether there is a port to report.
  uint16_t GamePort() {
    std::lock_guard<std::recursive_mutex> guard(enet_);
    return host_ && hosting_ ? host_->address.port : 0;
  }
  uint16_t DiscoveryPort() {
    std::lock_guard<std::recursive_mutex> guard(enet_);
    return responder_.Port();
  }

 protected:
  std::vector<ConnectionDesc> Connections() override {
    std::vector<ConnectionDesc> list = Session::Connections();
    if (!started_)
      for (ConnectionDesc& c : list) c.initResult = DPERR_UNAVAILABLE;
    return list;
  }

  // Queries every valid target from a socket of its own and gathers replies until the time is up,
  // not just until the first one. It uses neither host_ nor enet_, so a running transport is left
  // alone. A timeoutMs of 0 takes the time from the settings.
  HRESULT FindSessions(const SessionGuid& application, uint32_t timeoutMs,
                       std::vector<FoundSession>* found) override {
    Socket socket;
    if (!socket.Open(0, false)) return DPERR_NOCONNECTION;
    // A random nonce for each search tells its replies from those to another search.
    std::random_device device;
    const SessionQuery query{application, device()};
    const std::vector<uint8_t> bytes = EncodeSessionQuery(query);
    for (const std::string& target : settings_.discoveryTargets) {
      ENetAddress to{};
      if (ParseTarget(target, settings_.discoveryPort, &to)) {
        socket.SendTo(to, bytes);
      } else {
        LogLine("session", "discovery target '%s' is not an address", target.c_str());
      }
    }
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(timeoutMs ? timeoutMs : settings_.enumTimeoutMs);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
      if (enet_socket_wait(socket.Get(), &wait, static_cast<enet_uint32>(left.count())) < 0) break;
      // Nothing to read yet; going round again recomputes the time left, so early wake-ups cannot
      // stretch the search.
      if ((wait & ENET_SOCKET_WAIT_RECEIVE) == 0) continue;
      uint8_t buffer[512];
      ENetAddress from{};
      const int n = socket.ReceiveFrom(&from, buffer, sizeof buffer);
      if (n < 0) continue;
      SessionReply reply;
      if (!ParseSessionReply(buffer, static_cast<size_t>(n), &reply) ||
          reply.nonce != query.nonce || !(reply.application == application)) {
        LogLine("session", "stray discovery datagram from %s dropped", AddressText(from).c_str());
        continue;
      }
      FoundSession f;
      f.instance = reply.instance;
      f.application = reply.application;
      f.name = reply.name;
      f.currentPlayers = reply.currentPlayers;
      f.maxPlayers = reply.maxPlayers;
      from.port = reply.gamePort;
      f.address = AddressText(from);
      found->push_back(std::move(f));
    }
    return DP_OK;
  }

  HRESULT StartHosting() override {
    // Has to come before the lock: StopTransport joins the I/O thread, which could not finish its
    // pass while this thread held enet_.
    StopTransport();
    std::lock_guard<std::recursive_mutex> guard(enet_);
    ENetAddress address{ENET_HOST_ANY, settings_.gamePort};
    // Room for the joiner and for one more that is told the session is full.
    HostPtr host(enet_host_create(&address, 4, 1, 0, 0));
    if (!host) {
      LogLine("session", "cannot listen on port %u", settings_.gamePort);
      return DPERR_CANTCREATESESSION;
    }
    // The new host stays in a local until this succeeds, so a failed bind frees it and leaves
    // host_ empty. Address reuse is requested so that, where the system allows it, several hosts
    // can share the discovery port.
    if (!responder_.Open(settings_.discoveryPort, true)) {
      LogLine("session", "cannot answer queries on port %u", settings_.discoveryPort);
      return DPERR_CANTCREATESESSION;
    }
    // ENet applies this limit to packets in both directions; its own default is far larger.
    host->maximumPacketSize = kMaxFrameBytes;
    host_ = std::move(host);
    hosting_ = true;
    StartThread();
    return DP_OK;
  }

  // Starts the attempt, then polls connected_ until the I/O thread sets it in Handle. A refused
  // attempt is not told apart from a silent one: both end in DPERR_TIMEOUT after joinTimeoutMs.
  HRESULT ConnectTo(const FoundSession& session, LinkId* link) override {
    ENetAddress address{};
    // Parsed before StopTransport, so a bad address leaves the current transport running.
    if (!ParseTarget(session.address, 0, &address)) return DPERR_INVALIDPARAMS;
    StopTransport();
    std::unique_lock<std::recursive_mutex> lock(enet_);
    HostPtr host(enet_host_create(nullptr, 1, 1, 0, 0));
    if (!host) return DPERR_NOCONNECTION;
    host->maximumPacketSize = kMaxFrameBytes;
    ENetPeer* peer = enet_host_connect(host.get(), &address, 1, 0);
    if (!peer) return DPERR_NOCONNECTION;
    const LinkId id = nextLink_++;
    // The peer carries its link id, which Handle reads back on every event. It has to be set
    // before the thread starts, since the connect event already relies on it.
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    ConfigurePeer(peer);
    host_ = std::move(host);
    hosting_ = false;
    connected_ = false;
    StartThread();
    // Run needs the lock to carry out the handshake; if it were kept here, connected_ could not
    // become true.
    lock.unlock();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.joinTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      {
        std::lock_guard<std::recursive_mutex> guard(enet_);
        // Handle sets connected_ and enters the link in links_ under one hold of the lock, so the
        // returned id can be used for sending at once.
        if (connected_) {
          *link = id;
          return DP_OK;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // If the link never came up, links_ is empty and the goodbye wait is skipped.
    StopTransport();
    return DPERR_TIMEOUT;
  }

  // Queues a copy of the frame as a reliable packet and counts it in inFlight_ until ENet frees
  // it, normally once the peer has acknowledged it. A frame for an unknown link is dropped
  // silently.
  void SendFrame(LinkId link, std::vector<uint8_t> frame) override {
    std::lock_guard<std::recursive_mutex> guard(enet_);
    const auto it = links_.find(link);
    if (it == links_.end() || !host_) return;
    ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return;
    packet->userData = &inFlight_;
    // ENet calls this whenever it destroys the packet, also when a peer is reset or the host
    // destroyed, so undelivered frames leave the count too. inFlight_ must therefore outlive the
    // host.
    packet->freeCallback = [](ENetPacket* p) {
      static_cast<std::atomic<uint32_t>*>(p->userData)->fetch_sub(1);
    };
    // Counted before the send, because a failed send destroys the packet and its callback
    // subtracts one; counting afterwards could wrap the unsigned counter below zero.
    inFlight_.fetch_add(1);
    if (enet_peer_send(it->second, 0, packet) < 0) enet_packet_destroy(packet);
    // Sends now instead of waiting for the next pass of Run.
    enet_host_flush(host_.get());
  }

  // A graceful close sends what is queued and leaves the link in links_ until its disconnect event
  // arrives. An abrupt one resets the peer, which raises no event here and tells the other side
  // nothing, so the link is erased at once and the peer notices only by its time-out.
  void CloseLink(LinkId link, bool graceful) override {
    std::lock_guard<std::recursive_mutex> guard(enet_);
    const auto it = links_.find(link);
    if (it == links_.end()) return;
    if (graceful) {
      enet_peer_disconnect_later(it->second, kByeData);
    } else {
      enet_peer_reset(it->second);
      links_.erase(it);
    }
  }

  uint32_t FramesInFlight() override { return inFlight_.load(); }

  // Asks every link to say goodbye, waits until Handle has removed them all or the time is up,
  // then joins the thread and frees the host. Without a host it returns at once, so repeated calls
  // do no harm. It must not be called on the I/O thread, which cannot join itself, nor with enet_
  // held.
  void StopTransport() override {
    {
      std::lock_guard<std::recursive_mutex> guard(enet_);
      if (!host_) return;
      for (auto& [id, peer] : links_) enet_peer_disconnect_later(peer, kByeData);
    }
    // The I/O thread sends what is still queued and then the goodbye.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kLeaveWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
      {
        std::lock_guard<std::recursive_mutex> guard(enet_);
        if (links_.empty()) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Set only after the wait, since the disconnects need the thread running.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::recursive_mutex> guard(enet_);
    // This frees the peers that links_ points to, so the map is cleared under the same lock.
    host_.reset();
    responder_.Reset();
    links_.clear();
    hosting_ = connected_ = false;
  }

  uint32_t JoinTimeoutMs() override { return settings_.joinTimeoutMs; }

 private:
  // Equal minimum and maximum make ENet give up a silent peer after about peerTimeoutMs, whatever
  // the round-trip time. Pings go out at least four times within that span: with ENet's default
  // interval of 500 ms, a time-out of 1000 gives 250 and one of 10000 keeps 500.
  void ConfigurePeer(ENetPeer* peer) {
    enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, settings_.peerTimeoutMs,
                      settings_.peerTimeoutMs);
    enet_peer_ping_interval(
        peer, std::min<uint32_t>(ENET_PEER_PING_INTERVAL, settings_.peerTimeoutMs / 4));
  }

  void StartThread() {
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
  }

  // Holds enet_ for one pass and sleeps without it, so other threads get their turn. The zero
  // time-out keeps enet_host_service from blocking under the lock.
  void Run() {
    while (!stop_) {
      {
        std::lock_guard<std::recursive_mutex> guard(enet_);
        ENetEvent event;
        while (host_ && enet_host_service(host_.get(), &event, 0) > 0) Handle(event);
        if (responder_.IsOpen()) AnswerQueries();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Runs on the I/O thread with enet_ held, so DeliverFrame and LinkClosed are called under the
  // lock. Because the mutex is recursive, they may call SendFrame or CloseLink from there.
  void Handle(const ENetEvent& event) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        LinkId id;
        // A host numbers each joiner as it arrives; the joining side keeps the id that ConnectTo
        // handed out.
        if (hosting_) {
          id = nextLink_++;
          event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
          ConfigurePeer(event.peer);
        } else {
          id = static_cast<LinkId>(reinterpret_cast<uintptr_t>(event.peer->data));
          connected_ = true;
        }
        links_[id] = event.peer;
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const auto id = static_cast<LinkId>(reinterpret_cast<uintptr_t>(event.peer->data));
        // Frames of a link that is no longer in the map are ignored. ENet hands over the packet,
        // so it is destroyed either way, and the data pointer is valid only during DeliverFrame.
        if (links_.count(id)) DeliverFrame(id, event.packet->data, event.packet->dataLength);
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const auto id = static_cast<LinkId>(reinterpret_cast<uintptr_t>(event.peer->data));
        // A failed connection attempt also ends in this event but never entered links_, so
        // LinkClosed is not called for it.
        const bool known = links_.erase(id) > 0;
        // ENet reuses peer slots; a cleared one reads as id 0, which matches no link.
        event.peer->data = nullptr;
        if (known) LinkClosed(id, event.data == kByeData);
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }

  // Answers every waiting query, with enet_ held by Run. host_ can be used without a test because
  // StartHosting sets it under the same lock that opens responder_, and StopTransport clears both
  // together.
  void AnswerQueries() {
    uint8_t buffer[256];
    ENetAddress from{};
    for (int n; (n = responder_.ReceiveFrom(&from, buffer, sizeof buffer)) >= 0;) {
      SessionQuery query;
      FoundSession offered;
      if (!ParseSessionQuery(buffer, static_cast<size_t>(n), &query)) continue;
      // Stays silent when nothing is on offer or the query is for another application.
      if (!OfferedSession(&offered) || !(offered.application == query.application)) continue;
      SessionReply reply;
      reply.application = offered.application;
      reply.nonce = query.nonce;
      reply.instance = offered.instance;
      reply.currentPlayers = offered.currentPlayers;
      reply.maxPlayers = offered.maxPlayers;
      reply.gamePort = host_->address.port;
      reply.name = offered.name;
      responder_.SendTo(from, EncodeSessionReply(reply));
    }
  }

  const SessionSettings settings_;
  const bool started_;
  std::recursive_mutex enet_;  // every ENet call, the links and the flags below
  HostPtr host_;
  Socket responder_;
  std::map<LinkId, ENetPeer*> links_;
  // Starts at 1 because empty peer data reads as 0. StopTransport does not reset it, so an id from
  // an earlier transport does not come to mean a new link.
  LinkId nextLink_ = 1;
  bool hosting_ = false;
  bool connected_ = false;
  std::atomic<uint32_t> inFlight_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

// Installs itself even if ENet did not start; its sessions then list their connections as
// unavailable.
EnetSessionService::EnetSessionService(SessionSettings settings) : settings_(std::move(settings)) {
  started_ = enet_initialize() == 0;
  if (!started_) LogLine("session", "ENet could not start");
  SetSessionService(this);
}

// Sessions must be gone before this, because closing their transport still calls ENet.
EnetSessionService::~EnetSessionService() {
  SetSessionService(nullptr);
  if (started_) enet_deinitialize();
}

Session* EnetSessionService::CreateSession() {
  return new EnetSession(settings_, started_);
}

// A session of another kind fails the cast and gives 0 as well. The const_cast is needed because
// reading the port locks the session's mutex.
uint16_t EnetSessionGamePort(const Session& session) {
  auto* s = dynamic_cast<const EnetSession*>(&session);
  return s ? const_cast<EnetSession*>(s)->GamePort() : 0;
}

uint16_t EnetSessionDiscoveryPort(const Session& session) {
  auto* s = dynamic_cast<const EnetSession*>(&session);
  return s ? const_cast<EnetSession*>(s)->DiscoveryPort() : 0;
}

}  // namespace platform
