// Shared set-up of the targets that play one machine of a network game on hostile messages: the
// in-memory session with the fuzzer's own peer as the other machine, a 100 x 100 world with the
// tables that units, buildings, bullets and air units need, the input cut into the peer's
// messages, and a few frames of the world's updates after they are carried out.
//
// Input: a run of messages, each a 16-bit little-endian length and that many bytes (the last
// one cut at the end of the input).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "app/numeric.h"
#include "app/random.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "fuzz_scratch.h"
#include "ingame/messages.h"
#include "net/net_exchange.h"
#include "net/net_message.h"
#include "net/net_session.h"
#include "platform/session/session_hub.h"
#include "platform/system/log.h"

namespace fuzz {

constexpr int kNetWorldTiles = 100;

inline const uint8_t kNetConnectionBlob[] = {'K', 'V', 'T', 'C', 'P', 'I', 'P', 1};

// The fuzzer's peer, made once: the game hosts and the peer joins (hosting), or the peer hosts
// and the game joins. Also builds the world's tables.
inline platform::Session* NetPeer(bool hosting) {
  static platform::Session* peer = [hosting] {
    Scratch();
    // Refusals are the norm here: their lines are shown only with FUZZ_NET_LOG set.
    platform::SetLogSink([](const std::string&, const std::string& line) {
      if (std::getenv("FUZZ_NET_LOG")) std::fprintf(stderr, "%s\n", line.c_str());
    });
    auto* hub = new platform::SessionHub;
    platform::Session* s = hub->CreateSession();
    s->InitializeConnection(kNetConnectionBlob, sizeof kNetConnectionBlob, 0);
    platform::DPNAME name;
    name.lpszShortNameA = "Peer";
    platform::DPID id = 0;
    if (hosting) {
      if (!NetEnumConnections() || !NetInitConnection(0) || !NetHostSession()) std::abort();
      platform::SessionDesc query;
      query.guidApplication = g_NetAppGuid;
      platform::SessionGuid instance;
      s->EnumSessions(
          query, 0,
          [&](const platform::SessionDesc* d, uint32_t*, uint32_t flags) {
            if (flags & platform::DPESC_TIMEDOUT) return false;
            instance = d->guidInstance;
            return true;
          },
          0);
      platform::SessionDesc join;
      join.guidInstance = instance;
      if (s->Open(join, platform::DPOPEN_JOIN) != platform::DP_OK ||
          s->CreatePlayer(&id, &name, nullptr, nullptr, 0, 0) != platform::DP_OK)
        std::abort();
    } else {
      platform::SessionDesc desc;
      desc.guidApplication = g_NetAppGuid;
      desc.lpszSessionNameA = "fuzz";
      desc.dwMaxPlayers = 2;
      if (s->Open(desc, platform::DPOPEN_CREATE) != platform::DP_OK ||
          s->CreatePlayer(&id, &name, nullptr, nullptr, 0, 0) != platform::DP_OK ||
          !NetEnumConnections() || !NetInitConnection(0) || !NetEnumSessions() ||
          !NetJoinSession(0))
        std::abort();
    }
    InitHoverOffsets();
    BuildSquaresTable();
    BuildCircleTables();
    BuildSpeedStepTable();
    InitBlastRingOffsets();
    static std::vector<uint16_t> random(1000);
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<uint16_t>(i * 37 + 11);
    g_SharedRandomTable = random.data();
    g_SharedRandomCount = static_cast<int>(random.size());
    return s;
  }();
  return peer;
}

// An empty world in play at 30 seconds, nothing queued.
inline void ResetNetWorld() {
  Scratch();
  ClearWorld();
  ClearRegistry();
  g_NetInQueue.RemoveAll();
  g_MessageTexts.RemoveAll();
  g_MessageTimes.RemoveAll();
  g_Map.m_Width = g_Map.m_Height = g_MapWidth = g_MapHeight = kNetWorldTiles;
  for (MapGrid* grid : {&g_GroundPathGrid, &g_GroundPosGrid, &g_GroundTileGrid,
                        &g_GroundNextTileGrid, &g_AirPosGrid, &g_AirTileGrid, &g_AirNextTileGrid})
    *grid = MapGrid{1, {}};
  g_SyncRandom = 0;
  g_GameTime = g_PrevGameTime = CGameTime{30, 0};
  g_StepsThisFrame = 1;
  g_StepTicks[0] = 0;
  g_NetGame = 1;
  g_GameState = kStatePlay;
}

// The input's messages.
inline std::vector<std::vector<uint8_t>> SplitMessages(const uint8_t* data, size_t size) {
  std::vector<std::vector<uint8_t>> out;
  while (size >= 2) {
    size_t n = data[0] | data[1] << 8;
    data += 2;
    size -= 2;
    if (n > size) n = size;
    out.emplace_back(data, data + n);
    data += n;
    size -= n;
  }
  return out;
}

// The peer sends the bytes as its player.
inline void PeerSend(platform::Session* peer, const std::vector<uint8_t>& bytes) {
  const platform::DPID from =
      g_LocalPlayer == 0 ? platform::kJoinerPlayerId : platform::kHostPlayerId;
  peer->Send(from, 0, 0, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Frames of one tick: the messages are dispatched, then every object updates and what ends is
// removed, as the world tick does it.
inline void RunNetFrames(int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    g_GameState = kStatePlay;
    NetDispatchMessages();
    g_PrevGameTime = g_GameTime;
    if (++g_GameTime.tick == 60) {
      g_GameTime.tick = 0;
      ++g_GameTime.seconds;
    }
    g_StepsThisFrame = 1;
    g_StepTicks[0] = g_GameTime.tick;
    for (int side = 0; side < kMaxSides; ++side) {
      for (int i = 0; i < g_BuildingCount[side]; ++i)
        if (CBuilding* b = g_Buildings[side][i]; b && !b->Update()) RemoveBuilding(side, i);
      for (int i = 0; i < g_AirUnitCount[side]; ++i)
        if (CUfo* u = g_AirUnits[side][i]; u && !u->Update()) RemoveAirUnit(side, i);
      for (int i = 0; i < g_UnitCount[side]; ++i)
        if (CUnit* u = g_Units[side][i]; u && !u->Update()) RemoveUnit(side, i);
      for (int i = 0; i < g_BulletCount[side]; ++i)
        if (CBullet* b = g_Bullets[side][i]; b && !b->Update()) RemoveBullet(side, i);
    }
  }
}

}  // namespace fuzz
