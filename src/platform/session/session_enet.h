// The session service over the network: ENet links (reliable, ordered, with peer time-outs)
// for the players, and UDP datagrams for finding sessions (platform/session/session_discovery.h).
// An I/O thread serves the links and answers queries all the time, so a session stays alive
// while the game's main thread is held in a box, a load or a video.
#pragma once

#include <cstdint>

#include "platform/session/session.h"

namespace platform {

class EnetSessionService : public SessionService {
 public:
  // Starts ENet and installs the service; uninstalls and stops ENet in the destructor.
  explicit EnetSessionService(SessionSettings settings = {});
  ~EnetSessionService() override;

  Session* CreateSession() override;
  const SessionSettings& Settings() const { return settings_; }

 private:
  SessionSettings settings_;
  bool started_ = false;  // ENet started; without it every connection fails to initialise
};

// The ports a hosting ENet session actually uses (useful when the settings asked for any free
// port); 0 when the session hosts nothing.
uint16_t EnetSessionGamePort(const Session& session);
uint16_t EnetSessionDiscoveryPort(const Session& session);

}  // namespace platform
