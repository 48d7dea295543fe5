// The datagrams that find sessions on the network. A finder sends a query with the game's
// application GUID and a nonce to every target; each host of a session of that game answers
// with the nonce echoed, its session's instance GUID, name, players and game port.
//   query: "KVSQ", application GUID (16), nonce (4, little-endian)
//   reply: "KVSR", application GUID (16), nonce (4), instance GUID (16), current players (1),
//          maximum players (1), game port (2, little-endian), name length (1, at most 63), name
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/session/session.h"

namespace platform {

struct SessionQuery {
  SessionGuid application;
  uint32_t nonce = 0;
};

struct SessionReply {
  SessionGuid application;
  uint32_t nonce = 0;
  SessionGuid instance;
  uint32_t currentPlayers = 0;
  uint32_t maxPlayers = 0;
  uint16_t gamePort = 0;
  std::string name;
};

std::vector<uint8_t> EncodeSessionQuery(const SessionQuery& query);
// False for anything but a well-formed query.
bool ParseSessionQuery(const uint8_t* data, size_t size, SessionQuery* query);
std::vector<uint8_t> EncodeSessionReply(const SessionReply& reply);
// False for anything but a well-formed reply (players at most the maximum, the maximum at
// most 2, the name within its length); control characters in the name become '?'.
bool ParseSessionReply(const uint8_t* data, size_t size, SessionReply* reply);

}  // namespace platform
