// The in-memory session of the targets that read single messages of the other machine: the game
// joined, once, to a session that the fuzzer's own peer hosts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/globals.h"
#include "fuzz_scratch.h"
#include "net/net_session.h"
#include "platform/session/session_hub.h"
#include "platform/system/log.h"

namespace fuzz {

inline platform::SessionHub& JoinedHub() {
  static platform::SessionHub* hub = [] {
    std::filesystem::create_directories(HostPath("data\\levels"));
    platform::SetLogSink(
        [](const std::string&, const std::string&) {});  // refusals are the norm here
    auto* h = new platform::SessionHub;
    const uint8_t blob[] = {'K', 'V', 'T', 'C', 'P', 'I', 'P', 1};
    platform::Session* peer = h->CreateSession();
    peer->InitializeConnection(blob, sizeof blob, 0);
    platform::SessionDesc desc;
    desc.guidApplication = g_NetAppGuid;
    desc.lpszSessionNameA = "fuzz";
    peer->Open(desc, platform::DPOPEN_CREATE);
    platform::DPID id = 0;
    peer->CreatePlayer(&id, nullptr, nullptr, nullptr, 0, 0);
    if (!NetEnumConnections() || !NetInitConnection(0) || !NetEnumSessions() || !NetJoinSession(0))
      std::abort();
    return h;
  }();
  return *hub;
}

}  // namespace fuzz
