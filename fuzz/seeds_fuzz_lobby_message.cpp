// Writes the seed corpus of fuzz_lobby_message into the folder given: the host's level file
// (a written level script), the settings of either side with chat, and the host's start,
// each behind its selector byte.
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkdata/bytes.h"
#include "mkdata/level_script.h"
#include "mkdata/net_messages.h"
#include "mkdata/synthetic_levels.h"

namespace {

mkdata::Bytes Seed(uint8_t selector, const mkdata::Bytes& body) {
  mkdata::Bytes out = {selector};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_lobby_message DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  mkdata::NetLobbyMessage file;
  file.withFile = true;
  file.fileName = "data\\levels\\Seed.net";
  // The Duel network level's script.
  for (const mkdata::SyntheticLevel& level : mkdata::SyntheticLevels())
    if (level.number == 23 && !level.netName.empty())
      file.fileBytes = mkdata::LevelScriptBytes(level.script);
  file.levelPath = file.fileName;

  mkdata::NetLobbyMessage host;
  host.sides[0] = {2500, 300, {1, 2, 3, 4, 5}, {true, false, true, false, true}};
  host.levelPath = "data\\levels\\Seed.net";
  host.chat = {"1hello", "1second"};
  mkdata::NetLobbyMessage joiner;
  joiner.sender = 1;
  joiner.sides[1] = {19000, 2000, {20, 0, 20, 0, 20}, {false, true, false, true, false}};
  joiner.chat = {"2hi"};
  mkdata::NetLobbyMessage start = host;
  start.start = true;
  start.sides[1] = joiner.sides[1];

  const std::pair<const char*, mkdata::Bytes> seeds[] = {
      {"host_file", Seed(0, mkdata::LobbyBytes(file))},
      {"host_settings", Seed(0, mkdata::LobbyBytes(host))},
      {"joiner_settings", Seed(1, mkdata::LobbyBytes(joiner))},
      {"host_start", Seed(0, mkdata::LobbyBytes(start))},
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
