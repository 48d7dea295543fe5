// Writes the seed corpus of fuzz_lobby_message into the folder given: the host's level file
// (a written level script), the settings of either side with chat, and the host's start,
// each behind its selector byte.
#include <iterator>

#include "mkdata/bytes.h"
#include "mkdata/level_script.h"
#include "mkdata/net_messages.h"
#include "mkdata/synthetic_levels.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto folder = fuzz::SeedFolder(argc, argv, "seeds_fuzz_lobby_message");
  if (!folder) return 2;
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

  const fuzz::Seed seeds[] = {
      {"host_file", fuzz::Selected(0, mkdata::LobbyBytes(file))},
      {"host_settings", fuzz::Selected(0, mkdata::LobbyBytes(host))},
      {"joiner_settings", fuzz::Selected(1, mkdata::LobbyBytes(joiner))},
      {"host_start", fuzz::Selected(0, mkdata::LobbyBytes(start))},
  };
  return fuzz::WriteSeeds(*folder, {std::begin(seeds), std::end(seeds)});
}
