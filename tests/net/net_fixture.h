// A headless system, the in-memory session hub and a temporary data folder, with the test's
// own session as the peer of the game's session layer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "net/net_message.h"
#include "net/net_session.h"
#include "platform/session/session_hub.h"
#include "platform/system/system_headless.h"
#include "support/temp_dir.h"

namespace net_test {

inline const uint8_t kTcpIpBlob[] = {'K', 'V', 'T', 'C', 'P', 'I', 'P', 1};

// A peer's own session on the hub, initialised on its connection.
inline platform::Session* NewPeerSession(platform::SessionHub& hub) {
  platform::Session* s = hub.CreateSession();
  EXPECT_EQ(s->InitializeConnection(kTcpIpBlob, sizeof kTcpIpBlob, 0), platform::DP_OK);
  return s;
}

// The peer joins the first session it finds, as player "Peer".
inline bool JoinFirstSession(platform::Session* s) {
  platform::SessionDesc query;
  query.guidApplication = g_NetAppGuid;
  platform::SessionGuid instance;
  bool found = false;
  s->EnumSessions(
      query, 0,
      [&](const platform::SessionDesc* d, uint32_t*, uint32_t flags) {
        if (flags & platform::DPESC_TIMEDOUT) return false;
        instance = d->guidInstance;
        found = true;
        return true;
      },
      0);
  if (!found) return false;
  platform::SessionDesc join;
  join.guidInstance = instance;
  if (s->Open(join, platform::DPOPEN_JOIN) != platform::DP_OK) return false;
  platform::DPNAME name;
  name.lpszShortNameA = "Peer";
  platform::DPID id = 0;
  return s->CreatePlayer(&id, &name, nullptr, nullptr, 0, 0) == platform::DP_OK;
}

// The peer hosts a session of the game for two, as player "Peer".
inline bool HostPeerSession(platform::Session* s) {
  platform::SessionDesc desc;
  desc.guidApplication = g_NetAppGuid;
  desc.lpszSessionNameA = "Peer's game";
  desc.dwMaxPlayers = 2;
  if (s->Open(desc, platform::DPOPEN_CREATE) != platform::DP_OK) return false;
  platform::DPNAME name;
  name.lpszShortNameA = "Peer";
  platform::DPID id = 0;
  return s->CreatePlayer(&id, &name, nullptr, nullptr, 0, 0) == platform::DP_OK;
}

// The peer's next game message ({} when none); system messages are skipped.
inline std::vector<uint8_t> PeerReceiveGame(platform::Session* s) {
  std::vector<uint8_t> buffer(20000);
  for (;;) {
    platform::DPID from = 0, to = 0;
    uint32_t size = static_cast<uint32_t>(buffer.size());
    if (s->Receive(&from, &to, platform::DPRECEIVE_ALL, buffer.data(), &size) != platform::DP_OK)
      return {};
    if (from != platform::DPID_SYSMSG)
      return std::vector<uint8_t>(buffer.begin(), buffer.begin() + size);
  }
}

// The peer sends the bytes as its player: the joiner when the game is player 0, else the host.
inline void PeerSendGame(platform::Session* s, const std::vector<uint8_t>& bytes) {
  const platform::DPID from =
      g_LocalPlayer == 0 ? platform::kJoinerPlayerId : platform::kHostPlayerId;
  ASSERT_EQ(s->Send(from, 0, 0, bytes.data(), static_cast<uint32_t>(bytes.size())),
            platform::DP_OK);
}

class NetFixture : public ::testing::Test {
 protected:
  NetFixture() { std::filesystem::create_directories("data/levels"); }
  ~NetFixture() override {
    NetClose();
    if (peer) peer->Release();
  }

  // The peer's own session, initialised on the hub's connection.
  platform::Session* NewPeer() { return NewPeerSession(hub); }

  // The game hosts (player 0) and the peer joins.
  bool HostWithPeer() {
    if (!NetEnumConnections() || !NetInitConnection(0) || !NetHostSession()) return false;
    peer = NewPeer();
    return JoinFirst(peer);
  }
  static bool JoinFirst(platform::Session* s) { return JoinFirstSession(s); }

  // The peer hosts and the game joins (player 1).
  bool JoinPeerHost() {
    peer = NewPeer();
    if (!HostPeerSession(peer)) return false;
    return NetEnumConnections() && NetInitConnection(0) && NetEnumSessions() &&
           NetGetSessionCount() == 1 && NetJoinSession(0);
  }

  // The peer's next game message ({} when none); system messages are skipped.
  std::vector<uint8_t> PeerReceive() { return PeerReceiveGame(peer); }
  // The peer's next system message type (0 when none); game messages are skipped.
  uint32_t PeerSystemMessage() {
    std::vector<uint8_t> buffer(20000);
    for (;;) {
      platform::DPID from = 0, to = 0;
      uint32_t size = static_cast<uint32_t>(buffer.size());
      if (peer->Receive(&from, &to, platform::DPRECEIVE_ALL, buffer.data(), &size) !=
          platform::DP_OK)
        return 0;
      if (from == platform::DPID_SYSMSG) return buffer[0] | buffer[1] << 8;
    }
  }
  void PeerSend(const std::vector<uint8_t>& bytes) { PeerSendGame(peer, bytes); }

  // The game's next game message, past the system messages before it.
  static int ReceiveGameMessage(CNetMessage& m) {
    int result;
    while ((result = m.Receive()) == kNetReceiveSystem) {
    }
    return result;
  }

  static void WriteText(const char* path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  harness::TempDir dir;
  platform::HeadlessSystem sys;
  platform::SessionHub hub;
  platform::Session* peer = nullptr;
};

}  // namespace net_test
