// The lobby's reader of what the other machine sends: a received message read as a lobby
// message on the host or on the joining machine (level file, settings, level path, chat), then
// used as the lobby uses it, short of a start. Input: a selector byte (bit 0: the host reads),
// then the message.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/globals.h"
#include "frontend/menu_network.h"
#include "fuzz_net_hub.h"
#include "fuzz_scratch.h"
#include "net/net_message.h"
#include "net/net_session.h"
#include "platform/session/session_hub.h"
#include "platform/system/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  platform::SessionHub& hub = fuzz::JoinedHub();
  if (size < 1) return 0;
  // The sender is the other machine either way: the host's messages reach the joining machine.
  const int local = data[0] & 1 ? 0 : 1;
  std::vector<uint8_t> frame = {0};
  frame.insert(frame.end(), data + 1, data + size);
  hub.Inject(g_DirectPlay, frame);
  CNetMessage m;
  int result;
  while ((result = m.Receive()) == kNetReceiveSystem) {
  }
  if (result != kNetReceiveGame) return 0;
  g_LocalPlayer = local;
  LobbyMessage read;
  if (ReadLobbyMessage(m, local, &read) && !read.start) g_MenuNetwork.ApplyLobbyMessage(read);
  g_LocalPlayer = 1;
  // Received levels are kept only for the run of one input.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(fuzz::HostPath("data\\levels"), ec))
    std::filesystem::remove(entry.path(), ec);
  g_MenuNetwork.m_ShownChat.RemoveAll();
  return 0;
}
