// The exchange between host and client over the hub: what the tick sends and when, what a
// receive takes, the loss of the peer, text lines, and the pause and wait messages with their
// polls.
#include <gtest/gtest.h>

#include <vector>

#include "display/input/mouse_thread.h"
#include "net/net_snapshot.h"
#include "net/net_world_fixture.h"

namespace {

using net_test::NetWorldTest;

class NetExchangeTest : public NetWorldTest {
 protected:
  // The kinds of the game messages the peer has received, oldest first.
  std::vector<int> PeerKinds() {
    std::vector<int> kinds;
    for (std::vector<uint8_t> m = PeerReceive(); !m.empty(); m = PeerReceive())
      kinds.push_back(m[0] & 15);
    return kinds;
  }
};

TEST_F(NetExchangeTest, TickSendsNothingWithoutADueTickOrWhileTheQueueIsBusy) {
  Host();
  g_StepsThisFrame = 0;
  NetSendTick();
  EXPECT_TRUE(PeerKinds().empty());
  g_StepsThisFrame = 1;
  hub.HoldSendQueue(true);
  NetSendTick();  // sent, and held in flight
  NetSendTick();  // the queue is busy: skipped
  EXPECT_EQ(hub.InFlight(g_DirectPlay), 1);
  hub.HoldSendQueue(false);
  EXPECT_EQ(PeerKinds(), std::vector<int>{kNetSnapshot});
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetExchangeTest, ClientOrdersQueuedWhileBusyGoOutTogether) {
  Join();
  NetSendTick();  // nothing queued: nothing sent
  EXPECT_TRUE(PeerKinds().empty());
  hub.HoldSendQueue(true);
  QueueStrikeOrder(100, 200, 30);
  NetSendTick();
  QueueRallyOrder(5 * 32 + 16, 6 * 32 + 16, 0x00A10C07);
  QueueStrikeOrder(300, 400, 31);
  NetSendTick();  // busy
  EXPECT_TRUE(AnyOrdersQueued());
  hub.Deliver();
  NetSendTick();
  EXPECT_FALSE(AnyOrdersQueued());
  hub.HoldSendQueue(false);
  EXPECT_EQ(PeerReceive(), mkdata::OrdersBytes(1, {mkdata::StrikeEntry(100, 200, 30)}));
  EXPECT_EQ(PeerReceive(), mkdata::OrdersBytes(1, {mkdata::RallyEntry(5, 6, 0x00A10C07),
                                                   mkdata::StrikeEntry(300, 400, 31)}));
}

TEST_F(NetExchangeTest, OneReceiveQueuesAtMostNineteenMessages) {
  Join();
  EXPECT_FALSE(NetReceiveAll());  // the peer's player arriving: a system message
  for (int i = 0; i < 20; ++i) PeerSend(mkdata::TextBytes(0, "1line"));
  EXPECT_TRUE(NetReceiveAll());
  EXPECT_EQ(g_NetInQueue.GetSize(), 19);
  EXPECT_TRUE(NetReceiveAll());
  EXPECT_EQ(g_NetInQueue.GetSize(), 20);
  EXPECT_FALSE(NetReceiveAll());
  // The dispatcher shows them, the oldest first at the bottom.
  NetDispatchMessages();
  EXPECT_TRUE(g_NetInQueue.IsEmpty());
  ASSERT_EQ(g_MessageTexts.GetSize(), 20);
  EXPECT_EQ(g_MessageTexts[0], "1line");
}

TEST_F(NetExchangeTest, LosingThePeerEndsTheGameWithWhoLeft) {
  struct Case {
    bool hosting;
    bool graceful;
    int param;
  };
  for (const Case& c : {Case{true, true, 0}, Case{false, true, 1}, Case{false, false, 2}}) {
    if (c.hosting)
      Host();
    else
      Join();
    SetGameState(kStatePlay);
    hub.Disconnect(peer, c.graceful);
    NetDispatchMessages();
    EXPECT_EQ(GetGameState(), kStateNetGameOver) << c.hosting << c.graceful;
    EXPECT_EQ(GetStateParam(), c.param) << c.hosting << c.graceful;
    NetClose();
    peer->Release();
    peer = nullptr;
  }
  // The lobby watches the players itself: a leaving peer does not end it.
  Host();
  SetGameState(kStateNetworkMenu);
  hub.Disconnect(peer, true);
  NetReceiveAll();
  EXPECT_EQ(GetGameState(), kStateNetworkMenu);
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetExchangeTest, PauseAndWaitBeginUnlessTheSamePassEndsThem) {
  Join();
  struct Case {
    std::vector<mkdata::Bytes> messages;  // oldest first
    int state;
  };
  const Case cases[] = {
      {{mkdata::ControlBytes(kNetPause, 0, true)}, kStatePause},
      {{mkdata::ControlBytes(kNetPause, 0, false)}, kStatePlay},
      {{mkdata::ControlBytes(kNetPause, 0, true), mkdata::ControlBytes(kNetPause, 0, false)},
       kStatePlay},
      {{mkdata::ControlBytes(kNetHostWait, 0, true)}, kStateWaitForHost},
      {{mkdata::ControlBytes(kNetHostWait, 0, true), mkdata::ControlBytes(kNetHostWait, 0, false)},
       kStatePlay},
      // a 0 of the other kind does not end it
      {{mkdata::ControlBytes(kNetHostWait, 0, true), mkdata::ControlBytes(kNetPause, 0, false)},
       kStateWaitForHost},
  };
  for (const Case& c : cases) {
    SetGameState(kStatePlay);
    PeerSendAll(c.messages);
    NetDispatchMessages();
    EXPECT_EQ(GetGameState(), c.state) << &c - cases;
    EXPECT_TRUE(g_NetInQueue.IsEmpty());
  }
  // A wait begun in this frame leaves the queue to its poll: its end is not lost.
  SetGameState(kStateWaitForHost);
  PeerSend(mkdata::ControlBytes(kNetHostWait, 0, false));
  NetDispatchMessages();
  EXPECT_TRUE(NetPollHostWaitEnd());
  EXPECT_TRUE(logLines.empty());
  // Only the host waits: the client's wait message is dropped on the host.
  NetClose();
  peer->Release();
  peer = nullptr;
  Host();
  SetGameState(kStatePlay);
  PeerSend(mkdata::ControlBytes(kNetHostWait, 1, true));
  NetDispatchMessages();
  EXPECT_EQ(GetGameState(), kStatePlay);
  EXPECT_EQ(logLines.size(), 1u);
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetExchangeTest, PollsConsumeTheirKindNewestFirst) {
  Join();
  // A 1 newer than a 0: both consumed, the pause is over.
  PeerSendAll(
      {mkdata::ControlBytes(kNetPause, 0, false), mkdata::ControlBytes(kNetPause, 0, true)});
  EXPECT_TRUE(NetPollPauseEnd());
  EXPECT_TRUE(g_NetInQueue.IsEmpty());
  // A 0 newer than a 1: the 1 stays for the dispatcher; other kinds stay too.
  PeerSendAll({mkdata::TextBytes(0, "1hi"), mkdata::ControlBytes(kNetPause, 0, true),
               mkdata::ControlBytes(kNetPause, 0, false)});
  EXPECT_TRUE(NetPollPauseEnd());
  ASSERT_EQ(g_NetInQueue.GetSize(), 2);
  EXPECT_EQ(g_NetInQueue[0].GetHeaderField(kNetFieldKind), static_cast<uint32_t>(kNetPause));
  // Nothing newly received: the queue is not looked at.
  EXPECT_FALSE(NetPollPauseEnd());
  EXPECT_EQ(g_NetInQueue.GetSize(), 2);
}

TEST_F(NetExchangeTest, ControlAndTextMessagesAsTheyGoOut) {
  Host();
  EXPECT_TRUE(NetSendPause(1));
  EXPECT_TRUE(NetSendHostWait(0));
  NetSendText("1hello");
  EXPECT_EQ(PeerReceive(), mkdata::ControlBytes(kNetPause, 0, true));
  EXPECT_EQ(PeerReceive(), mkdata::ControlBytes(kNetHostWait, 0, false));
  EXPECT_EQ(PeerReceive(), mkdata::TextBytes(0, "1hello"));
}

}  // namespace
