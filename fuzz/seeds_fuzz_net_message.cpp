// Writes the seed corpus of fuzz_net_message into the folder given: an orders message with one
// rally order, a snapshot header, a lobby message carrying a level file, session frames and a
// finder's reply, each behind its selector byte and read widths.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mkdata/bytes.h"

namespace {

mkdata::Bytes Seed(uint8_t selector, const std::vector<uint8_t>& body) {
  mkdata::Bytes out = {selector, 1, 7, 7, 32, 9, 32, 3, 8};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_net_message DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  // kind 2, sender 0, file flag 1, "data\levels\A.net", size 3, "abc"
  std::vector<uint8_t> lobby = {0x82};
  for (char c : std::string("data\\levels\\A.net")) lobby.push_back(static_cast<uint8_t>(c));
  lobby.push_back(0);
  lobby.insert(lobby.end(), {3, 0, 0, 0, 'a', 'b', 'c'});
  std::vector<uint8_t> reply = {'K', 'V', 'S', 'R'};
  reply.resize(40, 0);
  reply.insert(reply.end(), {1, 2, 0x59, 0x70, 2, 'h', 'i'});
  const std::pair<const char*, mkdata::Bytes> seeds[] = {
      {"orders_rally", Seed(0, {0x11, 0x0B, 0xE4, 0x03, 0x86, 0x50, 0x00, 0x00, 0x00})},
      {"snapshot_header", Seed(0, {0x00, 0x80, 0x01, 0x80, 0x20, 0x00, 0x01, 0x04, 0x00})},
      {"text", Seed(0, {0x03, '1', 'h', 'i', 0})},
      {"lobby_file", Seed(0x80, lobby)},
      {"frame_player", Seed(1, {4, 2, 'P', '2'})},
      {"frame_welcome", Seed(1, {2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})},
      {"finder_reply", Seed(2, reply)},
  };
  std::string error;
  for (const auto& [name, bytes] : seeds) {
    if (!mkdata::WriteBinaryFile(dir / name, bytes, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
