// Host and client agree on where the units are: a headless host game records every unit's tile,
// move time and position after each tick and the snapshots it sends; the same level started as
// a client and fed those snapshots the frame after they went out shows the same units tick by
// tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"
#include "ingame/control.h"
#include "net/net_fixture.h"
#include "net/net_session.h"
#include "support/game_harness.h"

namespace {

constexpr char kLevel[] = "data\\levels\\Crossroads.net";

struct UnitState {
  int tileX = 0, tileY = 0;  // the tile the unit holds in the tile grid: where it stands or goes
  CGameTime moveTime;
  uint32_t x = 0, y = 0;
};
using WorldUnits = std::map<ObjectId, UnitState>;

WorldUnits Units() {
  WorldUnits out;
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_UnitCount[side]; ++i)
      if (const CUnit* u = g_Units[side][i]; u && u->m_Chassis && !u->m_Dying) {
        const CUnitChassis& c = *u->m_Chassis;
        out[u->m_Id] = {c.m_ClaimedX, c.m_ClaimedY, c.m_MoveTime, u->m_X, u->m_Y};
      }
  return out;
}

// How far apart the two worlds are after one tick.
struct Gap {
  int tiles = 0;          // the largest tile distance of a unit
  int moveTimeDiffs = 0;  // units whose move times differ
  int positionDiffs = 0;  // units whose positions differ
  int missing = 0;        // units that only one side has
  std::string first;      // the first difference, for the failure message
};

Gap Compare(const WorldUnits& host, const WorldUnits& client) {
  Gap g;
  for (const auto& [id, h] : host) {
    const auto it = client.find(id);
    if (it == client.end()) {
      ++g.missing;
      continue;
    }
    const UnitState& c = it->second;
    const int tiles = std::max(std::abs(h.tileX - c.tileX), std::abs(h.tileY - c.tileY));
    g.tiles = std::max(g.tiles, tiles);
    const bool timeDiffers =
        h.moveTime.seconds != c.moveTime.seconds || h.moveTime.tick != c.moveTime.tick;
    g.moveTimeDiffs += timeDiffers;
    g.positionDiffs += h.x != c.x || h.y != c.y;
    if (g.first.empty() && (tiles || timeDiffers || h.x != c.x || h.y != c.y))
      g.first = testing::PrintToString(id) + ": host tile " + std::to_string(h.tileX) + "," +
                std::to_string(h.tileY) + " at " + std::to_string(h.x) + "," + std::to_string(h.y) +
                " since " + std::to_string(h.moveTime.seconds) + "." +
                std::to_string(h.moveTime.tick) + ", client tile " + std::to_string(c.tileX) + "," +
                std::to_string(c.tileY) + " at " + std::to_string(c.x) + "," + std::to_string(c.y) +
                " since " + std::to_string(c.moveTime.seconds) + "." +
                std::to_string(c.moveTime.tick);
  }
  g.missing += static_cast<int>(client.size()) - (static_cast<int>(host.size()) - g.missing);
  return g;
}

class HostClientAgreementTest : public ::testing::Test {
 protected:
  // What the host did: the units after each frame and the messages each frame sent.
  struct HostRun {
    std::vector<WorldUnits> units;
    std::vector<std::vector<std::vector<uint8_t>>> sent;
    int firstCompared = 0;  // the frame after the first snapshot that carried the orders
  };

  void SetUp() override { ASSERT_TRUE(game_.Start()); }
  void TearDown() override {
    NetClose();
    if (peer_) peer_->Release();
    for (const auto& box : game_.sys.boxes) ADD_FAILURE() << "box: " << box.text;
  }

  // Tanks of the side on a row of tiles.
  static std::vector<ObjectId> Row(int side, int x, int y, int count) {
    std::vector<ObjectId> ids;
    for (int i = 0; i < count; ++i) {
      CUnit* u = CreateUnit(x + i, y, side, kKindLightPanzer, 0);
      EXPECT_NE(u, nullptr);
      if (u) ids.push_back(u->m_Id);
    }
    return ids;
  }
  // Player 0 selects the units and sends them to the tile, as with the mouse.
  static void Move(const std::vector<ObjectId>& ids, int tileX, int tileY) {
    for (int i = 0; i < g_UnitCount[0]; ++i)
      if (CUnit* u = g_Units[0][i]) u->m_Selected[0] = 0;
    for (ObjectId id : ids)
      if (CUnit* u = FindUnitById(id)) u->m_Selected[0] = 1;
    g_Controls[0].MoveSelection(tileX * 32 + 16, tileY * 32 + 16);
  }

  // Plays `frames` frames of one tick as the host; `place` adds units after the level starts,
  // `order` gives the orders before frame `orderFrame`.
  void RunHost(int frames, const std::function<void()>& place, int orderFrame,
               const std::function<void()>& order, HostRun* run) {
    ASSERT_TRUE(game_.StartNetLevel(kLevel));
    ASSERT_TRUE(NetEnumConnections() && NetInitConnection(0) && NetHostSession());
    peer_ = net_test::NewPeerSession(game_.session);
    ASSERT_TRUE(net_test::JoinFirstSession(peer_));
    g_NetGame = 1;
    ResetGameClock();  // as the lobby does when the peer arrives
    StartFrameTimer();
    place();
    run->firstCompared = -1;
    for (int f = 0; f < frames; ++f) {
      if (f == orderFrame) order();
      ASSERT_EQ(game_.RunTicks(1, 1, false), 1);
      ASSERT_EQ(g_GameState, kStatePlay);
      run->units.push_back(Units());
      run->sent.emplace_back();
      for (auto m = net_test::PeerReceiveGame(peer_); !m.empty();
           m = net_test::PeerReceiveGame(peer_))
        run->sent.back().push_back(m);
      if (run->firstCompared < 0 && f >= orderFrame && !run->sent.back().empty())
        run->firstCompared = f + 1;
    }
    ASSERT_GT(run->firstCompared, 0);
    NetClose();
    peer_->Release();
    peer_ = nullptr;
  }

  // The same level as the client, fed the host's messages one frame late; the gap of each frame
  // from the host's frame on.
  void RunClient(const HostRun& host, const std::function<void()>& place, std::vector<Gap>* gaps) {
    ASSERT_TRUE(game_.StartNetLevel(kLevel));
    peer_ = net_test::NewPeerSession(game_.session);
    ASSERT_TRUE(net_test::HostPeerSession(peer_));
    ASSERT_TRUE(NetEnumConnections() && NetInitConnection(0) && NetEnumSessions() &&
                NetJoinSession(0));
    ASSERT_EQ(g_LocalPlayer, 1);
    g_NetGame = 1;
    ResetGameClock();
    StartFrameTimer();
    place();
    for (size_t f = 0; f < host.units.size(); ++f) {
      if (f > 0)
        for (const auto& m : host.sent[f - 1]) net_test::PeerSendGame(peer_, m);
      ASSERT_EQ(game_.RunTicks(1, 1, false), 1);
      ASSERT_EQ(g_GameState, kStatePlay);
      if (static_cast<int>(f) >= host.firstCompared)
        gaps->push_back(Compare(host.units[f], Units()));
    }
  }

  harness::GameHarness game_;
  platform::Session* peer_ = nullptr;
};

TEST_F(HostClientAgreementTest, StraightMoveAgreesEveryTick) {
  std::vector<ObjectId> tanks;
  auto place = [&] { tanks = Row(0, 10, 10, 1); };
  HostRun host;
  RunHost(
      600, place, 20, [&] { Move(tanks, 16, 10); }, &host);
  // The tank got there.
  ASSERT_EQ(host.units.back().at(tanks[0]).tileX, 16);
  std::vector<Gap> gaps;
  RunClient(host, place, &gaps);
  ASSERT_FALSE(gaps.empty());
  for (size_t i = 0; i < gaps.size(); ++i) {
    const Gap& g = gaps[i];
    ASSERT_TRUE(g.tiles == 0 && g.moveTimeDiffs == 0 && g.positionDiffs == 0 && g.missing == 0)
        << "frame " << host.firstCompared + static_cast<int>(i) << ": " << g.first;
  }
}

TEST_F(HostClientAgreementTest, CrossingGroupsDifferByAtMostOneTileForAWhile) {
  std::vector<ObjectId> east, west;
  auto place = [&] {
    east = Row(0, 12, 9, 4);
    west = Row(0, 22, 10, 4);
  };
  HostRun host;
  RunHost(
      1100, place, 20,
      [&] {
        Move(east, 22, 10);
        Move(west, 12, 9);
      },
      &host);
  // They crossed.
  int eastMin = 1000, westMax = 0;
  for (ObjectId id : east) eastMin = std::min(eastMin, host.units.back().at(id).tileX);
  for (ObjectId id : west) westMax = std::max(westMax, host.units.back().at(id).tileX);
  EXPECT_GT(eastMin, westMax + 4);
  std::vector<Gap> gaps;
  RunClient(host, place, &gaps);
  ASSERT_GT(gaps.size(), 120u);
  for (size_t i = 0; i < gaps.size(); ++i) {
    const Gap& g = gaps[i];
    EXPECT_LE(g.tiles, 1) << "frame " << host.firstCompared + static_cast<int>(i) << ": "
                          << g.first;
    EXPECT_EQ(g.missing, 0);
  }
  // Once they stand, both worlds are the same.
  const Gap& last = gaps.back();
  EXPECT_TRUE(last.tiles == 0 && last.positionDiffs == 0) << last.first;
}

}  // namespace
