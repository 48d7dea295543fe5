// The host receiving hostile Orders messages from the client: the client's side has a factory
// with its build slots, two tanks and an Advancer, credits, research, a sentry it may place and
// a bomber strike in stock; the host's side a gold mine. Each message is carried out or refused
// by the dispatcher, then the world runs a few frames with what the orders started.
#include <cstdint>

#include "fuzz_net_world.h"
#include "ingame/control.h"
#include "ingame/panel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Session* peer = fuzz::NetPeer(true);
  fuzz::ResetNetWorld();
  g_LocalPlayer = 0;
  if (CBuilding* factory = CreateBuilding(20, 20, 1, kKindLightFactory, true, 0))
    factory->SetProductionSlots(kKindLightPanzer, 2, 0, 0, 0, 0, 0, 0, 0, 0);
  CreateBuilding(60, 60, 0, kKindGoldMine, true, 0);
  CreateUnit(30, 30, 1, kKindLightPanzer, 0);
  CreateUnit(31, 30, 1, kKindLightPanzer, 0);
  CreateUnit(32, 30, 1, kKindAdvancer, 0);
  CreateUnit(50, 50, 0, kKindLightPanzer, 0);
  g_Credits[1] = 500;
  g_Research[1] = 600;
  g_Controls[1].Reset();
  g_Panels[1].Reset(1);
  g_Panels[1].m_SupportEnabled[0] = 1;
  g_Panels[1].AddStrike(kKindBomberAttack);
  for (const std::vector<uint8_t>& message : fuzz::SplitMessages(data, size)) {
    fuzz::PeerSend(peer, message);
    fuzz::RunNetFrames(1);
  }
  fuzz::RunNetFrames(3);
  fuzz::ResetNetWorld();
  return 0;
}
