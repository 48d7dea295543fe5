// The session hub with the test's peer (net_fixture.h) and a world of 128 x 128 tiles with the
// tables that units, buildings and bullets need, for the exchange between host and client.
#pragma once

#include <vector>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/numeric.h"
#include "app/random.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "ingame/messages.h"
#include "mkdata/net_messages.h"
#include "net/net_exchange.h"
#include "net/net_fixture.h"
#include "net/order_records.h"
#include "platform/system/log.h"
#include "support/world_state.h"

namespace net_test {

class NetWorldTest : public NetFixture {
 protected:
  void SetUp() override {
    ClearRegistry();
    g_Map.m_Width = g_Map.m_Height = 128;
    g_MapWidth = g_MapHeight = 128;
    InitHoverOffsets();
    BuildSquaresTable();
    BuildCircleTables();
    BuildSpeedStepTable();
    for (MapGrid* grid : {&g_GroundPathGrid, &g_GroundPosGrid, &g_GroundTileGrid,
                          &g_GroundNextTileGrid, &g_AirPosGrid, &g_AirTileGrid, &g_AirNextTileGrid})
      *grid = MapGrid{1, {}};
    random_.resize(1000);
    for (size_t i = 0; i < random_.size(); ++i) random_[i] = static_cast<uint16_t>(i * 37 + 11);
    g_SharedRandomTable = random_.data();
    g_SharedRandomCount = static_cast<int>(random_.size());
    g_SyncRandom = 0;
    g_GameTime = g_PrevGameTime = CGameTime{30, 0};
    g_StepsThisFrame = 1;
    g_StepTicks[0] = 0;
    g_GameState = kStatePlay;
    platform::SetLogSink([this](const std::string&, const std::string& line) {
      logLines.push_back(line);
      if (getenv("NET_TEST_LOG")) fprintf(stderr, "%s\n", line.c_str());
    });
  }
  void TearDown() override {
    platform::SetLogSink(nullptr);
    // Units destroyed by a snapshot leave smoke, fire and wrecks behind.
    ClearWorld();
    ClearRegistry();
    g_NetInQueue.RemoveAll();
    g_MessageTexts.RemoveAll();
    g_MessageTimes.RemoveAll();
    g_NetGame = 0;
    g_LocalPlayer = 0;
    g_SharedRandomTable = nullptr;
    g_SharedRandomCount = 0;
  }

  // This machine hosts (player 0) or joins (player 1) the peer's game, which is then running.
  void Host() {
    ASSERT_TRUE(HostWithPeer());
    g_NetGame = 1;
  }
  void Join() {
    ASSERT_TRUE(JoinPeerHost());
    g_NetGame = 1;
  }
  // The peer's messages of a snapshot part built by the mkdata writer, and the like.
  void PeerSendAll(const std::vector<mkdata::Bytes>& messages) {
    for (const mkdata::Bytes& m : messages) PeerSend(m);
  }

  std::vector<uint16_t> random_;
  std::vector<std::string> logLines;
};

}  // namespace net_test
