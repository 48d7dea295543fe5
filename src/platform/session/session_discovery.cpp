/*
 * Turns session queries and replies into bytes and back. The encoders append the fields in wire
 * order through Put and PutLe, and the parsers read the same fields at fixed offsets, so a layout
 * change has to touch both sides and the size constants. Each parser checks size and magic before
 * it reads further, and writes to its output only once every check has passed.
 */
#include "platform/session/session_discovery.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {

namespace {

constexpr uint8_t kQueryMagic[4] = {'K', 'V', 'S', 'Q'};
constexpr uint8_t kReplyMagic[4] = {'K', 'V', 'S', 'R'};
constexpr size_t kQuerySize = 4 + 16 + 4;
// Everything up to the name comes to 45 bytes: the length byte sits at offset 44 and the name
// starts at 45.
constexpr size_t kReplyFixedSize = 4 + 16 + 4 + 16 + 1 + 1 + 2 + 1;

void Put(std::vector<uint8_t>& out, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetLe(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

}  // namespace

std::vector<uint8_t> EncodeSessionQuery(const SessionQuery& query) {
  std::vector<uint8_t> out;
  Put(out, kQueryMagic, 4);
  Put(out, query.application.bytes, 16);
  PutLe(out, query.nonce, 4);
  return out;
}

bool ParseSessionQuery(const uint8_t* data, size_t size, SessionQuery* query) {
  if (size != kQuerySize || std::memcmp(data, kQueryMagic, 4) != 0) return false;
  std::memcpy(query->application.bytes, data + 4, 16);
  query->nonce = GetLe(data + 20, 4);
  return true;
}

std::vector<uint8_t> EncodeSessionReply(const SessionReply& reply) {
  std::vector<uint8_t> out;
  const size_t nameSize = std::min(reply.name.size(), kMaxSessionName);
  Put(out, kReplyMagic, 4);
  Put(out, reply.application.bytes, 16);
  PutLe(out, reply.nonce, 4);
  Put(out, reply.instance.bytes, 16);
  PutLe(out, reply.currentPlayers, 1);
  PutLe(out, reply.maxPlayers, 1);
  PutLe(out, reply.gamePort, 2);
  PutLe(out, static_cast<uint32_t>(nameSize), 1);
  Put(out, reply.name.data(), nameSize);
  return out;
}

bool ParseSessionReply(const uint8_t* data, size_t size, SessionReply* reply) {
  if (size < kReplyFixedSize || std::memcmp(data, kReplyMagic, 4) != 0) return false;
  const size_t nameSize = data[44];
  // The size must match exactly: with a 5-byte name only a datagram of 50 bytes passes.
  if (nameSize > kMaxSessionName || size != kReplyFixedSize + nameSize) return false;
  SessionReply r;
  std::memcpy(r.application.bytes, data + 4, 16);
  r.nonce = GetLe(data + 20, 4);
  std::memcpy(r.instance.bytes, data + 24, 16);
  r.currentPlayers = data[40];
  r.maxPlayers = data[41];
  r.gamePort = static_cast<uint16_t>(GetLe(data + 42, 2));
  if (r.maxPlayers < 1 || r.maxPlayers > 2 || r.currentPlayers > r.maxPlayers || r.gamePort == 0)
    return false;
  r.name.assign(reinterpret_cast<const char*>(data + kReplyFixedSize), nameSize);
  // Compared as unsigned, bytes from 0x80 up are kept; as a signed char they would be negative and
  // count as below 0x20.
  for (char& c : r.name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  *reply = std::move(r);
  return true;
}

}  // namespace platform
