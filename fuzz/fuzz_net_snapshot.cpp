// A joined client receiving hostile snapshot parts from the host: a small world of its own (a
// tank of each side, a neutral gold mine, a sentry of the host's), the parts carried out or
// refused by the dispatcher, and a few frames of the world with what they left.
#include <cstdint>

#include "fuzz_net_world.h"
#include "net/net_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Session* peer = fuzz::NetPeer(false);
  fuzz::ResetNetWorld();
  g_LocalPlayer = 1;
  // A set left open by the last input is closed by a part that does not parse.
  CNetMessage close;
  close.BeginSnapshot(g_GameTime);
  ApplySnapshotPart(close);
  CreateUnit(20, 20, 0, kKindLightPanzer, 0);
  CreateUnit(30, 30, 1, kKindLightPanzer, 0);
  CreateBuilding(40, 40, 2, kKindGoldMine, true, 0);
  CreateBuilding(10, 50, 0, kKindGuardCannon, true, 0);
  for (const std::vector<uint8_t>& message : fuzz::SplitMessages(data, size)) {
    fuzz::PeerSend(peer, message);
    fuzz::RunNetFrames(1);
  }
  fuzz::RunNetFrames(3);
  fuzz::ResetNetWorld();
  return 0;
}
