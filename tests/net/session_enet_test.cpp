// The session service over real sockets, on 127.0.0.1 only, with ports the system picks and
// short time-outs, so that tests can run side by side.
#include "platform/session/session_enet.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "net/net_message.h"
#include "net/net_session.h"
#include "platform/session/session_discovery.h"
#include "platform/system/system_headless.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

// Lets separate session services talk to each other over loopback, within one process or with a
// forked child as the host. A test hosts first, reads the discovery port the system gave, and
// hands it to the joining service's settings; the joiner then enumerates, opens the found instance
// and creates its player. Messages and player changes arrive through I/O threads, so the tests
// poll with a time limit instead of expecting them at once. The last test needs no sockets and
// only encodes and parses discovery datagrams.
const uint8_t kTcpIpBlob[] = {'K', 'V', 'T', 'C', 'P', 'I', 'P', 1};
// Host announces this id and Find asks for it by default; the game layer's test asks for
// g_NetAppGuid instead.
const SessionGuid kApp = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};

// The argument is the port to search, not one to open: a service's own two ports stay 0 for the
// system to pick. A host leaves the argument out, since it does not search. The peer time-out of
// 1000 ms is the one that the 2500 ms sleep further down has to exceed.
SessionSettings LoopbackSettings(uint16_t discoveryPort = 0) {
  SessionSettings s;
  s.discoveryPort = 0;
  s.gamePort = 0;
  s.discoveryTargets = {"127.0.0.1:" + std::to_string(discoveryPort)};
  s.enumTimeoutMs = 300;
  s.joinTimeoutMs = 2000;
  s.peerTimeoutMs = 1000;
  return s;
}

// Polls until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int ms = 4000) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    // The condition may have effects, such as taking a message off the queue, so it is not called
    // again once it has held.
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A last try, for a condition that came true during the final sleep.
  return condition();
}

// A sender of DPID_SYSMSG marks a system message; otherwise it is the sending player's id.
struct Received {
  DPID from = 0;
  std::vector<uint8_t> bytes;
};

// The next message, game or system, waiting at most the time given.
bool ReceiveWithin(Session* s, Received* out, int ms = 4000) {
  return WaitFor(
      [&] {
        std::vector<uint8_t> buffer(kMaxMessageBytes);
        DPID to = 0;
        // Goes in as the room in the buffer and comes back as the length of the message, which the
        // assign below relies on.
        uint32_t size = kMaxMessageBytes;
        // Any result but DP_OK counts as nothing yet, so a lasting error shows up as a time-out.
        if (s->Receive(&out->from, &to, DPRECEIVE_ALL, buffer.data(), &size) != DP_OK) return false;
        out->bytes.assign(buffer.begin(), buffer.begin() + size);
        return true;
      },
      ms);
}

// The next game message, skipping system messages.
bool ReceiveGame(Session* s, Received* out) {
  // The time limit starts anew for each message, and system messages passed over here are gone for
  // a later ReceiveSystem.
  while (ReceiveWithin(s, out))
    if (out->from != DPID_SYSMSG) return true;
  return false;
}

// The type of the next system message other than a player's arrival, skipping game
// messages; 0 when none came.
uint32_t ReceiveSystem(Session* s, int ms = 4000) {
  Received r;
  while (ReceiveWithin(s, &r, ms)) {
    if (r.from != DPID_SYSMSG) continue;
    // The type leads the message, low byte first; its low 16 bits are enough to tell the types
    // apart here.
    const uint32_t type = r.bytes[0] | r.bytes[1] << 8;
    if (type != DPSYS_CREATEPLAYERORGROUP) return type;
  }
  return 0;
}

int RemotePlayers(Session* s) {
  int n = 0;
  s->EnumPlayers(
      nullptr, [&](DPID, uint32_t, const DPNAME&, uint32_t) { return ++n, true; },
      DPENUMPLAYERS_REMOTE);
  return n;
}

uint32_t SendQueue(Session* s, DPID local) {
  uint32_t n = 0;
  s->GetMessageQueue(local, 0, DPMESSAGEQUEUE_SEND, &n, nullptr);
  return n;
}

// Connection, session, player: each step needs the one before. The session then holds one of its
// two players, so one joiner fits and the next is refused. EXPECT is used because ASSERT cannot
// leave a function that returns a value. The caller releases the session.
Session* Host(SessionService& service, const char* name) {
  Session* s = service.CreateSession();
  EXPECT_EQ(s->InitializeConnection(kTcpIpBlob, sizeof kTcpIpBlob, 0), DP_OK);
  SessionDesc desc;
  desc.guidApplication = kApp;
  desc.lpszSessionNameA = name;
  desc.dwMaxPlayers = 2;
  EXPECT_EQ(s->Open(desc, DPOPEN_CREATE), DP_OK);
  DPNAME player;
  player.lpszShortNameA = "Player1";
  DPID id = 0;
  EXPECT_EQ(s->CreatePlayer(&id, &player, nullptr, nullptr, 0, 0), DP_OK);
  return s;
}

// The sessions of the application that the settings' targets offer.
std::vector<FoundSession> Find(Session* s, const SessionGuid& app = kApp,
                               uint32_t flags = DPENUMSESSIONS_ALL) {
  std::vector<FoundSession> found;
  SessionDesc query;
  query.guidApplication = app;
  s->EnumSessions(
      query, 0,
      [&](const SessionDesc* d, uint32_t*, uint32_t flags) {
        // The time-out call is answered before the description is touched, and false ends the
        // enumeration there. These flags are the callback's own and hide the parameter of Find.
        if (flags & DPESC_TIMEDOUT) return false;
        FoundSession f;
        f.instance = d->guidInstance;
        f.name = d->lpszSessionNameA;
        f.currentPlayers = d->dwCurrentPlayers;
        f.maxPlayers = d->dwMaxPlayers;
        found.push_back(f);
        return true;
      },
      flags);
  return found;
}

// Needs only the instance that Find returned. The first failing step's code comes back, so a test
// can check why it was refused.
HRESULT Join(Session* s, const SessionGuid& instance) {
  SessionDesc join;
  join.guidInstance = instance;
  const HRESULT hr = s->Open(join, DPOPEN_JOIN);
  if (hr != DP_OK) return hr;
  DPNAME player;
  player.lpszShortNameA = "Player2";
  DPID id = 0;
  return s->CreatePlayer(&id, &player, nullptr, nullptr, 0, 0);
}

// Ready to enumerate but in no session yet; the caller releases it.
Session* NewJoiner(SessionService& service) {
  Session* s = service.CreateSession();
  EXPECT_EQ(s->InitializeConnection(kTcpIpBlob, sizeof kTcpIpBlob, 0), DP_OK);
  return s;
}

TEST(EnetSession, HostDiscoverJoinExchangeStayAliveAndLeave) {
  EnetSessionService hostService(LoopbackSettings());
  Session* host = Host(hostService, "Duel");
  const uint16_t discovery = EnetSessionDiscoveryPort(*host);
  ASSERT_NE(discovery, 0);
  ASSERT_NE(EnetSessionGamePort(*host), 0);

  EnetSessionService joinService(LoopbackSettings(discovery));
  Session* joiner = NewJoiner(joinService);
  std::vector<FoundSession> found = Find(joiner);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "Duel");
  EXPECT_EQ(found[0].currentPlayers, 1u);
  EXPECT_EQ(found[0].maxPlayers, 2u);
  ASSERT_EQ(Join(joiner, found[0].instance), DP_OK);
  // Each side learns of the other through its own thread, so both counts have to be awaited.
  EXPECT_TRUE(WaitFor([&] { return RemotePlayers(host) == 1 && RemotePlayers(joiner) == 1; }));

  // Both ways, in order, with the sender the connection's player.
  for (uint8_t i = 1; i <= 3; ++i) {
    const uint8_t up[] = {0x13, i};
    ASSERT_EQ(joiner->Send(kJoinerPlayerId, 0, 0, up, sizeof up), DP_OK);
  }
  const std::vector<uint8_t> down(kMaxMessageBytes, 0x5A);
  ASSERT_EQ(host->Send(kHostPlayerId, 0, 0, down.data(), kMaxMessageBytes), DP_OK);
  // One byte over the limit is refused for its size alone. The vector holds only kMaxMessageBytes,
  // so the refusal has to come before the data is read.
  EXPECT_EQ(host->Send(kHostPlayerId, 0, 0, down.data(), kMaxMessageBytes + 1), DPERR_SENDTOOBIG);
  for (uint8_t i = 1; i <= 3; ++i) {
    Received r;
    ASSERT_TRUE(ReceiveGame(host, &r));
    EXPECT_EQ(r.from, kJoinerPlayerId);
    EXPECT_EQ(r.bytes, (std::vector<uint8_t>{0x13, i}));
  }
  Received big;
  ASSERT_TRUE(ReceiveGame(joiner, &big));
  EXPECT_EQ(big.from, kHostPlayerId);
  EXPECT_EQ(big.bytes, down);
  // Send only queues, so the queue is empty some time after the call and not necessarily on
  // return.
  EXPECT_TRUE(WaitFor([&] { return SendQueue(host, kHostPlayerId) == 0; }));

  // A third machine finds the session full.
  Session* third = NewJoiner(joinService);
  found = Find(third);
  // Find asks with DPENUMSESSIONS_ALL, which lists full sessions too.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].currentPlayers, 2u);
  EXPECT_EQ(Join(third, found[0].instance), DPERR_ACCESSDENIED);
  third->Release();

  // Longer than the peer time-out without a call, as in a box: the I/O threads keep the link.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const uint8_t late[] = {0x77};
  ASSERT_EQ(joiner->Send(kJoinerPlayerId, 0, 0, late, 1), DP_OK);
  Received r;
  ASSERT_TRUE(ReceiveGame(host, &r));
  EXPECT_EQ(r.bytes, std::vector<uint8_t>{0x77});
  // Still one: the refused third machine left no player behind.
  EXPECT_EQ(RemotePlayers(host), 1);

  // Leaving: the host sees the joiner's player go and keeps its session.
  joiner->Release();
  EXPECT_EQ(ReceiveSystem(host), DPSYS_DESTROYPLAYERORGROUP);
  EXPECT_EQ(RemotePlayers(host), 0);
  EXPECT_TRUE(host->IsHosting());
  host->Release();
}

TEST(EnetSession, KilledHostIsALostSession) {
  int portPipe[2];
  ASSERT_EQ(pipe(portPipe), 0);
  // Forks before this test makes its own service, because a child gets only the calling thread and
  // would share the sockets.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The host's machine: hosts, says where, and waits to be killed.
    EnetSessionService service(LoopbackSettings());
    Session* host = Host(service, "Doomed");
    const uint16_t port = EnetSessionDiscoveryPort(*host);
    // The read in the parent blocks until this write, so the parent cannot search before the
    // session is open. _exit leaves without running the parent's test code in the child.
    if (write(portPipe[1], &port, sizeof port) != sizeof port) _exit(1);
    for (;;) pause();
  }
  uint16_t port = 0;
  ASSERT_EQ(read(portPipe[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
  EnetSessionService service(LoopbackSettings(port));
  Session* joiner = NewJoiner(service);
  const std::vector<FoundSession> found = Find(joiner);
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(Join(joiner, found[0].instance), DP_OK);
  EXPECT_TRUE(WaitFor([&] { return RemotePlayers(joiner) == 1; }));
  // SIGKILL gives the host no chance to say goodbye, so the joiner can learn of it only from the
  // link going silent. waitpid then collects the child.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(ReceiveSystem(joiner, 6000), DPSYS_SESSIONLOST);
  EXPECT_EQ(RemotePlayers(joiner), 0);
  // Nobody is left to reach: sends succeed with nothing to do.
  const uint8_t b[] = {1};
  EXPECT_EQ(joiner->Send(kJoinerPlayerId, 0, 0, b, 1), DP_OK);
  joiner->Release();
}

TEST(EnetSession, NothingAnswersAnEmptyTarget) {
  // A port nobody answers on (the host's own discovery socket, closed again).
  uint16_t port;
  {
    EnetSessionService service(LoopbackSettings());
    Session* host = Host(service, "Gone");
    port = EnetSessionDiscoveryPort(*host);
    // Released, and its service destroyed at the end of the block, before the search begins, so
    // the port is closed by then.
    host->Release();
  }
  EnetSessionService service(LoopbackSettings(port));
  Session* finder = NewJoiner(service);
  EXPECT_TRUE(Find(finder).empty());
  SessionDesc join;
  EXPECT_EQ(finder->Open(join, DPOPEN_JOIN), DPERR_NOSESSIONS);
  finder->Release();
}

// The game's own layer hosts over the network and a raw session joins it.
TEST(EnetSession, GameLayerHostsAndExchangesMessages) {
  HeadlessSystem sys;
  // The game layer is not handed this service, yet g_DirectPlay turns out to be one of its
  // sessions, so it has to exist before the first Net call.
  EnetSessionService service(LoopbackSettings());
  ASSERT_TRUE(NetEnumConnections());
  ASSERT_EQ(NetGetConnectionCount(), 1);
  EXPECT_EQ(NetGetConnectionName(0), "TCP/IP");
  ASSERT_TRUE(NetInitConnection(0));
  ASSERT_TRUE(NetHostSession());

  EnetSessionService peerService(LoopbackSettings(EnetSessionDiscoveryPort(*g_DirectPlay)));
  Session* peer = NewJoiner(peerService);
  const std::vector<FoundSession> found = Find(peer, g_NetAppGuid, DPENUMSESSIONS_AVAILABLE);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "Korvanth session");
  ASSERT_EQ(Join(peer, found[0].instance), DP_OK);
  EXPECT_TRUE(WaitFor([] { return NetEnumPlayers() == 1; }));

  CNetMessage text;
  text.BeginText();
  text.SetHeaderField(kNetFieldSender, 0);
  text.PutString("1hello");
  ASSERT_TRUE(text.Send());
  Received r;
  ASSERT_TRUE(ReceiveGame(peer, &r));
  EXPECT_EQ(r.bytes.size(), 9u);
  EXPECT_TRUE(WaitFor([] { return NetSendQueueEmpty(); }));

  const uint8_t pause[] = {0x14, 0x01};  // kind 4, sender 1, bit 8 set
  ASSERT_EQ(peer->Send(kJoinerPlayerId, 0, 0, pause, sizeof pause), DP_OK);
  CNetMessage m;
  ASSERT_TRUE(WaitFor([&] {
    int result;
    // The peer's arrival puts system messages ahead of the pause. They are drained here; an empty
    // queue ends the loop and WaitFor tries again.
    while ((result = m.Receive()) == kNetReceiveSystem) {
    }
    return result == kNetReceiveGame;
  }));
  EXPECT_EQ(m.GetHeaderField(kNetFieldKind), static_cast<uint32_t>(kNetPause));
  EXPECT_EQ(m.SenderPlayer(), 1);
  EXPECT_EQ(m.GetBits(1), 1u);

  NetClose();
  // An orderly close reports the host's player as leaving, where the killed host above ends in
  // DPSYS_SESSIONLOST.
  EXPECT_EQ(ReceiveSystem(peer), DPSYS_DESTROYPLAYERORGROUP);
  peer->Release();
  EXPECT_TRUE(sys.boxes.empty());
}

TEST(SessionDiscovery, DatagramsRoundTripAndBadOnesAreRefused) {
  SessionQuery query{kApp, 0xDEADBEEF};
  std::vector<uint8_t> q = EncodeSessionQuery(query);
  SessionQuery q2;
  ASSERT_TRUE(ParseSessionQuery(q.data(), q.size(), &q2));
  EXPECT_EQ(q2.nonce, 0xDEADBEEFu);
  // A query that is one byte short is refused.
  q.pop_back();
  EXPECT_FALSE(ParseSessionQuery(q.data(), q.size(), &q2));

  SessionReply reply;
  reply.application = kApp;
  reply.nonce = 7;
  reply.currentPlayers = 1;
  reply.maxPlayers = 2;
  reply.gamePort = 28761;
  reply.name = "a\nb";
  const std::vector<uint8_t> good = EncodeSessionReply(reply);
  SessionReply back;
  ASSERT_TRUE(ParseSessionReply(good.data(), good.size(), &back));
  // The line break in the name comes out as a question mark, so a name cannot break a line where
  // it is shown.
  EXPECT_EQ(back.name, "a?b");
  EXPECT_EQ(back.gamePort, 28761);
  struct Case {
    size_t index;
    uint8_t value;
  };
  const Case bad[] = {{0, 'X'}, {40, 3}, {41, 3}, {42, 0}, {44, 4}, {44, 64}};
  for (const Case& c : bad) {
    // Each case spoils a fresh copy of the reply that was accepted above, so the refusal is due to
    // that change alone.
    std::vector<uint8_t> b = good;
    b[c.index] = c.value;
    // Offset 42 is cleared with its neighbour, since the case needs both bytes to be zero.
    if (c.index == 42) b[43] = 0;
    EXPECT_FALSE(ParseSessionReply(b.data(), b.size(), &back)) << c.index;
  }
}

}  // namespace
