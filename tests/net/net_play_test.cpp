// The exchange inside a running network game, against a scripted peer: the world tick's send
// schedule and dispatch, the client's orders going out, and the pause and wait-for-host screens
// entered and left by the peer's messages and by this player's keys and escape menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/game_frame.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"
#include "frontend/frontend_fixture.h"
#include "ingame/messages.h"
#include "ingame/panel.h"
#include "mkdata/net_messages.h"
#include "net/net_exchange.h"
#include "net/net_fixture.h"
#include "net/net_message.h"
#include "net/net_session.h"
#include "net/order_records.h"

namespace {

constexpr char kLevel[] = "data\\levels\\Crossroads.net";

class NetPlayTest : public frontendtest::FrontendTest {
 protected:
  void TearDown() override {
    NetClose();
    if (peer_) peer_->Release();
    EXPECT_TRUE(Boxes().empty());
  }

  // The level runs as a network game that this machine hosts (player 0) or joined (player 1).
  void Host() {
    ASSERT_TRUE(game.StartNetLevel(kLevel));
    ASSERT_TRUE(NetEnumConnections() && NetInitConnection(0) && NetHostSession());
    peer_ = net_test::NewPeerSession(game.session);
    ASSERT_TRUE(net_test::JoinFirstSession(peer_));
    g_NetGame = 1;
  }
  void Join() {
    ASSERT_TRUE(game.StartNetLevel(kLevel));
    peer_ = net_test::NewPeerSession(game.session);
    ASSERT_TRUE(net_test::HostPeerSession(peer_));
    ASSERT_TRUE(NetEnumConnections() && NetInitConnection(0) && NetEnumSessions() &&
                NetJoinSession(0));
    g_NetGame = 1;
  }

  // One world tick whose due ticks have these numbers.
  void Tick(const std::vector<int>& ticks) {
    g_StepsThisFrame = static_cast<int>(ticks.size());
    for (size_t i = 0; i < ticks.size(); ++i) g_StepTicks[i] = ticks[i];
    EXPECT_TRUE(game.Frame()->GameTick());
  }
  // Every game message the peer has received, oldest first, each in a message to read.
  std::vector<std::unique_ptr<CNetMessage>> PeerMessages() {
    std::vector<std::unique_ptr<CNetMessage>> out;
    for (auto bytes = net_test::PeerReceiveGame(peer_); !bytes.empty();
         bytes = net_test::PeerReceiveGame(peer_)) {
      auto m = std::make_unique<CNetMessage>();
      std::copy(bytes.begin(), bytes.end(), m->m_Payload);
      m->m_WritePos = static_cast<int>(bytes.size()) * 8;
      out.push_back(std::move(m));
    }
    return out;
  }
  void PeerSend(const mkdata::Bytes& bytes) { net_test::PeerSendGame(peer_, bytes); }
  static int Kind(CNetMessage& m) { return static_cast<int>(m.GetHeaderField(kNetFieldKind)); }
  static int LivingUnits() {
    int n = 0;
    for (int side = 0; side < kMaxSides; ++side)
      for (int i = 0; i < g_UnitCount[side]; ++i)
        n += g_Units[side][i] && !g_Units[side][i]->m_Dying;
    return n;
  }

  platform::Session* peer_ = nullptr;
};

TEST_F(NetPlayTest, HostSendsItsSnapshotOnTheTicksNumberedInQuarters) {
  Host();
  struct Case {
    std::vector<int> ticks;
    bool held;  // the session keeps what is sent in flight
    int snapshots;
  };
  const Case cases[] = {
      {{}, false, 0},      {{1, 2, 14}, false, 0},      {{14, 15, 16}, false, 1},
      {{59, 0}, false, 1}, {{0, 15, 30, 45}, false, 4}, {{0, 15, 30, 45}, true, 1},
      {{44, 45}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    game.session.HoldSendQueue(c.held);
    Tick(c.ticks);
    game.session.HoldSendQueue(false);
    int snapshots = 0;
    for (auto& m : PeerMessages()) {
      ASSERT_EQ(Kind(*m), kNetSnapshot);
      ++snapshots;
      // The whole world after this frame's updates.
      EXPECT_EQ(static_cast<int>(m->GetHeaderField(kNetFieldUnitCount)), LivingUnits());
      EXPECT_EQ(static_cast<int>(m->GetHeaderField(kNetFieldSeconds)), g_GameTime.seconds);
    }
    EXPECT_EQ(snapshots, c.snapshots);
    EXPECT_EQ(g_GameState, kStatePlay);
  }
}

TEST_F(NetPlayTest, HostCarriesOutOrdersBeforeTheUpdatesAndSnapshotsTheirEffect) {
  Host();
  g_Panels[1].AddStrike(kKindBomberAttack);
  const int stock = g_Panels[1].GetStrikeCount(kKindBomberAttack);
  const int before = g_AirUnitCount[1];
  PeerSend(mkdata::OrdersBytes(1, {mkdata::StrikeEntry(20 * 32, 20 * 32, kKindBomberAttack)}));
  Tick({15});
  ASSERT_EQ(g_AirUnitCount[1], before + 1);
  const CUfo* bomber = g_AirUnits[1][before];
  ASSERT_NE(bomber, nullptr);
  EXPECT_EQ(g_Panels[1].GetStrikeCount(kKindBomberAttack), stock - 1);
  // The snapshot of the same frame names it.
  auto sent = PeerMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->GetHeaderField(kNetFieldAirCount), 1u);
}

TEST_F(NetPlayTest, ClientQueuesItsOrdersAndSendsThemOnceATickIsDue) {
  Join();
  ASSERT_EQ(g_LocalPlayer, 1);
  CUnit* advancer = nullptr;
  for (int i = 0; i < g_UnitCount[1] && !advancer; ++i)
    if (CUnit* u = g_Units[1][i]; u && u->m_Type == kKindAdvancer) advancer = u;
  ASSERT_NE(advancer, nullptr);
  const CBuilding* target = g_Buildings[2][0];
  ASSERT_NE(target, nullptr);
  const uint32_t destX = advancer->m_Chassis->m_DestX;
  // Given on the client, the order waits in its queue; the unit does not set out.
  advancer->OrderCapture(target->m_Id);
  advancer->Attack(target->m_Id, false);
  EXPECT_EQ(g_CaptureOrders.GetSize(), 1);
  EXPECT_EQ(advancer->m_Chassis->m_DestX, destX);
  Tick({});  // no tick due: nothing goes
  EXPECT_TRUE(PeerMessages().empty());
  Tick({7});
  auto sent = PeerMessages();
  ASSERT_EQ(sent.size(), 1u);
  const mkdata::Bytes expected =
      mkdata::OrdersBytes(1, {mkdata::AttackEntry(target->m_Id, {advancer->m_Id}),
                              mkdata::BuildingOrderEntry(5, advancer->m_Id, target->m_Id)});
  EXPECT_EQ(mkdata::Bytes(sent[0]->m_Payload, sent[0]->m_Payload + expected.size()), expected);
  EXPECT_FALSE(AnyOrdersQueued());
  Tick({8});
  EXPECT_TRUE(PeerMessages().empty());
}

TEST_F(NetPlayTest, ClientTakesTheHostsSnapshotInTheTick) {
  Join();
  // The host's world has one more tank than the level gave.
  mkdata::NetSnapshotPart part;
  CUnit* probe = CreateUnit(5, 40, 0, kKindLightPanzer, 0);
  ASSERT_NE(probe, nullptr);
  const ObjectId id = probe->m_Id;
  const bool turret = probe->m_Turret != nullptr;
  RemoveUnit(0, ObjectIdSlot(id));
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_BuildingCount[side]; ++i)
      if (const CBuilding* b = g_Buildings[side][i])
        part.buildings.push_back({static_cast<uint32_t>(b->m_Kind), b->m_Id,
                                  static_cast<uint32_t>(b->m_TileX),
                                  static_cast<uint32_t>(b->m_TileY), static_cast<uint32_t>(side)});
  mkdata::NetUnitRecord tank;
  tank.type = kKindLightPanzer;
  tank.id = id;
  tank.tileX = tank.cellX = tank.destTileX = 5;
  tank.tileY = tank.cellY = tank.destTileY = 40;
  tank.hasChassis = true;
  tank.hasTurret = turret;
  tank.moveSeconds = static_cast<uint32_t>(g_GameTime.seconds);
  part.units.push_back(tank);
  part.seconds = static_cast<uint32_t>(g_GameTime.seconds);
  PeerSend(mkdata::SnapshotPartBytes(part));
  Tick({3});
  // The tank is there; the level's units the host no longer named are dying.
  const CUnit* made = FindUnitById(id);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_Dying, 0);
  EXPECT_EQ(LivingUnits(), 1);
}

TEST_F(NetPlayTest, PauseAndWaitScreensEndWithThePeersMessage) {
  Join();
  struct Case {
    int kind;  // of the peer's messages
    int state;
  };
  for (const Case& c : {Case{kNetHostWait, kStateWaitForHost}, Case{kNetPause, kStatePause}}) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    PeerSend(mkdata::ControlBytes(static_cast<uint32_t>(c.kind), 0, true));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(g_GameState, c.state);
    ASSERT_TRUE(Frame(5));
    EXPECT_EQ(g_GameState, c.state);
    // Messages of other kinds wait for play.
    PeerSend(mkdata::TextBytes(0, "1hello"));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(g_GameState, c.state);
    PeerSend(mkdata::ControlBytes(static_cast<uint32_t>(c.kind), 0, false));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(g_GameState, kStatePlay);
    ASSERT_TRUE(Frame());
    ASSERT_GE(g_MessageTexts.GetSize(), 1);
    EXPECT_EQ(g_MessageTexts[0], "1hello");
    // Ended by the peer, nothing goes back.
    EXPECT_TRUE(PeerMessages().empty());
    g_MessageTexts.RemoveAll();
  }
  // The local P key ends a pause and tells the peer.
  PeerSend(mkdata::ControlBytes(kNetPause, 0, true));
  ASSERT_TRUE(Frame());
  ASSERT_EQ(g_GameState, kStatePause);
  Press(platform::DIK_P);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_GameState, kStatePlay);
  auto sent = PeerMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(mkdata::Bytes(sent[0]->m_Payload, sent[0]->m_Payload + 2),
            mkdata::ControlBytes(kNetPause, 1, false));
}

TEST_F(NetPlayTest, PauseKeyInPlayPausesThePeerToo) {
  Join();
  ASSERT_TRUE(Frame());
  Press(platform::DIK_P);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_GameState, kStatePause);
  auto sent = PeerMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(mkdata::Bytes(sent[0]->m_Payload, sent[0]->m_Payload + 2),
            mkdata::ControlBytes(kNetPause, 1, true));
  // The peer ends it.
  PeerSend(mkdata::ControlBytes(kNetPause, 0, false));
  ASSERT_TRUE(Frame(3));
  EXPECT_EQ(g_GameState, kStatePlay);
  EXPECT_TRUE(PeerMessages().empty());
}

TEST_F(NetPlayTest, HostsEscapeMenuMakesTheClientWait) {
  Host();
  ASSERT_TRUE(Frame());
  Press(platform::DIK_ESCAPE);
  ASSERT_TRUE(Frame());
  ASSERT_EQ(g_GameState, kStateEscapeMenu);
  ASSERT_TRUE(Frame());
  Click("escape.resume");
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_GameState, kStatePlay);
  std::vector<mkdata::Bytes> control;
  for (auto& m : PeerMessages())
    if (Kind(*m) == kNetHostWait) control.emplace_back(m->m_Payload, m->m_Payload + 2);
  EXPECT_EQ(control, (std::vector<mkdata::Bytes>{mkdata::ControlBytes(kNetHostWait, 0, true),
                                                 mkdata::ControlBytes(kNetHostWait, 0, false)}));
}

TEST_F(NetPlayTest, ClientsEscapeMenuStopsNobody) {
  Join();
  ASSERT_TRUE(Frame());
  Press(platform::DIK_ESCAPE);
  ASSERT_TRUE(Frame());
  ASSERT_EQ(g_GameState, kStateEscapeMenu);
  EXPECT_TRUE(PeerMessages().empty());
}

}  // namespace
