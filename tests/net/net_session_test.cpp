// The session layer of network play over the in-memory hub.
#include "net/net_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/net_fixture.h"
#include "net/net_message.h"
#include "net/net_thread.h"
#include "platform/system/log.h"
#include "platform/system/sync.h"

namespace {

using net_test::kTcpIpBlob;
using net_test::NetFixture;

class NetSessionTest : public NetFixture {};

// The unusable connection goes in ahead of the working one, so a list that kept it would give a
// count of 2 with "Modem" at index 0. Indexes therefore count the connections that initialised.
TEST_F(NetSessionTest, ConnectionsListOnlyTheOnesThatInitialise) {
  platform::ConnectionDesc broken = hub.connections[0];
  broken.name = "Modem";
  broken.blob = {1, 2, 3};
  broken.initResult = platform::DPERR_UNAVAILABLE;
  hub.connections.insert(hub.connections.begin(), broken);
  ASSERT_TRUE(NetEnumConnections());
  ASSERT_EQ(NetGetConnectionCount(), 1);
  EXPECT_EQ(NetGetConnectionName(0), "TCP/IP");
  EXPECT_EQ(NetGetConnectionName(5), "");

  // Having no connection at all is not a failure: the call succeeds, the list is empty and no box
  // appears.
  hub.connections.clear();
  EXPECT_TRUE(NetEnumConnections());
  EXPECT_EQ(NetGetConnectionCount(), 0);
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetSessionTest, NothingChosenCreatesNoInterface) {
  ASSERT_TRUE(NetEnumConnections());
  // An index of -1 stands for no selection. It is refused without a box, unlike a DirectPlay
  // error.
  EXPECT_FALSE(NetInitConnection(-1));
  EXPECT_EQ(g_DirectPlay, nullptr);
  EXPECT_FALSE(NetSendQueueEmpty());  // without an interface the exchange sends nothing
  NetClose();                         // only empties the lists
  EXPECT_EQ(NetGetConnectionCount(), 0);
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetSessionTest, FailuresShowTheirContextBoxes) {
  // The last argument makes a single call fail, so the retry just below succeeds with no reset of
  // the hub.
  hub.FailCall("EnumConnections", platform::DPERR_GENERIC, 1);
  EXPECT_FALSE(NetEnumConnections());
  ASSERT_TRUE(NetEnumConnections());
  ASSERT_TRUE(NetInitConnection(0));
  hub.FailCall("EnumSessions", platform::DPERR_NOCONNECTION, 1);
  EXPECT_FALSE(NetEnumSessions());
  hub.FailCall("Open", platform::DPERR_CANTCREATESESSION, 1);
  EXPECT_FALSE(NetHostSession());
  // The Open failure is used up by now, so this second attempt gets past opening the session and
  // fails at the next stage, creating the player.
  hub.FailCall("CreatePlayer", platform::DPERR_CANTCREATEPLAYER, 1);
  EXPECT_FALSE(NetHostSession());
  // A failed queue query gives false, the same answer as a queue that still holds messages, but it
  // also shows a box.
  hub.FailCall("GetMessageQueue", platform::DPERR_INVALIDPLAYER, 1);
  EXPECT_FALSE(NetSendQueueEmpty());
  std::vector<std::string> texts;
  // A box holds its context, a blank line and then the error detail. Cutting at the first blank
  // line leaves the context to compare.
  for (const auto& box : sys.boxes) texts.push_back(box.text.substr(0, box.text.find("\n\n")));
  const std::vector<std::string> expected = {
      "DirectPlay: Cannot enumerate connections", "DirectPlay: Can't enumerate sessions.",
      "DirectPlay: Cannot open new session.",     "DirectPlay: Can't create the net-player",
      "DirectPlay: Can't send network message",
  };
  EXPECT_EQ(texts, expected);
  // Box 2 is the third failure, the Open call; its detail part must name the DirectPlay error
  // code.
  EXPECT_NE(sys.boxes[2].text.find("DPERR_CANTCREATESESSION: "), std::string::npos);
}

TEST_F(NetSessionTest, NoSessionAnsweringGivesAnEmptyList) {
  ASSERT_TRUE(NetEnumConnections());
  ASSERT_TRUE(NetInitConnection(0));
  EXPECT_TRUE(NetEnumSessions());
  EXPECT_EQ(NetGetSessionCount(), 0);
  // The session list is empty, so index 0 is already out of range and joining is refused quietly.
  EXPECT_FALSE(NetJoinSession(0));
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetSessionTest, HostedSessionIsNamedAfterTheUserOnlyWhenSet) {
  sys.userName = "alice";
  // The user name is set in both passes, so the flag alone decides the name: 0 gives the fixed
  // one, 1 gives "alice".
  for (int fromUser : {0, 1}) {
    g_NetSessionNameFromUser = fromUser;
    ASSERT_TRUE(NetEnumConnections());
    ASSERT_TRUE(NetInitConnection(0));
    ASSERT_TRUE(NetHostSession());
    platform::Session* finder = NewPeer();
    std::vector<std::string> names;
    platform::SessionDesc query;
    query.guidApplication = g_NetAppGuid;
    finder->EnumSessions(
        query, 0,
        [&](const platform::SessionDesc* d, uint32_t*, uint32_t flags) {
          // The timeout callback carries no session description, so the flag has to be tested
          // before d is read.
          if (!(flags & platform::DPESC_TIMEDOUT)) names.push_back(d->lpszSessionNameA);
          return true;
        },
        0);
    finder->Release();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], fromUser ? "alice" : "Korvanth session");
    // Ends this pass's session before the next pass hosts under the other flag value; the finder
    // expects exactly one.
    NetClose();
  }
}

TEST_F(NetSessionTest, HostAndJoinSetPlayersAndNames) {
  ASSERT_TRUE(JoinPeerHost());
  EXPECT_EQ(NetGetSessionName(0), "Peer's game");
  EXPECT_EQ(g_LocalPlayer, 1);
  EXPECT_EQ(g_NetPlayerName, "Player2");
  EXPECT_EQ(g_LocalDpid, platform::kJoinerPlayerId);
  // The count leaves out the local player: two are in the session, and just the host is listed.
  ASSERT_EQ(NetEnumPlayers(), 1);
  EXPECT_EQ(g_NetPlayers[0].m_Id, platform::kHostPlayerId);
  EXPECT_EQ(g_NetPlayers[0].m_Name, "Peer");
  // The peer sees the game's player under the game's name.
  std::vector<std::string> seen;
  // The peer asks for remote players, which keeps its own name out of the result.
  peer->EnumPlayers(
      nullptr,
      [&](platform::DPID, uint32_t, const platform::DPNAME& n, uint32_t) {
        seen.push_back(n.lpszShortNameA);
        return true;
      },
      platform::DPENUMPLAYERS_REMOTE);
  EXPECT_EQ(seen, std::vector<std::string>{"Player2"});
  NetClose();
  EXPECT_EQ(g_DirectPlay, nullptr);
  EXPECT_EQ(NetGetSessionCount(), 0);
}

TEST_F(NetSessionTest, FullSessionRefusesAThirdPlayer) {
  ASSERT_TRUE(HostWithPeer());
  EXPECT_EQ(g_LocalPlayer, 0);
  EXPECT_EQ(g_NetPlayerName, "Player1");
  ASSERT_EQ(NetEnumPlayers(), 1);
  platform::Session* third = NewPeer();
  // A full session is not listed as available; joining it anyway is refused.
  platform::SessionDesc query;
  query.guidApplication = g_NetAppGuid;
  platform::SessionGuid instance;
  int listed = 0;
  // Asking for all sessions brings back the full one too. Its instance GUID is needed for the join
  // attempt below.
  third->EnumSessions(
      query, 0,
      [&](const platform::SessionDesc* d, uint32_t*, uint32_t flags) {
        if (flags & platform::DPESC_TIMEDOUT) return false;
        instance = d->guidInstance;
        ++listed;
        return true;
      },
      platform::DPENUMSESSIONS_ALL);
  ASSERT_EQ(listed, 1);
  platform::SessionDesc join;
  join.guidInstance = instance;
  EXPECT_EQ(third->Open(join, platform::DPOPEN_JOIN), platform::DPERR_ACCESSDENIED);
  third->Release();
  // The refused join leaves no trace in the host's player list.
  EXPECT_EQ(NetEnumPlayers(), 1);
}

TEST_F(NetSessionTest, SendQueueCountsWhatIsInFlight) {
  ASSERT_TRUE(HostWithPeer());
  EXPECT_TRUE(NetSendQueueEmpty());
  // While the queue is held, sent messages stay in flight and the peer receives nothing until
  // Deliver or Drop.
  hub.HoldSendQueue(true);
  CNetMessage m;
  m.BeginText();
  m.PutString("1hi");
  ASSERT_TRUE(m.Send());
  // Sending does not use a message up: the same object goes out twice and counts as two.
  ASSERT_TRUE(m.Send());
  EXPECT_FALSE(NetSendQueueEmpty());
  uint32_t count = 0;
  // The count is of messages, not bytes; the byte total is declined with a null pointer.
  g_DirectPlay->GetMessageQueue(g_LocalDpid, 0, platform::DPMESSAGEQUEUE_SEND, &count, nullptr);
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(PeerReceive().empty());
  EXPECT_EQ(hub.Deliver(), 2);
  EXPECT_TRUE(NetSendQueueEmpty());
  EXPECT_EQ(PeerReceive().size(), 6u);
  EXPECT_EQ(PeerReceive().size(), 6u);
  // Dropped frames never arrive and leave the queue empty.
  ASSERT_TRUE(m.Send());
  EXPECT_EQ(hub.Drop(), 1);
  EXPECT_TRUE(NetSendQueueEmpty());
  EXPECT_TRUE(PeerReceive().empty());
}

TEST_F(NetSessionTest, MessagesArriveInOrderWithTheirSenderAndSetTheEvent) {
  platform::Event event(false);
  // The global points at a local event, so it must be cleared before this test returns, after
  // NetClose has ended the session.
  g_NetEvent = &event;
  ASSERT_TRUE(HostWithPeer());
  // Clears what the setup may have signalled, so the check below answers for the three sends.
  event.Reset();
  for (uint8_t i = 1; i <= 3; ++i) PeerSend({0x03, i});
  EXPECT_TRUE(event.IsSet());
  for (uint8_t i = 1; i <= 3; ++i) {
    CNetMessage m;
    ASSERT_EQ(ReceiveGameMessage(m), kNetReceiveGame);
    EXPECT_EQ(m.m_Payload[1], i);
    // SenderPlayer goes by the connection, so it gives 1 although the header bytes say 0.
    EXPECT_EQ(m.SenderPlayer(), 1);
    // The header claims the host sent it; the connection says otherwise.
    EXPECT_EQ(m.GetHeaderField(kNetFieldSender), 0u);
  }
  CNetMessage none;
  EXPECT_EQ(none.Receive(), kNetReceiveNone);
  NetClose();
  g_NetEvent = nullptr;
}

// The system messages the exchange turns into state 30: the joiner leaving, the host leaving,
// and the host's machine going silent.
TEST_F(NetSessionTest, PeerLossGivesTheSystemMessages) {
  struct Case {
    bool gameHosts;
    bool graceful;
    uint32_t type;
  };
  // Three of the four losses arrive as the removal of a player. The lost session is reported just
  // when the game had joined and the host vanishes without leaving.
  const Case cases[] = {
      {true, true, platform::DPSYS_DESTROYPLAYERORGROUP},
      {true, false, platform::DPSYS_DESTROYPLAYERORGROUP},
      {false, true, platform::DPSYS_DESTROYPLAYERORGROUP},
      {false, false, platform::DPSYS_SESSIONLOST},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.gameHosts ? HostWithPeer() : JoinPeerHost());
    hub.Disconnect(peer, c.graceful);
    std::vector<uint32_t> types;
    // One message object is reused for the whole queue; the loop ends at the first result that is
    // not a system message, and the type is read from the first payload byte.
    CNetMessage m;
    while (m.Receive() == kNetReceiveSystem) types.push_back(m.m_Payload[0]);
    ASSERT_EQ(types.size(), 2u);  // the peer's player arrived first
    EXPECT_EQ(types.back(), c.type) << c.gameHosts << c.graceful;
    EXPECT_EQ(NetEnumPlayers(), 0);
    // Sending with nobody left succeeds quietly.
    CNetMessage text;
    text.BeginText();
    EXPECT_TRUE(text.Send());
    NetClose();
    peer->Release();
    // The released session must not be used again; the next case sets up its own peer.
    peer = nullptr;
  }
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetSessionTest, HostTakesANewJoinerAfterTheFirstLeft) {
  ASSERT_TRUE(HostWithPeer());
  // Closing frees the second place in the two-player session, which is what lets the next join
  // succeed.
  peer->Close();
  EXPECT_EQ(NetEnumPlayers(), 0);
  platform::Session* second = NewPeer();
  EXPECT_TRUE(JoinFirst(second));
  EXPECT_EQ(NetEnumPlayers(), 1);
  second->Release();
}

TEST_F(NetSessionTest, HostileFramesAreDroppedWithALogLine) {
  std::vector<std::string> log;
  platform::SetLogSink([&](const std::string&, const std::string& text) { log.push_back(text); });
  ASSERT_TRUE(JoinPeerHost());
  CNetMessage drain;
  // Empties the queue of what joining produced, so that a result of none after the injections
  // speaks for the injected frames alone.
  while (drain.Receive() != kNetReceiveNone) {
  }
  const std::vector<std::vector<uint8_t>> frames = {
      {},                              // empty
      {0},                             // an empty message
      {9, 1, 2},                       // unknown type
      {4, 5, 'a'},                     // player name longer than the frame
      {4, 1, 'x'},                     // a second player from the same peer
      {2, 1, 2, 3},                    // a welcome nobody waits for
      {1, 0, 0},                       // a hello to a joiner
      std::vector<uint8_t>(20002, 0),  // a message above 20,000 bytes
  };
  // Inject puts raw bytes in front of the game's own session, which allows frames that are
  // malformed or out of turn.
  for (const auto& f : frames) hub.Inject(g_DirectPlay, f);
  CNetMessage m;
  EXPECT_EQ(m.Receive(), kNetReceiveNone);
  // The frame announcing a second player must not add one: the host remains the single entry.
  EXPECT_EQ(NetEnumPlayers(), 1);
  EXPECT_GE(log.size(), 5u);
  EXPECT_TRUE(sys.boxes.empty());
  // The sink holds a reference to the local log, so it is removed before that vector goes away.
  platform::SetLogSink(nullptr);
}

}  // namespace
